#pragma once

#include "core/Geometry.h"
#include "graphics/AuroraSheet.h"
#include "platform/TextEncoding.h"
#include "scene/LS_Base.h"
#include "ui/GameWindows.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tarnwell {

class TFormLcfGameMain;

// The first scene after start-up and after every reset (scene 6): the
// start-up logo once per run, then the title picture with the commands new
// game, continue and quit. Continue is offered only when a save slot holds
// a game.
class TLcfTitleScene : public TLcfScene {
public:
    enum TCommand : int { tcNewGame = 0, tcContinue = 1, tcQuit = 2, CommandCount = 3 };

    TLcfTitleScene(TFormLcfGameMain& game, TLcfWindowHost& windowHost);

    void Reset() override;
    void Update() override;
    void Draw() override;

    // Where the command window goes for these three terms: as wide as the
    // longest term needs (6 pixels per byte plus the margins), centred, low
    // under a title picture or higher without one.
    static TRect CommandWindowRect(const std::array<std::string, CommandCount>& terms, bool showTitle);

    bool Prepared() const { return FPrepared; }
    bool FirstShowing() const { return FFirstShowing; }
    bool ContinueEnabled() const { return FContinueEnabled; }
    const TLcfWindow& CommandWindow() const { return Window; }
    const std::array<std::string, CommandCount>& Commands() const { return Terms; }

private:
    void Prepare();
    void ShowLogoSequence();
    bool AnySaveExists();
    void OpenCommandWindow();
    void LeaveTitle();
    void StartNewGame();
    void ContinueGame();
    void Quit();
    void WaitFrames(int count);

    TFormLcfGameMain& Game;
    TLcfWindowHost& WindowHost;
    TAuroraSheet Sheet;
    TLcfWindow Window;
    std::array<std::string, CommandCount> Terms;
    bool FPrepared = false;
    bool FFirstShowing = true;
    bool FContinueEnabled = false;
};

// The title's state for the harness's state dump: whether it is prepared,
// whether continue is offered, and the command window (place, cursor, and
// the command texts in UTF-8).
nlohmann::json TitleStateDump(const TLcfTitleScene& title, const platform::TTextEncoding& encoding);

} // namespace tarnwell
