#include "app/window/window_batch_host.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/output.h"
#include "app/result_format.h"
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

std::vector<std::string> TWindowBatchHost::Outputs() const
{
    const TResultFormat Format = ResultFormat(FOptions);
    std::vector<std::string> Files;
    for (int I = 0; I < int(FFiles.size()); ++I)
        Files.push_back(OutputFileIn(F.ResultFolder(I, Format), F.FileBox->Name(I), Format));
    return Files;
}

std::vector<bool> TWindowBatchHost::UpToDate() const
{
    std::vector<bool> Left(FFiles.size(), false);
    if (F.cbSkipExisting->isChecked())
        for (size_t I = 0; I < FFiles.size(); ++I) Left[I] = ResultUpToDate(FFiles[I], FOutputs[I]);
    return Left;
}

TWindowBatchHost::TWindowBatchHost(TFormTorvel& Form, int Jobs)
    : F(Form), FFiles(ListedFiles(*Form.FileBox)), FSources(Form.FileBox->Sources()), FOptions(Form.GatherOptions()),
      FOutputs(Outputs()), FUpToDate(UpToDate()),
      FRenders(
          int(FFiles.size()), Jobs,
          [this](int Index, int DecodingThreads, TSprayDraws& Draws) {
              if (FUpToDate[size_t(Index)]) return TPictureSession();
              TPictureLoader Loader;
              Loader.SetDecodingThreads(DecodingThreads);
              return RunPictureSession(Loader, FFiles[size_t(Index)], FOptions, &Draws);
          },
          FStop, [this] { QMetaObject::invokeMethod(&FWait, &QEventLoop::quit, Qt::QueuedConnection); })
{
    // Pictures alike but for their extension, or of several folders with one
    // output folder, share a result: the last one written stays.
    std::map<std::string, size_t> Earlier;
    for (size_t I = 0; I < FFiles.size(); ++I) {
        if (FUpToDate[I]) continue;
        auto [At, New] = Earlier.try_emplace(FOutputs[I], I);
        if (!New)
            FWarnings.push_back({ReportedName(int(I)), "writes \"" + FOutputs[I] + "\" after " +
                                                           ReportedName(int(At->second)) + ", whose result it replaces"});
        At->second = I;
    }
}

TWindowBatchHost::~TWindowBatchHost()
{
    FRenders.HandBackRandomState();
}

std::string TWindowBatchHost::ReportedName(int Index) const
{
    // A selection may hold pictures of several folders, alike in name.
    return F.FileBox->IsSelection() ? F.FileBox->Path(Index) : F.FileBox->Name(Index);
}

int TWindowBatchHost::FileCount()
{
    // The list takes no changes while a run goes on.
    return int(FFiles.size());
}

std::string TWindowBatchHost::SelectFile(int Index)
{
    FSelected = Index;
    FRenders.Select(Index);
    F.FileBox->SetItemIndex(Index);
    return ReportedName(Index);
}

std::vector<std::string> TWindowBatchHost::RunSession()
{
    // An application that is quitting runs no more event loops: the picture
    // is then waited for without them.
    while (!FRenders.Ready())
        if (FWait.exec() < 0) break;
    TPictureSession Session = FRenders.Take();
    // A picture left as it is shows nothing of its own.
    if (FUpToDate[size_t(FSelected)]) return {};
    return F.ShowSession(F.FileBox->FileName(), std::move(Session));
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
    if (FUpToDate[size_t(FSelected)]) {
        ++FSkipped;
        return;
    }
    TFormTorvel::TMade Made = F.MakePicture(FSources);
    for (std::string& Line : Made.Warnings) FWarnings.push_back({ReportedName(F.FileBox->currentRow()), std::move(Line)});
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
