#include "tests/fuzz/costly_inputs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <random>

#include "pictures/jpeg/jpeg_error.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/heif_files.h"
#include "tests/support/jpeg_layout.h"
#include "tests/support/png_files.h"
#include "tests/support/tiff_bytes.h"
#include "tests/support/webp_files.h"

namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<uint8_t>;

struct TMutant {
    std::string Name;
    TBytes Bytes;
};

// Writes the Size-byte little-endian Value at At, as far as the file reaches.
void PutLE(TBytes& File, size_t At, uint64_t Value, int Size)
{
    for (int I = 0; I < Size && At + size_t(I) < File.size(); ++I)
        File[At + size_t(I)] = uint8_t(Value >> (8 * I));
}

uint32_t GetLE32(const TBytes& File, size_t At)
{
    return At + 4 <= File.size() ? uint32_t(File[At]) | uint32_t(File[At + 1]) << 8 | uint32_t(File[At + 2]) << 16 |
                                       uint32_t(File[At + 3]) << 24
                                 : 0;
}

TBytes Cut(const TBytes& File, size_t Size)
{
    return TBytes(File.begin(), File.begin() + long(std::min(Size, File.size())));
}

struct TSize {
    int64_t Width, Height;
};

// The info header's width and height (16 bits in the OS/2 header, else 32),
// the stored size, and a picture run-length coded.
std::vector<TMutant> BmpMutants(const TBytes& File)
{
    std::vector<TMutant> Mutants;
    const bool OS2 = GetLE32(File, 14) == 12;
    const int Field = OS2 ? 2 : 4;
    const size_t HeightAt = OS2 ? 20 : 22;
    const std::vector<TSize> Sizes =
        OS2 ? std::vector<TSize>{{65535, 65535}, {65535, 1}, {1, 65535}}
            : std::vector<TSize>{{20000, 20000}, {23170, 23170}, {46341, 46341}, {INT32_MAX, 1}, {1, INT32_MAX},
                                 {30000, -30000}};
    for (const TSize& S : Sizes) {
        TBytes M = File;
        PutLE(M, 18, uint64_t(S.Width), Field);
        PutLE(M, HeightAt, uint64_t(S.Height), Field);
        Mutants.push_back({"size " + std::to_string(S.Width) + "x" + std::to_string(S.Height), M});
    }
    if (!OS2) {
        TBytes Stored = File;
        PutLE(Stored, 34, UINT32_MAX, 4);
        Mutants.push_back({"stored size 2^32 - 1", Stored});
        TBytes Rle = File;
        PutLE(Rle, 18, 20000, 4);
        PutLE(Rle, 22, 20000, 4);
        PutLE(Rle, 28, 8, 2);
        PutLE(Rle, 30, 1, 4);
        Mutants.push_back({"run-length coded 20000x20000", Rle});
    }
    return Mutants;
}

// The picture's corners and the bytes per scan line, and the other kind.
std::vector<TMutant> PcxMutants(const TBytes& File)
{
    struct TCorners {
        const char* Name;
        int XMin, YMin, XMax, YMax, BytesPerLine;  // INT_MIN: kept
    };
    const TCorners Cases[] = {
        {"30000x30000", 0, 0, 29999, 29999, 30000},
        {"65536x65536", -32768, -32768, 32767, 32767, 32767},
        {"corners at 32767, lines kept", INT_MIN, INT_MIN, 32767, 32767, INT_MIN},
        {"lines of 32767 bytes", INT_MIN, INT_MIN, INT_MIN, INT_MIN, 32767},
    };
    std::vector<TMutant> Mutants;
    for (const TCorners& C : Cases) {
        TBytes M = File;
        const std::pair<size_t, int> Fields[] = {
            {4, C.XMin}, {6, C.YMin}, {8, C.XMax}, {10, C.YMax}, {66, C.BytesPerLine}};
        for (const auto& [At, Value] : Fields)
            if (Value != INT_MIN)
                PutLE(M, At, uint64_t(uint16_t(Value)), 2);
        Mutants.push_back({C.Name, M});
    }
    TBytes Other = File;
    if (Other.size() > 65) {
        // 16 colours in four planes if it had 256, else the other way round.
        const bool Was256 = Other[3] == 8;
        Other[3] = Was256 ? 1 : 8;
        Other[65] = Was256 ? 4 : 1;
        PutLE(Other, 8, 29999, 2);
        PutLE(Other, 10, 29999, 2);
        PutLE(Other, 66, Was256 ? 3750 : 30000, 2);
        Mutants.push_back({"other kind, 30000x30000", Other});
    }
    return Mutants;
}

