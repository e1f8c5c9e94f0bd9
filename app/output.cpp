#include "app/output.h"

#include <filesystem>
#include <system_error>

#include "pictures/save_as_jpeg.h"

std::string OutputFolder(const std::string& ListFolder, bool Jpg)
{
    return ListFolder + "/" + (Jpg ? "jpg" : "bmp");
}

std::string OutputFileName(const std::string& ListFolder, const std::string& FileName, bool Jpg)
{
    const size_t Dot = FileName.rfind('.');
    const std::string Stem = Dot == std::string::npos ? FileName : FileName.substr(0, Dot);
    return OutputFolder(ListFolder, Jpg) + "/" + Stem + (Jpg ? ".jpg" : ".bmp");
}

void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName, bool Jpg,
                 int Quality)
{
    if (FileName.empty())
        return;
    // A folder that cannot be created is not reported here: the write below
    // then fails with its own message.
    std::error_code Ignored;
    std::filesystem::create_directory(OutputFolder(ListFolder, Jpg), Ignored);
    const std::string Path = OutputFileName(ListFolder, FileName, Jpg);
    if (Jpg) {
        if (!SaveAsJpeg(Preview, Path, Quality))
            throw EJpegNotWritten(Path);
    } else {
        Preview.SaveToFile(Path);
    }
}
