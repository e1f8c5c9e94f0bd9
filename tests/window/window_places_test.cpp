// Where the list goes besides "Directory": a folder, a picture or a
// selection given on the command line or dropped onto the window.
#include "tests/window/window_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <fstream>

#include "app/window/file_list_box.h"
#include "app/window/preview_image.h"
#include "pictures/picture_formats.h"

namespace {

class WindowPlacesTest : public WindowTest {
protected:
    TFileListBox* List() const { return Child<TFileListBox>("FileBox"); }
    static TStartPlace PlaceOf(const fs::path& Path)
    {
        return StartPlaceOf(Path.string(), RemovePlatformFormats(PictureFormats().Mask()));
    }
    static TStartPlace PlaceOf(const std::vector<std::string>& Paths)
    {
        return StartPlaceOf(Paths, RemovePlatformFormats(PictureFormats().Mask()));
    }
    // The texts the list shows.
    QStringList Texts() const
    {
        QStringList Shown;
        for (int I = 0; I < List()->count(); ++I) Shown << List()->item(I)->text();
        return Shown;
    }
    // Drags Paths over the window and drops them there; gives whether the
    // window took the drag.
    bool Drop(const fs::path& Path) { return Drop(std::vector<fs::path>{Path}); }
    bool Drop(const std::vector<fs::path>& Paths)
    {
        QMimeData Data;
        QList<QUrl> Urls;
        for (const fs::path& Path : Paths) Urls << QUrl::fromLocalFile(QString::fromStdString(Path.string()));
        Data.setUrls(Urls);
        QPointF Inside(Form->width() / 2.0, Form->height() / 2.0);
        QDragEnterEvent Enter(Inside.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form.get(), &Enter);
        if (!Enter.isAccepted())
            return false;
        QDropEvent Dropped(Inside, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form.get(), &Dropped);
        return Dropped.isAccepted();
    }
};

TEST_F(WindowPlacesTest, AFolderOrAPictureGivenAtStart)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 20, 10);
    WriteBmp(Pictures / "b.bmp", 30, 20);

    StartIn(Folder("start"), PlaceOf(Pictures));
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_EQ(List()->SelectedName(), "a.bmp");
    StopWindow();

    StartIn(Root / "start", PlaceOf(Pictures / "b.bmp"));
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_EQ(List()->SelectedName(), "b.bmp");
    FireDelay();
    EXPECT_EQ(Title(), QString::fromStdString((Pictures / "b.bmp").string()) + " 30x20");
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(WindowPlacesTest, AFolderOrAPictureDroppedOntoTheWindow)
{
    fs::path Pictures = Folder("pics"), Others = Folder("others");
    WriteBmp(Pictures / "a.bmp", 20, 10);
    WriteBmp(Others / "x.bmp", 16, 8);
    WriteBmp(Others / "y.bmp", 24, 12);
    std::ofstream(Others / "notes.txt") << "not a picture";
    StartIn(Pictures);
    FireDelay();

    // A folder opens as "Directory" opens it: its first file is shown at once.
    ASSERT_TRUE(Drop(Others));
    EXPECT_EQ(List()->Directory(), Others.string());
    EXPECT_EQ(List()->SelectedName(), "x.bmp");
    EXPECT_TRUE(Title().endsWith("x.bmp 16x8"));

    // A picture opens its folder with the picture shown.
    ASSERT_TRUE(Drop(Pictures / "a.bmp"));
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_TRUE(Title().endsWith("a.bmp 20x10"));
    ASSERT_TRUE(Drop(Others / "y.bmp"));
    EXPECT_EQ(List()->SelectedName(), "y.bmp");
    EXPECT_TRUE(Title().endsWith("y.bmp 24x12"));

    // Anything else is not taken.
    EXPECT_FALSE(Drop(Others / "notes.txt"));
    EXPECT_FALSE(Drop(Root / "gone"));
    EXPECT_EQ(List()->SelectedName(), "y.bmp");
    EXPECT_TRUE(Errors.isEmpty());
}

// Several pictures given at start or dropped: a list of just those, named by
// path when their folders differ, the title saying it is a selection; each
// result goes where its folder's results go; a file gone before its turn in a
// run is named and skipped. Choosing a folder returns to a folder's list.
TEST_F(WindowPlacesTest, ASelectionGivenAtStartOrDropped)
{
    fs::path Pictures = Folder("pics"), Others = Folder("other pics");
    WriteBmp(Pictures / "a.bmp", 20, 10);
    WriteBmp(Pictures / "b.bmp", 30, 20);
    WriteBmp(Pictures / "c.bmp", 12, 6);
    WriteBmp(Others / "x y.bmp", 16, 8);

    StartIn(Folder("start"), PlaceOf({(Pictures / "b.bmp").string(), (Others / "x y.bmp").string()}));
    EXPECT_TRUE(List()->IsSelection());
    EXPECT_EQ(Texts(), (QStringList{QString::fromStdString((Pictures / "b.bmp").string()),
                                    QString::fromStdString((Others / "x y.bmp").string())}));
    EXPECT_EQ(List()->SelectedName(), "b.bmp");
    FireDelay();
    EXPECT_EQ(Title(), QString::fromStdString((Pictures / "b.bmp").string()) + " 30x20 - 2 selected pictures");
    Child<QPushButton>("bMakeAll")->click();
    EXPECT_TRUE(fs::exists(Pictures / "jpg" / "b.jpg"));
    EXPECT_FALSE(fs::exists(Pictures / "jpg" / "a.jpg"));
    EXPECT_TRUE(fs::exists(Others / "jpg" / "x y.jpg"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();

    // A picture that fails is named by its path: names in several folders
    // may be alike.
    std::ofstream(Others / "b.bmp") << "no bitmap";
    StartIn(Folder("start"), PlaceOf({(Pictures / "b.bmp").string(), (Others / "b.bmp").string()}));
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().contains(QString::fromStdString((Others / "b.bmp").string())))
        << Errors.front().toStdString();
    EXPECT_FALSE(Errors.front().contains(QString::fromStdString((Pictures / "b.bmp").string() + ":")))
        << Errors.front().toStdString();
    Errors.clear();
    fs::remove(Others / "b.bmp");

    // Pictures of one folder are named alone.
    ASSERT_TRUE(Drop({Pictures / "a.bmp", Pictures / "c.bmp"}));
    EXPECT_EQ(Texts(), (QStringList{"a.bmp", "c.bmp"}));
    EXPECT_TRUE(Title().endsWith("a.bmp 20x10 - 2 selected pictures")) << Title().toStdString();
    fs::remove(Pictures / "a.bmp");
    Child<QPushButton>("bMakeAll")->click();
    EXPECT_TRUE(fs::exists(Pictures / "jpg" / "c.jpg"));
    EXPECT_FALSE(fs::exists(Pictures / "jpg" / "a.jpg"));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().contains("a.bmp")) << Errors.front().toStdString();

    Form->SelectDirectory = [&](const std::string&) { return Others.string(); };
    Child<QPushButton>("bDIR")->click();
    EXPECT_FALSE(List()->IsSelection());
    EXPECT_EQ(Texts(), QStringList{"x y.bmp"});
    EXPECT_TRUE(Title().endsWith("x y.bmp 16x8")) << Title().toStdString();
}

}  // namespace
