// The write of one rendered picture of a kelvane-batch run, whichever thread
// rendered it: "Make Picture" into the picture's output folder, then its
// line; for a picture whose result is up to date, the line alone.
#pragma once

#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/geometry.h"
#include "app/source_files.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"

// Source: what the picture's file carries beside its pixels, of which the
// result takes over what KeptMetadata says, with a warning naming the
// picture for each part left out. A result that would replace one of
// Sources, the run's pictures, is not written (EPictureNotWritten).
void WriteBatchPicture(TPicture& Preview, const TPictureMetadata& Source, const TBatchPicture& Picture,
                       const TScaleOptions& Options, const TSourceFiles& Sources, TProgressDisplay& Display);
