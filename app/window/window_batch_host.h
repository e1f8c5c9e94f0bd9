// "Make all pictures" as the main window runs it: its file list, its title,
// its event loop, and the Escape key or closing the window to stop.
#pragma once

#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/source_files.h"

class TFormTorvel;

class TWindowBatchHost : public TBatchHost {
public:
    // The list's files as they are at the start are the run's sources.
    explicit TWindowBatchHost(TFormTorvel& Form);

    int FileCount() override;
    std::string SelectFile(int Index) override;
    std::vector<std::string> RunSession() override;
    void ShowPercentage(int Percent) override;
    void ProcessEvents() override;
    void MakePicture() override;
    bool StopRequested() override;

    // The folders pictures were written into, each once, in the order of
    // the first picture written there ("JPG" may change during a run).
    const std::vector<std::string>& OutputFolders() const { return FOutputFolders; }
    // The pictures whose newer results were left ("Skip existing"), which
    // the loop counts as written.
    int Skipped() const { return FSkipped; }
    // The parts of the pictures' metadata that their results left out.
    const std::vector<TBatchNote>& Warnings() const { return FWarnings; }

private:
    TFormTorvel& F;
    const TSourceFiles FSources;
    std::vector<std::string> FOutputFolders;
    int FSkipped = 0;
    std::vector<TBatchNote> FWarnings;
};
