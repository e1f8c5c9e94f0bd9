#include "tests/support/webp_files.h"

#include <webp/encode.h>

#include <stdexcept>
#include <string>

namespace {

using TBytes = std::vector<uint8_t>;

void PutLE(TBytes& Out, uint32_t Value, int Size)
{
    for (int I = 0; I < Size; ++I)
        Out.push_back(uint8_t(Value >> (8 * I)));
}

void PutChunk(TBytes& Out, const char* Tag, const TBytes& Payload)
{
    Out.insert(Out.end(), Tag, Tag + 4);
    PutLE(Out, uint32_t(Payload.size()), 4);
    Out.insert(Out.end(), Payload.begin(), Payload.end());
    if (Payload.size() % 2 != 0)
        Out.push_back(0);
}

// The VP8L chunk, header and payload, of a lossless 1x1 picture of Rgba
// (red in the lowest byte).
TBytes OnePixelVp8l(uint32_t Rgba)
{
    const uint8_t Pixel[4] = {uint8_t(Rgba), uint8_t(Rgba >> 8), uint8_t(Rgba >> 16), uint8_t(Rgba >> 24)};
    uint8_t* Coded = nullptr;
    const size_t Size = WebPEncodeLosslessRGBA(Pixel, 1, 1, 4, &Coded);
    if (Size < 20)
        throw std::runtime_error("libwebp did not code a pixel");
    // RIFF header (12 bytes), then the VP8L chunk: the file holds nothing else.
    const TBytes Chunk(Coded + 12, Coded + Size);
    WebPFree(Coded);
    return Chunk;
}

}  // namespace

TBytes WebpAnimationOfPixels(int CanvasWidth, int CanvasHeight, int Frames, uint32_t Rgba)
{
    const TBytes Frame = OnePixelVp8l(Rgba);
    TBytes Vp8x;
    PutLE(Vp8x, 0x02 | 0x10, 4);  // animation and alpha
    PutLE(Vp8x, uint32_t(CanvasWidth - 1), 3);
    PutLE(Vp8x, uint32_t(CanvasHeight - 1), 3);
    TBytes Anim;
    PutLE(Anim, 0xFFFFFFFF, 4);  // background colour, which viewers leave aside
    PutLE(Anim, 0, 2);           // loop for ever
    TBytes Anmf;
    PutLE(Anmf, 0, 3);    // x offset / 2
    PutLE(Anmf, 0, 3);    // y offset / 2
    PutLE(Anmf, 0, 3);    // width - 1
    PutLE(Anmf, 0, 3);    // height - 1
    PutLE(Anmf, 100, 3);  // duration in milliseconds
    Anmf.push_back(0);    // alpha-blended, not disposed
    Anmf.insert(Anmf.end(), Frame.begin(), Frame.end());

    TBytes Body = {'W', 'E', 'B', 'P'};
    PutChunk(Body, "VP8X", Vp8x);
    PutChunk(Body, "ANIM", Anim);
    for (int I = 0; I < Frames; ++I)
        PutChunk(Body, "ANMF", Anmf);
    TBytes File = {'R', 'I', 'F', 'F'};
    PutLE(File, uint32_t(Body.size()), 4);
    File.insert(File.end(), Body.begin(), Body.end());
    return File;
}