// The frame's picture size, whole and with the coded data cut off, and the
// first component's sampling.
std::vector<TMutant> JpegMutants(const TBytes& File)
{
    std::vector<TMutant> Mutants;
    TJpegLayout Layout;
    try {
        Layout = FindJpegLayout(File);
    } catch (const std::runtime_error&) {
        return Mutants;
    }
    const TSize Sizes[] = {{26000, 26000}, {46000, 46000}, {65500, 65500}, {65500, 1}, {1, 65500}};
    for (const TSize& S : Sizes) {
        TBytes M = File;
        SetJpegSize(M, Layout, int(S.Width), int(S.Height));
        const std::string Name = "size " + std::to_string(S.Width) + "x" + std::to_string(S.Height);
        Mutants.push_back({Name + ", header only", Cut(M, Layout.HeaderEnd)});
        Mutants.push_back({Name, std::move(M)});
    }
    Mutants.push_back({"header only", Cut(File, Layout.HeaderEnd)});
    TBytes Sampling = File;
    Sampling[Layout.Frame + 11] = 0x44;
    SetJpegSize(Sampling, Layout, 26000, 26000);
    Mutants.push_back({"first component sampled 4x4, 26000x26000", Sampling});
    return Mutants;
}

// The header's picture size, its CRC kept right.
std::vector<TMutant> PngMutants(const TBytes& File)
{
    const TSize Sizes[] = {{20000, 20000}, {23170, 23170}, {46341, 46341}, {100000, 100000}, {INT32_MAX, 1},
                           {1, INT32_MAX}};
    std::vector<TMutant> Mutants;
    for (const TSize& S : Sizes) {
        TBytes M = File;
        SetPngSize(M, uint32_t(S.Width), uint32_t(S.Height));
        Mutants.push_back({"size " + std::to_string(S.Width) + "x" + std::to_string(S.Height), M});
    }
    return Mutants;
}

// The size in the header of the picture's chunk: an extended file's canvas
// (VP8X, 24 bits a side), a lossless picture's (VP8L, 14 bits a side) or a
// lossy one's (VP8, 14 bits a side and 2 of scaling).
std::vector<TMutant> WebpMutants(const TBytes& File)
{
    std::vector<TMutant> Mutants;
    if (File.size() < 30)
        return Mutants;
    const std::string Chunk(File.begin() + 12, File.begin() + 16);
    const std::vector<TSize> Sizes = Chunk == "VP8X" ? std::vector<TSize>{{16383, 16383}, {1 << 24, 1}, {1, 1 << 24},
                                                                         {1 << 24, 1 << 24}}
                                                     : std::vector<TSize>{{16383, 16383}, {16383, 1}, {1, 16383}};
    for (const TSize& S : Sizes) {
        TBytes M = File;
        if (Chunk == "VP8X") {
            PutLE(M, 24, uint64_t(S.Width - 1), 3);
            PutLE(M, 27, uint64_t(S.Height - 1), 3);
        } else if (Chunk == "VP8L") {
            const uint32_t Bits = GetLE32(M, 21);
            PutLE(M, 21, (Bits & 0xF0000000u) | uint32_t(S.Width - 1) | uint32_t(S.Height - 1) << 14, 4);
        } else if (Chunk == "VP8 ") {
            PutLE(M, 26, uint64_t(S.Width), 2);
            PutLE(M, 28, uint64_t(S.Height), 2);
        } else {
            return Mutants;
        }
        Mutants.push_back({Chunk + " size " + std::to_string(S.Width) + "x" + std::to_string(S.Height), M});
    }
    return Mutants;
}

// The size of every picture (the ispe properties, whose width and height
// follow their version and flags, 32 bits each, high byte first) set to
// extremes: around libheif's side limit and past it.
std::vector<TMutant> HeifMutants(const TBytes& File)
{
    const TSize Sizes[] = {{26754, 26754}, {26755, 1}, {1, 100000}, {100000, 100000}, {UINT32_MAX, UINT32_MAX}};
    static const std::string Ispe = "ispe";
    std::vector<TMutant> Mutants;
    for (const TSize& S : Sizes) {
        TBytes M = File;
        for (auto At = std::search(M.begin(), M.end(), Ispe.begin(), Ispe.end()); M.end() - At >= 16;
             At = std::search(At + 4, M.end(), Ispe.begin(), Ispe.end()))
            for (int I = 0; I < 4; ++I) {
                At[8 + I] = uint8_t(uint64_t(S.Width) >> (24 - 8 * I));
                At[12 + I] = uint8_t(uint64_t(S.Height) >> (24 - 8 * I));
            }
        Mutants.push_back({"size " + std::to_string(S.Width) + "x" + std::to_string(S.Height), M});
    }
    return Mutants;
}

