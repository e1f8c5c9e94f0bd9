// "Make all pictures" as the main window runs it: its file list, its title,
// its event loop, and the Escape key or closing the window to stop. The
// pictures are loaded and rendered on worker threads ahead of the list (see
// app/parallel_renders.h); the window shows and writes them in list order,
// and goes on repainting and taking keys while it waits for one.
#pragma once

#include <QEventLoop>

#include <atomic>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/geometry.h"
#include "app/parallel_renders.h"
#include "app/source_files.h"

class TFormTorvel;

class TWindowBatchHost : public TBatchHost {
public:
    // The list's files as they are at the start are the run's pictures and
    // sources, the options as the controls hold them its options; Jobs
    // pictures (1 or more) are loaded and rendered at once. Spray draws as a
    // run of one picture after the other does, from the window's generator.
    TWindowBatchHost(TFormTorvel& Form, int Jobs);
    // The window's generator goes on where the pictures taken up left it.
    ~TWindowBatchHost() override;
    TWindowBatchHost(const TWindowBatchHost&) = delete;
    TWindowBatchHost& operator=(const TWindowBatchHost&) = delete;

    int FileCount() override;
    std::string SelectFile(int Index) override;
    std::vector<std::string> RunSession() override;
    void ShowPercentage(int Percent) override;
    void ProcessEvents() override;
    void MakePicture() override;
    // Escape or closing the window: no picture is started, and the run stops
    // once the pictures in progress are written.
    bool StopRequested() override;

    // The folders pictures were written into, each once, in the order of
    // the first picture written there.
    const std::vector<std::string>& OutputFolders() const { return FOutputFolders; }
    // The pictures whose newer results were left ("Skip existing"), which
    // the loop counts as written.
    int Skipped() const { return FSkipped; }
    // The parts of the pictures' metadata that their results left out.
    const std::vector<TBatchNote>& Warnings() const { return FWarnings; }

private:
    // For FOutputs and FUpToDate, as the run starts.
    std::vector<std::string> Outputs() const;
    std::vector<bool> UpToDate() const;
    // The list's picture Index as the run's report names it.
    std::string ReportedName(int Index) const;

    TFormTorvel& F;
    const std::vector<std::string> FFiles;  // the list's pictures, full paths
    const TSourceFiles FSources;
    const TScaleOptions FOptions;
    const std::vector<std::string> FOutputs;  // each picture's result file
    // With "Skip existing", the pictures whose results are newer than they
    // are: neither rendered nor drawn for, as kelvane-batch leaves them.
    const std::vector<bool> FUpToDate;
    int FSelected = 0;
    std::vector<std::string> FOutputFolders;
    int FSkipped = 0;
    std::vector<TBatchNote> FWarnings;
    std::atomic<bool> FStop{false};
    // Runs the window's events while the selected picture is rendered; a
    // worker that ends a picture quits it.
    QEventLoop FWait;
    TParallelRenders FRenders;  // last: its workers end before the rest goes
};
