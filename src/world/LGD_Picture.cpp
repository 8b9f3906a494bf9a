/*
 * Keeps a fixed set of numbered pictures on the screen and animates and draws them. A show command
 * sets current and target values alike, and a move command sets targets and a frame count. The
 * once-a-frame update then brings the current values to the targets, and drawing reads only the
 * current ones. The list holds an item for each number from 1 to PictureCount and hands updates,
 * drawing and map scrolling on to them. Items need their picture source attached before their
 * sheets can load.
 */
#include "world/LGD_Picture.h"

#include "core/Arithmetic.h"
#include "graphics/AuroraBoard.h"
#include "world/LGD_Character.h"
#include "world/LGD_Screen.h"
#include "world/WorldPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarnwell {

namespace {

constexpr int WavePeriod = 32;
// The phase is drawn as a byte, so a step of 8 brings the wave round after 256 / 8 = 32 frames.
constexpr int WaveStep = 8;
// Beyond a thousandfold a picture is one flat colour over the screen
// anyway; the cap keeps the drawing arithmetic inside its integers.
constexpr double MaxScale = 1000;
// A centre this far off the screen cannot bring any pixel onto it.
constexpr double FarAway = 1 << 24;

// Turns a percentage into an opacity: 0 gives 255, 100 gives 0, and 50 gives 127.5, rounded to the
// even 128. Values outside 0 to 100 are clamped.
int OpacityOf(double transparency)
{
    return Clamp(RoundHalfEven(255 - transparency * 255 / 100), 0, 255);
}

// v moves towards t by its share of the frames left.
void Glide(double& value, double target, int d)
{
    value += (target - value) / d;
}

// The row at end is left alone, so two calls sharing a boundary neither overlap nor leave a gap.
void ClearRows(TAuroraSheet& sheet, int first, int end)
{
    for (int y = first; y < end; ++y)
        std::memset(sheet.ScanLine(y), 0, static_cast<size_t>(sheet.Width()));
}

} // namespace

// Loads nothing itself; sheets loaded before this call stay empty for want of a source. The screen
// is only pointed to, so it must outlive the item.
void TLcfgPictureItem::Attach(std::optional<TAssetPictures> pictures, const TLcfgScreen* screen)
{
    FPictures = std::move(pictures);
    FScreen = screen;
}

// The ids identify the fields in saved data, so they must keep their meaning. Target positions are
// reals like the current ones because scrolling shifts them by sixteenths of a pixel. Unknown ids
// are ignored.
void TLcfgPictureItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineReal("originX", OriginX, 0); break;
    case 0x03: field.DefineReal("originY", OriginY, 0); break;
    case 0x04: field.DefineReal("x", X, 0); break;
    case 0x05: field.DefineReal("y", Y, 0); break;
    case 0x06: field.DefineFlag("scrollsWithMap", ScrollsWithMap, false); break;
    case 0x07: field.DefineReal("magnification", Magnification, 100); break;
    case 0x08: field.DefineReal("topTransparency", TopTransparency, 0); break;
    case 0x09: field.DefineFlag("transparentColor", TransparentColor, false); break;
    case 0x0B: field.DefineReal("red", Red, 100); break;
    case 0x0C: field.DefineReal("green", Green, 100); break;
    case 0x0D: field.DefineReal("blue", Blue, 100); break;
    case 0x0E: field.DefineReal("saturation", Saturation, 100); break;
    case 0x0F: field.DefineInteger("effect", Effect, 0); break;
    case 0x10: field.DefineReal("effectStrength", EffectStrength, 0); break;
    case 0x12: field.DefineReal("bottomTransparency", BottomTransparency, 0); break;
    case 0x1F: field.DefineReal("targetX", TargetX, 0); break;
    case 0x20: field.DefineReal("targetY", TargetY, 0); break;
    case 0x21: field.DefineInteger("targetMagnification", TargetMagnification, 100); break;
    case 0x22: field.DefineInteger("targetTopTransparency", TargetTopTransparency, 0); break;
    case 0x23: field.DefineInteger("targetBottomTransparency", TargetBottomTransparency, 0); break;
    case 0x29: field.DefineInteger("targetRed", TargetRed, 100); break;
    case 0x2A: field.DefineInteger("targetGreen", TargetGreen, 100); break;
    case 0x2B: field.DefineInteger("targetBlue", TargetBlue, 100); break;
    case 0x2C: field.DefineInteger("targetSaturation", TargetSaturation, 100); break;
    case 0x2E: field.DefineInteger("targetEffectStrength", TargetEffectStrength, 0); break;
    case 0x33: field.DefineInteger("framesLeft", FramesLeft, 0); break;
    case 0x34: field.DefineReal("angle", Angle, 0); break;
    case 0x35: field.DefineInteger("wavePhase", WavePhase, 0); break;
    default: break;
    }
}

