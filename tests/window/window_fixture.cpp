/*
 * Gives the window tests one QApplication, kept for the whole test program by a gtest global
 * environment, and small 24-bit BMP files. WindowTest::StartIn moves into a folder, builds the
 * window on SettingsFile and collects its errors and reports. TearDown destroys the window before
 * it restores the current folder that SetUp saved.
 */
#include "tests/window/window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <fstream>

namespace {

// The one application object of the test program, on the offscreen platform
// unless another one was asked for.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QApplication keeps argc and argv for its whole lifetime.
        static int Argc = 1;
        static char Name[] = "kelvane";
        static char* Argv[] = {Name, nullptr};
        Application = std::make_unique<QApplication>(Argc, Argv);
    }
    void TearDown() override { Application.reset(); }

private:
    std::unique_ptr<QApplication> Application;
};

[[maybe_unused]] testing::Environment* const Registered = testing::AddGlobalTestEnvironment(new QtEnvironment);

void Put16(std::string& Out, uint16_t V)
{
    Out += char(V & 0xff);
    Out += char(V >> 8);
}

void Put32(std::string& Out, uint32_t V)
{
    Put16(Out, uint16_t(V & 0xffff));
    Put16(Out, uint16_t(V >> 16));
}

}  // namespace

void WriteBmp(const fs::path& File, int Width, int Height)
{
    // Each row is padded to a multiple of four bytes: a width of 5 needs 15 bytes and is stored as
    // 16.
    int RowBytes = (Width * 3 + 3) / 4 * 4;
    std::string Out = "BM";
    // The file size is a 14-byte file header, a 40-byte info header, then the pixels; 40x30 gives
    // 54 + 120 * 30 = 3654.
    Put32(Out, uint32_t(54 + RowBytes * Height));
    Put32(Out, 0);
    Put32(Out, 54);
    Put32(Out, 40);
    Put32(Out, uint32_t(Width));
    Put32(Out, uint32_t(Height));
    Put16(Out, 1);
    Put16(Out, 24);
    for (int I = 0; I < 6; ++I) Put32(Out, 0);
    for (int Y = 0; Y < Height; ++Y) {
        for (int X = 0; X < Width; ++X) {
            Out += char((X * 7 + Width) & 0xff);
            Out += char((Y * 5 + Height) & 0xff);
            Out += char((X + Y) & 0xff);
        }
        Out.append(size_t(RowBytes - Width * 3), '\0');
    }
    std::ofstream(File, std::ios::binary) << Out;
}

void WindowTest::SetUp()
{
    SettingsFile = Root / "config" / "kelvane" / "settings.conf";
    SavedCurrent = fs::current_path();
}

void WindowTest::TearDown()
{
    // The window is destroyed while its start folder is still current, and closing it writes the
    // settings file.
    Form.reset();
    fs::current_path(SavedCurrent);
}

fs::path WindowTest::Folder(const std::string& Name)
{
    fs::path Path = Root / Name;
    fs::create_directories(Path);
    return Path;
}

void WindowTest::StartIn(const fs::path& Start, std::optional<TStartPlace> Place)
{
    fs::current_path(Start);
    Form = std::make_unique<TFormTorvel>(SettingsFile, std::move(Place));
    Form->ShowError = [this](const QString& Message) { Errors << Message; };
    Form->ShowReport = [this](const QString& Message) { Reports << Message; };
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
}

void WindowTest::FireDelay()
{
    QTimer* Timer1 = Child<QTimer>("Timer1");
    ASSERT_TRUE(Timer1);
    // Invoking timeout in this thread runs its slots at once; the slot is expected to stop the
    // timer, which the next line checks.
    if (Timer1->isActive()) QMetaObject::invokeMethod(Timer1, "timeout");
    EXPECT_FALSE(Timer1->isActive());
}
