// A fresh, empty folder for one test, removed with everything in it at the
// end. Its name starts with the running test's name and ends in a unique
// suffix, so tests running in parallel processes never share one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }
    // Names of what the folder holds, sorted.
    std::vector<std::string> Files() const;

private:
    std::filesystem::path FPath;
};