void TLcfgPictureItem::Clear()
{
    TCatalogItem::Clear();
    FTop.Release();
    FBottom.Release();
    FWhole.Release();
}

// The sheets are not among the saved fields, so they are rebuilt from the name and the
// transparency flag just read.
void TLcfgPictureItem::AfterLoad()
{
    LoadPictureSheets();
}

void TLcfgPictureItem::LoadPictureSheets()
{
    // Released before the check, so that an item without a name or source does not keep its former
    // image.
    FTop.Release();
    FBottom.Release();
    FWhole.Release();
    if (Name.empty() || !FPictures)
        return;
    FTop.AutoSize = true;
    FPictures->LoadSheet(FTop, "Picture", Name);
    FBottom = FTop;
    FTop.Transparent = FBottom.Transparent = TransparentColor;
    // FWhole must be copied before the rows are cleared, as it needs both halves. With an odd
    // height of 5, half is 2: the top keeps rows 0 and 1, the bottom rows 2 to 4. Both sheets keep
    // the full size, so they line up when drawn at the same spot.
    if (TransparentColor) {
        FWhole = FTop;
        // The halves keep their own transparency.
        const int half = FTop.Height() / 2;
        ClearRows(FTop, half, FTop.Height());
        ClearRows(FBottom, 0, half);
    }
}

// ----- commands -----

void TLcfgPictureItem::ShowPicture(const TPictureSettings& settings)
{
    Name = settings.Name;
    // With target equal to current value, the updates leave the picture still until a move is
    // ordered.
    OriginX = X = TargetX = settings.X;
    OriginY = Y = TargetY = settings.Y;
    ScrollsWithMap = settings.ScrollsWithMap;
    Magnification = TargetMagnification = settings.Magnification;
    TopTransparency = TargetTopTransparency = settings.TopTransparency;
    BottomTransparency = TargetBottomTransparency = settings.BottomTransparency;
    TransparentColor = settings.TransparentColor;
    Red = TargetRed = settings.Red;
    Green = TargetGreen = settings.Green;
    Blue = TargetBlue = settings.Blue;
    Saturation = TargetSaturation = settings.Saturation;
    Effect = settings.Effect;
    // Zero strength also keeps UpdateRotationWindDown from turning a picture shown without an
    // effect.
    EffectStrength = TargetEffectStrength = settings.Effect == peNone ? 0 : settings.EffectStrength;
    FramesLeft = 0;
    Angle = 0;
    WavePhase = 0;
    // Comes last because it reads the Name and TransparentColor set above.
    LoadPictureSheets();
}

void TLcfgPictureItem::MovePicture(const TPictureMove& move)
{
    // With X at 100 and its target at 130, a move to 200 aims at 230. At rest X equals TargetX, so
    // the target is move.X itself.
    if (ScrollsWithMap) {
        // The map may have scrolled the running move's target along: what
        // the move has still to go is carried over.
        OriginX = X;
        OriginY = Y;
        TargetX = move.X + (TargetX - X);
        TargetY = move.Y + (TargetY - Y);
    } else {
        TargetX = move.X;
        TargetY = move.Y;
    }
    // Only targets change here, so a move ordered during another one goes on from the values
    // reached so far.
    TargetMagnification = move.Magnification;
    TargetTopTransparency = move.TopTransparency;
    TargetBottomTransparency = move.BottomTransparency;
    TargetRed = move.Red;
    TargetGreen = move.Green;
    TargetBlue = move.Blue;
    TargetSaturation = move.Saturation;
    const int e = move.Effect;
    const int c = Effect;
    // The same effect glides to its new strength, while a different one starts at full strength at
    // once. No effect before and after matches no branch.
    if (e == c && e != peNone) {
        TargetEffectStrength = move.EffectStrength;
    } else if (c == peWave && e == peNone) {
        TargetEffectStrength = 0; // the wave dies out over the move
    } else if (c == peRotation && e == peNone) {
        // EffectStrength is kept, since it is the speed at which UpdateRotationWindDown goes on
        // turning.
        Effect = peNone; // the turning winds down to a full turn
    } else if (e != peNone) {
        Effect = e;
        EffectStrength = TargetEffectStrength = move.EffectStrength;
    }
    // With 0 frames, the next update puts the values straight on their targets.
    FramesLeft = move.Frames;
}

