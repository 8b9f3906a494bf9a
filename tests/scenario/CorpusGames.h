#pragma once

// The real games of the corpus as test parameters: each game folder that
// holds a database, and a test name made from the folder's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwell::testing {

// The corpus's game folders in name order; none when there is no corpus.
inline std::vector<std::string> CorpusGames()
{
    std::vector<std::string> games;
    if (!std::filesystem::is_directory(TARNWELL_CORPUS_DIR))
        return games;
    for (const auto& entry : std::filesystem::directory_iterator(TARNWELL_CORPUS_DIR))
        if (std::filesystem::exists(entry.path() / "TARNWELL_RT.ldb"))
            games.push_back(entry.path().string());
    std::sort(games.begin(), games.end());
    return games;
}

// The game's folder name with every character a test name cannot hold as '_'.
inline std::string CorpusGameName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = std::filesystem::path(info.param).filename().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

} // namespace tarnwell::testing
