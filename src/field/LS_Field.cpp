/*
 * Advances the map one frame at a time and paints it, holding requests from outside as flags until
 * a fixed point of Update. RequestTeleport and RequestGameOverCheck only note what is wanted;
 * Update carries it out through CheckGameOver and ExecuteTeleport once the interpreter has run.
 * Scenes change through SceneNumber: a change made earlier in the frame is seen at the end of
 * Update, which fades out and clears FadedIn, so the next Update on the field fades in again. Draw
 * has SortCharacters rebuild FLayers before the layer methods read it, then paints from back to
 * front. Screen, Panorama, PictureList, Members and the scripts may be null and are tested before
 * use, while Map, Party and System must exist.
 */
#include "field/LS_Field.h"

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "party/LGD_PartyInfo.h"
#include "platform/KeyCodes.h"
#include "script/ScriptSystem.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Map.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Party.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/PartyMembers.h"

#include <algorithm>

namespace tarnwell {

namespace {

// The transition number that means "no transition".
constexpr int NoTransition = 20;
// The cells the view covers, one more on each side for partly shown ones.
constexpr int FirstRow = -1;
constexpr int LastRow = 15;
constexpr int FirstColumn = -1;
constexpr int LastColumn = 20;

// Turns the teleport's direction number into a facing. For 0 and any number outside 1 to 4 the
// result is -1, which ExecuteTeleport takes as "leave the party's facing alone".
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

TLcfFieldScene::TLcfFieldScene(const TSceneContext& scene, TGameContext& game, TScriptSystem* scripts)
    : TLcfScene(scene), Game(game), Scripts(scripts)
{
}

void TLcfFieldScene::Reset()
{
    TLcfScene::Reset();
    // FadeInStep is not reset here, so a step set before the scene starts still governs its first
    // fade.
    FadedIn = TeleportPending = ForceDraw = false;
    TeleportMap = TeleportX = TeleportY = TeleportDirection = 0;
}

TPoint TLcfFieldScene::ZoomCentre() const
{
    return {Game.Party->ScreenX(), Game.Party->ScreenY()};
}

void TLcfFieldScene::RunParallelCommonEvents()
{
    if (Game.CommonEvents)
        Game.CommonEvents->RunParallel();
}

void TLcfFieldScene::CloseMessageWindow()
{
    if (Scripts)
        Scripts->Message.Close();
}

bool TLcfFieldScene::MessageShowing() const
{
    return Scripts && Scripts->Message.IsOpen();
}

int TLcfFieldScene::PartySize() const
{
    return Game.Members ? Game.Members->Size() : 0;
}

// With eventsOnly the loop stops at the number of events, which relies on CharacterAt numbering
// the events before the other characters. RefreshCharacters uses that form because it updates
// events alone; Update clears the mark on every character.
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
    TLcfgSystem& system = *Game.System;
    // True on the first Update after a Reset or after a faded exit. A step given to SetFadeInStep
    // lasts for one fade: it is used here and then goes back to the default of 10.
    if (!FadedIn) {
        FadeIn(FadeInStep);
        FadeInStep = DefaultFadeInStep;
        FadedIn = true;
    }
    if (Scripts && Scripts->Message.ClosingState() > 0)
        Scripts->Message.ClearKeepOpen();
    ClearProcessed(false);
    RunParallelCommonEvents();
    for (int i = 0; i < Game.Map->CharacterCount(); ++i)
        Game.Map->CharacterAt(i)->Update();
    if (Scripts)
        Scripts->Message.Update();
    // A new second may change which event pages apply.
    if (PartyInfo && PartyInfo->TickTimers())
        Game.Map->RefreshPages();
    if (Game.Screen)
        Game.Screen->UpdateEffects();
    if (Game.PictureList)
        Game.PictureList->UpdatePictures();
    // The interpreter runs after the characters and the message window, but before the game over
    // check and the teleport, so a request it makes is carried out in the same frame.
    if (Scripts)
        Scripts->MapInterpreter.RunMap();
    // The check runs frames of its own while the message closes; requests
    // made in those frames are the same check.
    if (GameOverCheckPending && !FCheckingGameOver) {
        FCheckingGameOver = true;
        CheckGameOver();
        FCheckingGameOver = false;
        // Cleared only after the check is done. Clearing it earlier would let a request from one
        // of the nested frames survive and start a second check in the next frame.
        GameOverCheckPending = false;
    }
    if (Game.Panorama)
        Game.Panorama->AutoScroll();
    ExecuteTeleport();
    if (Scripts && Scripts->Message.ClosingState() == 7)
        ForceDraw = true;
    // The debug key is looked at only when no scene change is under way. Because it sets
    // SceneNumber after this test, the debug scene is entered without the fade and FadedIn stays
    // true.
    if (system.SceneNumber != snField) {
        FadeOut(10);
        FadedIn = false;
    } else if (Game.TestPlay && Display.InputState().KeyDown(platform::vk::F9)) {
        // The test player's look at switches and variables.
        system.SceneNumber = snDebug;
    }
}

// ----- drawing -----

void TLcfFieldScene::SortCharacters()
{
    // The lists hold plain pointers and positions of this frame, so they are rebuilt for every
    // Draw and must not be read across an Update.
    for (auto& list : FLayers)
        list.clear();
    const TLcfgMap& map = *Game.Map;
    TLcfgCharacterList& events = map.Events();
    // Each event's position is worked out once, for the test and the sort.
    for (size_t i = 0; i < events.Count(); ++i) {
        TLcfgCharacter* event = events.CharacterAt(i);
        const int x = event->ScreenX();
        const int y = event->ScreenY();
        // The layer number picks the list, and numbers above clAbove share the last list, which
        // keeps the index within the three lists. The true Layer is kept in the entry for the
        // sort.
        if (TLcfgCharacter::OnScreenAt(x, y))
            FLayers[std::min<int>(event->Layer, clAbove)].push_back({event, event->Layer, y, x, false});
    }
    TLcfgCharacter* party = Game.Party;
    // The party goes in without a test for being on screen, and always into the list of its own
    // level whatever its Layer says; Layer then only affects its place in that list.
    FLayers[clSame].push_back({party, party->Layer, party->ScreenY(), party->ScreenX(), true});
    // An airship in flight is left out because Draw paints it later, above the upper tiles. On the
    // ground it is sorted like the other ships.
    for (TLcfgShip* ship : Game.Ships)
        if (ship && ship->IsOnScreen() && !(ship->VehicleKind == vkAirship && ship->Flying))
            FLayers[clSame].push_back({ship, ship->Layer, ship->ScreenY(), ship->ScreenX(), false});
    for (auto& list : FLayers)
        std::stable_sort(list.begin(), list.end(), [](const TPlacedCharacter& a, const TPlacedCharacter& b) {
            // Entries later in the list are painted over earlier ones. An event and the party both
            // at height 120 on the same layer come out as event, then party, whatever their X.
            // Full ties keep the order of insertion, since the sort is stable, so overlapping
            // characters do not swap places from frame to frame.
            if (a.Layer != b.Layer)
                return a.Layer < b.Layer;
            if (a.Y != b.Y)
                return a.Y < b.Y;
            if (a.Party != b.Party)
                return b.Party; // the party comes after others at the same height
            return a.X < b.X;
        });
}

// Called twice per picture. Lower and upper tiles are each tested for the star flag, and a tile is
// painted in the one pass that matches it. The characters below and level with the party are
// painted between the passes, so star tiles cover them and the other tiles lie under them.
void TLcfFieldScene::DrawTiles(int originX, int originY, bool starPass)
{
    TLcfgMap& map = *Game.Map;
    TLcfChipSetGraphic& chips = map.ChipSetGraphic();
    TAuroraBoard& board = Screen();
    // Scroll positions count 256 to a cell and 16 to a pixel. An originX of 4000 is 250 pixels:
    // firstColumn is 15 and px is 10, so column 0 starts at x -10. A shake can make the origin
    // negative, and division rounds toward zero: -160 gives firstColumn 0 and px -10, so column 0
    // starts at x 10 and column -1, starting at -6, fills the gap at the edge.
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
            // A lower tile of -1 drops the whole cell: neither the panorama nor an upper tile is
            // painted there, and it stays as Clear left it until later layers are drawn.
            if (lower == -1)
                continue;
            const int upper = map.UpperTileAt(cellX, cellY);
            const bool lowerStar = (map.LowerPassage(lower) & pbStar) != 0;
            const bool upperStar = (map.UpperPassage(upper) & pbStar) != 0;
            const int x = column * 16 - px;
            const int y = row * 16 - py;
            // The panorama shows through what the lower tile leaves open.
            if (!starPass && Game.Panorama && !chips.IsSolid(lower))
                Game.Panorama->DrawPanoramaCell(board, x, y, ShakeX(), ShakeY());
            if (lowerStar == starPass)
                chips.DrawChip(board, x, y, 16, lower, frame);
            if (upperStar == starPass)
                chips.DrawChip(board, x, y, 16, upper, frame);
        }
    }
}

