// What a WebP file's headers tell before any pixel is decoded, checked
// against the program's limits, and the memory decoding it takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct TWebpFeatures {
    int Width = 0;   // the picture's size, an animation's canvas
    int Height = 0;
    bool HasAlpha = false;
    bool Animated = false;
    bool Lossless = false;  // a still picture coded losslessly (VP8L)
};

// Whether Bytes begin as a WebP file does: "RIFF", four bytes of length, "WEBP".
bool IsWebpData(std::span<const uint8_t> Bytes);

// The features of the WebP file whose first bytes (all of them, or only its
// headers: the first 30 bytes hold the size of any WebP file) are Head.
// Raises EInvalidGraphic for data that is not WebP or whose headers are
// damaged, and EPictureTooLarge for a picture whose 24-bit bitmap could not
// be held - before anything is set aside for its pixels.
TWebpFeatures ReadWebpFeatures(std::span<const uint8_t> Head);

// The memory decoding the picture takes: the 24-bit bitmap and libwebp's
// buffers as large as the picture.
uint64_t WebpDecodedBytes(const TWebpFeatures& Features);

// "The WebP data is damaged: " and what libwebp's Status (a VP8StatusCode)
// says in words; EOutOfMemory for a decoder that ran out of memory.
[[noreturn]] void ThrowWebpStatus(int Status);
// "The WebP data is damaged: " and Cause.
[[noreturn]] void ThrowWebpDamaged(const std::string& Cause);
