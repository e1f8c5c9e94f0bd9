#include "codec_test_support.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "base/error.h"
#include "pixel/fast_bmp.h"

namespace codec_test {

std::string Corpus(const std::string& Path)
{
    return std::string(KELVANE_TESTDATA) + "/" + Path;
}

std::vector<uint8_t> ReadBytes(const std::string& FileName)
{
    std::ifstream In(FileName, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + FileName);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes)
{
    std::ofstream Out(FileName, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + FileName);
}

namespace {

// The next header number, passing over white space and comments.
int HeaderNumber(const std::vector<uint8_t>& Bytes, size_t& Pos)
{
    for (;;) {
        if (Pos >= Bytes.size())
            throw std::runtime_error("netpbm header cut short");
        if (Bytes[Pos] == '#') {
            while (Pos < Bytes.size() && Bytes[Pos] != '\n')
                ++Pos;
        } else if (std::isspace(Bytes[Pos])) {
            ++Pos;
        } else {
            break;
        }
    }
    int Value = 0;
    while (Pos < Bytes.size() && std::isdigit(Bytes[Pos]))
        Value = Value * 10 + (Bytes[Pos++] - '0');
    return Value;
}

}  // namespace

TNetpbm ReadNetpbm(const std::string& FileName)
{
    const std::vector<uint8_t> Bytes = ReadBytes(FileName);
    if (Bytes.size() < 2 || Bytes[0] != 'P' || (Bytes[1] != '6' && Bytes[1] != '5'))
        throw std::runtime_error(FileName + " is not a binary PPM or PGM");
    TNetpbm P;
    P.Channels = Bytes[1] == '6' ? 3 : 1;
    size_t Pos = 2;
    P.Width = HeaderNumber(Bytes, Pos);
    P.Height = HeaderNumber(Bytes, Pos);
    if (HeaderNumber(Bytes, Pos) != 255)
        throw std::runtime_error(FileName + " does not hold 8-bit samples");
    ++Pos;  // the one white-space byte before the samples
    const size_t Count = size_t(P.Width) * size_t(P.Height) * size_t(P.Channels);
    if (Bytes.size() - Pos != Count)
        throw std::runtime_error(FileName + " has the wrong number of samples");
    P.Samples.assign(Bytes.begin() + std::ptrdiff_t(Pos), Bytes.end());
    return P;
}

std::vector<uint8_t> PpmBytes(int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    const std::string Header = "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n";
    std::vector<uint8_t> Bytes(Header.begin(), Header.end());
    Bytes.insert(Bytes.end(), Rgb.begin(), Rgb.end());
    return Bytes;
}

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

TTempFolder::TTempFolder()
{
    std::string Pattern = (std::filesystem::temp_directory_path() / "kelvane-codecs-XXXXXX").string();
    if (!::mkdtemp(Pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    FPath = Pattern;
}

TTempFolder::~TTempFolder()
{
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

int RunCommand(const std::string& Command)
{
    return std::system(Command.c_str());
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
