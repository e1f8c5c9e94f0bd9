/*
 * Builds ICC profiles with Little CMS and saves them to memory, and runs Little CMS's own
 * conversion to sRGB as a reference to compare the program's output with. Profiles live in
 * TProfileHandle and transforms in TTransformHandle, and Saved turns a profile handle into bytes.
 * RgbProfile frees the tone curve it is given once the profile is built, so callers pass a freshly
 * built curve and keep no pointer to it. RgbSamples reads a picture file through the program's
 * loader into the sample order LcmsToSrgb takes.
 */
#include "tests/support/icc_profiles.h"

#include <lcms2.h>

#include <cmath>
#include <stdexcept>

#include "pictures/colour/lcms_handles.h"
#include "pictures/picture.h"

namespace {

TBytes Saved(const TProfileHandle& Profile)
{
    cmsUInt32Number Size = 0;
    // The first call has no buffer and only reports the size needed. A null handle from a failed
    // create raises here too.
    if (!Profile || !cmsSaveProfileToMem(Profile.get(), nullptr, &Size))
        throw std::runtime_error("Little CMS made no profile");
    TBytes Bytes(Size);
    cmsSaveProfileToMem(Profile.get(), Bytes.data(), &Size);
    return Bytes;
}

// Takes Curve over.
TProfileHandle RgbProfile(const cmsCIExyY& White, const cmsCIExyYTRIPLE& Primaries, cmsToneCurve* Curve)
{
    // The one curve serves red, green and blue alike.
    cmsToneCurve* Curves[3] = {Curve, Curve, Curve};
    TProfileHandle Profile(cmsCreateRGBProfile(&White, &Primaries, Curves));
    cmsFreeToneCurve(Curve);
    return Profile;
}

constexpr cmsCIExyYTRIPLE SrgbPrimaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};

// sRGB's white as Little CMS's own sRGB profile takes it.
cmsCIExyY SrgbWhite()
{
    cmsCIExyY D65;
    cmsWhitePointFromTemp(&D65, 6504);
    return D65;
}

}  // namespace

TBytes AdobeRgbProfile()
{
    const cmsCIExyYTRIPLE Primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // The white is given directly as D65's xyY. The curve is a pure power of 563/256, about 2.199.
    return Saved(RgbProfile({0.3127, 0.3290, 1.0}, Primaries, cmsBuildGamma(nullptr, 563.0 / 256.0)));
}

TBytes SrgbProfile()
{
    return Saved(TProfileHandle(cmsCreate_sRGBProfile()));
}

TBytes OtherSrgbProfile(double ColorantShift)
{
    // The sRGB decoding curve as a table of 16-bit entries: each V from 0 to 1 takes the linear
    // segment up to 0.04045 and the 2.4 power above it. For example, I = 1023 gives V = 1, Linear
    // = 1 and entry 65535.
    std::vector<cmsUInt16Number> Table(1024);
    for (size_t I = 0; I < Table.size(); ++I) {
        const double V = double(I) / double(Table.size() - 1);
        const double Linear = V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
        Table[I] = cmsUInt16Number(std::lround(Linear * 65535.0));
    }
    TProfileHandle Profile =
        RgbProfile(SrgbWhite(), SrgbPrimaries, cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(Table.size()), Table.data()));
    // Each colorant is read from the built profile, its X shifted, and written back over the same
    // tag; the white point and curves stay as built.
    for (const cmsTagSignature Tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        cmsCIEXYZ Colorant = *static_cast<const cmsCIEXYZ*>(cmsReadTag(Profile.get(), Tag));
        Colorant.X += ColorantShift;
        cmsWriteTag(Profile.get(), Tag, &Colorant);
    }
    return Saved(Profile);
}

TBytes Gamma22RgbProfile()
{
    return Saved(RgbProfile(SrgbWhite(), SrgbPrimaries, cmsBuildGamma(nullptr, 2.2)));
}

TBytes GrayProfile()
{
    cmsToneCurve* Curve = cmsBuildGamma(nullptr, 2.2);
    // The curve is freed once the profile is built, as RgbProfile does.
    TProfileHandle Profile(cmsCreateGrayProfile(cmsD50_xyY(), Curve));
    cmsFreeToneCurve(Curve);
    return Saved(Profile);
}

TBytes LcmsToSrgb(const TBytes& Profile, const TBytes& Samples, bool Gray)
{
    const TProfileHandle Source(cmsOpenProfileFromMem(Profile.data(), cmsUInt32Number(Profile.size())));
    const TProfileHandle Srgb(cmsCreate_sRGBProfile());
    // Gray sources take one byte a pixel and others three; the output is always three bytes a
    // pixel.
    const TTransformHandle Transform(cmsCreateTransform(Source.get(), Gray ? TYPE_GRAY_8 : TYPE_RGB_8, Srgb.get(),
                                                        TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                                        cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!Transform)
        throw std::runtime_error("Little CMS made no transform");
    // For RGB, one or two trailing samples that make no whole pixel are left out of the count.
    const size_t Pixels = Gray ? Samples.size() : Samples.size() / 3;
    TBytes Out(3 * Pixels);
    cmsDoTransform(Transform.get(), Samples.data(), Out.data(), cmsUInt32Number(Pixels));
    return Out;
}

TBytes RgbSamples(const std::filesystem::path& File)
{
    TPicture Picture;
    LoadPictureFile(Picture, File.string());
    const TBitmap& B = Picture.Bitmap();
    TBytes Samples;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            // Each scan line holds three bytes a pixel in blue, green, red order, so they are put
            // back as red, green, blue.
            const uint8_t* P = B.ScanLine(Y) + 3 * X;
            Samples.insert(Samples.end(), {P[2], P[1], P[0]});
        }
    return Samples;
}
