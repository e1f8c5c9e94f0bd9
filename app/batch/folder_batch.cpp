#include "app/batch/folder_batch.h"

#include <utility>

#include "app/batch/picture_output.h"

TFolderBatch::TFolderBatch(TWorkflow& Core, std::vector<TBatchPicture> Pictures, const TScaleOptions& Options,
                           TProgressDisplay& Display, const std::atomic<bool>& Interrupted)
    : FCore(Core), FPictures(std::move(Pictures)), FOptions(Options), FDisplay(Display), FInterrupted(Interrupted)
{
}

std::string TFolderBatch::SelectFile(int Index)
{
    FSelected = &FPictures[size_t(Index)];
    return FSelected->Shown;
}

std::vector<std::string> TFolderBatch::RunSession()
{
    if (FSelected->UpToDate)
        return {};
    std::vector<std::string> Warnings = FCore.FileBoxClick(FSelected->Path(), FOptions).Warnings;
    for (const std::string& Warning : Warnings)
        FDisplay.Warning(FSelected->Path(), Warning);
    return Warnings;
}

void TFolderBatch::ShowPercentage(int Percent)
{
    FDisplay.Rendered(FSelected->Shown, Percent);
}

void TFolderBatch::MakePicture()
{
    WriteBatchPicture(FCore.Preview(), FCore.LastSession().Metadata, *FSelected, FOptions, FDisplay);
}
