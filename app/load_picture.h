// Loading, the first of the two steps of a picture's road: a picture file
// and the options of its render give the loaded picture, a plain value that
// the render takes (see render_picture.h). The file is opened once: the size
// its headers claim, what it carries beside its picture and its pixels are
// all read through that one opening. A picture too large to render under the
// options is refused before it is decoded.
//
// A new picture format needs nothing here: its reader and its entry in the
// program's format list (pictures/picture_formats.cpp) are all that loading
// looks for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/decoded_source.h"
#include "app/geometry.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

struct TLoadedPicture {
    // The file's full path.
    std::string File;
    // The picture as the file gave it, in its own pixel format and colour
    // table, which the preview keeps. A 24-bit picture that nothing keeps
    // whole already has the box's size here, its pixel memory having become
    // the source buffer.
    TPicture Picture;
    // The source buffer: the picture's pixels, upright when its orientation
    // is applied; with FastLoad, possibly decoded at a reduced scale (see
    // app/fast_load.h). Shared with what the loader keeps of the file.
    std::shared_ptr<const TFastBmp> Source;
    // The picture's upright size at its full scale: the source buffer's,
    // unless that was decoded reduced.
    int FullWidth = 0;
    int FullHeight = 0;
    // What the decoder warned about the file's data (a damaged JPEG file,
    // read as far as it could be), then why an EXIF orientation was not
    // applied; in at most two lines, beyond two the first warning and
    // "and N more warnings".
    std::vector<std::string> Warnings;
    // With KeepMetadata (or StripLocation) or KeepProfile: the file's
    // metadata (see TPictureMetadata), for its result to take what the
    // options keep; none otherwise.
    TPictureMetadata Metadata;
    // Whether the file was read and decoded; false when the picture kept
    // from the load before, of the same unchanged file, was taken again.
    bool Decoded = true;

    // The size the picture is rendered as: upright, at its full scale; the
    // result's geometry follows from it whatever scale it was decoded at.
    int Width() const { return FullWidth; }
    int Height() const { return FullHeight; }
    // The window's title for it: the file's path followed by " %dx%d".
    std::string Title() const;
    // Whether "Tile" can be changed: the picture is smaller than the box in
    // both directions.
    bool SmallerThanBox(const TScaleOptions& Options) const;
};

class TPictureLoader {
public:
    // Whether the loader keeps the decoded picture of the file it loaded
    // last, so that loading the same unchanged file again - an option
    // changed in the window - takes it without reading the file; the loaded
    // picture is the same either way. Off at first: a run that takes every
    // file once gains nothing from it. Turning it off releases what is kept.
    void SetKeepDecoded(bool Keep) { FKept.SetEnabled(Keep); }
    // How many threads a reader may decode one picture with (see
    // TGraphic::SetDecodingThreads); 1 at first.
    void SetDecodingThreads(int Threads) { FDecodingThreads = Threads; }

    // Loads File (a full path) for a render under Options. The photo options
    // apply here: AutoOrient turns the source upright as its EXIF orientation
    // (or a TIFF's Orientation tag) says, KeepMetadata (or StripLocation)
    // and KeepProfile take the metadata (see ReadPictureMetadata), ToSrgb
    // converts the source's pixels from the file's colour profile to sRGB
    // (see ConvertToSrgb; a profile it cannot use is a warning); FastLoad
    // decodes a JPEG picture at a reduced scale (see FastLoadLeastSize). A
    // file loaded with any of them is always read afresh.
    // Raises what reading the file raises (see LoadPictureFile), EError
    // when the picture has no pixels, and EPictureTooLarge when its source
    // buffer or its result under Options could not be held - before decoding
    // where the headers tell.
    // Failed, when given, takes what a load that failed in its last stage
    // leaves (an empty picture, where the JPEG decoder gave up on data that
    // no other reader took); otherwise it is left as it was.
    TLoadedPicture Load(const std::string& File, const TScaleOptions& Options, TPicture* Failed = nullptr);

private:
    TDecodedSource FKept;
    int FDecodingThreads = 1;
};

// Loads File for a render under Options, keeping nothing, decoding with up
// to DecodingThreads threads.
TLoadedPicture LoadPicture(const std::string& File, const TScaleOptions& Options, int DecodingThreads = 1);
