// How many threads the engine's operations use, and the pool they run on.
// Every operation gives the same bytes on any number of threads; the count
// only decides how the work is shared.
#pragma once

#include <iosfwd>

#include "pixel/thread_pool.h"

// The processors this process may run on (its affinity mask), at least 1.
int ProcessorThreads();

// The thread count a run uses with Processor processors when KELVANE_THREADS
// holds Request (null when unset): the lower of the two, so that 1 forces a
// single thread. An empty value counts as unset; anything but a whole number
// of 1 or more is ignored with one line on Warnings.
int LimitedThreads(int Processor, const char* Request, std::ostream& Warnings);

// The engine's thread count: the processors', limited by KELVANE_THREADS,
// which is read on the first call only.
int EngineThreads();

// The pool of the engine's operations, made on the first call with
// EngineThreads() threads. It lives as long as the program and holds no
// picture data between jobs, so the operations stay free of state.
TThreadPool& EnginePool();
