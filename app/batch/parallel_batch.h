// kelvane-batch's side of the batch loop with several pictures at once.
// Worker threads load and render the pictures ahead of the loop in list
// order; the loop itself takes their
// results in list order and writes them on its own thread, so that every
// line, file, failure and the exit status come out as on one thread. At
// most Jobs pictures are held at a time, the one being written included.
//
// Spray draws from the program's one sequence as if the pictures were
// rendered one after the other: a picture's draws start where those of the
// pictures before it end, and their count is known as soon as the picture
// has its size (three per pixel of the sprayed picture), so a picture's
// render waits only until the pictures before it have reached their spray
// or failed before it, and starts from a state the generator jumps to.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/batch_run.h"
#include "app/render_picture.h"
#include "app/geometry.h"
#include "app/source_files.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"

class TParallelBatch : public TBatchHost {
public:
    // Jobs: 2 or more. The spray sequence starts from RandSeed.
    TParallelBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options, TProgressDisplay& Display,
                   const std::atomic<bool>& Interrupted, int Jobs);
    // Lets the pictures in progress end, unwritten.
    ~TParallelBatch() override;
    TParallelBatch(const TParallelBatch&) = delete;
    TParallelBatch& operator=(const TParallelBatch&) = delete;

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

    // Once the run is over (ended, stopped or ended by an error): lets the
    // pictures in progress end, unwritten, and leaves RandSeed where
    // rendering the pictures up to the last one selected, one after the
    // other, leaves it.
    void HandBackRandomState();

private:
    // What a worker made of one picture.
    struct TRendered {
        bool Done = false;
        std::vector<std::string> Warnings;
        TPicture Preview;
        TPictureMetadata Metadata;
        std::exception_ptr Error;
    };
    class TDraws;

    void Work();
    // Lets the pictures in progress end and the workers go.
    void Stop();
    // The generator state before picture Index's draws, once it is known.
    uint32_t StateBefore(int Index);
    // Picture Index drew Draws: the state after it becomes known.
    void NoteDraws(int Index, uint64_t Draws);

    const std::vector<TBatchPicture> FPictures;
    const TSourceFiles FSources;  // the pictures' files as the run starts
    const TScaleOptions FOptions;
    TProgressDisplay& FDisplay;
    const std::atomic<bool>& FInterrupted;
    const int FJobs;

    std::mutex FLock;  // guards what follows
    std::condition_variable FChanged;
    int FNext = 0;       // the next picture a worker takes
    int FDone = 0;       // pictures the loop is done with: it has selected the next
    int FSelected = -1;  // the loop's picture
    bool FStopping = false;
    std::vector<TRendered> FRendered;
    // The state before each picture's draws, as far as it is known.
    std::vector<std::optional<uint32_t>> FStates;
    TRendered FWriting;  // the selected picture's, being written

    std::vector<std::jthread> FWorkers;
};
