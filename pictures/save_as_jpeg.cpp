#include "pictures/save_as_jpeg.h"

#include <exception>

#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"

bool SaveAsJpeg(TPicture& Picture, const std::string& FileName, int Quality)
{
    try {
        TJPEGImage Jpeg;
        Jpeg.Assign(Picture.Bitmap());
        Jpeg.CompressionQuality = Quality;
        Jpeg.SaveToFile(FileName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
