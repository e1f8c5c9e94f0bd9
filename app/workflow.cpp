/*
 * Keeps the preview with the last result and its geometry, so that ShowResult can compose the
 * preview again without rendering. After ClearPreview, ShowResult does nothing.
 */
#include "app/workflow.h"

#include <utility>

void TWorkflow::Show(TRenderedPicture Rendered)
{
    FPreview = std::move(Rendered.Preview);
    FCurrentResult = std::move(Rendered.Result);
    FKeptGeometry = Rendered.Geometry;
}

void TWorkflow::ShowResult(const TScaleOptions& Options)
{
    if (FCurrentResult)
        ComposeResult(FPreview, *FCurrentResult, FKeptGeometry, Options);
}

void TWorkflow::ClearPreview()
{
    FPreview = TPicture();
    FCurrentResult.reset();
}
