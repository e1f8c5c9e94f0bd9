// "Make Picture": the output folder and name, the subfolder it creates, and
// how a write that cannot be done is reported.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

#include "app/output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "app/workflow.h"
#include "pictures/errors.h"
#include "tests/app/workflow_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const std::string& File, const std::string& Text)
{
    std::ofstream(File) << Text;
}

// Takes the calling process into mounts of its own (for a user other than
// root, as root of a user namespace of its own), so that it may mount a small
// tmpfs; false when the system allows neither.
bool EnterPrivateMounts()
{
    const uid_t User = ::geteuid();
    const gid_t Group = ::getegid();
    if (::unshare(User == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    if (User != 0) {
        WriteText("/proc/self/setgroups", "deny");
        WriteText("/proc/self/uid_map", "0 " + std::to_string(User) + " 1");
        WriteText("/proc/self/gid_map", "0 " + std::to_string(Group) + " 1");
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Each write of Preview into Folder, JPEG then BMP: "written" or its message.
std::string WriteBoth(TPicture& Preview, const std::string& Folder)
{
    std::string Report;
    for (const bool Jpg : {true, false}) {
        try {
            MakePicture(Preview, Folder, "a.bmp", Jpg ? TResultFormat::Jpeg : TResultFormat::Bmp, 90);
            Report += "written\n";
        } catch (const EError& E) {
            Report += std::string(E.what()) + "\n";
        }
    }
    return Report;
}

TEST(OutputNames, ExtensionIsReplacedByTheSubfoldersWord)
{
    using enum TResultFormat;
    const struct {
        const char* Name;
        TResultFormat Format;
        const char* Path;
    } Cases[] = {
        {"a.bmp", Jpeg, "/pics/jpg/a.jpg"},      {"a.bmp", Bmp, "/pics/bmp/a.bmp"},
        {"a.b.jpeg", Jpeg, "/pics/jpg/a.b.jpg"}, {"A.JPG", Jpeg, "/pics/jpg/A.jpg"},
        {"A.JPG", Bmp, "/pics/bmp/A.bmp"},       {"noext", Jpeg, "/pics/jpg/noext.jpg"},
        {"x.PCX", Bmp, "/pics/bmp/x.bmp"},       {"A.GIF", Png, "/pics/png/A.png"},
        {"a.png", Webp, "/pics/webp/a.webp"},    {"noext", Webp, "/pics/webp/noext.webp"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(OutputFileName("/pics", C.Name, C.Format), C.Path) << C.Name;
    EXPECT_EQ(OutputFolder("/pics", Jpeg), "/pics/jpg");
    EXPECT_EQ(OutputFolder("/pics", Bmp), "/pics/bmp");
}

class Output : public testing::Test {
protected:
    Output()
    {
        PhotoLike(64, 48, 1).SaveToFile(Folder / "a.bmp");
        const TScaleOptions Options = BoxOptions(40, 30);
        Core.Show(RenderPicture(LoadPicture(Folder / "a.bmp", Options), Options));
    }
    TTempFolder Folder;
    TWorkflow Core;
};

TEST_F(Output, BmpIsThePreviewAsComposedInANewSubfolder)
{
    MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", TResultFormat::Bmp, 90);
    Core.Preview().SaveToFile(Folder / "expected.bmp");
    EXPECT_EQ(ReadBytes(Folder / "bmp/a.bmp"), ReadBytes(Folder / "expected.bmp"));
}

// Each format's file lands in its subfolder, begins as its format's files
// do, and a preview without pixels writes no file of any format.
TEST_F(Output, EveryFormatIsWrittenIntoItsOwnSubfolder)
{
    const struct {
        TResultFormat Format;
        const char* File;
        std::string Signature;
    } Cases[] = {
        {TResultFormat::Jpeg, "jpg/a.jpg", "\xFF\xD8"},
        {TResultFormat::Bmp, "bmp/a.bmp", "BM"},
        {TResultFormat::Png, "png/a.png", "\x89PNG"},
        {TResultFormat::Webp, "webp/a.webp", "RIFF"},
    };
    for (const auto& C : Cases) {
        MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", C.Format, 90);
        const std::vector<uint8_t> Written = ReadBytes(Folder / C.File);
        EXPECT_EQ(std::string(Written.begin(), Written.begin() + long(C.Signature.size())), C.Signature) << C.File;
    }
    TPicture Empty;
    Empty.Bitmap();
    for (const auto& C : Cases) {
        try {
            MakePicture(Empty, Folder.Path().string(), "b.bmp", C.Format, 90);
            ADD_FAILURE() << C.File << ": a picture without pixels passed for written";
        } catch (const EPictureNotWritten& E) {
            EXPECT_EQ(std::string(E.what()), "There is no picture to write") << C.File;
        }
        std::string Other = C.File;
        Other[Other.find("/a.") + 1] = 'b';
        EXPECT_FALSE(fs::exists(Folder / Other)) << Other;
    }
}

TEST_F(Output, JpegReplacesAnExistingFile)
{
    std::filesystem::create_directory(Folder.Path() / "jpg");
    std::ofstream(Folder / "jpg/a.jpg") << "old";
    MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", TResultFormat::Jpeg, 75);
    const std::vector<uint8_t> Written = ReadBytes(Folder / "jpg/a.jpg");
    ASSERT_GT(Written.size(), 100u);
    EXPECT_EQ(Written[0], 0xFF);
    EXPECT_EQ(Written[1], 0xD8);
}

TEST_F(Output, NoFileSelectedWritesNothing)
{
    MakePicture(Core.Preview(), Folder.Path().string(), "", TResultFormat::Jpeg, 90);
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "jpg"));
}

// A plain file where the subfolder should be: the folder cannot be made, and
// is reported as itself, even for root.
TEST_F(Output, UnwritableFolderIsReportedForBothWriters)
{
    std::ofstream(Folder / "jpg") << "in the way";
    std::ofstream(Folder / "bmp") << "in the way";
    try {
        MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", TResultFormat::Jpeg, 90);
        FAIL() << "a JPEG that could not be written passed for written";
    } catch (const EJpegNotWritten& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot create folder \"" + (Folder / "jpg") + "\". Not a directory");
    }
    try {
        MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", TResultFormat::Bmp, 90);
        FAIL() << "no error";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot create folder \"" + (Folder / "bmp") + "\". Not a directory");
    }
}

// The output file is the picture itself, through a subfolder that links back
// to the picture's folder, or another name of it, a hard link: nothing is
// written, the message names both, and the picture keeps its bytes.
TEST_F(Output, ThePictureItselfIsNeverWrittenOver)
{
    const std::vector<uint8_t> Original = ReadBytes(Folder / "a.bmp");
    const std::string Picture = Folder / "a.bmp";
    fs::create_directory_symlink(".", Folder.Path() / "bmp");
    fs::create_directory(Folder.Path() / "jpg");
    fs::create_hard_link(Folder.Path() / "a.bmp", Folder.Path() / "jpg/a.jpg");
    for (const bool Jpg : {false, true}) {
        const std::string Target = Folder / (Jpg ? "jpg/a.jpg" : "bmp/a.bmp");
        try {
            MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", Jpg ? TResultFormat::Jpeg : TResultFormat::Bmp, 90);
            ADD_FAILURE() << Target << " was written";
        } catch (const EPictureNotWritten& E) {
            EXPECT_EQ(std::string(E.what()), "Not written: its result \"" + Target +
                                                 "\" is the same file as the source picture \"" + Picture +
                                                 "\", which is kept as it is");
        }
        EXPECT_EQ(ReadBytes(Picture), Original) << Target;
    }
    EXPECT_TRUE(fs::equivalent(Folder.Path() / "a.bmp", Folder.Path() / "jpg/a.jpg"));
}

// The temporary's name is short whatever the output's: names up to the
// longest a folder holds are written.
TEST_F(Output, NamesUpToTheLongestAreWritten)
{
    for (const size_t Length : {250u, 255u}) {
        const std::string Stem(Length - 4, 'n');
        MakePicture(Core.Preview(), Folder.Path().string(), Stem + ".pcx", TResultFormat::Jpeg, 90);
        MakePicture(Core.Preview(), Folder.Path().string(), Stem + ".pcx", TResultFormat::Bmp, 90);
        EXPECT_GT(fs::file_size(Folder.Path() / "jpg" / (Stem + ".jpg")), 100u) << Length;
        EXPECT_GT(fs::file_size(Folder.Path() / "bmp" / (Stem + ".bmp")), 100u) << Length;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path() / "jpg"), {}), 2);
}

