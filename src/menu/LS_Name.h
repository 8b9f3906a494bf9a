#pragma once

#include "graphics/AuroraSheet.h"
#include "menu/NameWindows.h"
#include "scene/LS_Base.h"

namespace tarnwell {

struct TSceneRequests;
class TLcfgPlayer;
class TLcfgSystem;

// Name entry (scene 4): the player types a hero's name from a grid of
// characters; "< Ok >" gives the hero the name and returns to the field.
// The event command asks for the hero, the page to start on and whether the
// current name is shown first, then hands over.
class TLcfNameScene : public TLcfScene {
public:
    TLcfNameScene(const TSceneContext& scene, TLcfWindowHost& windowHost, TLcfgSystem& system, TLcfgPlayer& heroes,
                  TSceneRequests& requests);

    void Reset() override;
    void Update() override;
    void Draw() override;

    bool Started() const { return FStarted; }
    const TLcfNameViewWindow& NameView() const { return FView; }
    const TLcfNameInputWindow& Grid() const { return FGrid; }

private:
    void Start();
    void Decide();
    void Finish();
    std::string CurrentName() const;

    TLcfWindowHost& WindowHost;
    TLcfgSystem& System;
    TLcfgPlayer& Heroes;
    TSceneRequests& Requests;
    int32_t FHero = 0;
    TLcfWindow FFaceWindow;
    TLcfNameViewWindow FView;
    TLcfNameInputWindow FGrid;
    TAuroraSheet FFace;
    bool FStarted = false;
};

} // namespace tarnwell
