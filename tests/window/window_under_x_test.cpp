// The window in real use: on an X server with a window manager that frames
// it, the program started, moved, resized and closed as a person does, and
// "Make all pictures" stopped by closing the window. run_under_x.sh starts
// the server and the window manager; the X tools drive the window.
#include "tests/window/window_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/settings/settings_key.h"
#include "app/window/file_list_box.h"
#include "pixel/engine_threads.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"

namespace {

// What a shell command prints; the test fails when the command does.
std::string Output(const std::string& Command)
{
    std::string Text;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe) {
        ADD_FAILURE() << Command;
        return Text;
    }
    char Buffer[4096];
    while (size_t Read = fread(Buffer, 1, sizeof Buffer, Pipe)) Text.append(Buffer, Read);
    EXPECT_EQ(pclose(Pipe), 0) << Command;
    while (!Text.empty() && Text.back() == '\n') Text.pop_back();
    return Text;
}

// Handles this program's events until Done holds; false when it still does
// not after Milliseconds.
bool WaitUntil(const std::function<bool()>& Done, int Milliseconds = 10000)
{
    QElapsedTimer Clock;
    Clock.start();
    while (!Done()) {
        if (Clock.elapsed() > Milliseconds) return false;
        QTest::qWait(20);
    }
    return true;
}

std::string Text(const QRect& R)
{
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

// A top-level window's rectangle with its frame, as the X server and the
// window manager have it; the frame is empty until the window is framed.
QRect Outer(const std::string& Window)
{
    std::istringstream Info(Output("xwininfo -id " + Window));
    QRect Client;
    for (std::string Line; std::getline(Info, Line);) {
        auto Field = [&](const std::string& Name, const std::function<void(int)>& Set) {
            std::string::size_type At = Line.find(Name + ":");
            if (At != std::string::npos && Line.find_first_not_of(' ') == At)
                Set(std::stoi(Line.substr(At + Name.size() + 1)));
        };
        Field("Absolute upper-left X", [&](int V) { Client.moveLeft(V); });
        Field("Absolute upper-left Y", [&](int V) { Client.moveTop(V); });
        Field("Width", [&](int V) { Client.setWidth(V); });
        Field("Height", [&](int V) { Client.setHeight(V); });
    }
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    std::string Extents = Output("xprop -id " + Window + " _NET_FRAME_EXTENTS");
    std::string::size_type Equals = Extents.find('=');
    if (Equals != std::string::npos)
        std::sscanf(Extents.c_str() + Equals + 1, "%d, %d, %d, %d", &Left, &Right, &Top, &Bottom);
    return Client.adjusted(-Left, -Top, Right, Bottom);
}

// The window's rectangle with its frame once it has stopped changing.
QRect Settled(const std::string& Window)
{
    QRect Last = Outer(Window);
    for (int Look = 0; Look < 50; ++Look) {
        QTest::qWait(150);
        QRect Now = Outer(Window);
        if (Now == Last) break;
        Last = Now;
    }
    return Last;
}

bool Framed(const std::string& Window)
{
    return Output("xprop -id " + Window + " _NET_FRAME_EXTENTS").find('=') != std::string::npos;
}

// The kelvane program, started in a folder with its settings under Config,
// and its window once the window manager has framed it.
class TKelvane {
public:
    TKelvane(const fs::path& Start, const fs::path& Config)
    {
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Config.string()));
        FProcess.setProcessEnvironment(Environment);
        FProcess.setWorkingDirectory(QString::fromStdString(Start.string()));
        FProcess.start(KELVANE_PROGRAM, {});
        EXPECT_TRUE(FProcess.waitForStarted());
        Window = Output("timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(FProcess.processId()) +
                        " | head -n 1");
        EXPECT_FALSE(Window.empty()) << "the window did not appear";
        EXPECT_TRUE(!Window.empty() && WaitUntil([&] { return Framed(Window); }));
    }
    ~TKelvane()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    // Closes the window through the window manager, as its close button does.
    void Close() { Output("wmctrl -i -c " + Window); }
    // Whether the program ended, with status 0, within Milliseconds.
    bool EndsWithin(int Milliseconds)
    {
        return FProcess.waitForFinished(Milliseconds) && FProcess.exitStatus() == QProcess::NormalExit &&
               FProcess.exitCode() == 0;
    }
    // How the program ended and what it said, for a failure's message.
    std::string Ending()
    {
        return "exit code " + std::to_string(FProcess.exitCode()) + ", " +
               FProcess.readAllStandardError().toStdString();
    }

    std::string Window;

private:
    QProcess FProcess;
};

class WindowUnderXTest : public WindowTest {
protected:
    fs::path Config() const { return SettingsFile.parent_path().parent_path(); }
    QRect StoredPlace() const
    {
        auto Key = TSettingsKey::OpenExisting(SettingsFile);
        if (!Key) return {};
        return QRect(Key->ReadInteger("X"), Key->ReadInteger("Y"), Key->ReadInteger("W"), Key->ReadInteger("H"));
    }
    void Store(const std::string& Values)
    {
        fs::create_directories(SettingsFile.parent_path());
        std::ofstream(SettingsFile) << Values;
    }
};

