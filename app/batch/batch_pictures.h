// The pictures of a kelvane-batch run: every folder's and every picture
// file's in the order given, each once, with where its result goes; which results are up to date; and the
// results that two pictures share.
#pragma once

#include <string>
#include <vector>

#include "app/batch/batch_arguments.h"
#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/source_files.h"

// The pictures of every folder of Args and its picture files, in the order
// given, each once (a file named again or through its folder is left out the
// second time), each with its result in its folder's subfolder of the
// format, or in the folder of --output. A folder without pictures, and a
// file that is no picture (left out), are noted on standard error. Raises
// EUsageError for a path that does not exist, is neither a folder nor a
// file, or a folder that cannot be listed.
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
