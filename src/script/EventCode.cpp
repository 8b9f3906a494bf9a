/*
 * Answers two kinds of question about event command codes: what a command is called, and which
 * state of the message window it has to wait for. CommandName searches a sorted table and then a
 * short list of extra codes. The two waiting tests are plain checks on the code; they keep no
 * state, and no command is named in both.
 */
#include "script/EventCode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwell {

namespace {

// Name points to a string literal, so the pointer CommandName returns stays valid for the whole
// run and must not be freed.
struct TCommandInfo {
    int32_t Code;
    const char* Name;
};

// Sorted by code, for a binary search.
constexpr std::array<TCommandInfo, 113> Commands{{
    {0, "end of script"},
    {1005, "call common event"},
    {1006, "force flee"},
    {1007, "combo"},
    {1008, "change class"},
    {1009, "change battle commands"},
    {10110, "show message"},
    {10120, "message options"},
    {10130, "face graphic"},
    {10140, "show choices"},
    {10150, "input number"},
    {10210, "control switches"},
    {10220, "control variables"},
    {10230, "timer"},
    {10310, "change money"},
    {10320, "change items"},
    {10330, "change party"},
    {10410, "change experience"},
    {10420, "change level"},
    {10430, "change parameter"},
    {10440, "change skills"},
    {10450, "change equipment"},
    {10460, "change HP"},
    {10470, "change SP"},
    {10480, "change condition"},
    {10490, "full recovery"},
    {10500, "damage"},
    {10610, "change hero name"},
    {10620, "change hero title"},
    {10630, "change hero sprite"},
    {10640, "change hero face"},
    {10650, "change vehicle graphic"},
    {10660, "change system music"},
    {10670, "change system sound"},
    {10680, "change system graphic"},
    {10690, "change screen transition"},
    {10710, "battle"},
    {10720, "shop"},
    {10730, "inn"},
    {10740, "name entry"},
    {10810, "teleport"},
    {10820, "memorise location"},
    {10830, "recall location"},
    {10840, "board or leave vehicle"},
    {10850, "set vehicle location"},
    {10860, "set event location"},
    {10870, "swap event locations"},
    {10910, "get terrain"},
    {10920, "get event id"},
    {11010, "erase screen"},
    {11020, "show screen"},
    {11030, "tint screen"},
    {11040, "flash screen"},
    {11050, "shake screen"},
    {11060, "pan screen"},
    {11070, "set weather"},
    {11110, "show picture"},
    {11120, "move picture"},
    {11130, "erase picture"},
    {11210, "show battle animation on the map"},
    {11310, "party transparency"},
    {11320, "flash sprite"},
    {11330, "set move route"},
    {11340, "proceed with movement"},
    {11350, "halt all movement"},
    {11410, "wait"},
    {11510, "play music"},
    {11520, "fade out music"},
    {11530, "memorise music"},
    {11540, "play memorised music"},
    {11550, "play sound"},
    {11560, "play movie"},
    {11610, "key input processing"},
    {11710, "change chipset"},
    {11720, "change panorama"},
    {11740, "change encounter rate"},
    {11750, "substitute tile"},
    {11810, "change teleport list"},
    {11820, "teleport permission"},
    {11830, "set escape location"},
    {11840, "escape permission"},
    {11910, "open save menu"},
    {11930, "save permission"},
    {11950, "open main menu"},
    {11960, "menu permission"},
    {12010, "conditional branch"},
    {12110, "label"},
    {12120, "jump to label"},
    {12210, "loop"},
    {12220, "break loop"},
    {12310, "end event processing"},
    {12320, "erase event"},
    {12330, "call event"},
    {12410, "comment"},
    {12420, "game over"},
    {12510, "return to title"},
    {13110, "change enemy HP"},
    {13120, "change enemy SP"},
    {13130, "change enemy condition"},
    {13150, "show hidden enemy"},
    {13210, "change battle backdrop"},
    {13260, "show battle animation"},
    {13310, "battle branch"},
    {13410, "end battle"},
    {20110, "message continuation"},
    {20140, "choice option"},
    {20710, "victory block"},
    {20711, "escape block"},
    {20712, "defeat block"},
    {20720, "transaction block"},
    {20721, "no-transaction block"},
    {20730, "stay block"},
    {20731, "cancel block"},
}};

// The binary search would miss entries in an unsorted table, so a misplaced code stops the build.
// It also catches an array size larger than the list: the spare entries would have code 0 after
// the last real one.
static_assert(std::is_sorted(Commands.begin(), Commands.end(),
                             [](const TCommandInfo& a, const TCommandInfo& b) { return a.Code < b.Code; }));

} // namespace

// Returns null for an unknown code, so callers must test the result before printing it. Code 0 is
// a known command and has a name.
const char* CommandName(int32_t code)
{
    // Finds the first entry whose code is not below the one sought, which need not be a match:
    // 10115 lands on 10120. Hence the comparison that follows, and the check against the end
    // before it, since a code above 20731 has no entry to look at.
    const auto at = std::lower_bound(Commands.begin(), Commands.end(), code,
                                     [](const TCommandInfo& info, int32_t c) { return info.Code < c; });
    if (at != Commands.end() && at->Code == code)
        return at->Name;
    // These four codes are all above the table's last one, so the search has run to the end when
    // they arrive here.
    switch (code) {
    case 22010: return "else";
    case 22210: return "end of loop";
    case 22410: return "comment continuation";
    case 23310: return "battle branch else";
    default: return nullptr;
    }
}

// Covers the commands that themselves prepare or open a message, a choice or a number input.
// Continuation lines and choice options are not among them and give false.
bool WaitsForMessageGate(int32_t code)
{
    return code == ecShowMessage || code == ecMessageOptions || code == ecFaceGraphic || code == ecShowChoices ||
           code == ecInputNumber;
}

// Covers commands that leave the current screen, such as battle, shop, teleport and the menus, and
// those that erase or show it, work on pictures or play a movie. Everything else gives false,
// including the inn and the tint, flash and shake commands, so a new command that has to wait for
// the message to close must be added to this list.
bool WaitsForClosedMessage(int32_t code)
{
    switch (code) {
    case ecBattle:
    case ecShop:
    case ecNameEntry:
    case ecTeleport:
    case ecRecallLocation:
    case ecEraseScreen:
    case ecShowScreen:
    case ecShowPicture:
    case ecMovePicture:
    case ecErasePicture:
    case ecPlayMovie:
    case ecOpenSaveMenu:
    case ecOpenMainMenu:
    case ecGameOver:
    case ecReturnToTitle: return true;
    default: return false;
    }
}

} // namespace tarnwell