// Each row takes the characters whose Y falls in its own band of 16 pixels, so nobody is drawn
// twice. With pixelY 5, row 2 has its top at 27 and takes Y 28 to 43, and row 3 takes 44 to 59.
// Within a band the list's order holds, where Layer counts before Y; across bands only the height
// counts.
void TLcfFieldScene::DrawLayer1Characters(int pixelY)
{
    TAuroraBoard& board = Screen();
    // Row by row, so that what stands lower on the screen covers what
    // stands higher.
    for (int row = FirstRow; row <= LastRow + 1; ++row) {
        const int top = row * 16 - pixelY;
        for (const TPlacedCharacter& placed : FLayers[clSame])
            if (placed.Y > top && placed.Y <= top + 16)
                placed.Character->Draw(board);
    }
}

void TLcfFieldScene::DrawDisplayedLayer(const std::vector<TPlacedCharacter>& list)
{
    for (const TPlacedCharacter& placed : list)
        placed.Character->Draw(Screen());
}

void TLcfFieldScene::Draw()
{
    ForceDraw = false;
    TLcfgMap& map = *Game.Map;
    TAuroraBoard& board = Screen();
    SortCharacters();
    board.Clear();
    // Shake offsets are in pixels, so they are multiplied by 16 to match the scroll units. A shake
    // of 3 moves the origin back by 48 units and the picture 3 pixels to the right.
    const int originX = map.ScrollX - ShakeX() * 16;
    const int originY = map.ScrollY - ShakeY() * 16;
    map.ChipSetGraphic().SetTransparent(true);
    // The tone is put on the tile and panorama sheets before DrawTiles copies from them; done
    // later, it would miss this frame's map.
    if (Game.Screen) {
        Game.Screen->ApplyScreenTone(map.ChipSetGraphic().Sheet());
        if (Game.Panorama)
            Game.Screen->ApplyScreenTone(Game.Panorama->Sheet());
    }
    DrawTiles(originX, originY, false);
    DrawDisplayedLayer(FLayers[clBelow]);
    DrawLayer1Characters((originY / 16) % 16);
    DrawTiles(originX, originY, true);
    DrawDisplayedLayer(FLayers[clAbove]);
    // The flying airship that SortCharacters left out is painted here, over the star tiles and the
    // upper characters but still under the weather and the pictures.
    if (TLcfgShip* airship = Game.Ship(vkAirship); airship && airship->Flying && airship->IsOnScreen())
        airship->Draw(board);
    if (Game.Screen) {
        Game.Screen->DrawWeather(board);
        Game.Screen->DrawMapAnimation(board);
    }
    if (Game.PictureList)
        Game.PictureList->DrawPictures(board);
    if (Scripts)
        Scripts->Message.Draw();
    DrawTimers();
    if (Game.DataBase->System.ShowFrame == 1 && Game.System->HasGraphic())
        Game.System->Graphic().DrawFrameOverlay(board);
}

