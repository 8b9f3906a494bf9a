#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarnwell::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.
class TTempFolder {
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwell-XXXXXX").string();
        FPath = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() { std::filesystem::remove_all(FPath); }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The folder with a trailing '/'.
    std::string Path() const { return FPath.string() + "/"; }
    const std::filesystem::path& Root() const { return FPath; }

    // Writes a file below the folder, creating its parent folders.
    std::string Write(const std::string& relative, const std::string& content = "x") const
    {
        const std::filesystem::path file = FPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

private:
    std::filesystem::path FPath;
};

// Sets one environment variable for the life of the object.
class TScopedVariable {
public:
    TScopedVariable(const char* name, const char* value) : FName(name)
    {
        if (const char* old = std::getenv(name))
            FOld = old, FHadValue = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~TScopedVariable() { FHadValue ? ::setenv(FName, FOld.c_str(), 1) : ::unsetenv(FName); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const char* FName;
    std::string FOld;
    bool FHadValue = false;
};

} // namespace tarnwell::testing
