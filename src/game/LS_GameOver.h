#pragma once

#include "graphics/AuroraSheet.h"
#include "scene/LS_Base.h"

namespace tarnwell {

class TFormLcfGameMain;

// The game-over screen (scene 7): the project's game-over picture fades in
// slowly; the decision or cancel key fades it out and restarts the game at
// the title, the way the reset key does.
class TLcfGameOverScene : public TLcfScene {
public:
    explicit TLcfGameOverScene(TFormLcfGameMain& game);

    void Reset() override;
    void Update() override;
    void Draw() override;

    bool Prepared() const { return FPrepared; }

private:
    void Prepare();

    TFormLcfGameMain& Game;
    TAuroraSheet Sheet;
    bool FPrepared = false;
};

} // namespace tarnwell
