/*
 * Runs the map scene frame by frame, paints it, and handles the ways out of it. Update advances
 * hooks and characters in a fixed order and ends with any pending teleport, then fades out if
 * something in the frame changed the scene number. Draw first sorts the characters into three
 * lists, then paints tiles and lists from back to front. Teleports are split in two:
 * RequestTeleport stores the target and ExecuteTeleport acts on it once the party may leave.
 * Battle, inn and game over are called from outside and work through the shared game context.
 */
#include "world/LS_Field.h"

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "graphics/AuroraDraw.h"
#include "world/FieldHooks.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"

#include <algorithm>

namespace tarnwell {

namespace {

// The transition number that means "no transition".
constexpr int NoTransition = 20;
// The cells the view covers, one more on each side for partly shown ones.
constexpr int FirstRow = -1;
// With cells of 16 pixels, rows 0 to 14 fill 240 pixels and columns 0 to 19 fill 320. Rows -1 and
// 15 and columns -1 and 20 are the extra ones.
constexpr int LastRow = 15;
constexpr int FirstColumn = -1;
constexpr int LastColumn = 20;

// Returns -1 for 0 and for unknown numbers, which ExecuteTeleport takes as keeping the party's
// direction.
int TeleportFacing(int direction)
{
    switch (direction) {
    case 1: return drUp;
    case 2: return drRight;
    case 3: return drDown;
    case 4: return drLeft;
    default: return -1;
    }
}

} // namespace

TLcfFieldScene::TLcfFieldScene(const TSceneContext& scene, TGameContext& game)
    : TLcfScene(scene), Game(game)
{
}

void TLcfFieldScene::Reset()
{
    TLcfScene::Reset();
    FadedIn = TeleportPending = ForceDraw = false;
    TeleportMap = TeleportX = TeleportY = TeleportDirection = 0;
}

TPoint TLcfFieldScene::ZoomCentre() const
{
    return {Game.Party->ScreenX(), Game.Party->ScreenY()};
}

// The shorter count relies on CharacterAt giving the events the first indices, ahead of the other
// characters.
void TLcfFieldScene::ClearProcessed(bool eventsOnly)
{
    const TLcfgMap& map = *Game.Map;
    const int count = eventsOnly ? static_cast<int>(map.Events().Count()) : map.CharacterCount();
    for (int i = 0; i < count; ++i)
        map.CharacterAt(i)->Processed = false;
}

// ----- one frame -----

void TLcfFieldScene::Update()
{
    TFieldHooks& hooks = *Game.Hooks;
    TLcfgSystem& system = *Game.System;
    // FadedIn is false after Reset and after the fade-out below, so the fade-in runs once for each
    // opening of the scene, not once a frame.
    if (!FadedIn) {
        FadeIn(10);
        FadedIn = true;
    }
    if (hooks.MessageClosing())
        hooks.ClearMessageKeepOpen();
    // Must come before the common events and the character updates, so that no mark from the last
    // frame carries over.
    ClearProcessed(false);
    hooks.RunParallelCommonEvents();
    for (int i = 0; i < Game.Map->CharacterCount(); ++i)
        Game.Map->CharacterAt(i)->Update();
    hooks.UpdateMessageWindow();
    hooks.UpdateTimers();
    hooks.UpdateScreenEffects();
    hooks.UpdatePictures();
    hooks.RunMapInterpreter();
    hooks.UpdatePanorama();
    // After the interpreter, so a teleport requested by an event in this frame can happen in the
    // same frame.
    ExecuteTeleport();
    if (hooks.MessageClosingFrame() == 7)
        ForceDraw = true;
    // The scene number may have been changed by anything that ran above. Clearing FadedIn makes
    // the next Update fade in again when the field returns.
    if (system.SceneNumber != snField) {
        FadeOut(10);
        FadedIn = false;
    } else if (Game.TestPlay && hooks.DebugKeyHeld()) {
        system.SceneNumber = snDebug;
    }
}

// ----- drawing -----

void TLcfFieldScene::SortCharacters()
{
    for (auto& list : FLayers)
        list.clear();
    const TLcfgMap& map = *Game.Map;
    TLcfgCharacterList& events = map.Events();
    for (size_t i = 0; i < events.Count(); ++i) {
        TLcfgCharacter* event = events.CharacterAt(i);
        // Layers above clAbove share the last list; the sort compares Layer first, so they still
        // keep their order there.
        if (event->IsOnScreen())
            FLayers[std::min<int>(event->Layer, clAbove)].push_back(event);
    }
    // The party is added without a screen test. A flying airship is left out below because Draw
    // paints it over the upper layer.
    FLayers[clSame].push_back(Game.Party);
    for (TLcfgShip* ship : Game.Ships)
        if (ship && ship->IsOnScreen() && !(ship->VehicleKind == vkAirship && ship->Flying))
            FLayers[clSame].push_back(ship);
    const TLcfgCharacter* party = Game.Party;
    // Later in a list means painted over earlier ones: smaller ScreenY first, then the party last,
    // then smaller ScreenX first. A stable sort keeps full ties in the order they were added, so
    // they do not flicker between frames.
    for (auto& list : FLayers)
        std::stable_sort(list.begin(), list.end(), [party](const TLcfgCharacter* a, const TLcfgCharacter* b) {
            if (a->Layer != b->Layer)
                return a->Layer < b->Layer;
            const int ay = a->ScreenY();
            const int by = b->ScreenY();
            if (ay != by)
                return ay < by;
            if ((a == party) != (b == party))
                return b == party; // the party comes after others at the same height
            return a->ScreenX() < b->ScreenX();
        });
}

// Called twice a frame: first for tiles without the star flag, then, once the lower characters are
// painted, for those with it. Lower and upper tile of a cell are judged separately, so one cell
// can contribute to both passes.
void TLcfFieldScene::DrawTiles(int originX, int originY, bool starPass)
{
    TLcfgMap& map = *Game.Map;
    TLcfChipSetGraphic& chips = map.ChipSetGraphic();
    TAuroraBoard& board = Screen();
    // Origins count 256 units to a cell and 16 to a pixel. An originX of 4400 gives column 17
    // (4352) and 48 units left over, so px is 3 and column 0 is drawn at x = -3.
    const int firstColumn = originX / 256;
    const int firstRow = originY / 256;
    const int px = (originX / 16) % 16;
    const int py = (originY / 16) % 16;
    const int frame = Game.System->FrameCount;
    for (int row = FirstRow; row <= LastRow; ++row) {
        for (int column = FirstColumn; column <= LastColumn; ++column) {
            const int cellX = firstColumn + column;
            const int cellY = firstRow + row;
            const int lower = map.LowerTileAt(cellX, cellY);
            // A lower tile of -1 skips the whole cell, its upper tile and panorama piece included.
            if (lower == -1)
                continue;
            const int upper = map.UpperTileAt(cellX, cellY);
            const bool lowerStar = (map.LowerPassage(lower) & pbStar) != 0;
            const bool upperStar = (map.UpperPassage(upper) & pbStar) != 0;
            const int x = column * 16 - px;
            const int y = row * 16 - py;
            // Only in the first pass; in the star pass the panorama would cover the characters
            // already painted.
            if (!starPass && !chips.IsSolid(lower))
                Game.Hooks->DrawPanoramaPiece(board, x, y);
            if (lowerStar == starPass)
                chips.DrawChip(board, x, y, 16, lower, frame);
            if (upperStar == starPass)
                chips.DrawChip(board, x, y, 16, upper, frame);
        }
    }
}

// Each row takes ScreenY values above top and up to top + 16, so neighbouring rows never draw a
// character twice. With pixelY 3, row 0 takes -2 to 13 and row 1 takes 14 to 29. Within a row the
// sorted order of the list holds. One row past LastRow is added for characters standing just below
// the bottom edge.
void TLcfFieldScene::DrawLayer1Characters(int pixelY)
{
    TAuroraBoard& board = Screen();
    // Row by row, so that what stands lower on the screen covers what
    // stands higher.
    for (int row = FirstRow; row <= LastRow + 1; ++row) {
        const int top = row * 16 - pixelY;
        for (TLcfgCharacter* character : FLayers[clSame]) {
            const int y = character->ScreenY();
            if (y > top && y <= top + 16)
                character->Draw(board);
        }
    }
}

void TLcfFieldScene::DrawDisplayedLayer(const std::vector<TLcfgCharacter*>& list)
{
    for (TLcfgCharacter* character : list)
        character->Draw(Screen());
}

void TLcfFieldScene::Draw()
{
    ForceDraw = false;
    TFieldHooks& hooks = *Game.Hooks;
    TLcfgMap& map = *Game.Map;
    TAuroraBoard& board = Screen();
    // Must precede the painting below, which reads the lists this fills.
    SortCharacters();
    board.Clear();
    // Shake is given in pixels and scaled by 16 to the units of the scroll position.
    const int originX = map.ScrollX - hooks.ShakeX() * 16;
    const int originY = map.ScrollY - hooks.ShakeY() * 16;
    TLcfChipSetGraphic& chips = map.ChipSetGraphic();
    chips.SetTransparent(true);
    // The sheets are tinted before any tile is taken from them, so tiles and panorama show this
    // frame's tint.
    hooks.ApplyScreenTint(chips.Sheet());
    if (TAuroraSheet* panorama = hooks.PanoramaSheet())
        hooks.ApplyScreenTint(*panorama);
    DrawTiles(originX, originY, false);
    DrawDisplayedLayer(FLayers[clBelow]);
    DrawLayer1Characters((originY / 16) % 16);
    DrawTiles(originX, originY, true);
    DrawDisplayedLayer(FLayers[clAbove]);
    if (TLcfgShip* airship = Game.Ship(vkAirship); airship && airship->Flying && airship->IsOnScreen())
        airship->Draw(board);
    hooks.DrawWeather(board);
    hooks.DrawMapAnimation(board);
    hooks.DrawPictures(board);
    hooks.DrawMessageWindow(board);
    hooks.DrawTimers(board, hooks.MessageAtTop());
    if (Game.DataBase->System.ShowFrame == 1)
        hooks.DrawFrameOverlay(board);
}

// ----- teleports -----

void TLcfFieldScene::RequestTeleport(int map, int x, int y, int direction)
{
    // Only records the target. A second request before the teleport runs replaces the first.
    TeleportPending = true;
    TeleportMap = map;
    TeleportX = x;
    TeleportY = y;
    TeleportDirection = direction;
}

void TLcfFieldScene::ExecuteTeleport()
{
    TLcfgParty& party = *Game.Party;
    // While the party is still leaving, the request stays pending and is tried again next frame.
    if (!TeleportPending || party.Leaving)
        return;
    TFieldHooks& hooks = *Game.Hooks;
    hooks.CloseMessageWindow();
    // Remembered before anything changes the brightness: a screen that was already dark gets
    // neither the erase nor the show transition, and stays dark for whoever darkened it.
    const bool erased = Screen().Brightness <= 0;
    const int eraseType = Game.System->Transition(stMapExit);
    if (!erased && eraseType != NoTransition) {
        party.ResetAnimation();
        EraseWithTransition(eraseType);
    }
    // RefreshCharacters runs parallel events on the new map, and these may request another
    // teleport. The flag is cleared before the move, so such a request survives and the loop
    // follows it before the screen is shown.
    while (TeleportPending) {
        TeleportPending = false;
        const int oldMap = party.MapId;
        party.SetPosition(TeleportMap, TeleportX, TeleportY);
        // A teleport within the same map keeps its flash, pictures and map animation.
        if (party.MapId != oldMap) {
            hooks.StopScreenFlash();
            hooks.EraseAllPictures();
            hooks.StopMapAnimation();
        }
        if (Screen().Brightness == 0)
            party.ResetAnimation();
        if (const int facing = TeleportFacing(TeleportDirection); facing >= 0)
            party.Direction = static_cast<uint8_t>(facing);
        party.UpdateFacing();
        RefreshCharacters();
        Display.ResetTiming();
    }
    if (!erased)
        ShowWithTransition(Game.System->Transition(stMapEntry));
}

// Brings the events up to date once after a teleport, before the map is shown. The party and the
// vehicles are not updated here.
void TLcfFieldScene::RefreshCharacters()
{
    ClearProcessed(true);
    Game.Hooks->RunParallelCommonEvents();
    TLcfgCharacterList& events = Game.Map->Events();
    for (size_t i = 0; i < events.Count(); ++i)
        events.CharacterAt(i)->Update();
}

// ----- battles, the inn, game over -----

void TLcfFieldScene::EnterBattle()
{
    TFieldHooks& hooks = *Game.Hooks;
    TLcfgSystem& system = *Game.System;
    hooks.CloseMessageWindow();
    const int eraseType = system.Transition(stBattleStartErase);
    if (eraseType != NoTransition)
        Game.Party->ResetAnimation();
    DrawFrame();
    // Saved before the battle music starts, so the field's music can be taken up again afterwards.
    system.BattleReturnMusic = system.CurrentMusic;
    hooks.StopAllSounds();
    hooks.PlaySound(system.SystemSound(ssBattleStart));
    hooks.PlayMusic(system.Music(smBattle), false);
    hooks.ClearMessageFace();
    // Read before the flash, which leaves the brightness at 100 and would hide that the screen was
    // black.
    const bool black = Screen().Brightness == 0;
    hooks.SetBattleStartedBlack(black);
    if (!black)
        DrawBattleStartFlash();
    EraseWithTransition(eraseType);
    system.SceneNumber = snBattle;
    ChooseSpecialCondition();
}

// Two flashes of ten frames, each falling from brightness 200 to 110 in steps of 10, then back to
// the normal 100.
void TLcfFieldScene::DrawBattleStartFlash()
{
    for (int flash = 0; flash < 2; ++flash)
        for (int frame = 0; frame < 10; ++frame) {
            Screen().Brightness = 200 - 10 * frame;
            DrawFrame();
        }
    Screen().Brightness = 100;
}

void TLcfFieldScene::ChooseSpecialCondition()
{
    TFieldHooks& hooks = *Game.Hooks;
    // A condition that is already set is kept, and a battle without a terrain gets none.
    if (hooks.BattleSpecialCondition() != 0 || hooks.BattleTerrain() < 1)
        return;
    const TLcfGroundItem* terrain = Game.DataBase->Grounds.Find(hooks.BattleTerrain());
    if (!terrain)
        return;
    const struct {
        int Flag;
        int Chance;
    } conditions[] = {{sbInitiative, terrain->InitiativeChance},
                      {sbBackAttack, terrain->BackAttackChance},
                      {sbSurround, terrain->SurroundChance},
                      {sbPincer, terrain->PincerChance}};
    // Tried in the order of the table, and the first hit wins, so later conditions get a turn only
    // when the earlier ones fail. A chance of 30 hits on a draw below 30; a terrain without the
    // flag uses up no random number. The stored value is the index plus one, since 0 means none.
    for (int i = 0; i < 4; ++i)
        if ((terrain->SpecialBattles & conditions[i].Flag) && Game.Random->Next(100) < conditions[i].Chance) {
            hooks.SetBattleSpecialCondition(i + 1);
            return;
        }
}

void TLcfFieldScene::RunInn()
{
    TFieldHooks& hooks = *Game.Hooks;
    TLcfgSystem& system = *Game.System;
    // A copy, because the inn's tune takes over as the current music before this one is asked for
    // again.
    const TLcfMusic remembered = system.CurrentMusic;
    hooks.FadeOutMusic(800);
    hooks.CloseMessageWindow();
    Game.Party->ResetAnimation();
    FadeOut(3);
    hooks.PlayMusic(system.Music(smInn), false);
    hooks.RecoverParty();
    // The inn's tune ends the night, but no later than ten seconds.
    for (int frame = 0; frame < 600 && !hooks.MusicEndedOrLooped(); ++frame) {
        // Only the display advances here; Update is not called, so events and timers stand still
        // during the night.
        Display.Present();
        Display.WaitFrame();
    }
    hooks.PlayMusic(remembered, false);
    FadeIn(3);
}

void TLcfFieldScene::CheckGameOver()
{
    TFieldHooks& hooks = *Game.Hooks;
    TLcfgSystem& system = *Game.System;
    // An empty party does not count as dead, so events can run with no members.
    if (hooks.PartySize() == 0 || !hooks.PartyAllDead())
        return;
    if (system.SceneNumber == snField) {
        hooks.CloseMessageWindow();
        // The closing animation is a few frames; the bound keeps a window
        // that never closes from holding the game.
        for (int frame = 0; frame < 600 && hooks.MessageShowing(); ++frame) {
            // A full field frame, so events and characters move on while the window closes.
            // Whatever scene they ask for is replaced by the game over scene below.
            Update();
            DrawFrame();
        }
    }
    hooks.PlayMusic(system.Music(smGameOver), false);
    system.SceneNumber = snGameOver;
    FadeOut(3);
}

} // namespace tarnwell