TEST_F(WindowUnderXTest, TheWindowOpensWhereAndAsLargeAsItWasClosed)
{
    fs::path Start = Folder("start");
    {
        // The first start opens 452 high, frame included, and stores that.
        TKelvane Kelvane(Start, Config());
        EXPECT_TRUE(WaitUntil([&] { return Outer(Kelvane.Window).height() == 452; }, 5000))
            << Text(Outer(Kelvane.Window));
        QRect Opened = Outer(Kelvane.Window);
        Kelvane.Close();
        ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
        EXPECT_EQ(Text(StoredPlace()), Text(Opened));
    }
    QRect Left;
    {
        // The user moves and resizes the window.
        TKelvane Kelvane(Start, Config());
        Output("xdotool windowsize " + Kelvane.Window + " 690 500 windowmove " + Kelvane.Window + " 60 50");
        Left = Settled(Kelvane.Window);
        EXPECT_NE(Text(Left), Text(StoredPlace()));
        Kelvane.Close();
        ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
        EXPECT_EQ(Text(StoredPlace()), Text(Left));
    }
    for (int Run = 1; Run <= 3; ++Run) {
        TKelvane Kelvane(Start, Config());
        EXPECT_TRUE(WaitUntil([&] { return Outer(Kelvane.Window) == Left; }, 5000))
            << "start " << Run << ": " << Text(Outer(Kelvane.Window)) << " for " << Text(Left);
        Kelvane.Close();
        ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
        EXPECT_EQ(Text(StoredPlace()), Text(Left)) << "start " << Run;
    }
}

TEST_F(WindowUnderXTest, AStoredPlaceBeyondTheScreenIsHeldToIt)
{
    const QRect Screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    Store("X = dword -2147483648\nY = dword 2147483647\nH = dword 2147483647\nW = dword 2147483647\n");
    TKelvane Kelvane(Folder("start"), Config());
    QRect Opened = Settled(Kelvane.Window);
    EXPECT_TRUE(Screen.contains(Opened)) << Text(Opened);
    Kelvane.Close();
    ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
    EXPECT_TRUE(Screen.contains(StoredPlace())) << Text(StoredPlace());
}

TEST_F(WindowUnderXTest, ClosingTheWindowStopsARunAfterThePicturesInProgress)
{
    fs::path Pictures = Folder("pics");
    // Where "Make all pictures" lies in the window.
    StartIn(Pictures);
    auto* MakeAll = Child<QPushButton>("bMakeAll");
    QPoint Button = MakeAll->mapTo(Form.get(), MakeAll->rect().center());
    StopWindow();

    for (int I = 1; I <= 60; ++I)
        fs::copy_file(Corpus("jpeg/c420_ladybird_99x75.jpg"), Pictures / ("p" + std::to_string(100 + I) + ".jpg"));
    // Large boxes make each picture take a while; no folder is stored, so the
    // list starts where the program does.
    Store("X = dword 40\nY = dword 30\nH = dword 452\nW = dword 660\nF = dword 121\nJ = dword 1\nJq = dword 90\n"
          "Pc = dword 1\nPf = dword 0\nFlip = dword 0\nFlop = dword 0\nGray = dword 0\nSp = dword 0\nSh = dword 1\n"
          "Filter = dword 1\nIW = dword 3000\nIH = dword 3000\n");
    TKelvane Kelvane(Pictures, Config());
    // The box is taken with the first picture, a second after the start.
    ASSERT_TRUE(WaitUntil(
        [&] { return Output("xdotool getwindowname " + Kelvane.Window).find("p101.jpg") != std::string::npos; }));
    Output("xdotool mousemove --window " + Kelvane.Window + " " + std::to_string(Button.x()) + " " +
           std::to_string(Button.y()) + " click 1");
    auto Written = [&] {
        fs::path Folder = Pictures / "jpg";
        return fs::exists(Folder) ? int(std::distance(fs::directory_iterator(Folder), fs::directory_iterator())) : 0;
    };
    ASSERT_TRUE(WaitUntil([&] { return Written() >= 3; }, 30000)) << "the run did not start";
    Kelvane.Close();
    int WrittenAtClose = Written();
    // The pictures in progress, each of 3000x3000, are rendered and written
    // first: on a machine busy with other tests that can take several
    // seconds each.
    ASSERT_TRUE(Kelvane.EndsWithin(30000)) << Kelvane.Ending();

    // The pictures in progress are finished - as many as there are
    // processors, the one being written when the window closed among them -
    // and no other one started.
    EXPECT_LT(Written(), 60);
    EXPECT_LE(Written(), WrittenAtClose + 1 + EngineThreads());
    std::vector<uint8_t> First = ReadBytes(Pictures / "jpg" / "p101.jpg");
    ASSERT_GE(First.size(), 2u);
    EXPECT_EQ(First[First.size() - 2], 0xFF);
    EXPECT_EQ(First.back(), 0xD9);
    for (const auto& Entry : fs::directory_iterator(Pictures / "jpg"))
        EXPECT_EQ(ReadBytes(Entry.path()), First) << Entry.path();
    // The settings were saved on the way out.
    auto Key = TSettingsKey::OpenExisting(SettingsFile);
    ASSERT_TRUE(Key);
    EXPECT_EQ(Key->ReadString("Dir"), Pictures.string());
}

