#include "app/window/window_batch_host.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <filesystem>

#include "app/window/escape_key.h"
#include "app/window/file_list_box.h"
#include "app/window/form_torvel.h"

TWindowBatchHost::TWindowBatchHost(TFormTorvel& Form) : F(Form), FSources(Form.FileBox->Sources()) {}

int TWindowBatchHost::FileCount()
{
    return F.FileBox->Count();
}

std::string TWindowBatchHost::SelectFile(int Index)
{
    F.FileBox->SetItemIndex(Index);
    return F.FileBox->Name(Index);
}

std::vector<std::string> TWindowBatchHost::RunSession()
{
    return F.RunSession();
}

void TWindowBatchHost::ShowPercentage(int Percent)
{
    std::string Title = TitleWithPercentage(F.FSessionTitle, Percent);
    F.setWindowTitle(QFile::decodeName(QByteArray::fromStdString(Title)));
}

void TWindowBatchHost::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void TWindowBatchHost::MakePicture()
{
    TFormTorvel::TMade Made = F.MakePicture(FSources);
    for (std::string& Line : Made.Warnings) FWarnings.push_back({F.FileBox->SelectedName(), std::move(Line)});
    if (!Made.Written) {
        ++FSkipped;
        return;
    }
    std::string Folder = std::filesystem::path(Made.Output).parent_path().string();
    if (std::find(FOutputFolders.begin(), FOutputFolders.end(), Folder) == FOutputFolders.end())
        FOutputFolders.push_back(std::move(Folder));
}

bool TWindowBatchHost::StopRequested()
{
    // Closing the window stops the run as Escape does.
    return F.FEscape->Look() || F.FClosed;
}