void TLcfFieldScene::DrawTimers()
{
    if (!PartyInfo)
        return;
    // The timers give the top corners to a message shown at the top.
    const bool messageAtTop = MessageShowing() && Scripts->Message.MessagePosition() == mpTop;
    // The first timer sits at x 4 and the other at 276. Both move from y 4 down to 220 together
    // while a message is open at the top.
    const int y = messageAtTop ? 220 : 4;
    TLcfSystemGraphic& graphic = Game.System->Graphic();
    for (int which = 0; which < TimerCount; ++which)
        if (const TPartyTimer& timer = PartyInfo->Timer(which); timer.Visible)
            graphic.DrawTimer(Screen(), which == 0 ? 4 : 276, y, timer.Frames);
}

int TLcfFieldScene::ShakeX() const
{
    return Game.Screen ? Game.Screen->ShakeX : 0;
}
int TLcfFieldScene::ShakeY() const
{
    return Game.Screen ? Game.Screen->ShakeY : 0;
}

void TLcfFieldScene::EraseScreen(int type)
{
    EraseWithTransition(type);
}
void TLcfFieldScene::ShowScreen(int type)
{
    ShowWithTransition(type);
}

// ----- teleports -----

void TLcfFieldScene::RequestTeleport(int map, int x, int y, int direction)
{
    TeleportPending = true;
    TeleportMap = map;
    TeleportX = x;
    TeleportY = y;
    TeleportDirection = direction;
}

