// Program start: the command line, the main window, then the About window,
// then the event loop until the main window closes; destroying the window
// saves its settings.
#include <QApplication>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "about/fabout.h"
#include "app/large_blocks.h"
#include "app/settings/settings_key.h"
#include "app/window/form_torvel.h"
#include "app/window/window_arguments.h"
#include "kelvane_version.h"
#include "pictures/picture_formats.h"

namespace {

constexpr int ExitUsage = 2;

int Usage(const std::string& Message)
{
    std::fprintf(stderr, "kelvane: %s\nTry \"kelvane --help\".\n", Message.c_str());
    return ExitUsage;
}

std::vector<std::string> Words(int argc, char* argv[])
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails with EFBIG and is reported, instead
    // of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program's own options are answered before the toolkit starts, so
    // that --help and --version need no display.
    try {
        TWindowArguments Own = ParseWindowArguments(OwnOptions(Words(argc, argv)));
        if (Own.Help) {
            std::fputs(WindowUsage().c_str(), stdout);
            return 0;
        }
        if (Own.Version) {
            std::printf("kelvane %s\n", Kelvane::Version);
            return 0;
        }
    } catch (const EWindowUsage& E) {
        return Usage(E.what());
    }

    KeepLargeBlocksBetweenPictures();
    // The toolkit takes its own options out of the command line.
    QApplication Application(argc, argv);
    std::optional<TStartPlace> Start;
    try {
        TWindowArguments Args = ParseWindowArguments(Words(argc, argv));
        if (!Args.Paths.empty())
            Start = StartPlaceOf(Args.Paths, RemovePlatformFormats(PictureFormats().Mask()));
    } catch (const EWindowUsage& E) {
        return Usage(E.what());
    }

    Application.setWindowIcon(QIcon(":/kelvane/kelvane.png"));
    // The settings key follows the executable's own name.
    std::string Executable = QCoreApplication::applicationFilePath().toStdString();
    TFormTorvel FormTorvel(SettingsFileFor(Executable.empty() ? argv[0] : Executable), Start);
    auto* fm_About = new Tfm_About(&FormTorvel);
    FormTorvel.SetAboutWindow(fm_About);
    FormTorvel.show();
    return Application.exec();
}
