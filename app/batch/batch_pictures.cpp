/*
 * Turns the run's paths into TBatchPicture entries and checks them before anything is written.
 * ListPictures selects the pictures and names them and their outputs, SourceFilesOf records their
 * files, MarkUpToDate flags results to keep, and WarnOfSharedOutputs reports outputs written
 * twice. WarnOfSharedOutputs skips pictures marked up to date, so it gives the right answer only
 * after MarkUpToDate.
 */
#include "app/batch/batch_pictures.h"

#include <cstdio>
#include <map>
#include <utility>

#include "app/batch/terminal_text.h"
#include "app/output.h"
#include "app/picture_selection.h"
#include "pictures/picture_formats.h"

std::vector<TBatchPicture> ListPictures(const TBatchArguments& Args)
{
    TPictureSelection Selection;
    try {
        Selection = SelectPictures(Args.Paths, RemovePlatformFormats(PictureFormats().Mask()));
    } catch (const EError& E) {
        // Selection failures become usage errors, so a bad path ends the run with exit status 2
        // before anything is written.
        throw EUsageError(E.what());
    }
    for (const std::string& File : Selection.NotPictures)
        std::fprintf(stderr, "kelvane-batch: \"%s\" is not a picture (%s); it is left out\n",
                     TerminalText(File).c_str(), PictureFormats().Kinds().c_str());
    for (const std::string& Folder : Selection.EmptyFolders)
        std::fprintf(stderr, "kelvane-batch: no pictures (%s) in \"%s\"\n", PictureFormats().Kinds().c_str(),
                     TerminalText(Folder).c_str());
    const TResultFormat Format = ResultFormat(Args.Options);
    // A single folder names its pictures by their names alone.
    const bool Several = Args.Paths.size() > 1;
    std::vector<TBatchPicture> Pictures;
    for (TSelectedPicture& Selected : Selection.Pictures) {
        TBatchPicture Picture;
        // Shown is the path as given when several paths were given or the picture was named as a
        // file; the pictures of a single folder show their names alone.
        Picture.Shown = Several || !Selected.InFolder ? std::move(Selected.Given) : Selected.Name;
        Picture.Folder = std::move(Selected.Folder);
        Picture.Name = std::move(Selected.Name);
        Picture.OutputFolder =
            Args.Output.empty() ? OutputFolder(Picture.Folder, Format) : WithoutTrailingSeparators(Args.Output);
        Picture.Output = OutputFileIn(Picture.OutputFolder, Picture.Name, Format);
        Pictures.push_back(std::move(Picture));
    }
    return Pictures;
}

TSourceFiles SourceFilesOf(const std::vector<TBatchPicture>& Pictures)
{
    TSourceFiles Sources;
    for (const TBatchPicture& Picture : Pictures)
        Sources.Add(Picture.Path());
    return Sources;
}

void MarkUpToDate(std::vector<TBatchPicture>& Pictures)
{
    for (TBatchPicture& Picture : Pictures)
        Picture.UpToDate = ResultUpToDate(Picture.Path(), Picture.Output);
}

void WarnOfSharedOutputs(const std::vector<TBatchPicture>& Pictures, TProgressDisplay& Display)
{
    std::map<std::string, const TBatchPicture*> Earlier;
    for (const TBatchPicture& Picture : Pictures) {
        if (Picture.UpToDate)
            continue;
        // The map keeps each output's latest writer. try_emplace records the first one; a later
        // one is warned against the previous writer and then takes its place. If A, B and C all
        // write x, B is warned after A and C after B.
        auto [At, New] = Earlier.try_emplace(Picture.Output, &Picture);
        if (!New)
            Display.Warning(Picture.Path(), "writes \"" + Picture.Output + "\" after " + At->second->Path() +
                                                ", whose result it replaces");
        At->second = &Picture;
    }
}
