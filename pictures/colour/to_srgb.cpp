#include "pictures/colour/to_srgb.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pictures/colour/lcms_handles.h"
#include "pictures/colour/srgb_profile.h"

namespace {

constexpr cmsUInt32Number Intent = INTENT_RELATIVE_COLORIMETRIC;
constexpr cmsUInt32Number Flags = cmsFLAGS_BLACKPOINTCOMPENSATION;
constexpr char NotConverted[] = "; colours not converted to sRGB";

bool AllGray(const TFastBmp& Pixels)
{
    for (int Y = 0; Y < Pixels.Height(); ++Y) {
        const TPixel* Row = Pixels.Row(Y);
        for (int X = 0; X < Pixels.Width(); ++X)
            if (Row[X].B != Row[X].G || Row[X].G != Row[X].R)
                return false;
    }
    return true;
}

// Each row through the transform, in place: pixels of blue, green, red.
void ConvertRgb(TFastBmp& Pixels, cmsHTRANSFORM Transform)
{
    std::vector<TPixel> Line(size_t(Pixels.Width()));
    for (int Y = 0; Y < Pixels.Height(); ++Y) {
        TPixel* Row = Pixels.Row(Y);
        cmsDoTransform(Transform, Row, Line.data(), cmsUInt32Number(Pixels.Width()));
        std::copy(Line.begin(), Line.end(), Row);
    }
}

// A gray picture has 256 possible pixels: each is converted once, and every
// pixel takes its level's colour.
void ConvertGray(TFastBmp& Pixels, cmsHTRANSFORM Transform)
{
    std::array<uint8_t, 256> Levels;
    for (int I = 0; I < 256; ++I)
        Levels[size_t(I)] = uint8_t(I);
    std::array<TPixel, 256> Colours;
    cmsDoTransform(Transform, Levels.data(), Colours.data(), 256);
    for (int Y = 0; Y < Pixels.Height(); ++Y) {
        TPixel* Row = Pixels.Row(Y);
        for (int X = 0; X < Pixels.Width(); ++X)
            Row[X] = Colours[Row[X].G];
    }
}

}  // namespace

std::string ConvertToSrgb(TFastBmp& Pixels, std::span<const uint8_t> Profile)
{
    if (Profile.empty())
        return "";
    const TProfileHandle Source(cmsOpenProfileFromMem(Profile.data(), cmsUInt32Number(Profile.size())));
    if (!Source)
        return std::string("damaged colour profile") + NotConverted;
    // As a number: a damaged header may hold any value, which the enumeration
    // of Little CMS's colour spaces cannot.
    const cmsUInt32Number Space = cmsGetColorSpace(Source.get());
    if (Space == cmsSigCmykData)
        return std::string("CMYK colour profile") + NotConverted;
    if (Space != cmsSigRgbData && Space != cmsSigGrayData)
        return std::string("colour profile for neither RGB nor gray pictures") + NotConverted;
    if (Space == cmsSigRgbData && DescribesSrgb(Source.get()))
        return "";
    if (Space == cmsSigGrayData && !AllGray(Pixels))
        return std::string("gray colour profile on a picture in colour") + NotConverted;

    const TProfileHandle Srgb(cmsCreate_sRGBProfile());
    const cmsUInt32Number Input = Space == cmsSigRgbData ? TYPE_BGR_8 : TYPE_GRAY_8;
    const TTransformHandle Transform(
        Srgb ? cmsCreateTransform(Source.get(), Input, Srgb.get(), TYPE_BGR_8, Intent, Flags) : nullptr);
    // Little CMS reads a profile's tags only when the transform needs them,
    // so a damaged tag shows here.
    if (!Transform)
        return std::string("damaged colour profile") + NotConverted;
    if (Space == cmsSigRgbData)
        ConvertRgb(Pixels, Transform.get());
    else
        ConvertGray(Pixels, Transform.get());
    return "";
}
