#pragma once

#include "game/CommandLine.h"

#include <cstdint>

namespace tarnwell {

class TFormLcfGameMain;

// The automation harness: drives a headless run frame by frame from the
// command line: scripted buttons, screenshots, state dumps, the frame limit.
class THarness {
public:
    THarness(const TCommandLine& commandLine, TFormLcfGameMain& game);
    ~THarness();

private:
    void OnFrame(int64_t frame);

    const TCommandLine& CommandLine;
    TFormLcfGameMain& Game;
};

} // namespace tarnwell
