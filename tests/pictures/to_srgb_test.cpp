// Pixels converted from their colour profile to sRGB: Little CMS's own
// conversion for a profile of another space, every byte kept for none or for
// sRGB however it is written, and a warning, with the pixels kept, for a
// profile that cannot be used.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "pictures/colour/to_srgb.h"
#include "tests/support/icc_profiles.h"

namespace {

// 256 pixels of distinct colours, or of each gray level.
TFastBmp Pixels(bool Gray)
{
    TFastBmp B = TFastBmp::CreateBlank(32, 8);
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            const int I = Y * B.Width() + X;
            B.SetPixel(X, Y, Gray ? TPixel{uint8_t(I), uint8_t(I), uint8_t(I)}
                                  : TPixel{uint8_t(I * 7), uint8_t(I * 101 + 13), uint8_t(255 - I)});
        }
    return B;
}

// Red, green and blue of each pixel, row by row; one gray sample each with Gray.
TBytes Samples(const TFastBmp& B, bool Gray = false)
{
    TBytes S;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            const TPixel P = B.GetPixel(X, Y);
            if (Gray)
                S.push_back(P.G);
            else
                S.insert(S.end(), {P.R, P.G, P.B});
        }
    return S;
}

TEST(ConvertToSrgb, AnotherSpaceGivesLittleCmsOwnConversion)
{
    struct TCase {
        const char* Name;
        TBytes Profile;
        bool GrayPicture, GrayProfile;
    };
    const TCase Cases[] = {{"Adobe RGB", AdobeRgbProfile(), false, false},
                           {"sRGB primaries, gamma 2.2", Gamma22RgbProfile(), false, false},
                           {"sRGB, colorants 0.003 off", OtherSrgbProfile(0.003), false, false},
                           {"gray, gamma 2.2", GrayProfile(), true, true},
                           {"Adobe RGB, gray picture", AdobeRgbProfile(), true, false}};
    for (const TCase& C : Cases) {
        TFastBmp B = Pixels(C.GrayPicture);
        const TBytes Before = Samples(B);
        EXPECT_EQ(ConvertToSrgb(B, C.Profile), "") << C.Name;
        EXPECT_EQ(Samples(B), LcmsToSrgb(C.Profile, Samples(Pixels(C.GrayPicture), C.GrayProfile), C.GrayProfile))
            << C.Name;
        EXPECT_NE(Samples(B), Before) << C.Name;
    }
}

TEST(ConvertToSrgb, NoProfileOrSrgbKeepsEveryByte)
{
    struct TCase {
        const char* Name;
        TBytes Profile;
    };
    const TCase Cases[] = {{"none", {}}, {"Little CMS's sRGB", SrgbProfile()}, {"another maker's sRGB", OtherSrgbProfile(0.0015)}};
    for (const TCase& C : Cases) {
        TFastBmp B = Pixels(false);
        EXPECT_EQ(ConvertToSrgb(B, C.Profile), "") << C.Name;
        EXPECT_EQ(Samples(B), Samples(Pixels(false))) << C.Name;
    }
}

// A profile's 4-byte signature at Offset replaced.
TBytes WithSignature(TBytes Profile, size_t Offset, const char* Signature)
{
    std::memcpy(Profile.data() + Offset, Signature, 4);
    return Profile;
}

// The offset of the tag named Signature, from the profile's tag table.
size_t TagOffset(const TBytes& Profile, const char* Signature)
{
    const auto Big = [&](size_t At) {
        return size_t(Profile[At]) << 24 | size_t(Profile[At + 1]) << 16 | size_t(Profile[At + 2]) << 8 | Profile[At + 3];
    };
    for (size_t I = 0; I < Big(128); ++I)
        if (std::memcmp(Profile.data() + 132 + 12 * I, Signature, 4) == 0)
            return Big(132 + 12 * I + 4);
    throw std::runtime_error("no such tag");
}

TEST(ConvertToSrgb, AProfileThatCannotBeUsedIsAWarningAndKeepsThePixels)
{
    const TBytes Adobe = AdobeRgbProfile();
    const std::string Damaged = "damaged colour profile; colours not converted to sRGB";
    struct TCase {
        const char* Name;
        TBytes Profile;
        bool Gray;
        std::string Warning;
    };
    const TCase Cases[] = {
        {"not a profile", TBytes(600, 0x5A), false, Damaged},
        {"cut short", TBytes(Adobe.begin(), Adobe.begin() + 100), false, Damaged},
        {"a colorant of an unknown type", WithSignature(Adobe, TagOffset(Adobe, "rXYZ"), "zzzz"), false, Damaged},
        {"CMYK", WithSignature(Adobe, 16, "CMYK"), false, "CMYK colour profile; colours not converted to sRGB"},
        {"Lab", WithSignature(Adobe, 16, "Lab "), false,
         "colour profile for neither RGB nor gray pictures; colours not converted to sRGB"},
        {"gray profile, colour picture", GrayProfile(), false,
         "gray colour profile on a picture in colour; colours not converted to sRGB"},
    };
    for (const TCase& C : Cases) {
        TFastBmp B = Pixels(C.Gray);
        EXPECT_EQ(ConvertToSrgb(B, C.Profile), C.Warning) << C.Name;
        EXPECT_EQ(Samples(B), Samples(Pixels(C.Gray))) << C.Name;
    }
}

}  // namespace
