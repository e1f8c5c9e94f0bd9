// A HEIF file (HEIC, AVIF) opened with libheif over bytes held in memory,
// with the program's limits set before anything is read, and its primary
// picture's handle.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct heif_context;
struct heif_image_handle;
struct heif_error;

// The most top-level pictures a file may hold. A phone's burst or a
// collection holds tens; libheif sets up a handle with its properties for
// each one as it reads the file, so a file of thousands of tiny pictures
// costs memory and time for pictures of which only the primary is read.
inline constexpr int MaxHeifPictures = 1000;

class THeifFile {
public:
    // Reads the boxes of the HEIF file in Bytes (which must outlive this),
    // not its coded pixels. Raises EInvalidGraphic "The HEIF data is damaged:
    // ..." for data libheif cannot read, and for a file of more than
    // MaxHeifItems items (before libheif reads them) or MaxHeifPictures
    // pictures; EPictureTooLarge for a primary picture,
    // after its turn and mirror, over the program's limits.
    explicit THeifFile(std::span<const uint8_t> Bytes);

    heif_context* Context() const { return FContext.get(); }
    const heif_image_handle* Primary() const { return FPrimary.get(); }
    // The top-level pictures of the file, the primary one among them.
    int Pictures() const { return FPictures; }
    // The primary picture's size as shown: after its turn and mirror.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool HasAlpha() const { return FHasAlpha; }
    // Bits per luma sample: 8, or 10 or 12 for a picture of more (8 where
    // the file does not tell).
    int Bits() const { return FBits; }

    // The memory decoding the primary picture takes: the 24-bit bitmap,
    // libheif's R,G,B(,A) picture and the codec's planes.
    uint64_t DecodedBytes() const;

private:
    struct TFreeContext {
        void operator()(heif_context* Context) const;
    };
    struct TReleaseHandle {
        void operator()(heif_image_handle* Handle) const;
    };
    std::unique_ptr<heif_context, TFreeContext> FContext;
    std::unique_ptr<heif_image_handle, TReleaseHandle> FPrimary;
    int FPictures = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FHasAlpha = false;
    int FBits = 8;
};

// Raises what Error (not Ok) means in words: EOutOfMemory for memory that ran
// out, EInvalidGraphic "The HEIF data is damaged: ..." otherwise.
void ThrowHeifError(const heif_error& Error);
