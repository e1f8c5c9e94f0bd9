#include "pictures/bitmap_rows.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_compressor.h"

namespace {

// Rows handed to libjpeg at a time when they must be turned into 24 bits first.
constexpr int ChunkRows = 16;

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TBitmap& Bitmap, int Quality, const TPictureMetadata& Metadata)
{
    const int Width = Bitmap.Width();
    const int Height = Bitmap.Height();
    // An EXIF block from a file without a JFIF marker (as cameras write them)
    // comes first after the start of the picture, where it stood: some maker
    // notes point into the file by offsets from its start (a preview, a
    // camera's decision data), which a JFIF marker before it would shift.
    const bool Jfif = Metadata.Exif.empty() || Metadata.Density.has_value();
    TJpegCompressor Compressor(Width, Height, Quality, Metadata.Density, Jfif);
    Compressor.WriteMetadata(Metadata);
    if (Bitmap.BitsPerPixel() == 24) {
        // A 24-bit row already holds blue, green, red: libjpeg reads it in place.
        std::vector<const uint8_t*> Rows(static_cast<size_t>(Height));
        for (int Y = 0; Y < Height; ++Y)
            Rows[size_t(Y)] = Bitmap.ScanLine(Y);
        Compressor.WriteRows(Rows.data(), Height);
    } else {
        const TBitmapRows Source(Bitmap);
        std::vector<TPixel> Chunk(size_t(Width) * ChunkRows);
        const uint8_t* Rows[ChunkRows];
        for (int K = 0; K < ChunkRows; ++K)
            Rows[K] = reinterpret_cast<const uint8_t*>(Chunk.data() + size_t(K) * size_t(Width));
        for (int Y = 0; Y < Height; Y += ChunkRows) {
            const int Count = std::min(ChunkRows, Height - Y);
            for (int K = 0; K < Count; ++K)
                Source.ReadRow(Y + K, Chunk.data() + size_t(K) * size_t(Width));
            Compressor.WriteRows(Rows, Count);
        }
    }
    return Compressor.Finish();
}
