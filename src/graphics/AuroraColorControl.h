#pragma once

namespace tarnwell {

class TAuroraSheet;

// One set of colour effects on a sheet: a tone in percent per channel, a
// saturation, and a flash colour with its strength. Every change rebuilds
// the owner's 256-entry colour table, never its pixels; setting the values
// already held costs nothing.
class TAuroraColorControl {
public:
    explicit TAuroraColorControl(TAuroraSheet& owner);
    TAuroraColorControl(const TAuroraColorControl&) = delete;
    // Takes over the values only; the control stays with its own sheet.
    TAuroraColorControl& operator=(const TAuroraColorControl& other);

    void Reset(bool update = true);
    void SetTone(int red, int green, int blue, int saturation, bool update = true);
    void SetFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel, bool update = true);
    void SetAll(int red, int green, int blue, int saturation, int flashRed, int flashGreen, int flashBlue,
                int flashLevel, bool update = true);

    // 0..200 percent, 100 neutral.
    int Red() const { return FRed; }
    int Green() const { return FGreen; }
    int Blue() const { return FBlue; }
    int Saturation() const { return FSaturation; }
    // The flash colour on a 5-bit scale (0..31) and its strength in 32nds.
    int FlashRed() const { return FFlashRed; }
    int FlashGreen() const { return FFlashGreen; }
    int FlashBlue() const { return FFlashBlue; }
    int FlashLevel() const { return FFlashLevel; }

private:
    // Each stores its values and tells whether any differed.
    bool StoreTone(int red, int green, int blue, int saturation);
    bool StoreFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel);
    void Changed(bool update);

    TAuroraSheet& Owner;
    int FRed = 100;
    int FGreen = 100;
    int FBlue = 100;
    int FSaturation = 100;
    int FFlashRed = 0;
    int FFlashGreen = 0;
    int FFlashBlue = 0;
    int FFlashLevel = 0;
};

} // namespace tarnwell
