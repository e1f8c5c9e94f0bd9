#include "codec_test_support.h"

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "base/error.h"
#include "pixel/fast_bmp.h"

namespace codec_test {

std::vector<uint8_t> Rgb(const TBitmap& Bitmap)
{
    const TFastBmp Fast = TFastBmp::CreateFromBitmap(TBitmapRows(Bitmap));
    std::vector<uint8_t> Result;
    Result.reserve(size_t(Fast.Width()) * size_t(Fast.Height()) * 3);
    for (int Y = 0; Y < Fast.Height(); ++Y)
        for (int X = 0; X < Fast.Width(); ++X) {
            const TPixel P = Fast.GetPixel(X, Y);
            Result.insert(Result.end(), {P.R, P.G, P.B});
        }
    return Result;
}

std::vector<uint8_t> GrayToRgb(const std::vector<uint8_t>& Gray)
{
    std::vector<uint8_t> Result;
    Result.reserve(Gray.size() * 3);
    for (uint8_t V : Gray)
        Result.insert(Result.end(), {V, V, V});
    return Result;
}

TBitmap BitmapFromPpm(const TNetpbm& Ppm)
{
    TBitmap Bitmap;
    Bitmap.SetFormat(24, {});
    Bitmap.SetSize(Ppm.Width, Ppm.Height);
    for (int Y = 0; Y < Ppm.Height; ++Y) {
        uint8_t* Row = Bitmap.ScanLine(Y);
        const uint8_t* From = Ppm.Samples.data() + size_t(Y) * size_t(Ppm.Width) * 3;
        for (int X = 0; X < Ppm.Width; ++X) {
            Row[3 * X] = From[3 * X + 2];
            Row[3 * X + 1] = From[3 * X + 1];
            Row[3 * X + 2] = From[3 * X];
        }
    }
    return Bitmap;
}

int RunCommand(const std::string& Command)
{
    return std::system(Command.c_str());
}

TLoaded Load(const std::string& File, uint32_t Background)
{
    TLoaded Loaded;
    Loaded.Warnings = LoadPictureFile(Loaded.Picture, File, Background);
    return Loaded;
}

TNetpbm ReadPam(const std::string& File)
{
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    const std::string Text(Bytes.begin(), Bytes.end());
    const size_t End = Text.find("ENDHDR\n");
    std::istringstream Header(Text.substr(0, End));
    TNetpbm Pam;
    for (std::string Word; Header >> Word;) {
        if (Word == "WIDTH")
            Header >> Pam.Width;
        else if (Word == "HEIGHT")
            Header >> Pam.Height;
        else if (Word == "DEPTH")
            Header >> Pam.Channels;
    }
    Pam.Samples.assign(Bytes.begin() + long(End + 7), Bytes.end());
    EXPECT_EQ(Pam.Channels, 4);
    EXPECT_EQ(Pam.Samples.size(), size_t(Pam.Width) * size_t(Pam.Height) * 4);
    return Pam;
}

void ExpectFailuresKeepThePicture(const std::string& Shown, std::initializer_list<TFailingFile> Cases)
{
    for (const TFailingFile& C : Cases) {
        SCOPED_TRACE(C.File);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(Shown));
        const TGraphic* Before = Picture.Graphic();
        const int Width = Picture.Bitmap().Width();
        try {
            LoadPictureFile(Picture, Corpus(C.File));
            ADD_FAILURE() << "loaded";
        } catch (const EError& E) {
            EXPECT_STREQ(E.what(), C.Message);
        }
        EXPECT_EQ(Picture.Graphic(), Before);
        EXPECT_EQ(Picture.Bitmap().Width(), Width);
    }
}

}  // namespace codec_test
