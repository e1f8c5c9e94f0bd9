// What exiftool (Debian's libimage-exiftool-perl) reads from a file, for the
// tests that check metadata as another program sees it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

// Every tag exiftool reads from File ("-a -G1 -n"), "Group:Tag" to the
// value as a number where exiftool gives one.
inline std::map<std::string, std::string> ExiftoolTags(const std::filesystem::path& File)
{
    std::string Text;
    if (FILE* Pipe = popen(("exiftool -args -a -G1 -n '" + File.string() + "' 2>&1").c_str(), "r")) {
        char Buffer[4096];
        for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
            Text.append(Buffer, N);
        pclose(Pipe);
    }
    std::map<std::string, std::string> Tags;
    for (size_t P = 0, End; P < Text.size(); P = End + 1) {
        End = std::min(Text.find('\n', P), Text.size());
        const std::string Line = Text.substr(P, End - P);
        const size_t Colon = Line.find(':'), Eq = Line.find('=');
        if (Line.starts_with("-") && Colon < Eq && Eq != std::string::npos)
            Tags[Line.substr(1, Colon - 1) + ":" + Line.substr(Colon + 1, Eq - Colon - 1)] = Line.substr(Eq + 1);
    }
    return Tags;
}
