#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture_formats.h"

void RegisterJpegFormats(TPictureFormats& Formats)
{
    const TGraphicFactory Create = [] { return std::unique_ptr<TGraphic>(new TJPEGImage); };
    Formats.RegisterFileFormat("jpeg", "JPEG Image File", Create);
    Formats.RegisterFileFormat("jpg", "JPEG Image File", Create);
}
