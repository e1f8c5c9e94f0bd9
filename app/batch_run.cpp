/*
 * Runs the "Make all pictures" loop through a TBatchHost and formats the run's percentages and
 * messages. For each position RunBatch selects the file, runs its session, shows the percentage,
 * writes the picture only if it rendered, then asks whether to stop; Outcome is updated before
 * each step that can raise, so it stays accurate when an error ends the run.
 */
#include "app/batch_run.h"

#include <cmath>

#include "app/picture_not_written.h"
#include "base/error.h"
#include "pictures/errors.h"

int BatchPercentage(int I, int Count)
{
    // Example: I=1, Count=3 gives 33.33, shown as 33; I=1, Count=8 gives exactly 12.5, which
    // lrintl rounds to 12 under the default round-to-nearest-even mode.
    const long double Fraction = static_cast<long double>(I) / static_cast<long double>(Count);
    return static_cast<int>(std::lrintl(Fraction * 100.0L));
}

std::string TitleWithPercentage(const std::string& Title, int Percent)
{
    return Title + "  (" + std::to_string(Percent) + "%)";
}

std::string FileErrorReport(const std::string& File, const std::string& Message)
{
    return File.empty() ? Message : File + ": " + Message;
}

std::string TBatchOutcome::Report() const
{
    if (Failures.empty())
        return {};
    std::string Text = Failures.size() == 1 ? "1 picture could not be written:"
                                            : std::to_string(Failures.size()) + " pictures could not be written:";
    for (const TBatchNote& F : Failures)
        Text += "\n" + FileErrorReport(F.File, F.Message);
    return Text;
}

void RunBatch(TBatchHost& Host, bool KeepGoing, TBatchOutcome& Outcome)
{
    const int N = Host.FileCount();
    Outcome.Total = N;
    for (int I = 1; I <= N; ++I) {
        // Other commands may have changed the list between two pictures; the
        // run goes on by position in the list as it is now.
        if (I > Host.FileCount())
            break;
        const std::string Name = Host.SelectFile(I - 1);
        Outcome.Position = I;
        Outcome.Last = Name;
        bool Rendered = true;
        try {
            for (std::string& Warning : Host.RunSession())
                Outcome.Warnings.push_back({Name, std::move(Warning)});
        } catch (const EError& E) {
            // Without KeepGoing only EFileGone is noted and skipped; any other EError leaves the
            // loop with Outcome as filled so far.
            if (!KeepGoing && !dynamic_cast<const EFileGone*>(&E))
                throw;
            Outcome.Failures.push_back({Name, E.what()});
            Rendered = false;
        }
        // The count is asked again, so the percentage follows the list as it is now and can pass
        // 100 if the list shrank during the session.
        Host.ShowPercentage(BatchPercentage(I, Host.FileCount()));
        Host.ProcessEvents();
        if (Rendered) {
            try {
                Host.MakePicture();
                ++Outcome.Written;
            } catch (const EPictureNotWritten& E) {
                Outcome.Failures.push_back({Name, E.what()});
            }
        }
        if (Host.StopRequested()) {
            // A stop after the last of the starting files is not counted as an early end.
            Outcome.Stopped = I < N;
            break;
        }
        Host.ProcessEvents();
    }
}

TBatchOutcome RunBatch(TBatchHost& Host, bool KeepGoing)
{
    TBatchOutcome Outcome;
    RunBatch(Host, KeepGoing, Outcome);
    return Outcome;
}