void TLcfFieldScene::ExecuteTeleport()
{
    TLcfgParty& party = *Game.Party;
    // While the party is Leaving, the request stays pending and is tried again in the next Update.
    if (!TeleportPending || party.Leaving)
        return;
    CloseMessageWindow();
    // Remembered before the transition, because a screen that was already dark must stay dark: in
    // that case neither the erasing nor the showing transition runs, and bringing the picture back
    // is left to whoever darkened it.
    const bool erased = Screen().Brightness <= 0;
    const int eraseType = Game.System->Transition(stMapExit);
    if (!erased && eraseType != NoTransition) {
        party.ResetAnimation();
        EraseWithTransition(eraseType);
    }
    while (TeleportPending) {
        // Cleared before the move, so a request made by the events that RefreshCharacters runs is
        // noticed and followed at once, while the screen has not yet been shown again. Clearing it
        // after the move would lose that request.
        TeleportPending = false;
        const int oldMap = party.MapId;
        party.SetPosition(TeleportMap, TeleportX, TeleportY);
        // A teleport within the same map keeps its pictures and effects; they are dropped only
        // when the map number changes.
        if (party.MapId != oldMap)
            LeaveMapEffects();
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

// What the screen showed over the last map does not come along.
void TLcfFieldScene::LeaveMapEffects()
{
    if (Game.Screen) {
        Game.Screen->FlashScreen(0, 0, 0, 0, 0, fmOnce);
        Game.Screen->StopMapAnimation();
    }
    if (Game.PictureList)
        Game.PictureList->EraseAllPictures();
}

// Gives the events on the map one update outside the normal frame, common events first as in
// Update, so a teleport shows the map with its events already advanced. The party is not updated
// here.
void TLcfFieldScene::RefreshCharacters()
{
    ClearProcessed(true);
    RunParallelCommonEvents();
    TLcfgCharacterList& events = Game.Map->Events();
    for (size_t i = 0; i < events.Count(); ++i)
        events.CharacterAt(i)->Update();
}

// ----- battles, the inn, game over -----

void TLcfFieldScene::EnterBattle()
{
    TLcfgSystem& system = *Game.System;
    CloseMessageWindow();
    const int eraseType = system.Transition(stBattleStartErase);
    if (eraseType != NoTransition)
        Game.Party->ResetAnimation();
    DrawFrame();
    // The map's music must be noted before the battle music replaces it as CurrentMusic.
    system.BattleReturnMusic = system.CurrentMusic;
    system.StopAllSounds();
    system.PlaySound(system.SystemSound(ssBattleStart));
    system.PlayMusic(system.Music(smBattle), false);
    // Read before the erasing transition, so StartedBlack tells how the screen looked when the
    // battle was called. A black screen also skips the flash, which would light it up.
    const bool black = Screen().Brightness == 0;
    system.Battle.StartedBlack = black;
    if (!black)
        DrawBattleStartFlash();
    EraseWithTransition(eraseType);
    system.SceneNumber = snBattle;
    ChooseSpecialCondition();
}

void TLcfFieldScene::DrawBattleStartFlash()
{
    for (int flash = 0; flash < 2; ++flash)
        for (int frame = 0; frame < 10; ++frame) {
            // Each flash falls from 200 to 110 in steps of 10 over ten frames, and the two take
            // twenty frames. Normal brightness, 100, is set afterwards for the transition that
            // follows.
            Screen().Brightness = 200 - 10 * frame;
            DrawFrame();
        }
    Screen().Brightness = 100;
}

void TLcfFieldScene::ChooseSpecialCondition()
{
    TBattleSetup& setup = Game.System->Battle;
    // A condition already set for this battle is kept, and without a terrain number there are no
    // chances to draw from.
    if (setup.SpecialCondition != 0 || setup.TerrainId < 1)
        return;
    const TLcfGroundItem* terrain = Game.DataBase->Grounds.Find(setup.TerrainId);
    if (!terrain)
        return;
    const struct {
        int Flag;
        int Chance;
    } conditions[] = {{sbInitiative, terrain->InitiativeChance},
                      {sbBackAttack, terrain->BackAttackChance},
                      {sbSurround, terrain->SurroundChance},
                      {sbPincer, terrain->PincerChance}};
    // The first success wins, so the order of the table matters. With initiative at 30 and back
    // attack at 50, both flagged, back attack is drawn only when the first number was 30 or more.
    // An unflagged condition draws no number at all, which matters for seeded runs. The stored
    // result is 1 to 4, and 0 remains when nothing hits.
    for (int i = 0; i < 4; ++i)
        if ((terrain->SpecialBattles & conditions[i].Flag) && Game.Random->Next(100) < conditions[i].Chance) {
            setup.SpecialCondition = i + 1;
            return;
        }
}

void TLcfFieldScene::RunInn()
{
    TLcfgSystem& system = *Game.System;
    // Taken as a value before the fade, since CurrentMusic is the inn's tune by the time the old
    // music has to return.
    const TLcfMusic remembered = system.CurrentMusic;
    system.FadeOutMusic(800);
    CloseMessageWindow();
    Game.Party->ResetAnimation();
    FadeOut(3);
    system.PlayMusic(system.Music(smInn), false);
    // Healing happens between the fades, while the map is dark.
    if (Game.Members)
        Game.Members->Recover();
    // The inn's tune ends the night, but no later than ten seconds.
    for (int frame = 0; frame < 600 && !system.MusicEndedOrLooped(); ++frame) {
        // These frames only present the picture and wait. Update is not called, so events and
        // timers stand still for the night.
        Display.Present();
        Display.WaitFrame();
    }
    system.PlayMusic(remembered, false);
    FadeIn(3);
}

void TLcfFieldScene::CheckGameOver()
{
    TLcfgSystem& system = *Game.System;
    // An empty party does not count as dead. PartySize also gives 0 when Members is null, so this
    // test has to come before Members is used.
    if (PartySize() == 0 || !Game.Members->AllDead())
        return;
    if (system.SceneNumber == snField) {
        CloseMessageWindow();
        // The closing animation is a few frames; the bound keeps a window
        // that never closes from holding the game.
        for (int frame = 0; frame < 600 && MessageShowing(); ++frame) {
            // Whole frames are run because the window closes only as Update advances it. Update's
            // own guard keeps these frames from starting this check again.
            Update();
            DrawFrame();
        }
    }
    system.PlayMusic(system.Music(smGameOver), false);
    system.SceneNumber = snGameOver;
    FadeOut(3);
}

} // namespace tarnwell
