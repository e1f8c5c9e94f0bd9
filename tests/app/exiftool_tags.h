// What exiftool (Debian's libimage-exiftool-perl) reads from a file, for the
// tests that check a result as another program sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/app/batch_program.h"

// What exiftool reads from File: "Group:Tag" (group by where it lies) to the
// value, numbers as numbers. Its output goes through a file of Scratch.
inline std::map<std::string, std::string> ExiftoolTags(const std::filesystem::path& File,
                                                       const std::filesystem::path& Scratch)
{
    const std::filesystem::path Out = Scratch / "exiftool.txt";
    const std::string Command = "exiftool -args -G1 -a -n " + Quoted(File) + " > " + Quoted(Out) + " 2>&1";
    EXPECT_EQ(std::system(Command.c_str()), 0) << Command;
    std::ifstream In(Out);
    std::map<std::string, std::string> Tags;
    for (std::string Line; std::getline(In, Line);) {
        const size_t Eq = Line.find('=');
        if (Line.starts_with("-") && Eq != std::string::npos)
            Tags[Line.substr(1, Eq - 1)] = Line.substr(Eq + 1);
    }
    return Tags;
}
