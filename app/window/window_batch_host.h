// "Make all pictures" as the main window runs it: its file list, its title,
// its event loop and the Escape key.
#pragma once

#include "app/batch_run.h"

class TFormTorvel;

class TWindowBatchHost : public TBatchHost {
public:
    explicit TWindowBatchHost(TFormTorvel& Form) : F(Form) {}

    int FileCount() override;
    std::string SelectFile(int Index) override;
    void RunSession() override;
    void ShowPercentage(int Percent) override;
    void ProcessEvents() override;
    void MakePicture() override;
    bool StopRequested() override;

private:
    TFormTorvel& F;
};
