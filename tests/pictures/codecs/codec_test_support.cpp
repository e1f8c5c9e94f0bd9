/*
 * Helpers for the codec tests that turn loaded bitmaps and Netpbm/PAM reference files into vectors
 * of red, green and blue bytes that can be compared directly. Rgb reads any bitmap format through
 * TFastBmp, so palette bitmaps come out as their table colours. BitmapFromPpm does the reverse,
 * writing PPM samples into a 24-bit bitmap's blue-green-red rows. Load keeps the warnings that
 * loading returns. ReadWidePam parses the PAM header words it needs and then the 8- or 16-bit
 * samples. ExpectFailuresKeepThePicture loads a good file first, then checks that each failing
 * load raises its message and leaves that picture untouched.
 */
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
    // Going through TBitmapRows and TFastBmp lets GetPixel read any depth. The reserve is three
    // bytes per pixel.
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
        // PPM rows are packed with no padding, three samples per pixel, so row Y starts at Y *
        // Width * 3.
        const uint8_t* From = Ppm.Samples.data() + size_t(Y) * size_t(Ppm.Width) * 3;
        for (int X = 0; X < Ppm.Width; ++X) {
            // The bitmap row stores blue, green, red, while the PPM stores red, green, blue, so
            // the first and third samples swap.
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
    // The picture is loaded in place; the returned list is the loader's warnings.
    Loaded.Warnings = LoadPictureFile(Loaded.Picture, File, Background);
    return Loaded;
}

TWidePam ReadWidePam(const std::string& File)
{
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    const std::string Text(Bytes.begin(), Bytes.end());
    // "ENDHDR\n" is 7 characters, so End is the offset of the first sample byte.
    const size_t End = Text.find("ENDHDR\n") + 7;
    std::istringstream Header(Text.substr(0, End));
    TWidePam Pam;
    // Reads the header word by word and takes the number after each known keyword. Other words,
    // such as the magic or TUPLTYPE, are skipped.
    for (std::string Word; Header >> Word;) {
        if (Word == "WIDTH")
            Header >> Pam.Width;
        else if (Word == "HEIGHT")
            Header >> Pam.Height;
        else if (Word == "DEPTH")
            Header >> Pam.Channels;
        else if (Word == "MAXVAL")
            Header >> Pam.Max;
    }
    // A maximum above 255 means two bytes per sample, high byte first; for example, 01 02 gives
    // 258. A lone trailing byte is not read.
    const size_t Step = Pam.Max > 255 ? 2 : 1;
    for (size_t I = End; I + Step <= Bytes.size(); I += Step)
        Pam.Samples.push_back(Step == 2 ? uint32_t(Bytes[I]) << 8 | Bytes[I + 1] : Bytes[I]);
    EXPECT_EQ(Pam.Samples.size(), size_t(Pam.Width) * size_t(Pam.Height) * size_t(Pam.Channels));
    return Pam;
}

TNetpbm ReadPam(const std::string& File)
{
    const TWidePam Wide = ReadWidePam(File);
    // Only 8-bit RGBA is accepted here; the 32-bit samples narrow to bytes on assign.
    EXPECT_EQ(Wide.Max, 255u);
    EXPECT_EQ(Wide.Channels, 4);
    TNetpbm Pam{Wide.Width, Wide.Height, Wide.Channels, {}};
    Pam.Samples.assign(Wide.Samples.begin(), Wide.Samples.end());
    return Pam;
}

void ExpectFailuresKeepThePicture(const std::string& Shown, std::initializer_list<TFailingFile> Cases)
{
    for (const TFailingFile& C : Cases) {
        SCOPED_TRACE(C.File);
        TPicture Picture;
        // A fresh picture for each case first shows Shown. Its graphic pointer and width are
        // recorded so the failed load can be checked against them.
        LoadPictureFile(Picture, Corpus(Shown));
        const TGraphic* Before = Picture.Graphic();
        const int Width = Picture.Bitmap().Width();
        try {
            LoadPictureFile(Picture, Corpus(C.File));
            ADD_FAILURE() << "loaded";
        } catch (const EError& E) {
            EXPECT_STREQ(E.what(), C.Message);
        }
        // After the failure the picture must hold the very same graphic object, not a replacement.
        EXPECT_EQ(Picture.Graphic(), Before);
        EXPECT_EQ(Picture.Bitmap().Width(), Width);
    }
}

}  // namespace codec_test
