// Placeholder until the JPEG support lands: every JPEG file fails to load.
#include "pictures/jpeg/jpeg_image.h"

#include "pictures/errors.h"
#include "pictures/picture_formats.h"
#include "pictures/stream.h"

void TJPEGImage::LoadFromStream(TStream&)
{
    throw EJPEG("JPEG error #53");
}

void TJPEGImage::SaveToFile(const std::string&) const
{
    throw EJPEG("JPEG error #53");
}

const TBitmap& TJPEGImage::GetBitmap()
{
    return FBitmap;
}

void TJPEGImage::Assign(const TBitmap& Bitmap)
{
    FBitmap = Bitmap;
}

void RegisterJpegFormats(TPictureFormats& Formats)
{
    const TGraphicFactory Create = [] { return std::unique_ptr<TGraphic>(new TJPEGImage); };
    Formats.RegisterFileFormat("jpeg", "JPEG Image File", Create);
    Formats.RegisterFileFormat("jpg", "JPEG Image File", Create);
}
