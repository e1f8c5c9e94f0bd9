#include "app/window/run_report.h"

#include <filesystem>

namespace {

// "1 picture was", "3 pictures were".
std::string Pictures(int Count)
{
    return Count == 1 ? "1 picture was" : std::to_string(Count) + " pictures were";
}

// The pictures loaded with warnings (damaged data read as far as it goes,
// frames left out, data under another format's name), a line for each.
std::string WarningsReport(const std::vector<TBatchNote>& Warnings)
{
    int Count = 0;
    for (size_t I = 0; I < Warnings.size(); ++I)
        Count += I == 0 || Warnings[I].File != Warnings[I - 1].File;
    std::string Text = Count == 1 ? "1 picture was read with a warning:"
                                  : std::to_string(Count) + " pictures were read with warnings:";
    for (const TBatchNote& W : Warnings)
        Text += "\n" + FileErrorReport(W.File, W.Message);
    return Text;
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
        Text += "\n\n" + Outcome.Report();
    if (!Outcome.Warnings.empty())
        Text += "\n\n" + WarningsReport(Outcome.Warnings);
    return Text;
}
