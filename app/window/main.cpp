// Program start: the main window, then the About window, then the event loop
// until the main window closes; destroying the window saves its settings.
#include <QApplication>
#include <QIcon>

#include "about/fabout.h"
#include "app/settings/settings_key.h"
#include "app/window/form_torvel.h"

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    Application.setWindowIcon(QIcon(":/kelvane/kelvane.png"));
    // The settings key follows the executable's own name.
    std::string Executable = QCoreApplication::applicationFilePath().toStdString();
    TFormTorvel FormTorvel(SettingsFileFor(Executable.empty() ? argv[0] : Executable));
    auto* fm_About = new Tfm_About(&FormTorvel);
    FormTorvel.SetAboutWindow(fm_About);
    FormTorvel.show();
    return Application.exec();
}
