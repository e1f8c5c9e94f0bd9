// Loading a file into a picture by its extension, with the JPEG retry for
// files that give no bitmap, and writing what the picture holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pictures/errors.h"
#include "pictures/picture.h"
#include "pictures/stream.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives the message of the error that Action raises, or "" when it raises none.
template <class TAction>
std::string ErrorOf(TAction Action)
{
    // Only EError is caught, so any other exception escapes ErrorOf and fails the test instead of
    // becoming a message.
    try {
        Action();
    } catch (const EError& E) {
        return E.what();
    }
    return "";
}

// Everything of one load - the claimed size, the bytes, the picture - comes
// through the file's one opening: a file put in its place after it was
// opened is not read, neither is a removed file missed.
TEST(PictureFile, ReadsTheFileItOpenedWhateverTheNameNowNames)
{
    TTempFolder Folder;
    const std::string File = Folder / "a.bmp";
    std::filesystem::copy_file(Corpus("bmp/suite/g/pal4.bmp"), File);
    // The pal4 bytes are read before the file is opened, so they can be compared with what the
    // opened file gives after its name is reused.
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    TPictureFile Opened(File);
    std::filesystem::copy_file(Corpus("bmp/suite/g/rgb24.bmp"), Folder / "b.bmp");
    // Renaming b.bmp onto a.bmp puts the rgb24 file under the opened name, yet the checks below
    // must still see pal4.
    std::filesystem::rename(Folder / "b.bmp", File);
    const std::optional<TPictureExtent> Claimed = Opened.ClaimedExtent();
    ASSERT_TRUE(Claimed);
    EXPECT_EQ(std::vector<uint8_t>(Opened.Bytes().begin(), Opened.Bytes().end()), Bytes);
    // With the name removed, the load below can only succeed by reading through Opened.
    std::filesystem::remove(File);
    TPicture Picture;
    LoadPictureFile(Picture, Opened);
    // Four bits per pixel is pal4's depth, so the bitmap came from the first file, and its sides
    // match the extent claimed before the load.
    EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 4);
    EXPECT_EQ(Picture.Bitmap().Width(), Claimed->Width);
    EXPECT_EQ(Picture.Bitmap().Height(), Claimed->Height);
}

TEST(LoadPictureFile, OnlyTheLastDotOfTheNameCounts)
{
    TPicture Picture;
    // The name ends in .jpg.bmp, and a 24-bit bitmap 96 pixels wide comes back, so only the final
    // .bmp chose the reader.
    LoadPictureFile(Picture, Corpus("bmp/photo/garden_96x60.24bit.jpg.bmp"));
    EXPECT_EQ(Picture.Bitmap().Width(), 96);
    EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 24);
}

TEST(LoadPictureFile, ExtensionsMatchInAnyCase)
{
    TTempFolder Folder;
    std::filesystem::copy_file(Corpus("bmp/suite/g/pal8.bmp"), Folder / "UPPER.BMP");
    TPicture Picture;
    LoadPictureFile(Picture, Folder / "UPPER.BMP");
    EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 8);
}

TEST(LoadPictureFile, NamesUnknownExtensionsAsWritten)
{
    TTempFolder Folder;
    WriteBytes(Folder / "picture.PSD", BytesOf("8BPS"));
    WriteBytes(Folder / "noextension", BytesOf("BM"));
    std::filesystem::create_directory(Folder / "dotted.folder");
    WriteBytes(Folder / "dotted.folder/plain", BytesOf("BM"));
    TPicture Picture;
    // The message keeps the extension's case as written, .PSD here.
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Folder / "picture.PSD"); }),
              "Unknown picture file extension (.PSD)");
    // Metafiles and icons are only listed for the mask; they are never read.
    WriteBytes(Folder / "icon.ico", std::vector<uint8_t>(6, 0));
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Folder / "icon.ico"); }),
              "Unknown picture file extension (.ico)");
    // A name without a dot is reported as the bare dot, even inside a folder whose own name has
    // one.
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Folder / "noextension"); }),
              "Unknown picture file extension (.)");
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Folder / "dotted.folder/plain"); }),
              "Unknown picture file extension (.)");
    // None of the failed loads left a graphic on the fresh picture.
    EXPECT_EQ(Picture.Graphic(), nullptr);
}

TEST(LoadPictureFile, NamesAFileThatCannotBeOpened)
{
    TTempFolder Folder;
    TPicture Picture;
    const std::string Missing = Folder / "missing.bmp";
    // The message quotes the full path and then appends the system's text for the failure.
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Missing); }),
              "Cannot open file \"" + Missing + "\". No such file or directory");
}

TEST(LoadPictureFile, AFileLargerThanAnyPictureFileIsRefusedUnread)
{
    TTempFolder Folder;
    TPicture Picture;
    for (const char* Name : {"huge.bmp", "huge.pcx", "huge.jpg"}) {
        // Sparse: it takes no disk, and reading it would take seconds.
        const std::string File = Folder / Name;
        WriteBytes(File, {});
        // One byte over MaxPictureFileBytes is enough, and bmp, pcx and jpg names all give the
        // same message, so the size check comes ahead of any format's reader.
        std::filesystem::resize_file(File, uint64_t(MaxPictureFileBytes) + 1);
        EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, File); }),
                  "Cannot open file \"" + File + "\". The file is larger than 2164260863 bytes.");
    }
    EXPECT_EQ(Picture.Graphic(), nullptr);
}

