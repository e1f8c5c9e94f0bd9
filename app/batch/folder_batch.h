// kelvane-batch's side of the batch loop on one thread: the folders'
// pictures as the list, each loaded, rendered and written in turn, the
// display for the progress, and Ctrl-C as the request to stop.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "app/batch/batch_picture.h"
#include "app/batch/progress_display.h"
#include "app/batch_run.h"
#include "app/geometry.h"
#include "app/source_files.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"

class TFolderBatch : public TBatchHost {
public:
    TFolderBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options, TProgressDisplay& Display,
                 const std::atomic<bool>& Interrupted);

    int FileCount() override { return int(FPictures.size()); }
    std::string SelectFile(int Index) override;
    // Each warning about the file is shown as it comes.
    std::vector<std::string> RunSession() override;
    void ShowPercentage(int Percent) override;
    void ProcessEvents() override {}
    void MakePicture() override;
    bool StopRequested() override { return FInterrupted.load(); }

private:
    std::vector<TBatchPicture> FPictures;
    const TSourceFiles FSources;  // the pictures' files as the run starts
    TScaleOptions FOptions;
    TProgressDisplay& FDisplay;
    const std::atomic<bool>& FInterrupted;
    const TBatchPicture* FSelected = nullptr;
    // The selected picture's preview and metadata, once rendered.
    TPicture FPreview;
    TPictureMetadata FMetadata;
};