// A disk that fills up during the write: each message names the file and the
// system's reason, the old files stay, and no temporary is left. The small
// disk is a tmpfs mounted by a child of the test in mounts of its own.
TEST_F(Output, AFullDiskIsReportedAndKeepsTheOldFiles)
{
    const std::string Disk = Folder / "disk";
    fs::create_directory(Disk);
    const TChildOutcome Outcome = RunInChild(
        [&] {
            if (!EnterPrivateMounts() || ::mount("tmpfs", Disk.c_str(), "tmpfs", 0, "size=64k") != 0)
                return std::string("no mount");
            fs::create_directory(Disk + "/jpg");
            fs::create_directory(Disk + "/bmp");
            WriteText(Disk + "/jpg/a.jpg", "old");
            WriteText(Disk + "/bmp/a.bmp", "old");
            std::ofstream Filler(Disk + "/filler", std::ios::binary);
            const std::string Block(4096, 'x');
            while (Filler.write(Block.data(), std::streamsize(Block.size())).flush()) {
            }
            std::string Report = WriteBoth(Core.Preview(), Disk);
            for (const char* Sub : {"/jpg", "/bmp"})
                for (const auto& Entry : fs::directory_iterator(Disk + Sub)) {
                    const std::vector<uint8_t> Bytes = ReadBytes(Entry.path());
                    Report += Entry.path().filename().string() + ": " + std::string(Bytes.begin(), Bytes.end()) + "\n";
                }
            return Report;
        },
        60);
    if (Outcome.Output == "no mount")
        GTEST_SKIP() << "a small tmpfs needs root or user namespaces";
    EXPECT_EQ(Outcome.Output, "Cannot write the JPEG file \"" + Disk + "/jpg/a.jpg\". No space left on device\n"
                              "Cannot create file \"" + Disk + "/bmp/a.bmp\". No space left on device\n"
                              "a.jpg: old\na.bmp: old\n");
}

