/*
 * Keeps a sheet's tone and flash values; the setters compare new values with the held ones and ask
 * the owner to rebuild its colour table only if something differed and update is set.
 */
#include "graphics/AuroraColorControl.h"

#include "graphics/AuroraSheet.h"

namespace tarnwell {

TAuroraColorControl::TAuroraColorControl(TAuroraSheet& owner) : Owner(owner)
{
    // The fields already start at the neutral values, so nothing differs and the owner is not
    // called during construction.
    Reset(false);
}

TAuroraColorControl& TAuroraColorControl::operator=(const TAuroraColorControl& other)
{
    // The table stays as it was; the new values show once the owner's UpdateColorTable runs.
    SetAll(other.FRed, other.FGreen, other.FBlue, other.FSaturation, other.FFlashRed, other.FFlashGreen,
           other.FFlashBlue, other.FFlashLevel, false);
    return *this;
}

void TAuroraColorControl::Reset(bool update)
{
    SetAll(100, 100, 100, 100, 0, 0, 0, 0, update);
}

void TAuroraColorControl::SetTone(int red, int green, int blue, int saturation, bool update)
{
    if (StoreTone(red, green, blue, saturation))
        Changed(update);
}

void TAuroraColorControl::SetFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel, bool update)
{
    if (StoreFlash(flashRed, flashGreen, flashBlue, flashLevel))
        Changed(update);
}

void TAuroraColorControl::SetAll(int red, int green, int blue, int saturation, int flashRed, int flashGreen,
                                 int flashBlue, int flashLevel, bool update)
{
    // Both halves are stored even when the first already changed something.
    const bool toneChanged = StoreTone(red, green, blue, saturation);
    const bool flashChanged = StoreFlash(flashRed, flashGreen, flashBlue, flashLevel);
    if (toneChanged || flashChanged)
        Changed(update);
}

bool TAuroraColorControl::StoreTone(int red, int green, int blue, int saturation)
{
    // Values are kept as given, without clamping; the range is the caller's to keep.
    if (red == FRed && green == FGreen && blue == FBlue && saturation == FSaturation)
        return false;
    FRed = red;
    FGreen = green;
    FBlue = blue;
    FSaturation = saturation;
    return true;
}

bool TAuroraColorControl::StoreFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel)
{
    if (flashRed == FFlashRed && flashGreen == FFlashGreen && flashBlue == FFlashBlue && flashLevel == FFlashLevel)
        return false;
    FFlashRed = flashRed;
    FFlashGreen = flashGreen;
    FFlashBlue = flashBlue;
    FFlashLevel = flashLevel;
    return true;
}

// With update false the rebuild stays owed: after SetTone(50, 50, 50, 100, false), the same call
// with true finds no difference and rebuilds nothing.
void TAuroraColorControl::Changed(bool update)
{
    if (update)
        Owner.UpdateColorTable();
}

} // namespace tarnwell