// Where the first picture's descriptor of a GIF file begins: past the head,
// the global table and the extensions; 0 when the file ends before it.
size_t GifFirstDescriptor(const TBytes& File)
{
    size_t At = File.size() > 10 ? 13 + ((File[10] & 0x80) ? 3u << ((File[10] & 7) + 1) : 0) : File.size();
    while (At < File.size() && File[At] == 0x21) {
        At += 2;
        while (At < File.size() && File[At] != 0)
            At += 1 + File[At];
        ++At;
    }
    return At + 10 <= File.size() && File[At] == 0x2C ? At : 0;
}

// The logical screen's size, the first picture's size (on the screen, and
// on a screen of 0 x 0, which takes the picture's size).
std::vector<TMutant> GifMutants(const TBytes& File)
{
    std::vector<TMutant> Mutants;
    const size_t Descriptor = GifFirstDescriptor(File);
    if (Descriptor == 0)
        return Mutants;
    const TSize Sizes[] = {{65535, 65535}, {16000, 16000}, {65535, 1}, {1, 65535}};
    for (const TSize& S : Sizes) {
        const std::string Size = std::to_string(S.Width) + "x" + std::to_string(S.Height);
        TBytes Screen = File, Picture = File, Alone = File;
        PutLE(Screen, 6, uint64_t(S.Width), 2);
        PutLE(Screen, 8, uint64_t(S.Height), 2);
        PutLE(Picture, Descriptor + 5, uint64_t(S.Width), 2);
        PutLE(Picture, Descriptor + 7, uint64_t(S.Height), 2);
        Alone = Picture;
        PutLE(Alone, 6, 0, 4);
        Mutants.push_back({"screen " + Size, Screen});
        Mutants.push_back({"picture " + Size, Picture});
        Mutants.push_back({"picture " + Size + " on a screen of 0x0", Alone});
    }
    return Mutants;
}

// The first directory's width and height (a little-endian classic file's),
// each made a 4-byte number in its entry.
std::vector<TMutant> TiffMutants(const TBytes& File)
{
    std::vector<TMutant> Mutants;
    if (File.size() < 8 || File[0] != 'I' || File[2] != 42)
        return Mutants;
    const size_t Directory = GetLE32(File, 4);
    if (Directory + 2 > File.size())
        return Mutants;
    const size_t Entries = size_t(File[Directory]) | size_t(File[Directory + 1]) << 8;
    const TSize Sizes[] = {{100000, 100000}, {46341, 46341}, {16000, 16000}, {INT32_MAX, 1}, {1, INT32_MAX}};
    for (const TSize& S : Sizes) {
        TBytes M = File;
        for (size_t I = 0, At = Directory + 2; I < Entries && At + 12 <= M.size(); ++I, At += 12) {
            const uint32_t Tag = uint32_t(M[At]) | uint32_t(M[At + 1]) << 8;
            if (Tag == 256 || Tag == 257) {
                PutLE(M, At + 2, 4, 2);
                PutLE(M, At + 4, 1, 4);
                PutLE(M, At + 8, uint64_t(Tag == 256 ? S.Width : S.Height), 4);
            }
        }
        Mutants.push_back({"size " + std::to_string(S.Width) + "x" + std::to_string(S.Height), M});
    }
    return Mutants;
}

// Cut to a tenth and to half, and three copies with 1 to 8 bytes changed.
std::vector<TMutant> AnyMutants(const TBytes& File, std::mt19937& Random)
{
    std::vector<TMutant> Mutants = {{"a tenth", Cut(File, File.size() / 10)}, {"half", Cut(File, File.size() / 2)}};
    for (int Copy = 0; Copy < 3 && !File.empty(); ++Copy) {
        TBytes M = File;
        const uint32_t Changes = 1 + Random() % 8;
        for (uint32_t I = 0; I < Changes; ++I)
            M[Random() % M.size()] = uint8_t(Random());
        Mutants.push_back({"bytes changed, copy " + std::to_string(Copy + 1), M});
    }
    return Mutants;
}

std::string Lower(std::string Text)
{
    for (char& C : Text)
        C = char(std::tolower(static_cast<unsigned char>(C)));
    return Text;
}

TBytes BmpHeaderClaiming(int32_t Width, int32_t Height, uint16_t Bits)
{
    TBytes File(54, 0);
    File[0] = 'B';
    File[1] = 'M';
    PutLE(File, 2, 54, 4);
    PutLE(File, 10, 54, 4);
    PutLE(File, 14, 40, 4);
    PutLE(File, 18, uint32_t(Width), 4);
    PutLE(File, 22, uint32_t(Height), 4);
    PutLE(File, 26, 1, 2);
    PutLE(File, 28, Bits, 2);
    return File;
}

