#include "app/window/run_report.h"

#include <algorithm>
#include <filesystem>

namespace {

// The most notes a report lists of its failures or of its warnings; the rest
// are counted, so that the message fits on the screen.
constexpr size_t ListedNotes = 10;

// A line for each of the first notes, "File: Message", and how many more
// there are.
std::string NoteLines(const std::vector<TBatchNote>& Notes)
{
    std::string Text;
    for (size_t I = 0; I < std::min(Notes.size(), ListedNotes); ++I)
        Text += "\n" + FileErrorReport(Notes[I].File, Notes[I].Message);
    if (Notes.size() > ListedNotes) Text += "\nand " + std::to_string(Notes.size() - ListedNotes) + " more.";
    return Text;
}

// The pictures not written, a line for each of the first.
std::string FailuresReport(const std::vector<TBatchNote>& Failures)
{
    return (Failures.size() == 1 ? "1 picture could not be written:"
                                 : std::to_string(Failures.size()) + " pictures could not be written:") +
           NoteLines(Failures);
}

// "1 picture was", "3 pictures were".
std::string Pictures(int Count)
{
    return Count == 1 ? "1 picture was" : std::to_string(Count) + " pictures were";
}

// The pictures with warnings (damaged data read as far as it goes, frames
// left out, data under another format's name, metadata a result left out),
// each picture counted once and its warnings together, in the order of their
// first, a line for each of the first warnings.
std::string WarningsReport(const std::vector<TBatchNote>& Warnings)
{
    std::vector<TBatchNote> ByPicture;
    for (const TBatchNote& W : Warnings) {
        auto Later = std::find_if(ByPicture.rbegin(), ByPicture.rend(),
                                  [&](const TBatchNote& Note) { return Note.File == W.File; });
        ByPicture.insert(Later == ByPicture.rend() ? ByPicture.end() : Later.base(), W);
    }
    size_t Count = 0;
    for (size_t I = 0; I < ByPicture.size(); ++I) Count += I == 0 || ByPicture[I].File != ByPicture[I - 1].File;
    return "Warnings about " + (Count == 1 ? std::string("1 picture:") : std::to_string(Count) + " pictures:") +
           NoteLines(ByPicture);
}

std::string WrittenSentence(int Written, const std::vector<std::string>& Folders)
{
    if (Written == 0)
        return "No picture was written.";
    std::string Text = Pictures(Written) + " written into " + Folders.front();
    for (size_t I = 1; I < Folders.size(); ++I)
        Text += " and " + Folders[I];
    return Text + ".";
}

}  // namespace

std::string RunReport(const TBatchOutcome& Outcome, const TRunEnd& End)
{
    const bool EndedEarly = End.Error || Outcome.Stopped;
    if (!EndedEarly && Outcome.Failures.empty() && Outcome.Warnings.empty())
        return {};
    std::string Text;
    if (End.Error)
        Text += FileErrorReport((std::filesystem::path(End.ListFolder) / Outcome.Last).string(), *End.Error) + "\n\n";
    const std::string Where = Outcome.Last + " (picture " + std::to_string(Outcome.Position) + " of " +
                              std::to_string(Outcome.Total) + ").\n";
    if (End.Error)
        Text += "\"Make all pictures\" stopped at " + Where;
    else if (Outcome.Stopped)
        Text += "\"Make all pictures\" was stopped after " + Where;
    Text += WrittenSentence(Outcome.Written, End.OutputFolders);
    if (End.Skipped > 0)
        Text += "\n" + Pictures(End.Skipped) + " left as before: newer results were there (Skip existing).";
    const int NotTaken = Outcome.Total - Outcome.Position;
    if (EndedEarly && NotTaken > 0)
        Text += NotTaken == 1 ? "\nThe picture after it was not processed."
                              : "\nThe " + std::to_string(NotTaken) + " pictures after it were not processed.";
    if (!Outcome.Failures.empty())
        Text += "\n\n" + FailuresReport(Outcome.Failures);
    if (!Outcome.Warnings.empty())
        Text += "\n\n" + WarningsReport(Outcome.Warnings);
    return Text;
}

std::string RunStatus(const TBatchOutcome& Outcome, const TRunEnd& End)
{
    std::string Text;
    if (End.Error || Outcome.Stopped)
        Text = "Stopped at picture " + std::to_string(Outcome.Position) + " of " + std::to_string(Outcome.Total) + ": ";
    if (Outcome.Written == 0) {
        Text += Text.empty() ? "No picture written" : "no picture written";
    } else {
        Text += (Outcome.Written == 1 ? "1 picture" : std::to_string(Outcome.Written) + " pictures") + " written to " +
                End.OutputFolders.front();
        for (size_t I = 1; I < End.OutputFolders.size(); ++I) Text += " and " + End.OutputFolders[I];
    }
    if (End.Skipped > 0)
        Text += ", " + std::to_string(End.Skipped) + " left as " + (End.Skipped == 1 ? "it was" : "they were") +
                " (Skip existing)";
    if (!Outcome.Failures.empty()) Text += ", " + std::to_string(Outcome.Failures.size()) + " failed";
    return Text + ".";
}
