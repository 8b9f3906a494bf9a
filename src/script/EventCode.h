#pragma once

#include <cstdint>

namespace tarnwell {

// The command codes of event script lines.
enum TEventCode : int32_t {
    ecEndOfScript = 0,
    ecCallCommonEvent = 1005,
    ecForceFlee = 1006,
    ecCombo = 1007,
    ecChangeClass = 1008,
    ecChangeBattleCommands = 1009,
    ecShowMessage = 10110,
    ecMessageContinuation = 20110,
    ecMessageOptions = 10120,
    ecFaceGraphic = 10130,
    ecShowChoices = 10140,
    ecChoiceOption = 20140,
    ecInputNumber = 10150,
    ecControlSwitches = 10210,
    ecControlVariables = 10220,
    ecTimer = 10230,
    ecBattle = 10710,
    ecVictoryBlock = 20710,
    ecEscapeBlock = 20711,
    ecDefeatBlock = 20712,
    ecShop = 10720,
    ecTransactionBlock = 20720,
    ecNoTransactionBlock = 20721,
    ecInn = 10730,
    ecStayBlock = 20730,
    ecCancelBlock = 20731,
    ecNameEntry = 10740,
    ecTeleport = 10810,
    ecMemoriseLocation = 10820,
    ecRecallLocation = 10830,
    ecBoardOrLeaveVehicle = 10840,
    ecSetVehicleLocation = 10850,
    ecSetEventLocation = 10860,
    ecSwapEventLocations = 10870,
    ecGetTerrain = 10910,
    ecGetEventId = 10920,
    ecPanScreen = 11060,
    ecPartyTransparency = 11310,
    ecFlashSprite = 11320,
    ecSetMoveRoute = 11330,
    ecProceedWithMovement = 11340,
    ecHaltAllMovement = 11350,
    ecEraseScreen = 11010,
    ecShowScreen = 11020,
    ecShowPicture = 11110,
    ecMovePicture = 11120,
    ecErasePicture = 11130,
    ecWait = 11410,
    ecPlayMovie = 11560,
    ecKeyInput = 11610,
    ecChangeChipSet = 11710,
    ecChangePanorama = 11720,
    ecChangeEncounterRate = 11740,
    ecSubstituteTile = 11750,
    ecChangeTeleportList = 11810,
    ecSetEscapeLocation = 11830,
    ecOpenSaveMenu = 11910,
    ecOpenMainMenu = 11950,
    ecConditionalBranch = 12010,
    ecElse = 22010,
    ecLabel = 12110,
    ecJumpToLabel = 12120,
    ecLoop = 12210,
    ecEndOfLoop = 22210,
    ecBreakLoop = 12220,
    ecEndEventProcessing = 12310,
    ecEraseEvent = 12320,
    ecCallEvent = 12330,
    ecComment = 12410,
    ecCommentContinuation = 22410,
    ecGameOver = 12420,
    ecReturnToTitle = 12510,
    ecBattleBranch = 13310,
    ecBattleBranchElse = 23310,
};

// The name of a command the player knows, or null for a code that is no
// command of its own (block end markers, codes of other engines).
const char* CommandName(int32_t code);

// Codes that wait for an open message before they run, so that consecutive
// messages, choices and number inputs reuse the open window.
bool WaitsForMessageGate(int32_t code);
// Codes that wait while any message is still visible (scene changes and
// screen commands that would cut a message off).
bool WaitsForClosedMessage(int32_t code);

} // namespace tarnwell
