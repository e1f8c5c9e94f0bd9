/*
 * Decides whether a profile matches Little CMS's own sRGB profile. The profile must first be an
 * RGB matrix-shaper with no table used for relative colorimetric input. Then its three colorant
 * tags are compared in X, Y and Z, and its three tone curves at 256 points. The first mismatch, or
 * a tag missing from either profile, means not sRGB.
 */
#include "pictures/colour/srgb_profile.h"

#include <cmath>

#include "pictures/colour/lcms_handles.h"

namespace {

constexpr double ColorantTolerance = 0.002;
// One 8-bit step on the curve's output scale of 0 to 1.
constexpr double CurveTolerance = 1.0 / 255.0;

bool SameColorant(cmsHPROFILE Profile, cmsHPROFILE Srgb, cmsTagSignature Tag)
{
    const auto* Got = static_cast<const cmsCIEXYZ*>(cmsReadTag(Profile, Tag));
    const auto* Want = static_cast<const cmsCIEXYZ*>(cmsReadTag(Srgb, Tag));
    return Got && Want && std::fabs(Got->X - Want->X) <= ColorantTolerance &&
           std::fabs(Got->Y - Want->Y) <= ColorantTolerance && std::fabs(Got->Z - Want->Z) <= ColorantTolerance;
}

bool SameCurve(cmsHPROFILE Profile, cmsHPROFILE Srgb, cmsTagSignature Tag)
{
    const auto* Got = static_cast<const cmsToneCurve*>(cmsReadTag(Profile, Tag));
    const auto* Want = static_cast<const cmsToneCurve*>(cmsReadTag(Srgb, Tag));
    if (!Got || !Want)
        return false;
    // The inputs run from 0/255 to 255/255, so both ends of the curve are compared.
    for (int I = 0; I < 256; ++I) {
        const float X = float(I) / 255.0f;
        // Written so that a curve giving NaN is not the same.
        if (!(std::fabs(double(cmsEvalToneCurveFloat(Got, X)) - double(cmsEvalToneCurveFloat(Want, X))) <= CurveTolerance))
            return false;
    }
    return true;
}

}  // namespace

bool DescribesSrgb(cmsHPROFILE Profile)
{
    if (cmsGetColorSpace(Profile) != cmsSigRgbData || !cmsIsMatrixShaper(Profile) ||
        cmsIsCLUT(Profile, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT))
        return false;
    // The reference is built on each call and released when the handle leaves scope. If it cannot
    // be built, the profile is not taken for sRGB.
    const TProfileHandle Srgb(cmsCreate_sRGBProfile());
    if (!Srgb)
        return false;
    for (const cmsTagSignature Tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag})
        if (!SameColorant(Profile, Srgb.get(), Tag))
            return false;
    for (const cmsTagSignature Tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag})
        if (!SameCurve(Profile, Srgb.get(), Tag))
            return false;
    return true;
}