TEST(LoadPictureFile, JpegDataNamedBmpFailsWithoutAJpegRetry)
{
    TPicture Picture;
    // pal4 is loaded first, so the failed load can be seen to keep the picture's previous graphic.
    LoadPictureFile(Picture, Corpus("bmp/suite/g/pal4.bmp"));
    const TGraphic* Before = Picture.Graphic();
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(Picture, Corpus("jpeg/jpeg_data_named.bmp")); }),
              "Bitmap image is not valid");
    EXPECT_EQ(Picture.Graphic(), Before);
    EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 4);
}

TEST(LoadPictureFile, AnEmptyBmpFailsAsJpegAndLeavesAnEmptyIcon)
{
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("bmp/suite/g/pal4.bmp"));
    const std::string Message = ErrorOf([&] { LoadPictureFile(Picture, Corpus("jpeg/empty_0bytes.bmp")); });
    // rfind at position 0 is a starts-with test: the zero-byte file ends in a JPEG error, so it
    // was tried as JPEG after giving no bitmap.
    EXPECT_EQ(Message.rfind("JPEG error #", 0), 0u) << Message;
    // Unlike the failed load above, this one replaces the loaded bitmap with an empty icon.
    ASSERT_NE(dynamic_cast<TIcon*>(Picture.Graphic()), nullptr);
    EXPECT_TRUE(Picture.Graphic()->Empty());
}

TEST(PictureViews, BitmapViewReplacesAnythingButABitmap)
{
    TPicture Picture;
    // Bitmap() on a fresh picture gives an empty bitmap, and a second call returns the same
    // object.
    TBitmap& Fresh = Picture.Bitmap();
    EXPECT_TRUE(Fresh.Empty());
    EXPECT_EQ(&Picture.Bitmap(), &Fresh);
    TIcon& Icon = Picture.Icon();
    EXPECT_EQ(Picture.Graphic(), &Icon);
    EXPECT_EQ(&Picture.Icon(), &Icon);
    // The cast through TGraphic checks that Bitmap() now returns a TBitmap; it has replaced the
    // icon, as the next line confirms.
    EXPECT_NE(dynamic_cast<TBitmap*>(&static_cast<TGraphic&>(Picture.Bitmap())), nullptr);
    EXPECT_EQ(dynamic_cast<TIcon*>(Picture.Graphic()), nullptr);
}

TEST(PictureWriting, WritesTheLoadedBitmapAsBmp)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("bmp/suite/g/pal8.bmp"));
    Picture.SaveToFile(Folder / "out.bmp");
    // The written file equals the source byte for byte.
    EXPECT_EQ(ReadBytes(Folder / "out.bmp"), ReadBytes(Corpus("bmp/suite/g/pal8.bmp")));
}

TEST(PictureWriting, APictureWithoutAnImageWritesNoFile)
{
    TTempFolder Folder;
    const std::string Out = Folder / "out.bmp";
    TPicture Nothing;
    // No graphic and an empty bitmap give the same message, while an empty icon is refused by its
    // own check.
    EXPECT_EQ(ErrorOf([&] { Nothing.SaveToFile(Out); }), "There is no picture to write");
    TPicture EmptyIcon;
    EmptyIcon.Icon();
    EXPECT_EQ(ErrorOf([&] { EmptyIcon.SaveToFile(Out); }), "Icon image is not valid");
    TPicture EmptyBitmap;
    EmptyBitmap.Bitmap();
    EXPECT_EQ(ErrorOf([&] { EmptyBitmap.SaveToFile(Out); }), "There is no picture to write");
    EXPECT_TRUE(Folder.Files().empty());
}

TEST(PictureWriting, AFileThatCannotBeCreatedIsNamedAndNothingIsLeft)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("bmp/suite/g/pal1.bmp"));
    // The folder named missing does not exist, so the file cannot be created.
    const std::string Out = Folder / "missing/out.bmp";
    EXPECT_EQ(ErrorOf([&] { Picture.SaveToFile(Out); }),
              "Cannot create file \"" + Out + "\". No such file or directory");
    // Files() lists the test folder's top level, so this shows that nothing, not even a temporary,
    // was made there.
    EXPECT_TRUE(Folder.Files().empty());
}

TEST(PictureWriting, ReplacesAnOldFileWholeAndLeavesNoTemporary)
{
    TTempFolder Folder;
    WriteBytes(Folder / "out.bmp", BytesOf("old contents"));
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("bmp/suite/g/rgb24.bmp"));
    Picture.SaveToFile(Folder / "out.bmp");
    EXPECT_EQ(ReadBytes(Folder / "out.bmp"), ReadBytes(Corpus("bmp/suite/g/rgb24.bmp")));
    // The shorter old contents are gone entirely, and out.bmp is the only entry, so no temporary
    // file remains beside it.
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{"out.bmp"});
}

}  // namespace
