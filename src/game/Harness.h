#pragma once

#include "game/CommandLine.h"

#include <cstdint>
#include <memory>

namespace tarnwell {

class TFormLcfGameMain;
class TInputRecorder;

// The automation harness: drives a headless run frame by frame from the
// command line: scripted buttons, screenshots, state dumps, the frame limit,
// and the recording of a session's input.
class THarness {
public:
    THarness(const TCommandLine& commandLine, TFormLcfGameMain& game);
    ~THarness();

private:
    void OnFrame(int64_t frame);

    const TCommandLine& CommandLine;
    TFormLcfGameMain& Game;
    std::unique_ptr<TInputRecorder> FRecorder;
};

} // namespace tarnwell
