// The format a result is written in, and where: JPEG, BMP, PNG or WebP, each
// into the subfolder named as its files' extension. Two options choose it,
// as the window's controls do: the JPG box between JPEG and BMP, and the
// output format, which picks PNG or WebP over that.
#pragma once

#include <span>

#include "app/geometry.h"

enum class TResultFormat { Jpeg, Bmp, Png, Webp };

struct TResultFormatName {
    TResultFormat Format;
    // kelvane-batch's word for it ("jpeg").
    const char* Word;
    // The extension of its files and the name of its subfolder ("jpg").
    const char* Extension;
};

// Every result format, in kelvane-batch's order: jpeg, bmp, png, webp.
std::span<const TResultFormatName> ResultFormatNames();
// The extension of Format's files, which also names its subfolder.
const char* ResultExtension(TResultFormat Format);

// The format Options choose.
TResultFormat ResultFormat(const TScaleOptions& Options);
// Makes Options choose Format: PNG and WebP through the output format, JPEG
// and BMP through the JPG box with the output format back at "as the box says".
void SetResultFormat(TScaleOptions& Options, TResultFormat Format);
