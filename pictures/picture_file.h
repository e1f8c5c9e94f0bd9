// One picture file, opened once and read through that one opening: first
// what its headers claim, then every byte for decoding. The reading class is
// chosen by the name's extension before the file is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/regular_file.h"
#include "pictures/picture_extent.h"
#include "pictures/picture_formats.h"
#include "pictures/stream.h"

class TPictureFile {
public:
    // Raises EInvalidGraphic "Unknown picture file extension (.%s)" for an
    // extension no reading class takes, then EFOpenError "Cannot open file
    // "%s". %s" when the file cannot be opened.
    explicit TPictureFile(std::string FileName);

    const std::string& Name() const { return FName; }
    const TFileFormat& Format() const { return *FFormat; }

    // The width and height loading would give the picture, chosen by the
    // same readers (the extension's, then the JPEG decoder when that one
    // finds nothing, or the reader of the format the file's content is
    // when the extension's fails and that format is read by content), from the headers and the file's length alone: no pixel
    // is decoded and no memory is set aside for the picture. Nothing when the
    // headers cannot be read or loading would refuse the file before
    // decoding; loading then raises its own error.
    std::optional<TPictureExtent> ClaimedExtent() const;

    // Every byte of the file, read on the first call and kept for later
    // ones; raises what TStream::FromFile raises.
    std::span<const uint8_t> Bytes();

private:
    std::string FName;
    const TFileFormat* FFormat;
    TRegularFile FFile;
    std::optional<TStream> FWhole;
};
