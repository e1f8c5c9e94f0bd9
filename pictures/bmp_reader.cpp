/*
 * Refuses every stream with EInvalidGraphic, without reading from it.
 */
#include "pictures/bitmap.h"
#include "pictures/errors.h"
#include "pictures/stream.h"

void TBitmap::LoadFromStream(TStream&)
{
    throw EInvalidGraphic("Bitmap image is not valid");
}
