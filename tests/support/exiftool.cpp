/*
 * Runs exiftool once over a list of files through a shell and parses its argument-style output
 * into one tag map per file.
 */
#include "tests/support/exiftool.h"

#include <cstdio>

namespace {

// Path as one word of a shell command line.
std::string Quoted(const std::filesystem::path& Path)
{
    // Single quotes keep the shell from reading anything in the path. A quote inside becomes '\''
    // (close, escaped quote, reopen), so it's gives 'it'\''s'.
    std::string Word = "'";
    for (const char C : Path.string())
        Word += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Word + "'";
}

std::string Output(const std::string& Command)
{
    std::string Text;
    // Only standard output is read; when popen fails the text stays empty.
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
        return Text;
    char Buffer[4096];
    for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
        Text.append(Buffer, N);
    pclose(Pipe);
    return Text;
}

}  // namespace

std::vector<TExiftoolTags> ExiftoolTags(const std::vector<std::filesystem::path>& Files, const std::string& Tags)
{
    // Each file's lines follow a "======== name" line, which "-echo" puts
    // there even for a single file, so that a file without tags still counts.
    std::string Command = "exiftool";
    for (const std::filesystem::path& File : Files)
        Command += (&File == Files.data() ? " -echo '========' " : " -execute -echo '========' ") + Quoted(File);
    const std::string Text = Output(Command + " -common_args -args -G1 -a -u -n " + Tags);
    std::vector<TExiftoolTags> Read;
    for (size_t P = 0, End; P < Text.size(); P = End + 1) {
        End = Text.find('\n', P);
        if (End == std::string::npos)
            End = Text.size();
        const std::string Line = Text.substr(P, End - P);
        const size_t Eq = Line.find('=');
        if (Line == "========")
            Read.emplace_back();
        else if (!Read.empty() && Line.starts_with("-") && Eq != std::string::npos)
            Read.back()[Line.substr(1, Eq - 1)] = Line.substr(Eq + 1);
    }
    // When exiftool printed fewer markers than there are files, empty maps make up the count.
    Read.resize(Files.size());
    return Read;
}

TExiftoolTags ExiftoolTags(const std::filesystem::path& File, const std::string& Tags)
{
    // front() exists because the list was resized to one file.
    return ExiftoolTags(std::vector<std::filesystem::path>{File}, Tags).front();
}