void TLcfgPictureItem::ErasePicture()
{
    Clear();
}

// ----- one frame -----

void TLcfgPictureItem::UpdatePicture()
{
    if (FramesLeft > 0)
        --FramesLeft;
    // Counting this frame in makes the glide even and exact at its end. From 0 to 30 in 3 frames,
    // d is 3, 2, 1 and each step adds 10. With no move running d is 1, which sets each value to
    // its target.
    const int d = FramesLeft + 1;
    Glide(X, TargetX, d);
    Glide(Y, TargetY, d);
    Glide(Magnification, TargetMagnification, d);
    Glide(TopTransparency, TargetTopTransparency, d);
    Glide(BottomTransparency, TargetBottomTransparency, d);
    Glide(Red, TargetRed, d);
    Glide(Green, TargetGreen, d);
    Glide(Blue, TargetBlue, d);
    Glide(Saturation, TargetSaturation, d);
    switch (Effect) {
    case peNone: UpdateRotationWindDown(); break;
    case peRotation:
        Glide(EffectStrength, TargetEffectStrength, d);
        // 256 units make a full turn. The sum is not wrapped here; DrawnAngle does that.
        Angle += EffectStrength;
        break;
    case peWave:
        Glide(EffectStrength, TargetEffectStrength, d);
        // Wraps like the byte the phase is drawn with.
        WavePhase = static_cast<int32_t>(static_cast<uint32_t>(WavePhase) + WaveStep);
        break;
    default: break;
    }
}

// A rotation switched off keeps turning while more than one further turn
// fits into the rest of the move, and after that until it completes its
// turn, where it stops upright.
void TLcfgPictureItem::UpdateRotationWindDown()
{
    // A strength below 1 truncates to 0 or less and ends here, which also keeps zero out of the
    // division.
    const int s = static_cast<int>(EffectStrength);
    if (s <= 0)
        return;
    // Whole frames in one turn: a strength of 10 gives 25.
    const int m = 256 / s;
    if (m < FramesLeft || Angle > 0) {
        // Drops completed turns first, so 600 becomes 88. In the last turn, at strength 10, an
        // angle of 250 reaches 260 and is set to 0; from then on neither condition holds and the
        // picture stays upright.
        Angle -= 256 * std::trunc(Angle / 256);
        Angle += EffectStrength;
        if (m >= FramesLeft && Angle >= 256)
            Angle = 0;
    }
}

int TLcfgPictureItem::DrawnAngle() const
{
    // Rounding before the remainder keeps the result within 0 to 255: 255.6 becomes 256 and then
    // 0. fmod keeps the sign, so -10 is raised to 246.
    const double turns = std::fmod(std::nearbyint(Angle), 256.0);
    return static_cast<int>(turns < 0 ? turns + 256 : turns);
}

void TLcfgPictureItem::DrawPicture(TAuroraBoard& board)
{
    // The distance check also keeps the positions within range for the rounding to integers below.
    if (!Shown() || std::abs(X) > FarAway || std::abs(Y) > FarAway)
        return;
    FTop.Opacity = FWhole.Opacity = OpacityOf(TopTransparency);
    FBottom.Opacity = OpacityOf(BottomTransparency);
    std::vector<TAuroraSheet*> sheets{&FTop};
    // Equal opacities need just one draw of the whole image; otherwise both halves are drawn.
    // Without a transparent colour FTop still holds the full image, so it is drawn alone and the
    // bottom transparency has no effect.
    if (TransparentColor && FTop.Opacity == FBottom.Opacity)
        sheets = {&FWhole};
    else if (TransparentColor)
        sheets.push_back(&FBottom);
    // The picture's own tone with the screen's flash; the screen's tint
    // stays off pictures.
    const TAnimationFlash flash = FScreen ? FScreen->Flash() : TAnimationFlash{};
    const int px = (FScreen ? FScreen->ShakeX : 0) + RoundHalfEven(X);
    const int py = (FScreen ? FScreen->ShakeY : 0) + RoundHalfEven(Y);
    const int halfWidth = FTop.Width() / 2;
    const int halfHeight = FTop.Height() / 2;
    const double scale = std::clamp(Magnification / 100, 0.0, MaxScale);
    const int angle = DrawnAngle();
    const TRect source = FTop.BoundsRect();
    for (TAuroraSheet* sheet : sheets) {
        sheet->ColorControl2.SetAll(RoundHalfEven(Red), RoundHalfEven(Green), RoundHalfEven(Blue),
                                    RoundHalfEven(Saturation), flash.Red, flash.Green, flash.Blue, flash.Level);
        // The wave is tested first, so an angle left from an earlier rotation is not drawn with
        // it. The angle test in the next branch keeps a picture turning while its rotation winds
        // down under peNone.
        if (Effect == peWave)
            board.DrawWave(px, py, *sheet, source, halfWidth, halfHeight, RoundHalfEven(EffectStrength * 4), WavePeriod,
                           static_cast<uint8_t>(WavePhase & 0xFF), scale);
        else if (Effect == peRotation || angle != 0)
            board.DrawRotate(px, py, *sheet, source, halfWidth, halfHeight, static_cast<uint8_t>(angle), scale);
        else
            board.DrawZoom(px, py, *sheet, source, halfWidth, halfHeight, scale);
    }
}

