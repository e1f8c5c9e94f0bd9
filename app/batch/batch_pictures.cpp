#include "app/batch/batch_pictures.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

#include "app/batch/terminal_text.h"
#include "app/output.h"
#include "app/picture_listing.h"
#include "pictures/picture_formats.h"

std::string TrimFolder(std::string Folder)
{
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    return Folder;
}

std::vector<TBatchPicture> ListPictures(const TBatchArguments& Args)
{
    std::vector<TBatchPicture> Pictures;
    const bool Several = Args.Folders.size() > 1;
    for (const std::string& Given : Args.Folders) {
        const std::string Folder = TrimFolder(Given);
        std::error_code Error;
        if (!std::filesystem::is_directory(Folder, Error))
            throw EUsageError("\"" + Folder + "\" is not a folder");
        std::vector<std::string> Files;
        try {
            Files = ListPictureFiles(Folder, RemovePlatformFormats(PictureFormats().Mask()));
        } catch (const EError& E) {
            throw EUsageError(E.what());
        }
        if (Files.empty())
            std::fprintf(stderr, "kelvane-batch: no pictures (%s) in \"%s\"\n", PictureFormats().Kinds().c_str(),
                         TerminalText(Folder).c_str());
        const TResultFormat Format = ResultFormat(Args.Options);
        const std::string Output = Args.Output.empty() ? OutputFolder(Folder, Format) : TrimFolder(Args.Output);
        for (std::string& Name : Files) {
            TBatchPicture Picture;
            Picture.Folder = Folder;
            Picture.Name = std::move(Name);
            Picture.Shown = Several ? Picture.Path() : Picture.Name;
            Picture.OutputFolder = Output;
            Picture.Output = OutputFileIn(Output, Picture.Name, Format);
            Pictures.push_back(std::move(Picture));
        }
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
        auto [At, New] = Earlier.try_emplace(Picture.Output, &Picture);
        if (!New)
            Display.Warning(Picture.Path(), "writes \"" + Picture.Output + "\" after " + At->second->Path() +
                                                ", whose result it replaces");
        At->second = &Picture;
    }
}
