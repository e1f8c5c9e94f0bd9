// A libjpeg data source that reads a file as libjpeg asks for its bytes, a
// block at a time: reading the header reads the file no further than the
// block the header ends in. At the end of the file it behaves as libjpeg's
// memory source does at the end of its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

class TFileHead;

class TJpegFileSource {
public:
    // Reads Head from its first byte; Head must outlive the source.
    explicit TJpegFileSource(const TFileHead& Head);
    TJpegFileSource(const TJpegFileSource&) = delete;
    TJpegFileSource& operator=(const TJpegFileSource&) = delete;

    // The source to hand to libjpeg as its src.
    jpeg_source_mgr* Manager() { return &FManager; }
    // Bytes of the file libjpeg has not taken yet: the rest of the block
    // and what follows it.
    uint64_t BytesLeft() const;

private:
    static constexpr size_t BlockSize = 65536;

    static boolean FillBlock(j_decompress_ptr Info);
    static void SkipBytes(j_decompress_ptr Info, long Count);
    static void Nothing(j_decompress_ptr) {}

    jpeg_source_mgr FManager;  // first, so libjpeg's pointer to it is a pointer to the source
    const TFileHead* FHead;
    uint64_t FNext = 0;  // where the next block starts in the file
    JOCTET FBlock[BlockSize];
};
