/*
 * Waits behind a slowly appearing picture for a key. The first Update after a Reset loads the
 * picture through Prepare; a later key press fades out, resets the scene and asks the display for
 * a restart.
 */
#include "game/LS_GameOver.h"

#include "data/DataBaseObj.h"
#include "game/GameMain.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"

namespace tarnwell {

TLcfGameOverScene::TLcfGameOverScene(TFormLcfGameMain& game)
    : TLcfScene({game.Display(), game.Input(), game.Random()}), Game(game)
{
    Reset();
}

void TLcfGameOverScene::Reset()
{
    TLcfScene::Reset();
    FPrepared = false;
    Sheet.Release();
}

void TLcfGameOverScene::Prepare()
{
    Sheet.SetSize(320, 240);
    Game.Pictures().LoadSheet(Sheet, "GameOver", Game.DataBase().System.GameOverPicture);
    FPrepared = true;
    // One percent a frame: the picture takes 100 frames to appear.
    FadeIn(1);
}

void TLcfGameOverScene::Update()
{
    if (!FPrepared)
        Prepare();
    if (!Input.Triggered(ibDecision) && !Input.Triggered(ibCancel))
        return;
    FadeOut(1);
    // Clears FPrepared, so the next visit loads the picture and fades in again.
    Reset();
    Display.RequestReset();
}

void TLcfGameOverScene::Draw()
{
    // Before Prepare has run, the sheet holds no picture to draw.
    if (!FPrepared)
        return;
    TAuroraBoard& board = Screen();
    board.Clear();
    board.Draw(0, 0, Sheet, Sheet.BoundsRect());
}

} // namespace tarnwell
