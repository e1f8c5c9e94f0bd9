#include "app/batch/folder_batch.h"

#include <utility>

#include "app/output.h"

TFolderBatch::TFolderBatch(TWorkflow& Core, std::string Folder, std::vector<std::string> Files,
                           const TScaleOptions& Options, TProgressDisplay& Display,
                           const std::atomic<bool>& Interrupted)
    : FCore(Core), FFolder(std::move(Folder)), FFiles(std::move(Files)), FOptions(Options), FDisplay(Display),
      FInterrupted(Interrupted)
{
}

std::string TFolderBatch::SelectFile(int Index)
{
    FSelected = FFiles[size_t(Index)];
    return FSelected;
}

std::vector<std::string> TFolderBatch::RunSession()
{
    const std::string Path = FFolder + "/" + FSelected;
    std::vector<std::string> Warnings = FCore.FileBoxClick(Path, FOptions).Warnings;
    for (const std::string& Warning : Warnings)
        FDisplay.Warning(Path, Warning);
    return Warnings;
}

void TFolderBatch::ShowPercentage(int Percent)
{
    FDisplay.Rendered(FSelected, Percent);
}

void TFolderBatch::MakePicture()
{
    ::MakePicture(FCore.Preview(), FFolder, FSelected, FOptions.Jpg, FOptions.Quality);
    FDisplay.Written(OutputFileName(FFolder, FSelected, FOptions.Jpg));
}
