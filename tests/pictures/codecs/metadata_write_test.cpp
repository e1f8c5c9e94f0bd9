// Metadata written into PNG and WebP files, read back with libspng and
// libwebpdemux: each part in its own chunk before the pixels, the EXIF block
// without its "Exif\0\0" header, what the format cannot hold left out, and
// the pixels' data the same as without metadata.
#include <gtest/gtest.h>

#include <spng.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pictures/exif_payload.h"
#include "pictures/png/png_writer.h"
#include "pictures/png/spng_context.h"
#include "pictures/webp/webp_writer.h"
#include "tests/support/camera_exif.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/photo_markers.h"
#include "tests/support/temp_folder.h"

namespace {

TBytes Tail(const TBytes& Exif)
{
    return TBytes(Exif.begin() + long(ExifHeader.size()), Exif.end());
}

// A photo's metadata with a part of every kind, a comment tEXt cannot hold
// among its comments.
TPictureMetadata Photo()
{
    TPictureMetadata M;
    M.Exif = MakeCameraExif({}).Block;
    M.Icc = FakeProfile(3000);
    M.Density = TJfifDensity{1, 300, 300};
    M.Xmp = XmpPacket(" tiff:Orientation=\"6\"", "\n   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Marienk\xC3\xA4"
                                                 "fer</rdf:li></rdf:Alt></dc:title>");
    M.ExtendedXmp = "<x:xmpmeta/>";
    M.ExtendedXmpGuid = "E2F4B3B1F2A8C4D6E8F0A1B2C3D4E5F6";
    M.Photoshop = {IptcResources({{80, "A. Photographer"}})};
    M.Comments = {BytesOf("Taken at dawn\nby the pond"), BytesOf("tab\tseparated"), BytesOf("Caf\xE9")};
    return M;
}

// The chunks of a PNG file, in order: their types, and their data.
std::vector<std::pair<std::string, TBytes>> PngChunkList(const TBytes& Png)
{
    std::vector<std::pair<std::string, TBytes>> Chunks;
    for (size_t At = 8; At + 12 <= Png.size();) {
        const size_t Length = size_t(Png[At]) << 24 | size_t(Png[At + 1]) << 16 | size_t(Png[At + 2]) << 8 | Png[At + 3];
        Chunks.emplace_back(std::string(Png.begin() + long(At + 4), Png.begin() + long(At + 8)),
                            TBytes(Png.begin() + long(At + 8), Png.begin() + long(At + 8 + Length)));
        At += 12 + Length;
    }
    return Chunks;
}

std::vector<std::string> PngChunks(const TBytes& Png)
{
    std::vector<std::string> Types;
    for (const auto& Chunk : PngChunkList(Png))
        Types.push_back(Chunk.first);
    return Types;
}

// The data of each chunk of Type, in order: the text chunks as they stand
// (libspng gives a text up to its first NUL).
std::vector<TBytes> PngChunkData(const TBytes& Png, const std::string& Type)
{
    std::vector<TBytes> Data;
    for (const auto& Chunk : PngChunkList(Png))
        if (Chunk.first == Type)
            Data.push_back(Chunk.second);
    return Data;
}

// A decoding context of Png, its header read.
TSpngContext Decoder(const TBytes& Png)
{
    TSpngContext Context = NewSpngContext(0);
    EXPECT_EQ(spng_set_png_buffer(Context.get(), Png.data(), Png.size()), 0);
    spng_ihdr Header;
    EXPECT_EQ(spng_get_ihdr(Context.get(), &Header), 0);
    return Context;
}

TEST(PngMetadataWrite, EveryPartAPngHoldsIsReadBack)
{
    const TPictureMetadata M = Photo();
    const TBytes Plain = EncodePng(Tiny()), Png = EncodePng(Tiny(), M);
    EXPECT_EQ(PngChunks(Plain), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const std::vector<std::string> Chunks = PngChunks(Png);
    ASSERT_EQ(Chunks.back(), "IEND");
    ASSERT_EQ(Chunks[Chunks.size() - 2], "IDAT");
    EXPECT_EQ(std::count(Chunks.begin(), Chunks.end(), "IDAT"), 1);
    // Each part before the pixels; the picture's chunks as without metadata.
    for (const char* Type : {"eXIf", "iCCP", "pHYs", "iTXt"})
        EXPECT_EQ(std::count(Chunks.begin(), Chunks.end(), Type), 1) << Type;
    EXPECT_EQ(std::count(Chunks.begin(), Chunks.end(), "tEXt"), 2);
    EXPECT_NE(std::search(Png.begin(), Png.end(), Plain.begin() + 33, Plain.end()), Png.end());

    const TSpngContext Context = Decoder(Png);
    spng_exif Exif;
    ASSERT_EQ(spng_get_exif(Context.get(), &Exif), 0);
    EXPECT_EQ(TBytes(Exif.data, Exif.data + Exif.length), Tail(M.Exif));
    spng_iccp Iccp;
    ASSERT_EQ(spng_get_iccp(Context.get(), &Iccp), 0);
    EXPECT_EQ(TBytes(Iccp.profile, Iccp.profile + Iccp.profile_len), M.Icc);
    spng_phys Phys;
    ASSERT_EQ(spng_get_phys(Context.get(), &Phys), 0);
    EXPECT_EQ(Phys.unit_specifier, 1);
    EXPECT_EQ(Phys.ppu_x, 11811u);  // 300 per inch: 11811.02 per metre
    EXPECT_EQ(Phys.ppu_y, 11811u);
    // The XMP packet uncompressed in an iTXt chunk of no language, as XMP
    // readers look for it; of the comments the one with a tab, which tEXt
    // cannot hold, is left out, the Latin-1 one kept.
    EXPECT_EQ(PngChunkData(Png, "iTXt"),
              std::vector<TBytes>{BytesOf(std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + M.Xmp)});
    EXPECT_EQ(PngChunkData(Png, "tEXt"), (std::vector<TBytes>{BytesOf(std::string("Comment\0Taken at dawn\nby the pond", 33)),
                                                              BytesOf(std::string("Comment\0Caf\xE9", 12))}));
}

// The density: per inch and per centimetre in pixels per metre, the pixels'
// aspect alone in no unit, what does not convert or says nothing left out.
TEST(PngMetadataWrite, DensityBecomesPixelsPerMetre)
{
    struct TCase {
        TJfifDensity Density;
        bool Written;
        spng_phys Phys;
    };
    const TCase Cases[] = {
        {{1, 72, 72}, true, {2835, 2835, 1}},   // 2834.6
        {{1, 96, 300}, true, {3780, 11811, 1}}, // 3779.5, 11811.02
        {{2, 100, 50}, true, {10000, 5000, 1}},
        {{0, 2, 3}, true, {2, 3, 0}},
        {{0, 1, 1}, false, {}},  // square pixels: as without the chunk
        {{1, 0, 72}, false, {}},
        {{3, 72, 72}, false, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Density.Unit) + " " + std::to_string(C.Density.X) + "x" + std::to_string(C.Density.Y));
        TPictureMetadata M;
        M.Density = C.Density;
        const TBytes Png = EncodePng(Tiny(), M);
        const TSpngContext Context = Decoder(Png);
        spng_phys Phys;
        const int Code = spng_get_phys(Context.get(), &Phys);
        ASSERT_EQ(Code == 0, C.Written);
        if (C.Written) {
            EXPECT_EQ(Phys.ppu_x, C.Phys.ppu_x);
            EXPECT_EQ(Phys.ppu_y, C.Phys.ppu_y);
            EXPECT_EQ(Phys.unit_specifier, C.Phys.unit_specifier);
        }
    }
}

// An EXIF block without its header or without a TIFF header is left out;
// the picture and the rest are written, a palette picture too.
TEST(PngMetadataWrite, ExifThatIsNoBlockIsLeftOut)
{
    TBitmap Palette;
    Palette.SetFormat(8, std::vector<TRGBQuad>(4));
    Palette.SetSize(5, 3);
    const TBytes Block = MakeCameraExif({}).Block;
    for (const TBytes& Exif : {Tail(Block), BytesOf(std::string("Exif\0\0XX*\0", 10)), BytesOf(std::string("Exif\0\0", 6))}) {
        TPictureMetadata M;
        M.Exif = Exif;
        M.Icc = FakeProfile(200);
        for (const TBitmap& Picture : {Tiny(), Palette}) {
            const std::vector<std::string> Chunks = PngChunks(EncodePng(Picture, M));
            EXPECT_EQ(std::count(Chunks.begin(), Chunks.end(), "eXIf"), 0);
            EXPECT_EQ(std::count(Chunks.begin(), Chunks.end(), "iCCP"), 1);
        }
    }
}

struct TDemuxDelete {
    void operator()(WebPDemuxer* D) const { WebPDemuxDelete(D); }
};

// The chunk of Fourcc of a WebP file, empty when it has none.
TBytes WebpChunk(const TBytes& Webp, const char* Fourcc)
{
    const WebPData Data{Webp.data(), Webp.size()};
    const std::unique_ptr<WebPDemuxer, TDemuxDelete> Demux(WebPDemux(&Data));
    EXPECT_TRUE(Demux);
    WebPChunkIterator Chunk;
    if (!Demux || !WebPDemuxGetChunk(Demux.get(), Fourcc, 1, &Chunk))
        return {};
    TBytes Bytes(Chunk.chunk.bytes, Chunk.chunk.bytes + Chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&Chunk);
    return Bytes;
}

TEST(WebpMetadataWrite, ProfileExifAndXmpAreChunksOfTheirOwn)
{
    TTempFolder Folder;
    const TPictureMetadata M = Photo();
    WriteWebpFile(Tiny(), (Folder.Path() / "plain.webp").string(), 90);
    WriteWebpFile(Tiny(), (Folder.Path() / "photo.webp").string(), 90, M);
    const TBytes Plain = ReadBytes(Folder.Path() / "plain.webp"), Webp = ReadBytes(Folder.Path() / "photo.webp");
    // Without metadata the simple format, with it the extended one; the
    // picture's bitstream the same.
    EXPECT_EQ(std::string(Plain.begin() + 12, Plain.begin() + 16), "VP8 ");
    EXPECT_EQ(std::string(Webp.begin() + 12, Webp.begin() + 16), "VP8X");
    const TBytes Picture(Plain.begin() + 12, Plain.end());
    EXPECT_NE(std::search(Webp.begin(), Webp.end(), Picture.begin(), Picture.end()), Webp.end());
    EXPECT_EQ(WebpChunk(Webp, "ICCP"), M.Icc);
    EXPECT_EQ(WebpChunk(Webp, "EXIF"), Tail(M.Exif));
    EXPECT_EQ(WebpChunk(Webp, "XMP "), BytesOf(M.Xmp));
    const WebPData Data{Webp.data(), Webp.size()};
    const std::unique_ptr<WebPDemuxer, TDemuxDelete> Demux(WebPDemux(&Data));
    ASSERT_TRUE(Demux);
    EXPECT_EQ(WebPDemuxGetI(Demux.get(), WEBP_FF_FORMAT_FLAGS), uint32_t(ICCP_FLAG | EXIF_FLAG | XMP_FLAG));
    EXPECT_EQ(WebPDemuxGetI(Demux.get(), WEBP_FF_CANVAS_WIDTH), 8u);

    // A part alone is a chunk alone; an EXIF block without its header none.
    TPictureMetadata OnlyExif;
    OnlyExif.Exif = M.Exif;
    OnlyExif.Comments = M.Comments;
    OnlyExif.Density = M.Density;
    WriteWebpFile(Tiny(), (Folder.Path() / "exif.webp").string(), 90, OnlyExif);
    const TBytes WithExif = ReadBytes(Folder.Path() / "exif.webp");
    EXPECT_EQ(WebpChunk(WithExif, "EXIF"), Tail(M.Exif));
    EXPECT_EQ(WebpChunk(WithExif, "ICCP"), TBytes{});
    EXPECT_EQ(WebpChunk(WithExif, "XMP "), TBytes{});
    OnlyExif.Exif = Tail(M.Exif);
    WriteWebpFile(Tiny(), (Folder.Path() / "headless.webp").string(), 90, OnlyExif);
    EXPECT_EQ(ReadBytes(Folder.Path() / "headless.webp"), Plain);
}

}  // namespace
