// "Make all pictures": a picture session and a write for every file of the
// list in turn, the percentage done after each session, and a stop when the
// user asks for it. The loop is shared by the window and kelvane-batch; each
// fills in the host with its own list, title and keyboard.
#pragma once

#include <string>
#include <vector>

// What the batch loop needs from whoever drives it.
class TBatchHost {
public:
    virtual ~TBatchHost() = default;
    // The number of files the list holds now (it may change between pictures).
    virtual int FileCount() = 0;
    // Selects the list's item Index (0-based) and gives its name.
    virtual std::string SelectFile(int Index) = 0;
    // Runs a picture session on the selected file and shows its results;
    // gives what the decoder warned about the file's data (a damaged JPEG
    // file, loaded as far as it could be read).
    virtual std::vector<std::string> RunSession() = 0;
    // Appends "  (" Percent "%)" to the title (see TitleWithPercentage).
    virtual void ShowPercentage(int Percent) = 0;
    // Lets pending events run (repaints; clicks and keys are handled).
    virtual void ProcessEvents() = 0;
    // Writes the picture exactly as "Make Picture" does.
    virtual void MakePicture() = 0;
    // Whether the user asked to stop (Escape down now or pressed since the
    // previous question; Ctrl-C in kelvane-batch).
    virtual bool StopRequested() = 0;
};

// The percentage shown after the I-th of Count files: Round(I / Count * 100)
// with the quotient and the product each in extended precision, ties to even.
int BatchPercentage(int I, int Count);

// Title followed by "  (", Percent and "%)".
std::string TitleWithPercentage(const std::string& Title, int Percent);

// File and Message as "File: Message", as every error and warning about a
// file is shown; Message alone when File is empty.
std::string FileErrorReport(const std::string& File, const std::string& Message);

// A picture of the run and what is said about it.
struct TBatchNote {
    std::string File;     // the list's name of the picture
    std::string Message;  // why it failed, or the decoder's warning
};

struct TBatchOutcome {
    int Total = 0;                     // files the list held at the start
    int Written = 0;                   // pictures written
    int Position = 0;                  // the last picture taken up: its position in the list, from 1
    std::string Last;                  // and its name in the list
    bool Stopped = false;              // ended early by StopRequested
    std::vector<TBatchNote> Failures;  // pictures not written; the run went on
    std::vector<TBatchNote> Warnings;  // pictures loaded from damaged data, one note per warning
    // A message naming every failure, empty when there was none.
    std::string Report() const;
};

// Runs the loop over the files the list holds at the start. A picture that
// was not written (EPictureNotWritten: a JPEG file that could not be written,
// a composition without pixels) is noted and the run goes on; so are the
// sessions' warnings. A picture that cannot be loaded or rendered is noted
// and skipped with KeepGoing, and ends the run otherwise (its error passes
// on); a file that is gone (EFileGone) is noted and skipped either way. Any other error ends the run. The run also ends when the list no
// longer reaches the next position. Outcome is filled in as the run goes, so
// that after an error has ended the run it still tells what was done and at
// which picture (Last) the error came.
void RunBatch(TBatchHost& Host, bool KeepGoing, TBatchOutcome& Outcome);
// The same, giving the outcome of a run that ended without an error.
TBatchOutcome RunBatch(TBatchHost& Host, bool KeepGoing);
