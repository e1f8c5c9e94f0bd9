// Where the list goes besides "Directory": a folder or picture given on the
// command line, and a folder or picture dropped onto the window.
#include "tests/window/window_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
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
    // Drags Path over the window and drops it there; gives whether the
    // window took the drag.
    bool Drop(const fs::path& Path)
    {
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path.string()))});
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

}  // namespace
