// The inputs of the bounded-cost test: mutants of every picture file of the
// corpus, made the same way on every run, and the files named by the checks
// of sizes, made small, sparse, or standing for a device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct TCostlyInput {
    enum TKind {
        Bytes,       // a file holding Data
        Sparse,      // a file of SparseSize zero bytes that takes no disk
        ZeroDevice,  // a link to /dev/zero where a picture file is expected
    };
    std::string Name;       // what it is, for the test's messages
    std::string Extension;  // "bmp", "pcx", "jpg", "png", "webp", "gif", "tif", "heic" or "avif"
    TKind Kind = Bytes;
    std::vector<uint8_t> Data;
    uint64_t SparseSize = 0;
    std::string Message;    // a text the refusal must hold; empty when any outcome will do
    bool Written = false;   // it must be written
    bool Photo = false;     // loaded with the photo options, which read its metadata
};

// Hands each picture file of the corpus to Visit with its header's sizes set
// to extremes, cut short, and with bytes changed at places drawn from a fixed
// seed; one file's mutants at a time, so that few are held at once. HEIF
// and TIFF mutants are loaded with the photo options.
void ForEachCorpusMutant(const std::function<void(const TCostlyInput&)>& Visit);

// The small files that once claimed huge pictures, files with data enough for
// pictures too large to work on, a file larger than any picture file,
// /dev/zero in a picture file's place, files that claim the largest picture
// their data lets them, a file of more scans than the limit, and one of very
// many metadata markers; the HEIF and TIFF files among them both with and
// without the photo options.
std::vector<TCostlyInput> NamedCases();

// Puts Input at Path, whose name ends in its extension.
void PutInput(const TCostlyInput& Input, const std::filesystem::path& Path);
