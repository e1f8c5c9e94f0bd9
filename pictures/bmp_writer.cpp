#include "pictures/atomic_write.h"
#include "pictures/bitmap.h"
#include "pictures/errors.h"

std::vector<uint8_t> TBitmap::SaveToBytes() const
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

void TBitmap::SaveToFile(const std::string& FileName) const
{
    WriteFileAtomically(FileName, SaveToBytes());
}
