/*
 * Collects the running game's state into one JSON object and writes it to a file on request.
 * StateDump first builds the part that is present in every scene, then hands the object on to the
 * party and effects dumpers, and last adds the sections that depend on the scene. Readers must
 * therefore expect the title, saveFile and battle keys to be absent at times.
 */
#include "game/StateDump.h"

#include "battle/LS_Battle.h"
#include "core/ReplaceFile.h"
#include "game/BattleDump.h"
#include "game/GameMain.h"
#include "game/LS_SaveFile.h"
#include "game/LS_Title.h"
#include "game/SaveData.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "party/PartyDump.h"
#include "script/ScriptSystem.h"
#include "world/EffectsDump.h"
#include "world/LGD_System.h"
#include "world/WorldDump.h"

#include <nlohmann/json.hpp>

namespace tarnwell {

nlohmann::json StateDump(TFormLcfGameMain& game)
{
    TLcfgSystem& system = game.System();
    nlohmann::json switches = nlohmann::json::array();
    // Ids start at 1 but the JSON array at 0, so switch 1 is element 0; the variables below are
    // shifted likewise.
    for (int id = 1; id <= system.SwitchCount(); ++id)
        switches.push_back(system.Switch(id));
    nlohmann::json variables = nlohmann::json::array();
    for (int id = 1; id <= system.VariableCount(); ++id)
        variables.push_back(system.Variable(id));
    nlohmann::json dump = {
        {"frame", game.Display().FramesWaited()},
        {"scene", system.SceneNumber},
        {"frameCount", system.FrameCount},
        {"switches", switches},
        {"variables", variables},
        {"world", DumpWorld(game.Context())},
        {"script", game.Scripts().Dump(system.Graphic().TextEncoding())},
    };
    DumpParty(game.SaveData().PartyInfo, system.Graphic().TextEncoding(), dump);
    DumpScreenEffects(game.Context(), system.Graphic().TextEncoding(), dump);
    // The cast gives null for a scene of another type, and the key is then left out.
    if (system.SceneNumber == snTitle)
        if (const auto* title = dynamic_cast<const TLcfTitleScene*>(game.Scene(snTitle)))
            dump["title"] = TitleStateDump(*title, system.Graphic().TextEncoding());
    if (system.SceneNumber == snSaveFile)
        if (const auto* saves = dynamic_cast<const TLcfSaveFileScene*>(game.Scene(snSaveFile)))
            dump["saveFile"] = SaveFileStateDump(*saves, system.Graphic().TextEncoding());
    const TLcfBattleScene& battle = game.Battle();
    // A battle result of 0 or more keeps the section in the dump after the battle scene has been
    // left.
    if (system.SceneNumber == snBattle || battle.LastResult >= 0)
        dump["battle"] = BattleStateDump(battle, game.DataBase(), system.Graphic().TextEncoding());
    return dump;
}

void WriteStateDump(TFormLcfGameMain& game, const std::string& path)
{
    // The text is complete before ReplaceFile is called, so an error while building it leaves the
    // target file alone.
    ReplaceFile(path, StateDump(game).dump(2) + "\n");
}

} // namespace tarnwell
