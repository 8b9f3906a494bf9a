/*
 * Turns the screen effects, shown pictures and panorama of a running game into JSON for the state
 * dump. DumpScreenEffects checks which of the three parts the context has and hands each to its
 * own helper, which builds a separate value stored under that part's key. The helpers only read
 * the world, and picture and panorama names pass through the given encoding to become UTF-8.
 */
#include "world/EffectsDump.h"

#include "platform/TextEncoding.h"
#include "world/GameContext.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"

#include <nlohmann/json.hpp>

namespace tarnwell {

namespace {

nlohmann::json DumpScreen(const TLcfgScreen& screen)
{
    const TScreenTone tone = screen.Tone();
    const TAnimationFlash flash = screen.Flash();
    return {
        {"tint", {{"red", tone.Red}, {"green", tone.Green}, {"blue", tone.Blue}, {"saturation", tone.Saturation}}},
        {"flash",
         {{"red", flash.Red},
          {"green", flash.Green},
          {"blue", flash.Blue},
          {"level", flash.Level},
          {"mode", screen.FlashMode}}},
        {"shake", {{"x", screen.ShakeX}, {"y", screen.ShakeY}, {"framesLeft", screen.ShakeFramesLeft}}},
        {"weather", {{"type", screen.WeatherType}, {"strength", screen.WeatherStrength}}},
        {"mapAnimation",
         {{"id", screen.MapAnimation}, {"target", screen.MapAnimationTarget}, {"playing", screen.MapAnimationPlaying}}},
    };
}

nlohmann::json DumpPictures(const TLcfgPicture& pictures, const platform::TTextEncoding& encoding)
{
    // Started as an array so that a world showing no pictures gives an empty list instead of null.
    nlohmann::json shown = nlohmann::json::array();
    for (const TLcfgPictureItem& picture : pictures) {
        // An empty name marks a picture that is not shown. Skipping it means a position in the
        // list is not the picture's number: with only 2 and 5 shown, 5 is the second element, so
        // readers must go by "number".
        if (picture.Name.empty())
            continue;
        shown.push_back({
            {"number", picture.Id()},
            {"name", encoding.ToUtf8(picture.Name)},
            {"x", picture.X},
            {"y", picture.Y},
            {"magnification", picture.Magnification},
            {"topTransparency", picture.TopTransparency},
            {"bottomTransparency", picture.BottomTransparency},
            {"rotation", picture.DrawnAngle()},
            {"effect", picture.Effect},
        });
    }
    return shown;
}

nlohmann::json DumpPanorama(const TLcfgPanorama& panorama, const platform::TTextEncoding& encoding)
{
    // The settings are written even when "used" is false, so that flag has to be read along with
    // them.
    const TPanoramaSettings& settings = panorama.Settings();
    return {
        {"used", settings.Used},
        {"name", encoding.ToUtf8(settings.Name)},
        {"width", panorama.PictureWidth},
        {"height", panorama.PictureHeight},
        {"offsetX", panorama.OffsetX},
        {"offsetY", panorama.OffsetY},
        {"horizontalScroll", settings.HorizontalScroll},
        {"verticalScroll", settings.VerticalScroll},
    };
}

} // namespace

// Adds to the caller's object and leaves its other keys alone. A null part adds no key, which
// tells a missing part from one that is there but idle.
void DumpScreenEffects(const TGameContext& context, const platform::TTextEncoding& encoding, nlohmann::json& dump)
{
    if (context.Screen)
        dump["screen"] = DumpScreen(*context.Screen);
    if (context.PictureList)
        dump["pictures"] = DumpPictures(*context.PictureList, encoding);
    if (context.Panorama)
        dump["panorama"] = DumpPanorama(*context.Panorama, encoding);
}

} // namespace tarnwell