// The header of a corpus JPEG file, up to its coded data, claiming Width x Height.
TBytes JpegHeaderClaiming(const std::string& File, int Width, int Height)
{
    TBytes Bytes = ReadBytes(Corpus(File));
    const TJpegLayout Layout = FindJpegLayout(Bytes);
    SetJpegSize(Bytes, Layout, Width, Height);
    return Cut(Bytes, Layout.HeaderEnd);
}

TBytes PcxHeaderClaiming(int Width, int Height)
{
    TBytes File(128, 0);
    File[0] = 10;
    File[1] = 5;
    File[2] = 1;
    File[3] = 8;
    PutLE(File, 8, uint64_t(Width - 1), 2);
    PutLE(File, 10, uint64_t(Height - 1), 2);
    File[65] = 1;
    PutLE(File, 66, uint64_t(Width), 2);
    return File;
}

// A 1-bit picture of 64 KiB without any of its rows.
TBytes BmpMissingAllowance()
{
    TBytes File = BmpHeaderClaiming(4096, 128, 1);
    File.insert(File.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    PutLE(File, 10, uint64_t(File.size()), 4);
    return File;
}

// 2040 x 2040 pixels in runs of 255, eight to a line.
TBytes BmpRunsOfTheLargestPicture()
{
    TBytes File = BmpHeaderClaiming(2040, 2040, 8);
    PutLE(File, 30, 1, 4);
    for (int I = 0; I < 256; ++I)
        File.insert(File.end(), {uint8_t(I), uint8_t(I), uint8_t(I), 0});
    PutLE(File, 10, uint64_t(File.size()), 4);
    for (int Y = 0; Y < 2040; ++Y) {
        for (int Run = 0; Run < 8; ++Run)
            File.insert(File.end(), {255, uint8_t(Y + Run)});
        File.insert(File.end(), {0, 0});
    }
    return File;
}

// A corpus JPEG file, whole, claiming Width x Height.
TBytes JpegWithSize(const std::string& File, int Width, int Height)
{
    TBytes Bytes = ReadBytes(Corpus(File));
    SetJpegSize(Bytes, FindJpegLayout(Bytes), Width, Height);
    return Bytes;
}

// A corpus JPEG file claiming Width x Height, its coded data cut or filled out
// with zeros to LeastBytes: one bit for each block of each component.
TBytes JpegAtTheLeastCodedSize(const std::string& File, int Width, int Height, size_t LeastBytes)
{
    TBytes Bytes = ReadBytes(Corpus(File));
    const TJpegLayout Layout = FindJpegLayout(Bytes);
    SetJpegSize(Bytes, Layout, Width, Height);
    Bytes.resize(Layout.HeaderEnd + LeastBytes);
    return Bytes;
}

// File with Count empty APP1 markers right after its SOI.
TBytes WithEmptyApp1Markers(const TBytes& File, int Count)
{
    TBytes Bytes(File.begin(), File.begin() + 2);
    for (int I = 0; I < Count; ++I)
        Bytes.insert(Bytes.end(), {0xFF, 0xE1, 0x00, 0x02});
    Bytes.insert(Bytes.end(), File.begin() + 2, File.end());
    return Bytes;
}

// Width x Height pixels of 256 colours in runs of 63 and a shorter last run
// in each line: the fewest bytes a line can take, but for a last run of one.
TBytes PcxInRuns(int Width, int Height)
{
    TBytes File = PcxHeaderClaiming(Width, Height);
    File.reserve(File.size() + size_t(Height) * size_t(2 * (Width + 62) / 63));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; X += 63)
            File.insert(File.end(), {uint8_t(0xC0 + std::min(63, Width - X)), uint8_t(Y + X / 63)});
    return File;
}

// A GIF file of a screen of ScreenWidth x ScreenHeight holding one picture
// of Width x Height at (0, 0), interlaced or not, with Data as its coded data.
TBytes GifWith(int ScreenWidth, int ScreenHeight, int Width, int Height, bool Interlaced, const TBytes& Data)
{
    TBytes File = gif_bytes::Head(ScreenWidth, ScreenHeight);
    TBytes Descriptor = gif_bytes::Descriptor(0, 0, Width, Height);
    Descriptor[9] = Interlaced ? 0x40 : 0;
    File.insert(File.end(), Descriptor.begin(), Descriptor.end());
    File.insert(File.end(), Data.begin(), Data.end());
    File.push_back(0x3B);
    return File;
}

}  // namespace

