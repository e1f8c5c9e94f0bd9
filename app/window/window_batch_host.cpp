#include "app/window/window_batch_host.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <filesystem>

#include "app/window/escape_key.h"
#include "app/window/file_list_box.h"
#include "app/window/form_torvel.h"

namespace {

std::vector<std::string> ListedFiles(const TFileListBox& List)
{
    std::vector<std::string> Files;
    for (int I = 0; I < List.Count(); ++I) Files.push_back(List.Path(I));
    return Files;
}

}  // namespace

TWindowBatchHost::TWindowBatchHost(TFormTorvel& Form, int Jobs)
    : F(Form), FFiles(ListedFiles(*Form.FileBox)), FSources(Form.FileBox->Sources()), FOptions(Form.GatherOptions()),
      FRenders(
          int(FFiles.size()), Jobs,
          [this](int Index, int DecodingThreads, TSprayDraws& Draws) {
              TPictureLoader Loader;
              Loader.SetDecodingThreads(DecodingThreads);
              return RunPictureSession(Loader, FFiles[size_t(Index)], FOptions, &Draws);
          },
          FStop, [this] { QMetaObject::invokeMethod(&FWait, &QEventLoop::quit, Qt::QueuedConnection); })
{
}

TWindowBatchHost::~TWindowBatchHost()
{
    FRenders.HandBackRandomState();
}

int TWindowBatchHost::FileCount()
{
    // The list takes no changes while a run goes on.
    return int(FFiles.size());
}

std::string TWindowBatchHost::SelectFile(int Index)
{
    FRenders.Select(Index);
    F.FileBox->SetItemIndex(Index);
    return F.FileBox->Name(Index);
}

std::vector<std::string> TWindowBatchHost::RunSession()
{
    // An application that is quitting runs no more event loops: the picture
    // is then waited for without them.
    while (!FRenders.Ready())
        if (FWait.exec() < 0) break;
    return F.ShowSession(F.FileBox->FileName(), FRenders.Take());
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
    if (F.FEscape->Look() || F.FClosed) FStop = true;
    return FStop && FRenders.CaughtUp();
}
