#pragma once

namespace tarnwell::platform {

// Milliseconds since an arbitrary start, and a way to let time pass. The
// display paces its frames against a clock; the headless player and the tests
// give it a virtual one so that runs do not depend on the machine's speed.
class TClock {
public:
    virtual ~TClock() = default;

    virtual double Milliseconds() const = 0;
    virtual void Sleep(double milliseconds) = 0;
};

// The machine's monotonic clock; sleeping really waits.
class TSystemClock final : public TClock {
public:
    TSystemClock();

    double Milliseconds() const override;
    void Sleep(double milliseconds) override;

private:
    long long FStart; // steady-clock ticks at creation
};

// Time that moves only when told: sleeping advances it at once by exactly the
// time asked for, and its owner may set it.
class TVirtualClock final : public TClock {
public:
    double Milliseconds() const override { return FNow; }
    void Sleep(double milliseconds) override { FNow += milliseconds; }
    void SetMilliseconds(double now) { FNow = now; }

private:
    double FNow = 0;
};

} // namespace tarnwell::platform