void ForEachCorpusMutant(const std::function<void(const TCostlyInput&)>& Visit)
{
    std::mt19937 Random(20240611);
    for (const fs::path& Path : CorpusPictures()) {
        const TBytes File = ReadBytes(Path);
        std::string Extension = Lower(Path.extension().string().substr(1));
        if (Extension == "jpeg")
            Extension = "jpg";
        if (Extension == "tiff")
            Extension = "tif";
        std::vector<TMutant> Mutants = Extension == "bmp"    ? BmpMutants(File)
                                       : Extension == "pcx"  ? PcxMutants(File)
                                       : Extension == "png"  ? PngMutants(File)
                                       : Extension == "webp" ? WebpMutants(File)
                                       : Extension == "gif"  ? GifMutants(File)
                                       : Extension == "tif"  ? TiffMutants(File)
                                       : Extension == "heic" || Extension == "avif" ? HeifMutants(File)
                                                             : JpegMutants(File);
        for (TMutant& M : AnyMutants(File, Random))
            Mutants.push_back(std::move(M));
        const std::string Source = fs::relative(Path, Corpus("")).string();
        // HEIF and TIFF files are loaded with the photo options, which read
        // their metadata too, through the same library with the same limits.
        const bool Photo = Extension == "tif" || Extension == "heic" || Extension == "avif";
        for (TMutant& M : Mutants)
            Visit({Source + ", " + M.Name, Extension, TCostlyInput::Bytes, std::move(M.Bytes), 0, "", false, Photo});
    }
}

// Jpeg with marker segments of Code put in after its SOI, one per payload,
// each Prefix then Payload bytes.
std::vector<uint8_t> WithSegments(std::vector<uint8_t> Jpeg, uint8_t Code, const std::vector<std::string>& Payloads)
{
    std::vector<uint8_t> Segments;
    for (const std::string& Payload : Payloads) {
        const size_t Length = Payload.size() + 2;
        Segments.insert(Segments.end(), {0xFF, Code, uint8_t(Length >> 8), uint8_t(Length)});
        Segments.insert(Segments.end(), Payload.begin(), Payload.end());
    }
    Jpeg.insert(Jpeg.begin() + 2, Segments.begin(), Segments.end());
    return Jpeg;
}

// A colour profile of the most bytes a JPEG file can carry, over 255 APP2
// markers: a display RGB profile's header with no tags, then zeros.
std::vector<std::string> LargestProfileMarkers()
{
    constexpr size_t Piece = 65533 - 14;
    std::string Profile(255 * Piece, '\0');
    const uint32_t Size = uint32_t(Profile.size());
    for (int I = 0; I < 4; ++I)
        Profile[size_t(I)] = char(Size >> (24 - 8 * I));
    Profile.replace(12, 12, "mntrRGB XYZ ");
    Profile.replace(36, 4, "acsp");
    std::vector<std::string> Markers;
    for (size_t I = 0; I < 255; ++I)
        Markers.push_back(std::string("ICC_PROFILE\0", 12) + char(I + 1) + char(255) + Profile.substr(I * Piece, Piece));
    return Markers;
}

// An XMP packet of elements nested as deep as one marker holds them, and 70
// pieces of an extended packet of 4 MiB that no packet names.
std::vector<std::string> DeepXmpMarkers()
{
    std::string Packet = std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">";
    while (Packet.size() < 65000)
        Packet += "<a>";
    std::vector<std::string> Markers = {Packet};
    constexpr uint32_t Full = 4u << 20, Piece = 60000;
    for (uint32_t Offset = 0; Offset < 70 * Piece; Offset += Piece) {
        std::string Marker = std::string("http://ns.adobe.com/xmp/extension/\0", 35) + std::string(32, 'A');
        for (const uint32_t Value : {Full, Offset})
            for (int I = 0; I < 4; ++I)
                Marker += char(Value >> (24 - 8 * I));
        Markers.push_back(Marker + std::string(Piece, 'x'));
    }
    return Markers;
}

