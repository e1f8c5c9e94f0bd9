#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture_formats.h"

void RegisterJpegFormats(TPictureFormats& Formats)
{
    const TGraphicFactory Create = [] { return std::unique_ptr<TGraphic>(new TJPEGImage); };
    // The JPEG data is decoded once its header has been read: the extent is
    // what decoding would make of it.
    Formats.RegisterFileFormat("jpeg", "JPEG Image File", Create, ReadJpegExtent, "JPEG");
    Formats.RegisterFileFormat("jpg", "JPEG Image File", Create, ReadJpegExtent, "JPEG");
}
