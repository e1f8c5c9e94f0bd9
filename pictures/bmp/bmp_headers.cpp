#include "pictures/bmp/bmp_headers.h"

#include "pictures/little_endian.h"

void PutBmpFileHeader(uint8_t* At, uint32_t FileSize, uint32_t OffBits)
{
    PutLE16(At, BmpSignature);
    PutLE32(At + 2, FileSize);
    PutLE32(At + 6, 0);  // two reserved words
    PutLE32(At + 10, OffBits);
}

void PutBmpInfoHeader(uint8_t* At, const TBmpInfoHeader& Header)
{
    PutLE32(At, BmpInfoHeaderSize);
    PutLE32(At + 4, uint32_t(Header.Width));
    PutLE32(At + 8, uint32_t(Header.Height));
    PutLE16(At + 12, 1);  // planes
    PutLE16(At + 14, Header.BitCount);
    PutLE32(At + 16, Header.Compression);
    PutLE32(At + 20, Header.SizeImage);
    PutLE32(At + 24, uint32_t(Header.XPelsPerMeter));
    PutLE32(At + 28, uint32_t(Header.YPelsPerMeter));
    PutLE32(At + 32, Header.ClrUsed);
    PutLE32(At + 36, Header.ClrImportant);
}
