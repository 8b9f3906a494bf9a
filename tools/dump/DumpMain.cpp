// tarnwell-dump: prints a project file as JSON.

#include "data/LcfFile.h"
#include "game/GameFileJson.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char* const Usage =
    "Usage: tarnwell-dump FILE [--out OUT.json]\n"
    "\n"
    "Prints a game's database (TARNWELL_RT.ldb), map tree (TARNWELL_RT.lmt), map\n"
    "(MapNNNN.lmu) or save file (SaveNN.lsd) as JSON, to standard output or to\n"
    "OUT.json. The kind of file is told by its signature, not by its name.\n"
    "\n"
    "The document is {\"kind\": \"database\" | \"mapTree\" | \"map\" | \"save\",\n"
    "\"data\": {...}}: every record by its field names, fields at their defaults\n"
    "left out, event scripts and move routes as lists of commands. Texts that are\n"
    "not valid UTF-8 (Shift-JIS, Windows-1252) appear as {\"bytes\": \"<hex>\"}.\n"
    "A save file's top-level chunks appear by the state object they hold\n"
    "(\"header\", \"system\", \"party\", \"map\" ...); chunks of no known object\n"
    "are kept under \"unknown\" as hex bytes.\n"
    "\n"
    "tarnwell-make turns the document back into the same bytes.\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tarnwell-dump: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0) {
            if (++i == argc)
                return Fail("--out needs a file name");
            output = argv[i];
        } else if (input.empty()) {
            input = argv[i];
        } else {
            return Fail(std::string("unexpected argument \"") + argv[i] + "\"\n\n" + Usage);
        }
    }
    if (input.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    try {
        std::string text;
        try {
            text = tarnwell::FormatJson(tarnwell::GameFileToJson(tarnwell::ReadFileBytes(input)));
        } catch (const std::exception& error) {
            tarnwell::ThrowForFile(input, error);
        }
        if (output.empty()) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
        }
        tarnwell::WriteFileBytes(output, tarnwell::TBytes(text.begin(), text.end()));
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
