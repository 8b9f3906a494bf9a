// tarnwell-make: writes a project file from the JSON tarnwell-dump prints.

#include "data/LcfFile.h"
#include "game/GameFileJson.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Builds a binary project file from its JSON description. main reads the whole input, parses it,
// converts it to bytes in memory and only then writes them to the output path, so writing does not
// begin until the conversion is done.
const char* const Usage = "Usage: tarnwell-make FILE.json OUT\n"
                          "\n"
                          "Writes the database, map tree, map or save file that FILE.json describes to\n"
                          "OUT. FILE.json is a document as tarnwell-dump prints it:\n"
                          "{\"kind\": \"database\" | \"mapTree\" | \"map\" | \"save\", \"data\": {...}}.\n"
                          "Fields left out take their defaults; event scripts and move routes are lists\n"
                          "of commands (see tarnwell-dump --help). A dump made into a file gives the\n"
                          "file it was dumped from, byte for byte.\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tarnwell-make: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Help is recognised only as the sole argument and must be tested before the count check,
    // which would otherwise answer it with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    try {
        // Declared outside the inner try so that the result is still there for the write after it.
        tarnwell::TBytes bytes;
        try {
            const tarnwell::TBytes text = tarnwell::ReadFileBytes(input);
            bytes = tarnwell::GameFileFromJson(tarnwell::TJson::parse(text.begin(), text.end()));
        } catch (const std::exception& error) {
            // Read, parse and conversion errors are tied to the input path here; a write error
            // goes straight to the outer handler.
            tarnwell::ThrowForFile(input, error);
        }
        tarnwell::WriteFileBytes(output, bytes);
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
