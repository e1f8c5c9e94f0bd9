/*
 * Maps between the four result formats, their names and extensions, and the two options that
 * select a format.
 */
#include "app/result_format.h"

namespace {

constexpr TResultFormatName Names[] = {
    {TResultFormat::Jpeg, "jpeg", "jpg"},
    {TResultFormat::Bmp, "bmp", "bmp"},
    {TResultFormat::Png, "png", "png"},
    {TResultFormat::Webp, "webp", "webp"},
};

// The output format's values.
constexpr int AsJpgBox = 0;
constexpr int Png = 1;
constexpr int Webp = 2;

}  // namespace

std::span<const TResultFormatName> ResultFormatNames()
{
    return Names;
}

const char* ResultExtension(TResultFormat Format)
{
    for (const TResultFormatName& Name : Names)
        if (Name.Format == Format)
            return Name.Extension;
    return "";
}

TResultFormat ResultFormat(const TScaleOptions& Options)
{
    // Only output format values 1 and 2 pick PNG or WebP. Any other value falls back to the JPG
    // box: JPEG when it is set, BMP otherwise.
    switch (Options.OutputFormat) {
    case Png: return TResultFormat::Png;
    case Webp: return TResultFormat::Webp;
    default: return Options.Jpg ? TResultFormat::Jpeg : TResultFormat::Bmp;
    }
}

void SetResultFormat(TScaleOptions& Options, TResultFormat Format)
{
    switch (Format) {
    case TResultFormat::Jpeg:
    case TResultFormat::Bmp:
        Options.Jpg = Format == TResultFormat::Jpeg;
        Options.OutputFormat = AsJpgBox;
        break;
    // PNG and WebP leave the JPG box as it was.
    case TResultFormat::Png: Options.OutputFormat = Png; break;
    case TResultFormat::Webp: Options.OutputFormat = Webp; break;
    }
}
