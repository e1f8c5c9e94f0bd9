// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class TTempFolder {
public:
    TTempFolder()
    {
        std::string Pattern = (std::filesystem::temp_directory_path() / "kelvane-test-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX of the pattern in place, which is why the writable string
        // buffer is passed and then kept as the path.
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        FPath = Pattern;
    }
    ~TTempFolder()
    {
        std::error_code Ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(FPath, Ignored);
    }
    // Copies are deleted so that only one object ever removes the folder.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }
    const std::filesystem::path& Path() const { return FPath; }

    // Names of the files in the folder.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> Names;
        // Only the folder's own entries are listed, not those of its subfolders, and they come in
        // the iterator's order.
        for (const auto& Entry : std::filesystem::directory_iterator(FPath))
            Names.push_back(Entry.path().filename().string());
        return Names;
    }

private:
    std::filesystem::path FPath;
};

inline void WriteBytes(const std::string& FileName, const std::string& Bytes)
{
    std::ofstream(FileName, std::ios::binary) << Bytes;
}

inline std::string ReadBytes(const std::string& FileName)
{
    std::ifstream File(FileName, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
}
