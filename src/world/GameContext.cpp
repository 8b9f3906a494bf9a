/*
 * Answers three yes-or-no questions by asking the object behind a pointer, testing for null first
 * so that an unset pointer is never followed.
 */
#include "world/GameContext.h"

#include "ui/MessageWindow.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_ScriptState.h"

namespace tarnwell {

bool TGameContext::MapInterpreterRunning() const
{
    return MapScript && MapScript->IsRunning();
}

bool TGameContext::MessageShowing() const
{
    return Message && Message->IsOpen();
}

bool TGameContext::CommonEventAutorunReady() const
{
    return CommonEvents && CommonEvents->AutorunReady();
}

} // namespace tarnwell
