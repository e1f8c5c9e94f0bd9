#include "app/output.h"

#include <filesystem>
#include <system_error>

#include "pictures/errors.h"
#include "pictures/save_as_jpeg.h"

namespace {

// Makes Folder unless it is there already; gives why it is not a folder now.
std::error_code MakeFolder(const std::string& Folder)
{
    std::error_code Error;
    std::filesystem::create_directory(Folder, Error);
    // Something else of that name stands in the way.
    if (Error == std::errc::file_exists)
        return std::make_error_code(std::errc::not_a_directory);
    return Error;
}

}  // namespace

std::string OutputFolder(const std::string& ListFolder, bool Jpg)
{
    return ListFolder + "/" + (Jpg ? "jpg" : "bmp");
}

std::string OutputFileIn(const std::string& Folder, const std::string& FileName, bool Jpg)
{
    const size_t Dot = FileName.rfind('.');
    const std::string Stem = Dot == std::string::npos ? FileName : FileName.substr(0, Dot);
    return Folder + "/" + Stem + (Jpg ? ".jpg" : ".bmp");
}

std::string OutputFileName(const std::string& ListFolder, const std::string& FileName, bool Jpg)
{
    return OutputFileIn(OutputFolder(ListFolder, Jpg), FileName, Jpg);
}

void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName, bool Jpg,
                 int Quality, const TSourceFiles& Sources)
{
    MakePictureIn(Preview, OutputFolder(ListFolder, Jpg), FileName, Jpg, Quality, Sources);
}

void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName, bool Jpg,
                 int Quality)
{
    MakePicture(Preview, ListFolder, FileName, Jpg, Quality, TSourceFiles(ListFolder + "/" + FileName));
}

void MakePictureIn(TPicture& Preview, const std::string& Folder, const std::string& FileName, bool Jpg, int Quality,
                   const TSourceFiles& Sources, const TJpegMetadata& Metadata)
{
    if (FileName.empty())
        return;
    // A folder that cannot be made is reported as itself, and nothing is
    // written into it.
    if (const std::error_code Error = MakeFolder(Folder)) {
        const std::string Message = "Cannot create folder \"" + Folder + "\". " + Error.message();
        if (Jpg)
            throw EJpegNotWritten::FolderFailed(Message);
        throw EFCreateError(Message);
    }
    const std::string Path = OutputFileIn(Folder, FileName, Jpg);
    // Asked of the file that stands there now, just before the writer
    // replaces it, whatever stood there when the run began.
    Sources.CheckNotASource(Path);
    // A picture without pixels has nothing to write: no file is made, and the
    // writer's own message tells why.
    const TGraphic* Shown = Preview.Graphic();
    const bool Nothing = !Shown || Shown->Empty();
    if (Jpg) {
        std::string Cause;
        if (SaveAsJpeg(Preview, Path, Quality, &Cause, Metadata))
            return;
        if (Nothing)
            throw EPictureNotWritten(Cause);
        throw EJpegNotWritten(Path, Cause);
    }
    try {
        Preview.SaveToFile(Path);
    } catch (const EInvalidGraphic& Error) {
        if (Nothing)
            throw EPictureNotWritten(Error.what());
        throw;
    }
}
