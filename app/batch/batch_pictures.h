// The pictures of a kelvane-batch run: every folder's in the order given,
// each with where its result goes; which results are up to date; and the
// results that two pictures share.
#pragma once

#include <string>
#include <vector>

#include "app/batch/batch_arguments.h"
#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/source_files.h"

// The folder as given, without trailing separators (the root stays "/").
std::string TrimFolder(std::string Folder);

// The pictures of every folder of Args in the order given, each with its
// result in its folder's "jpg" or "bmp", or in the folder of --output; a
// folder without pictures is noted on standard error. Raises EUsageError for
// a folder that is none or cannot be listed.
std::vector<TBatchPicture> ListPictures(const TBatchArguments& Args);

// The pictures' files as they are now: no result of the run may replace one.
// Taken for the whole list before the first write, since a picture's result
// may stand where a later picture of the list is.
TSourceFiles SourceFilesOf(const std::vector<TBatchPicture>& Pictures);

// Marks the pictures whose result is there and newer than the picture, to
// the nanosecond, as up to date.
void MarkUpToDate(std::vector<TBatchPicture>& Pictures);

// A warning on Display for each picture whose result an earlier picture of
// the list writes too: the later one replaces it. Up-to-date pictures write
// nothing.
void WarnOfSharedOutputs(const std::vector<TBatchPicture>& Pictures, TProgressDisplay& Display);
