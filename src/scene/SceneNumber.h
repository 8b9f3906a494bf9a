#pragma once

namespace tarnwell {

// Scene numbers the main loop dispatches on.
enum TSceneNumber : int {
    snField = 0,
    snMenu = 1,
    snBattle = 2,
    snShop = 3,
    snName = 4,
    snSaveFile = 5,
    snTitle = 6,
    snGameOver = 7,
    snDebug = 8,
};

} // namespace tarnwell
