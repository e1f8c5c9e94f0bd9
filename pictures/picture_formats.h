// The picture-format list: which file extensions are pictures and which
// graphic class reads them. The file list's mask is built from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pictures/graphic.h"
#include "pictures/picture_extent.h"

using TGraphicFactory = std::unique_ptr<TGraphic> (*)();

struct TFileFormat {
    std::string Extension;  // lower case, without the dot
    std::string Description;
    TGraphicFactory Create;  // nullptr for the formats kept only for the mask
    // What the reading class would make of a file's headers; nullptr for the
    // formats kept only for the mask.
    TExtentReader ReadExtent = nullptr;
    // The kind of picture in messages ("BMP", "JPEG"); empty for the formats
    // kept only for the mask.
    std::string Kind;
};

class TPictureFormats {
public:
    // Appends a format; the extension is stored in lower case.
    void RegisterFileFormat(const std::string& Extension, const std::string& Description, TGraphicFactory Create,
                            TExtentReader ReadExtent = nullptr, const std::string& Kind = {});
    // The format for Extension (any case), searched from the last added entry
    // to the first; nullptr when there is none.
    const TFileFormat* Find(const std::string& Extension) const;
    // "*.ext" of every entry with an extension, last added first, joined by ";".
    std::string Mask() const;
    // The kinds of the pictures read, each once, in alphabetical order and
    // joined by ", ": "BMP, JPEG, PCX".
    std::string Kinds() const;
    const std::vector<TFileFormat>& Entries() const { return FEntries; }

private:
    std::vector<TFileFormat> FEntries;
};

// The extension of FileName: what follows the last "." of its name, not of a
// folder, as written; empty when the name has no ".".
std::string PictureFileExtension(const std::string& FileName);

// The program's list, complete at first use and never changed afterwards:
// wmf, emf and ico (only for the mask; never read), bmp, then pcx, jpeg, jpg.
// A new picture format is added here, in picture_formats.cpp, with the
// reading class of its own folder: the window's list, kelvane-batch and
// loading take every format from this list.
const TPictureFormats& PictureFormats();

// Provided by the BMP support: adds "bmp" ("Bitmaps").
void RegisterBmpFormat(TPictureFormats& Formats);
// Provided by the PCX support: adds "pcx" ("PCX Files").
void RegisterPcxFormat(TPictureFormats& Formats);
// Provided by the JPEG support: adds "jpeg" and then "jpg" ("JPEG Image File").
void RegisterJpegFormats(TPictureFormats& Formats);

// Removes the first ";*.ico", ";*.emf" and ";*.wmf" from Mask, in this order,
// leaving the patterns of the pictures the program reads: "*.jpg;*.jpeg;*.pcx;*.bmp".
std::string RemovePlatformFormats(std::string Mask);