std::vector<TCostlyInput> NamedCases()
{
    const std::string NotValid = "Bitmap image is not valid";
    const std::string JpegTooShort = "JPEG error #" + std::to_string(JERR_INPUT_EOF) + ": Premature end of input file";
    std::vector<TCostlyInput> Inputs = {
        {"54-byte BMP claiming 20000x20000 at 24 bits", "bmp", TCostlyInput::Bytes,
         BmpHeaderClaiming(20000, 20000, 24), 0, NotValid},
        {"54-byte BMP claiming 23170x23170 at 32 bits", "bmp", TCostlyInput::Bytes,
         BmpHeaderClaiming(23170, 23170, 32), 0, NotValid},
        {"JPEG header claiming 26000x26000", "jpg", TCostlyInput::Bytes,
         JpegHeaderClaiming("jpeg/c420_ladybird_96x60.jpg", 26000, 26000), 0, JpegTooShort},
        {"progressive JPEG header claiming 26000x26000", "jpg", TCostlyInput::Bytes,
         JpegHeaderClaiming("jpeg/cprog_raindrops_96x60.jpg", 26000, 26000), 0, JpegTooShort},
        {"gray JPEG header claiming 46000x46000", "jpg", TCostlyInput::Bytes,
         JpegHeaderClaiming("jpeg/gray_dune_96x60.jpg", 46000, 46000), 0, JpegTooShort},
        {"PCX header claiming 30000x30000", "pcx", TCostlyInput::Bytes, PcxHeaderClaiming(30000, 30000), 0,
         "Stream read error"},
        // Data enough to pass the bounds above, for a picture whose 24-bit
        // source buffer could not be held: refused before it is decoded.
        {"gray JPEG of 46000x46000 in its 5750x5750 blocks' least coded size", "jpg", TCostlyInput::Bytes,
         JpegAtTheLeastCodedSize("jpeg/gray_dune_96x60.jpg", 46000, 46000, 4132813), 0,
         "A picture of 46000x46000 pixels needs 6348000000 bytes of memory"},
        {"PCX of 30000x30000 in runs of 63", "pcx", TCostlyInput::Bytes, PcxInRuns(30000, 30000), 0,
         "A picture of 30000x30000 pixels needs 2700000000 bytes of memory"},
        {"PNG of a few hundred bytes claiming 100000x100000", "png", TCostlyInput::Bytes,
         MakePng(100000, 100000, 8, 2, {}, TBytes(300001, 0)), 0, "A picture of 100000x100000 pixels"},
        {"PNG header and end without image data", "png", TCostlyInput::Bytes, PngWithoutImageData(), 0,
         "The PNG data is damaged"},
        {"PNG cut in its image data", "png", TCostlyInput::Bytes,
         Cut(ReadBytes(Corpus("png/rgb8_netpbm_ladybird_99x75.png")), 8000), 0,
         "The PNG data is damaged: it ends before its picture is complete"},
        // Pictures that could be held but whose decoding would cost far more
        // than their files hold: refused before they are decoded.
        {"arithmetic JPEG of 1.6 KB claiming 26000x26000", "jpg", TCostlyInput::Bytes,
         JpegWithSize("jpeg/arith_raindrops_96x60.jpg", 26000, 26000), 0, "claims 26000x26000 pixels"},
        {"arithmetic gray JPEG of 1.4 KB claiming 26000x26000", "jpg", TCostlyInput::Bytes,
         JpegWithSize("jpeg/arith_gray_raindrops_96x60.jpg", 26000, 26000), 0, "claims 26000x26000 pixels"},
        // 256 MB of zeros compressed into 250 KB.
        {"gray PNG of 16000x16000 zeros", "png", TCostlyInput::Bytes, PngOfZeros(16000, 16000), 0,
         "claims 16000x16000 pixels"},
        {"gray JPEG of 16000x16000 in 1 MiB", "jpg", TCostlyInput::Bytes,
         JpegAtTheLeastCodedSize("jpeg/gray_dune_96x60.jpg", 16000, 16000, 1 << 20), 0,
         "claims 16000x16000 pixels"},
        {"progressive JPEG of 16000x16000 in its least coded size", "jpg", TCostlyInput::Bytes,
         JpegAtTheLeastCodedSize("jpeg/cprog_raindrops_96x60.jpg", 16000, 16000, 16000 / 16 * 16000 / 16 * 6 / 8), 0,
         "claims 16000x16000 pixels"},
    };
    const struct {
        const char* Name;
        const char* Extension;
        TBytes Bytes;
    } AtTheLine[] = {
        {"1-bit BMP of 4096x128 without its 64 KiB of rows", "bmp", BmpMissingAllowance()},
        {"run-length BMP of 2040x2040 in runs of 255", "bmp", BmpRunsOfTheLargestPicture()},
        {"gray JPEG of 2048x2048 in 8192 bytes", "jpg",
         JpegAtTheLeastCodedSize("jpeg/gray_dune_96x60.jpg", 2048, 2048, 8192)},
        {"progressive JPEG of 2048x2048 in 12288 bytes", "jpg",
         JpegAtTheLeastCodedSize("jpeg/cprog_raindrops_96x60.jpg", 2048, 2048, 12288)},
        // Just under the memory any file may take (128 MiB), in a few bytes.
        {"arithmetic JPEG of 1.6 KB claiming 6000x7400", "jpg",
         JpegWithSize("jpeg/arith_raindrops_96x60.jpg", 6000, 7400)},
        {"PCX of 2016x2016 in runs of 63", "pcx", PcxInRuns(2016, 2016)},
        {"gray PNG of 4000x3000 zeros", "png", PngOfZeros(4000, 3000)},
    };
    // An animation's canvas is cleared whole before its first frame is laid
    // on it, and a file of a few bytes can claim one of 16383x16383.
    Inputs.push_back({"one-pixel WebP animation claiming a 16383x16383 canvas", "webp", TCostlyInput::Bytes,
                      WebpAnimationOfPixels(16383, 16383, 1), 0, "claims 16383x16383 pixels"});
    Inputs.push_back({"WebP animation of 30000 one-pixel frames", "webp", TCostlyInput::Bytes,
                      WebpAnimationOfPixels(64, 48, 30000), 0, "", true});
    Inputs.push_back({"WebP animation of one pixel on a 2900x2900 canvas", "webp", TCostlyInput::Bytes,
                      WebpAnimationOfPixels(2900, 2900, 2), 0, "", true});
    for (const auto& Case : AtTheLine)
        Inputs.push_back({Case.Name, Case.Extension, TCostlyInput::Bytes, Case.Bytes, 0, "", true});
    Inputs.push_back({"progressive JPEG of 501 scans", "jpg", TCostlyInput::Bytes,
                      WithSmallestScanRepeated(ReadBytes(Corpus("jpeg/cprog_raindrops_96x60.jpg")), 491), 0,
                      "more than 500 scans"});
    // libjpeg's own keeping of markers takes seconds for these.
    Inputs.push_back({"JPEG of 80000 empty APP1 markers, with the photo options", "jpg", TCostlyInput::Bytes,
                      WithEmptyApp1Markers(ReadBytes(Corpus("jpeg/c420_ladybird_96x60.jpg")), 80000), 0, "", true,
                      true});
    const std::string GifTooMuchData = "a picture holds far more compressed data than its pixels can need";
    Inputs.push_back({"GIF of 65535x65535 in 31 bytes", "gif", TCostlyInput::Bytes,
                      GifWith(65535, 65535, 65535, 65535, false, {}), 0, "A picture of 65535x65535 pixels"});
    Inputs.push_back({"GIF of 16000x16000 in 94 KB of the longest runs LZW codes", "gif", TCostlyInput::Bytes,
                      GifWith(16000, 16000, 16000, 16000, false, gif_bytes::LongestRuns(16000u * 16000u)), 0,
                      "claims 16000x16000 pixels"});
    Inputs.push_back({"GIF of 5000x5000 coded as 4 MB of clear codes", "gif", TCostlyInput::Bytes,
                      GifWith(5000, 5000, 5000, 5000, false, gif_bytes::ClearCodes(4 << 20)), 0, GifTooMuchData});
    Inputs.push_back({"GIF of 1000x1000 coded as 8 MB of clear codes", "gif", TCostlyInput::Bytes,
                      GifWith(1000, 1000, 1000, 1000, false, gif_bytes::ClearCodes(8 << 20)), 0, GifTooMuchData});
    TBytes CutRuns = GifWith(5000, 5000, 5000, 5000, false, gif_bytes::LongestRuns(5000u * 5000u));
    CutRuns.resize(CutRuns.size() / 2);
    const struct {
        const char* Name;
        TBytes Bytes;
    } GifsAtTheLine[] = {
        {"GIF of 5000x5000 in the longest runs LZW codes, cut in half", CutRuns},
        // Stopped after half a million clear codes, with the rows read by then.
        {"GIF of 4000x4000 coded with a clear code before every pixel",
         GifWith(4000, 4000, 4000, 4000, false, gif_bytes::ClearBeforeEachPixel(4000u * 4000u))},
        {"GIF of 20000 frames", gif_bytes::Frames(20000)},
        {"GIF of 200000 frames", gif_bytes::Frames(200000)},
        // Rows below the screen are decoded only as far as the passes of
        // the rows on it reach.
        {"GIF of a 1x2 screen over an interlaced picture of 65535x10000 in the longest runs",
         GifWith(1, 2, 65535, 10000, true, gif_bytes::LongestRuns(65535u * 10000u))},
    };
    for (const auto& Case : GifsAtTheLine)
        Inputs.push_back({Case.Name, "gif", TCostlyInput::Bytes, Case.Bytes, 0, "", true});
    Inputs.push_back({"TIFF of a few hundred bytes claiming 100000x100000", "tif", TCostlyInput::Bytes,
                      tiff_bytes::Gray(100000, 100000, 8, TBytes(300, 0), 300), 0,
                      "A picture of 100000x100000 pixels"});
    Inputs.push_back({"uncompressed TIFF of 20000x20000 in a few hundred bytes", "tif", TCostlyInput::Bytes,
                      tiff_bytes::Gray(20000, 20000, 1, TBytes(300, 0), 300), 0, "more than the file's"});
    Inputs.push_back({"LZW TIFF of 16000x16000 in a few hundred bytes", "tif", TCostlyInput::Bytes,
                      tiff_bytes::Gray(16000, 16000, 5, TBytes(300, 0x80), 300), 0, "claims 16000x16000 pixels"});
    Inputs.push_back({"TIFF strip claiming 4 GB", "tif", TCostlyInput::Bytes,
                      tiff_bytes::Gray(2000, 2000, 8, TBytes(300, 0), 0xF0000000u), 0, "The TIFF data is damaged"});
    Inputs.push_back({"TIFF cut in its strips", "tif", TCostlyInput::Bytes,
                      Cut(tiff_bytes::Gray(4000, 4000, 1, TBytes(4000u * 4000u, 0x55), 4000u * 4000u), 8000000), 0,
                      "more than the file's"});
    // A page's directory is read only for the first; the others are counted.
    for (const uint32_t Pages : {5000u, 200000u})
        Inputs.push_back({"TIFF of " + std::to_string(Pages) + " pages", "tif", TCostlyInput::Bytes,
                          tiff_bytes::Pages(Pages), 0, "", true});
    // The items are counted before libheif reads them, which takes time
    // that grows with the square of their number; the pictures after.
    Inputs.push_back({"HEIF of 60000 pictures", "heic", TCostlyInput::Bytes, HeifOfPictures(60000, 64, 64), 0,
                      "60000 items, more than the 3000 a file may hold"});
    Inputs.push_back({"HEIF of 3000 pictures", "heic", TCostlyInput::Bytes, HeifOfPictures(3000, 64, 64), 0,
                      "3000 pictures, more than the 1000 a file may hold"});
    Inputs.push_back({"HEIF of 1000 pictures of data that is not HEVC", "heic", TCostlyInput::Bytes,
                      HeifOfPictures(1000, 64, 64), 0, "The HEIF data is damaged"});
    Inputs.push_back({"HEIF of a few hundred bytes claiming 100000x100000", "heic", TCostlyInput::Bytes,
                      HeifOfPictures(1, 100000, 100000), 0, "larger than the program can hold"});
    Inputs.push_back({"HEIF of a few hundred bytes claiming 26754x26754", "heic", TCostlyInput::Bytes,
                      HeifOfPictures(1, 26754, 26754), 0, "claims 26754x26754 pixels"});
    Inputs.push_back({"HEIC cut in its coded data", "heic", TCostlyInput::Bytes,
                      Cut(ReadBytes(Corpus("heif/ladybird_99x75.heic")), 3000), 0,
                      "The HEIF data is damaged: the file ends before its picture does"});
    // The photo options read a HEIF or TIFF file's metadata before its
    // picture, through the same library with the same limits: each such
    // file is refused or written again with them, at no higher cost.
    for (size_t I = 0, Count = Inputs.size(); I < Count; ++I)
        if (Inputs[I].Extension == "tif" || Inputs[I].Extension == "heic") {
            TCostlyInput WithPhoto = Inputs[I];
            WithPhoto.Name += ", with the photo options";
            WithPhoto.Photo = true;
            Inputs.push_back(std::move(WithPhoto));
        }
    // Metadata read with the photo options: a colour profile converted to
    // sRGB and XMP packets parsed, each at the most a file can carry.
    const std::vector<uint8_t> Photo = ReadBytes(Corpus("jpeg/c420_ladybird_96x60.jpg"));
    Inputs.push_back({"JPEG carrying a colour profile of 16 MB", "jpg", TCostlyInput::Bytes,
                      WithSegments(Photo, 0xE2, LargestProfileMarkers()), 0, "", true, true});
    Inputs.push_back({"JPEG carrying XMP nested 20000 deep and 4 MiB of extended XMP", "jpg", TCostlyInput::Bytes,
                      WithSegments(Photo, 0xE1, DeepXmpMarkers()), 0, "", true, true});
    for (const char* Extension : {"bmp", "pcx", "jpg", "png", "webp", "gif", "tif", "heic"}) {
        Inputs.push_back({std::string("3 GB sparse file as .") + Extension, Extension, TCostlyInput::Sparse, {},
                          uint64_t(3) << 30, "The file is larger than"});
        Inputs.push_back({std::string("/dev/zero as .") + Extension, Extension, TCostlyInput::ZeroDevice, {}, 0,
                          "Cannot open file"});
    }
    return Inputs;
}

void PutInput(const TCostlyInput& Input, const fs::path& Path)
{
    fs::remove(Path);
    switch (Input.Kind) {
    case TCostlyInput::Bytes:
        WriteBytes(Path, Input.Data);
        break;
    case TCostlyInput::Sparse:
        std::ofstream(Path).close();
        fs::resize_file(Path, Input.SparseSize);
        break;
    case TCostlyInput::ZeroDevice:
        fs::create_symlink("/dev/zero", Path);
        break;
    }
}
