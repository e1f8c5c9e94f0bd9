// The picture-format list: which file extensions are pictures and which
// graphic class reads them. The file list's mask is built from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pictures/graphic.h"
#include "pictures/picture_extent.h"
#include "pictures/picture_metadata.h"

using TGraphicFactory = std::unique_ptr<TGraphic> (*)();
// Whether a file's first bytes (as many as it has, up to ContentTestBytes)
// are this format's data, whatever the file's name.
using TContentTest = bool (*)(std::span<const uint8_t> FirstBytes);
inline constexpr size_t ContentTestBytes = 16;
// What a file of the format carries beside its picture (see
// TPictureMetadata), from every byte of the file. Never raises for bad data:
// what cannot be read is left out, with a line in the result's LeftOut, or
// in Warnings (when given) for what was skipped on purpose.
using TMetadataReader = TPictureMetadata (*)(std::span<const uint8_t> Data, std::vector<std::string>* Warnings);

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
    // Set for the formats that are read by their content when a file of
    // another format's name fails with that format's reader (a PNG file named
    // ".jpg"); nullptr for the others, whose data under another name keeps
    // the outcome of that name's reader.
    TContentTest HoldsContent = nullptr;
    // Reads the metadata of the format's files; nullptr for a format whose
    // files carry none that a result takes over.
    TMetadataReader ReadMetadata = nullptr;
};

class TPictureFormats {
public:
    // Appends a format; the extension is stored in lower case.
    void RegisterFileFormat(const std::string& Extension, const std::string& Description, TGraphicFactory Create,
                            TExtentReader ReadExtent = nullptr, const std::string& Kind = {},
                            TContentTest HoldsContent = nullptr, TMetadataReader ReadMetadata = nullptr);
    // The format for Extension (any case), searched from the last added entry
    // to the first; nullptr when there is none.
    const TFileFormat* Find(const std::string& Extension) const;
    // The format read by its content whose test FirstBytes pass; nullptr
    // when there is none.
    const TFileFormat* ByContent(std::span<const uint8_t> FirstBytes) const;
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

// The metadata of a picture file's bytes (see TMetadataReader), read as the
// format its content is says (a HEIF file under a ".jpg" name gives its HEIF
// metadata), or as JPEG data when no format read by content takes it: the
// JPEG reader finds nothing in data that is not JPEG.
TPictureMetadata ReadPictureMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings);

// The program's list, complete at first use and never changed afterwards:
// wmf, emf and ico (only for the mask; never read), bmp, then pcx, jpeg, jpg,
// png, webp, gif, tif, tiff, heic, heif, avif.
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

// Provided by the PNG support: adds "png" ("PNG Images"), read by content too.
void RegisterPngFormat(TPictureFormats& Formats);
// Provided by the WebP support: adds "webp" ("WebP Images"), read by content too.
void RegisterWebpFormat(TPictureFormats& Formats);
// Provided by the GIF support: adds "gif" ("GIF Images"), read by content too.
void RegisterGifFormat(TPictureFormats& Formats);
// Provided by the TIFF support: adds "tif" and then "tiff" ("TIFF Images"), read by content too.
void RegisterTiffFormat(TPictureFormats& Formats);
// Provided by the HEIF support: adds "heic", "heif" ("HEIF Images") and "avif" ("AVIF Images"), read by content too.
void RegisterHeifFormats(TPictureFormats& Formats);

// Removes the first ";*.ico", ";*.emf" and ";*.wmf" from Mask, in this order,
// leaving the patterns of the pictures the program reads: "*.jpg;*.jpeg;*.pcx;*.bmp".
std::string RemovePlatformFormats(std::string Mask);