// An output folder that cannot be made is reported as itself, with the
// system's reason: on a read-only tmpfs mounted by a child of the test; when
// the system allows no mount, in a folder without write permission, which
// holds only for a user other than root.
TEST_F(Output, AFolderThatCannotBeCreatedIsReportedWithItsCause)
{
    const std::string Disk = Folder / "disk";
    fs::create_directory(Disk);
    const TChildOutcome Outcome = RunInChild(
        [&] {
            std::string Cause;
            if (EnterPrivateMounts()) {
                if (::mount("tmpfs", Disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
                    return std::string("no way");
                Cause = "Read-only file system";
            } else if (::geteuid() != 0) {
                fs::permissions(Disk, fs::perms::owner_read | fs::perms::owner_exec);
                Cause = "Permission denied";
            } else {
                return std::string("no way");
            }
            return Cause + "\n" + WriteBoth(Core.Preview(), Disk);
        },
        60);
    if (Outcome.Output == "no way")
        GTEST_SKIP() << "no mount and no permission to take away";
    const std::string Cause = Outcome.Output.substr(0, Outcome.Output.find('\n'));
    EXPECT_EQ(Outcome.Output, Cause + "\nCannot create folder \"" + Disk + "/jpg\". " + Cause +
                                  "\nCannot create folder \"" + Disk + "/bmp\". " + Cause + "\n");
}

}  // namespace