void TLcfgPictureItem::ViewMoved(double dx, double dy)
{
    if (!ScrollsWithMap)
        return;
    // Position and target shift together, so the distance still to go, and with it the pace of a
    // running move, stays the same.
    X -= dx;
    Y -= dy;
    TargetX -= dx;
    TargetY -= dy;
    OriginX -= dx;
    OriginY -= dy;
}

// ----- the list -----

TLcfgPicture::TLcfgPicture() : TCatalogList("Event script referenced a picture that does not exist.")
{
    Reset();
}

void TLcfgPicture::Attach(const TGameContext* context, const TLcfgScreen* screen)
{
    FPictures = WorldPictures(context);
    FScreen = screen;
    // Items hold their own copies of both values, so those made before this call must be given the
    // new ones.
    for (TLcfgPictureItem& item : *this)
        AttachItem(item);
}

void TLcfgPicture::AttachItem(TLcfgPictureItem& item) const
{
    item.Attach(FPictures, FScreen);
}

void TLcfgPicture::Reset()
{
    Clear();
    SetCount(PictureCount);
    // SetCount makes fresh items, which have no picture source until attached.
    for (TLcfgPictureItem& item : *this)
        AttachItem(item);
}

void TLcfgPicture::LoadItem(size_t index, TStreamReader& stream)
{
    // Must precede the reading, because AfterLoad can only load sheets from an attached source.
    AttachItem(*Items(index));
    TCatalog::LoadItem(index, stream);
}

void TLcfgPicture::LoadFromStream(TStreamReader& stream)
{
    TCatalogList::LoadFromStream(stream);
    // Fills the numbers absent from the saved data, since ForEachPicture dereferences each one
    // without a check.
    for (int n = 1; n <= PictureCount; ++n)
        if (!Find(n))
            AttachItem(Add(n));
}

// Gives null for a number outside 1 to PictureCount, so callers must check the result.
TLcfgPictureItem* TLcfgPicture::PictureAt(int n) const
{
    return n >= 1 && n <= PictureCount ? Find(n) : nullptr;
}

template <typename Action>
void TLcfgPicture::ForEachPicture(Action action) const
{
    // Runs in ascending order, so higher numbers are drawn after lower ones.
    for (int n = 1; n <= PictureCount; ++n)
        action(*Find(n));
}

void TLcfgPicture::UpdatePictures()
{
    ForEachPicture([](TLcfgPictureItem& item) { item.UpdatePicture(); });
}

void TLcfgPicture::DrawPictures(TAuroraBoard& board)
{
    ForEachPicture([&board](TLcfgPictureItem& item) { item.DrawPicture(board); });
}

void TLcfgPicture::EraseAllPictures()
{
    // Clears the items but keeps them in the list, so each number can still be found afterwards.
    ForEachPicture([](TLcfgPictureItem& item) { item.ErasePicture(); });
}

void TLcfgPicture::ViewScrolled(int direction, int amount)
{
    // The amount is in sixteenths of a pixel: 24 gives 1.5. A view moving right yields a positive
    // dx, which ViewMoved subtracts, so the pictures slide left with the map.
    const double pixels = amount / 16.0;
    const double dx = direction == drRight ? pixels : direction == drLeft ? -pixels : 0;
    const double dy = direction == drDown ? pixels : direction == drUp ? -pixels : 0;
    ForEachPicture([dx, dy](TLcfgPictureItem& item) { item.ViewMoved(dx, dy); });
}

} // namespace tarnwell
