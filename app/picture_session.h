// A picture session's work on one file, apart from showing it: the file
// loaded and rendered under the options, with what the window shows beside
// the preview. The window runs it for the selected file on its own thread;
// a run of several pictures at once runs it on worker threads and shows or
// writes what it gives on the thread of the run's loop.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

struct TPictureSession {
    // Filled in once the file is loaded (Title empty before).
    std::string Title;                  // the loaded picture's title (see TLoadedPicture::Title)
    bool Decoded = false;               // see TLoadedPicture::Decoded
    bool SmallerThanBox = false;        // "Tile" can be changed (see TLoadedPicture::SmallerThanBox)
    std::vector<std::string> Warnings;  // the decoder's about the file's data
    TPictureMetadata Metadata;          // what the file carries beside its pixels, as the options ask
    // Filled in once the picture is rendered (see TRenderedPicture): the
    // preview, and the result with the geometry that places it, which a run
    // that only writes the preview may let go.
    TPicture Preview;
    std::optional<TFastBmp> Result;
    TTargetGeometry Geometry{};
    // What a load that failed in its last stage left (see TPictureLoader::Load).
    TPicture Left;
    // What the load or the render raised; the session ended there.
    std::exception_ptr Error;
};

// Loads File with Loader and renders it under Options, Spray drawing from
// Draws (the program's generator when none is given). An error is caught
// into the session, which holds what was done before it.
TPictureSession RunPictureSession(TPictureLoader& Loader, const std::string& File, const TScaleOptions& Options,
                                  TSprayDraws* Draws = nullptr);
