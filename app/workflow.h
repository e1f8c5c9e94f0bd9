// The rendering state that the main window owns, and the three operations
// that fill it: the processing chain (Resample), the composition of the
// result onto the preview picture (ShowResult) and the picture session
// (FileBoxClick). Nothing here knows the window: the caller gathers the
// options from its controls - the box size being the preview control's
// size - and applies what the session gives back (title, "Tile" enabling).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/decoded_source.h"
#include "app/geometry.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

// What a picture session changed that the window has to show. The fields
// are updated step by step, so after a session that stopped with an error
// they still tell what had changed before the error.
struct TSessionResult {
    // The window title: the selected file's path followed by " %dx%d" of the
    // loaded picture. Empty until the first picture has been loaded.
    std::string Title;
    // Whether the "Tile" check box is enabled: the source is smaller than the
    // box in both directions. True until the first picture has been loaded.
    bool TileEnabled = true;
    // The preview picture's size after the session.
    int PreviewWidth = 0;
    int PreviewHeight = 0;
    // What the decoder warned about the loaded file's data (a damaged JPEG
    // file, shown as far as it could be read), set with the title.
    std::vector<std::string> Warnings;
    // Whether the session read and decoded the file, set with the title;
    // false when it took again the picture kept from the session before, on
    // the same unchanged file (see SetKeepDecodedSource).
    bool Decoded = false;
    // With KeepMetadata: the EXIF block and colour profile of a JPEG file,
    // for its JPEG result; none otherwise.
    TJpegMetadata Metadata;
};

// Where a render's Spray draws from. A run that renders several pictures at
// once gives each render its place in the program's one sequence of draws.
class TSprayDraws {
public:
    virtual ~TSprayDraws() = default;
    // The generator state the render's Draws draws start from; the render
    // draws from it at once.
    virtual uint32_t& StartFor(uint64_t Draws) = 0;
};

class TWorkflow {
public:
    TWorkflow() = default;
    TWorkflow(const TWorkflow&) = delete;
    TWorkflow& operator=(const TWorkflow&) = delete;

    // The preview picture: the loaded picture, then the composed result in
    // the loaded picture's own pixel format. "Make Picture" writes it.
    TPicture& Preview() { return FPreview; }
    const TPicture& Preview() const { return FPreview; }

    // The result of the last completed render and the geometry that places
    // it; none before the first render.
    const TFastBmp* CurrentResult() const { return FCurrentResult ? &*FCurrentResult : nullptr; }
    const TTargetGeometry& KeptGeometry() const { return FKeptGeometry; }
    // Width / height of the last source taken by a session.
    double SourceAspect() const { return FSourceAspect; }

    // False until start-up has applied the stored settings; compositions
    // asked for before then do nothing.
    bool DrawEnabled() const { return FDrawEnabled; }
    void SetDrawEnabled() { FDrawEnabled = true; }

    // Spray draws from Draws from now on; the program's generator (RandSeed)
    // when none is given.
    void SetSprayDraws(TSprayDraws* Draws) { FSprayDraws = Draws; }

    // Whether a session keeps the decoded picture of its file, so that the
    // next session on the same unchanged file - an option changed in the
    // window - renders it without reading the file again; the results are
    // the same either way. Off at first: a run that takes every file once
    // gains nothing from it. Turning it off releases what is kept.
    void SetKeepDecodedSource(bool Keep) { FDecodedSource.SetEnabled(Keep); }

    // The processing chain: scales Source by Options into a new result,
    // which replaces CurrentResult with its geometry, then composes it. A
    // render that fails part-way releases what it made and leaves
    // CurrentResult and the kept geometry as they were. A destination whose
    // pixel memory would reach 2^31 bytes is refused (EPictureTooLarge)
    // before anything is allocated.
    void Resample(const TFastBmp& Source, const TScaleOptions& Options);

    // Composes CurrentResult onto the preview picture by the output picture
    // rule, with Options' Center and Fit and box size as they are now.
    // Does nothing before start-up has finished or before the first render.
    void ShowResult(const TScaleOptions& Options);

    // The picture session on SelectedFile (a full path; empty when no file is
    // selected, which changes nothing): load (or take what the session
    // before kept of the same file, see SetKeepDecodedSource), title, source
    // buffer, preview sized to the box, "Tile" enabling, SourceAspect,
    // Resample. Errors pass on; LastSession() then tells what had changed
    // before the error.
    const TSessionResult& FileBoxClick(const std::string& SelectedFile, const TScaleOptions& Options);
    const TSessionResult& LastSession() const { return FSession; }

    // Empties the preview picture and releases CurrentResult, so that a later
    // composition shows nothing (a folder without pictures was chosen).
    void ClearPreview();

private:
    void NotePreviewSize();

    TPicture FPreview;
    std::optional<TFastBmp> FCurrentResult;
    TTargetGeometry FKeptGeometry{};
    double FSourceAspect = 0.0;
    bool FDrawEnabled = false;
    TSprayDraws* FSprayDraws = nullptr;
    TSessionResult FSession;
    TDecodedSource FDecodedSource;
};
