/*
 * Checks whether a result buffer can be held, raising EPictureTooLarge with the size when it
 * cannot.
 */
#include "app/result_size.h"

#include <string>

#include "pixel/errors.h"
#include "pixel/fast_bmp.h"
#include "pixel/picture_size.h"

void CheckBufferSize(int64_t Width, int64_t Height)
{
    if (!PictureSize(Width, Height, TFastBmp::BitsPerPixel).Fits)
        throw EPictureTooLarge("The result would be " + std::to_string(Width) + "x" + std::to_string(Height) +
                               " pixels, more than a picture may hold. Choose a smaller box or another side priority.");
}

void CheckResultSize(int Width, int Height, const TScaleOptions& Options)
{
    // These are the sizing steps a render takes before its buffer check, so the limit can be
    // tested from a source's size alone.
    const double Aspect = double(Width) / double(Height);
    const TTargetGeometry Geometry = SourceGeometry(Aspect, Width, Height, Options);
    const TDestinationSize Size = DestinationSize(Geometry, Options);
    CheckBufferSize(Size.Width, Size.Height);
}