TEST_F(WindowUnderXTest, TheListKeepsTheWidthItWasLeftAt)
{
    fs::path Start = Folder("start");
    WriteBmp(Start / "a.bmp", 40, 30);
    auto StartFramed = [&] {
        StartIn(Start);
        EXPECT_TRUE(WaitUntil([&] { return Form->frameGeometry().height() == 452; }, 5000));
    };
    StartFramed();
    auto* List = Child<TFileListBox>("FileBox");
    int Dragged = List->width() + 80;
    QWidget* Handle = Child<QSplitter>("Splitter1")->handle(1);
    QPoint From = Handle->mapToGlobal(Handle->rect().center());
    auto At = [&](int Right) { return std::to_string(From.x() + Right) + " " + std::to_string(From.y()); };
    Output("xdotool mousemove " + At(0) + " mousedown 1 mousemove " + At(40) + " mousemove " + At(80) + " mouseup 1");
    EXPECT_TRUE(WaitUntil([&] { return List->width() == Dragged; }, 5000)) << List->width();
    Output("wmctrl -i -c " + std::to_string(Form->winId()));
    EXPECT_TRUE(WaitUntil([&] { return !Form->isVisible(); }, 5000));
    StopWindow();
    EXPECT_EQ(TSettingsKey::OpenExisting(SettingsFile)->ReadInteger("F"), Dragged);

    StartFramed();
    EXPECT_EQ(Child<TFileListBox>("FileBox")->width(), Dragged);
}

// Maximized by the window manager and closed, the window opens maximized
// again, and taken back to normal it has the place and size it had before.
TEST_F(WindowUnderXTest, AMaximizedWindowOpensMaximizedOverItsNormalSize)
{
    fs::path Start = Folder("start");
    auto Maximized = [](const std::string& Window) {
        return Output("xprop -id " + Window + " _NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_VERT") !=
               std::string::npos;
    };
    QRect Normal;
    {
        TKelvane Kelvane(Start, Config());
        Output("xdotool windowsize " + Kelvane.Window + " 690 500 windowmove " + Kelvane.Window + " 60 50");
        Normal = Settled(Kelvane.Window);
        Output("wmctrl -i -r " + Kelvane.Window + " -b add,maximized_vert,maximized_horz");
        EXPECT_TRUE(WaitUntil([&] { return Maximized(Kelvane.Window); }, 5000));
        EXPECT_NE(Text(Settled(Kelvane.Window)), Text(Normal));
        Kelvane.Close();
        ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
        EXPECT_EQ(Text(StoredPlace()), Text(Normal));
        EXPECT_TRUE(TSettingsKey::OpenExisting(SettingsFile)->ReadBool("Maximized"));
    }
    TKelvane Kelvane(Start, Config());
    EXPECT_TRUE(WaitUntil([&] { return Maximized(Kelvane.Window); }, 5000));
    Settled(Kelvane.Window);
    Output("wmctrl -i -r " + Kelvane.Window + " -b remove,maximized_vert,maximized_horz");
    EXPECT_TRUE(WaitUntil([&] { return Outer(Kelvane.Window) == Normal; }, 5000))
        << Text(Outer(Kelvane.Window)) << " for " << Text(Normal);
    Kelvane.Close();
    ASSERT_TRUE(Kelvane.EndsWithin(5000)) << Kelvane.Ending();
    EXPECT_EQ(Text(StoredPlace()), Text(Normal));
    EXPECT_FALSE(TSettingsKey::OpenExisting(SettingsFile)->ReadBool("Maximized"));
}

// At the first start's size, framed, the photo options under the list leave
// it room for seven names at least.
TEST_F(WindowUnderXTest, AtTheFirstStartTheListShowsSevenNames)
{
    fs::path Start = Folder("start");
    for (int I = 10; I < 30; ++I) WriteBmp(Start / ("p" + std::to_string(I) + ".bmp"), 4, 3);
    StartIn(Start);
    ASSERT_TRUE(WaitUntil([&] { return Form->frameGeometry().height() == 452; }, 5000));
    auto* List = Child<TFileListBox>("FileBox");
    EXPECT_GE(List->viewport()->height(), 7 * List->sizeHintForRow(0))
        << List->viewport()->height() << " pixels for rows of " << List->sizeHintForRow(0);
}

}  // namespace
