// The picture sessions of a run over a list, on worker threads ahead of the
// run's loop: the workers take the pictures in list order, and the loop
// takes their sessions in list order, to show and write them on its own
// thread, so that everything it does comes out as on one thread. At most
// Jobs pictures are held at a time, the loop's own included. kelvane-batch
// and the window both run their "Make all pictures" on it.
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
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/picture_session.h"
#include "app/render_picture.h"

class TParallelRenders {
public:
    // The session of picture Index: its load may decode on DecodingThreads
    // threads, and its Spray draws from Draws.
    using TSession = std::function<TPictureSession(int Index, int DecodingThreads, TSprayDraws& Draws)>;

    // Count pictures on Jobs (1 or more) workers, the spray sequence starting
    // from RandSeed as it is now. Once Stop is set, no picture is started.
    // Finished, when given, is called on a worker each time a session ends.
    TParallelRenders(int Count, int Jobs, TSession Session, const std::atomic<bool>& Stop,
                     std::function<void()> Finished = {});
    // Lets the sessions in progress end, unused.
    ~TParallelRenders();
    TParallelRenders(const TParallelRenders&) = delete;
    TParallelRenders& operator=(const TParallelRenders&) = delete;

    // The loop takes up picture Index; indexes come in order from 0 on.
    void Select(int Index);
    // Whether the selected picture's session has ended.
    bool Ready();
    // Waits for the selected picture's session and gives it.
    TPictureSession Take();
    // Whether the loop has taken up every picture that was started: once
    // Stop is set, none is started after it, so a stopped run ends here.
    bool CaughtUp();
    // Once the run is over (ended, stopped or ended by an error): lets the
    // sessions in progress end, unused, and leaves RandSeed where rendering
    // the pictures up to the selected one, one after the other, leaves it.
    void HandBackRandomState();

private:
    class TDraws;
    struct TSlot {
        bool Done = false;
        TPictureSession Session;
    };

    void Work();
    // Lets the sessions in progress end and the workers go.
    void EndWork();
    // The generator state before picture Index's draws, once it is known.
    uint32_t StateBefore(int Index);
    // Picture Index drew Draws: the state after it becomes known.
    void NoteDraws(int Index, uint64_t Draws);

    const int FCount;
    const int FJobs;
    const TSession FSession;
    const std::atomic<bool>& FStop;
    const std::function<void()> FFinished;

    std::mutex FLock;  // guards what follows
    std::condition_variable FChanged;
    int FNext = 0;       // the next picture a worker takes
    int FSelected = -1;  // the loop's picture: those before it are done with
    bool FEnding = false;
    std::vector<TSlot> FSlots;
    // The state before each picture's draws, as far as it is known.
    std::vector<std::optional<uint32_t>> FStates;

    std::vector<std::jthread> FWorkers;
};
