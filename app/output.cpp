#include "app/output.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <tuple>

#include "pictures/errors.h"
#include "pictures/png/png_writer.h"
#include "pictures/save_as_jpeg.h"
#include "pictures/webp/webp_writer.h"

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

// The picture held as a bitmap, nullptr when it holds none or an empty one.
const TBitmap* HeldBitmap(const TPicture& Picture)
{
    const auto* Bitmap = dynamic_cast<const TBitmap*>(Picture.Graphic());
    return Bitmap && !Bitmap->Empty() ? Bitmap : nullptr;
}

void WriteJpeg(TPicture& Preview, const std::string& Path, int Quality, const TPictureMetadata& Metadata, bool Nothing)
{
    std::string Cause;
    if (SaveAsJpeg(Preview, Path, Quality, &Cause, Metadata))
        return;
    if (Nothing)
        throw EPictureNotWritten(Cause);
    throw EJpegNotWritten(Path, Cause);
}

}  // namespace

std::string OutputFolder(const std::string& ListFolder, TResultFormat Format)
{
    return ListFolder + "/" + ResultExtension(Format);
}

std::string OutputFileIn(const std::string& Folder, const std::string& FileName, TResultFormat Format)
{
    const size_t Dot = FileName.rfind('.');
    const std::string Stem = Dot == std::string::npos ? FileName : FileName.substr(0, Dot);
    return Folder + "/" + Stem + "." + ResultExtension(Format);
}

std::string OutputFileName(const std::string& ListFolder, const std::string& FileName, TResultFormat Format)
{
    return OutputFileIn(OutputFolder(ListFolder, Format), FileName, Format);
}

bool ResultUpToDate(const std::string& Source, const std::string& Result)
{
    struct stat S, R;
    return stat(Source.c_str(), &S) == 0 && stat(Result.c_str(), &R) == 0 &&
           std::tie(R.st_mtim.tv_sec, R.st_mtim.tv_nsec) > std::tie(S.st_mtim.tv_sec, S.st_mtim.tv_nsec);
}

void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName,
                 TResultFormat Format, int Quality, const TSourceFiles& Sources)
{
    MakePictureIn(Preview, OutputFolder(ListFolder, Format), FileName, Format, Quality, Sources);
}

void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName,
                 TResultFormat Format, int Quality)
{
    MakePicture(Preview, ListFolder, FileName, Format, Quality, TSourceFiles(ListFolder + "/" + FileName));
}

void MakePictureIn(TPicture& Preview, const std::string& Folder, const std::string& FileName, TResultFormat Format,
                   int Quality, const TSourceFiles& Sources, const TPictureMetadata& Metadata)
{
    if (FileName.empty())
        return;
    // A folder that cannot be made is reported as itself, and nothing is
    // written into it.
    if (const std::error_code Error = MakeFolder(Folder)) {
        const std::string Message = "Cannot create folder \"" + Folder + "\". " + Error.message();
        if (Format == TResultFormat::Jpeg)
            throw EJpegNotWritten::FolderFailed(Message);
        throw EFCreateError(Message);
    }
    const std::string Path = OutputFileIn(Folder, FileName, Format);
    // Asked of the file that stands there now, just before the writer
    // replaces it, whatever stood there when the run began.
    Sources.CheckNotASource(Path);
    // A picture without pixels has nothing to write: no file is made, and the
    // writer's own message tells why.
    const TGraphic* Shown = Preview.Graphic();
    const bool Nothing = !Shown || Shown->Empty();
    try {
        switch (Format) {
        case TResultFormat::Jpeg: return WriteJpeg(Preview, Path, Quality, Metadata, Nothing);
        case TResultFormat::Bmp: return Preview.SaveToFile(Path);
        case TResultFormat::Png:
        case TResultFormat::Webp: {
            const TBitmap* Bitmap = HeldBitmap(Preview);
            if (!Bitmap)
                throw EInvalidGraphic("There is no picture to write");
            if (Format == TResultFormat::Png)
                return WritePngFile(*Bitmap, Path, Metadata);
            return WriteWebpFile(*Bitmap, Path, Quality, Metadata);
        }
        }
    } catch (const EInvalidGraphic& Error) {
        if (Nothing)
            throw EPictureNotWritten(Error.what());
        throw;
    }
}
