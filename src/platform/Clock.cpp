/*
 * Measures time as a difference of steady-clock ticks, so changing the system's date or time does
 * not move it.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace tarnwell::platform {

using TSteady = std::chrono::steady_clock;

TSystemClock::TSystemClock() : FStart(TSteady::now().time_since_epoch().count())
{
}

double TSystemClock::Milliseconds() const
{
    const TSteady::duration elapsed(TSteady::now().time_since_epoch().count() - FStart);
    // Fractions are kept: 1500 microseconds give 1.5.
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void TSystemClock::Sleep(double milliseconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}

} // namespace tarnwell::platform
