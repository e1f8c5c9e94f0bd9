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

// Source: what the picture's file carries beside its pixels, which a JPEG
// result takes over: the EXIF block and the other metadata markers with
// KeepMetadata (with StripLocation too, without the GPS data and the XMP and
// IPTC location fields), the colour profile with either or KeepProfile -
// never with ToSrgb, whose pixels are no longer in the profile's space. A
// result that would replace one of Sources, the run's pictures, is not
// written (EPictureNotWritten).
void WriteBatchPicture(TPicture& Preview, const TPictureMetadata& Source, const TBatchPicture& Picture,
                       const TScaleOptions& Options, const TSourceFiles& Sources, TProgressDisplay& Display);
