#include "tests/support/jpeg_layout.h"

#include <stdexcept>

namespace {

// The markers that begin a frame header: SOF0 to SOF15 but DHT, JPG and DAC.
bool IsFrameMarker(uint8_t Marker)
{
    return Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
}

// Where the marker after the coded data that begins at P lies: the first FF
// followed by neither a stuffed 0 nor a restart marker's code.
size_t EndOfCodedData(const std::vector<uint8_t>& File, size_t P)
{
    while (P + 1 < File.size() &&
           !(File[P] == 0xFF && File[P + 1] != 0 && (File[P + 1] < 0xD0 || File[P + 1] > 0xD7)))
        ++P;
    return P;
}

}  // namespace

TJpegLayout FindJpegLayout(const std::vector<uint8_t>& File)
{
    TJpegLayout Layout;
    bool HasFrame = false;
    size_t P = 2;  // past SOI
    while (P + 4 <= File.size()) {
        if (File[P] != 0xFF)
            break;
        const uint8_t Marker = File[P + 1];
        if (Marker == 0xFF) {  // fill byte
            ++P;
            continue;
        }
        const size_t Length = size_t(File[P + 2]) << 8 | File[P + 3];
        if (IsFrameMarker(Marker)) {
            Layout.Frame = P;
            HasFrame = true;
        }
        if (Marker == 0xDA) {
            if (!HasFrame)
                break;
            Layout.HeaderEnd = P + 2 + Length;
            return Layout;
        }
        P += 2 + Length;
    }
    throw std::runtime_error("no frame header and scan in this JPEG file");
}

void SetJpegSize(std::vector<uint8_t>& File, const TJpegLayout& Layout, int Width, int Height)
{
    // Marker, length (2 bytes), precision, then height and width, big-endian.
    File[Layout.Frame + 5] = uint8_t(Height >> 8);
    File[Layout.Frame + 6] = uint8_t(Height);
    File[Layout.Frame + 7] = uint8_t(Width >> 8);
    File[Layout.Frame + 8] = uint8_t(Width);
}

std::vector<uint8_t> WithSmallestScanRepeated(const std::vector<uint8_t>& File, int Copies)
{
    size_t Start = 0, End = 0;
    size_t P = 2;  // past SOI
    while (P + 4 <= File.size() && File[P] == 0xFF && File[P + 1] != 0xD9) {
        const size_t Next = P + 2 + (size_t(File[P + 2]) << 8 | File[P + 3]);
        if (File[P + 1] != 0xDA) {
            P = Next;
            continue;
        }
        const size_t ScanEnd = EndOfCodedData(File, Next);
        if (End == 0 || ScanEnd - P < End - Start) {
            Start = P;
            End = ScanEnd;
        }
        P = ScanEnd;
    }
    if (End == 0)
        throw std::runtime_error("no scan in this JPEG file");
    std::vector<uint8_t> Repeated(File.begin(), File.begin() + long(End));
    for (int I = 0; I < Copies; ++I)
        Repeated.insert(Repeated.end(), File.begin() + long(Start), File.begin() + long(End));
    Repeated.insert(Repeated.end(), File.begin() + long(End), File.end());
    return Repeated;
}
