#include "game/GameWindowHost.h"

#include "data/DataBaseObj.h"
#include "game/GameMain.h"
#include "game/SaveData.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "world/LGD_System.h"

namespace tarnwell {

namespace {

// Terms table ids of the words the common windows show.
constexpr uint32_t CurrencyTerm = 0x5F;
constexpr uint32_t LevelShortTerm = 0x80;
constexpr uint32_t HpShortTerm = 0x81;
constexpr uint32_t SpShortTerm = 0x82;

// The battle settings' window style that asks for 15-pixel lines.
constexpr int SmallWindowStyle = 1;

// The windows read only the direction bits, which sit lowest in the input.
constexpr uint32_t DirectionBits = 1u << ibDown | 1u << ibLeft | 1u << ibRight | 1u << ibUp;

} // namespace

TLcfSystemGraphic& TGameWindowHost::SystemGraphic()
{
    return Game.System().Graphic();
}

TAuroraBoard& TGameWindowHost::Screen()
{
    return Game.Display().Board();
}

uint32_t TGameWindowHost::RepeatButtons() const
{
    return Game.Input().Repeat() & DirectionBits;
}

void TGameWindowHost::PlayCursorSound()
{
    TLcfgSystem& system = Game.System();
    system.PlaySound(system.SystemSound(ssCursor));
}

int TGameWindowHost::SceneNumber() const
{
    return Game.System().SceneNumber;
}

int TGameWindowHost::BattleLayout() const
{
    return Game.DataBase().Battle.Layout;
}

bool TGameWindowHost::SmallBattleWindows() const
{
    return Game.DataBase().Battle.WindowStyle == SmallWindowStyle;
}

bool TGameWindowHost::TransparentBattleWindows() const
{
    // The first layout has no transparent windows, whatever the flag says.
    const TLcfBattle& battle = Game.DataBase().Battle;
    return battle.TransparentWindows && battle.Layout != 0;
}

bool TGameWindowHost::MessageTransparent() const
{
    return Game.System().MessageTransparent != 0;
}

std::string TGameWindowHost::Term(TWindowTerm term) const
{
    const TLcfVocabulary& terms = Game.DataBase().Vocabulary;
    switch (term) {
    case TWindowTerm::Currency: return terms.Term(CurrencyTerm);
    case TWindowTerm::Level: return terms.Term(LevelShortTerm);
    case TWindowTerm::Hp: return terms.Term(HpShortTerm);
    case TWindowTerm::Sp: return terms.Term(SpShortTerm);
    }
    return {};
}

int TGameWindowHost::PartyGold() const
{
    return Game.SaveData().PartyInfo.Money();
}

std::vector<int> TGameWindowHost::BattleCommandTypes() const
{
    std::vector<int> types;
    for (const TLcfBattleCMDItem& command : Game.DataBase().Battle.Commands)
        types.push_back(command.Type);
    return types;
}

} // namespace tarnwell
