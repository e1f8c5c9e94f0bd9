// kelvane-batch's side of the batch loop with several pictures at once: the
// pictures are loaded and rendered on worker threads ahead of the loop (see
// app/parallel_renders.h), which takes them in list order and writes them on
// its own thread, so that every line, file, failure and the exit status come
// out as on one thread, the spray sequence included.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/batch_run.h"
#include "app/geometry.h"
#include "app/parallel_renders.h"
#include "app/picture_session.h"
#include "app/source_files.h"

class TParallelBatch : public TBatchHost {
public:
    // Jobs: 2 or more. The spray sequence starts from RandSeed.
    TParallelBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options, TProgressDisplay& Display,
                   const std::atomic<bool>& Interrupted, int Jobs);

    int FileCount() override { return int(FPictures.size()); }
    // Indexes are selected in order from 0 on.
    std::string SelectFile(int Index) override;
    // Waits for the selected picture's render; shows and gives its warnings
    // or raises its error.
    std::vector<std::string> RunSession() override;
    void ShowPercentage(int Percent) override;
    void ProcessEvents() override {}
    void MakePicture() override;
    // After Ctrl-C no picture is started, and the run stops once the pictures
    // that had been started are written.
    bool StopRequested() override;

    // Once the run is over: see TParallelRenders::HandBackRandomState.
    void HandBackRandomState() { FRenders.HandBackRandomState(); }

private:
    const std::vector<TBatchPicture> FPictures;
    const TSourceFiles FSources;  // the pictures' files as the run starts
    const TScaleOptions FOptions;
    TProgressDisplay& FDisplay;
    const std::atomic<bool>& FInterrupted;
    int FSelected = -1;
    TPictureSession FWriting;   // the selected picture's, being written
    TParallelRenders FRenders;  // last: its workers end before the rest goes
};
