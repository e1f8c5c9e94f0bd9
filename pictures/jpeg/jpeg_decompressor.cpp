#include "pictures/jpeg/jpeg_decompressor.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_error.h"
#include "pictures/jpeg/jpeg_file_source.h"
#include "pictures/jpeg/jpeg_least_coded_size.h"
#include "pixel/picture_size.h"

// Releases libjpeg's object with itself, also when the decompressor's
// constructor fails after creating it.
struct TJpegDecompressState {
    jpeg_decompress_struct Info;
    TJpegErrorTrap Trap;
    TJpegWarnings Warnings;
    // The data source of a decompressor that reads a file; none for data in memory.
    std::unique_ptr<TJpegFileSource> FileSource;
    bool Created = false;

    ~TJpegDecompressState()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
    }
};

namespace {

// The steps below are the only places that call into libjpeg. Each arms the
// trap and holds nothing with a destructor, so an error jumps straight back
// to its setjmp and the step reports false.

bool CreateStep(TJpegDecompressState* S, const uint8_t* Data, size_t Size)
{
    S->Info.err = InitJpegErrorTrap(S->Trap);
    S->Trap.Warnings = &S->Warnings;
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_create_decompress(&S->Info);
    S->Created = true;
    // libjpeg's own memory (whole-picture coefficient buffers of progressive
    // files) is held to the bound of a picture's pixel memory; beyond it
    // libjpeg raises an error instead of taking more.
    S->Info.mem->max_memory_to_use = MaxPictureBytes;
    if (S->FileSource)
        S->Info.src = S->FileSource->Manager();
    else
        jpeg_mem_src(&S->Info, Data, static_cast<unsigned long>(Size));
    return true;
}

bool KeepMarkersStep(TJpegDecompressState* S)
{
    if (setjmp(S->Trap.Jump))
        return false;
    // 0xFFFF keeps a marker of any length whole.
    jpeg_save_markers(&S->Info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&S->Info, JPEG_APP0 + 2, 0xFFFF);
    return true;
}

// libjpeg sets the profile's memory aside with malloc; it is handed back in
// *Profile, to be freed by the caller, also when a later error strikes.
bool IccProfileStep(TJpegDecompressState* S, JOCTET** Profile, unsigned* Length)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_read_icc_profile(&S->Info, Profile, Length);
    return true;
}

bool ReadHeaderStep(TJpegDecompressState* S)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_read_header(&S->Info, TRUE);
    return true;
}

bool DecodedBytesStep(TJpegDecompressState* S, uint64_t* Bytes)
{
    if (setjmp(S->Trap.Jump))
        return false;
    *Bytes = DecodedBytes(S->Info);
    return true;
}

// libjpeg's code for what Start refuses after the header, before libjpeg sets
// memory aside for the picture; 0 for nothing.
int StartRefusal(const TJpegDecompressState* S)
{
    const jpeg_decompress_struct& I = S->Info;
    if (I.out_color_space != JCS_GRAYSCALE && I.out_color_space != JCS_RGB && I.out_color_space != JCS_CMYK)
        return JERR_CONVERSION_NOTIMPL;
    // Data that no coding of the whole picture fits in is refused before
    // libjpeg sets memory aside for the picture and decodes it from nothing.
    // Data above that line, cut short or not, is decoded as far as it goes.
    const uint64_t DataLeft = S->FileSource ? S->FileSource->BytesLeft() : I.src->bytes_in_buffer;
    if (DataLeft < LeastCodedBytes(I))
        return JERR_INPUT_EOF;
    return 0;
}

bool StartStep(TJpegDecompressState* S)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_decompress_struct& I = S->Info;
    if (const int Refusal = StartRefusal(S)) {
        I.err->msg_code = Refusal;
        return false;
    }
    I.scale_num = 1;
    I.scale_denom = 1;
    I.do_block_smoothing = TRUE;
    if (I.out_color_space == JCS_GRAYSCALE) {
        I.quantize_colors = TRUE;
        I.desired_number_of_colors = 236;
    } else if (I.out_color_space == JCS_RGB) {
        // The same values as RGB output, stored in the bitmap's byte order.
        I.out_color_space = JCS_EXT_BGR;
    }
    jpeg_start_decompress(&I);
    return true;
}

bool ReadRowsStep(TJpegDecompressState* S, uint8_t* const* Rows, int Count, int* Done)
{
    if (setjmp(S->Trap.Jump))
        return false;
    while (*Done < Count) {
        const JDIMENSION Got = jpeg_read_scanlines(&S->Info, const_cast<JSAMPARRAY>(Rows + *Done),
                                                   JDIMENSION(Count - *Done));
        if (Got == 0)
            break;
        *Done += int(Got);
    }
    return true;
}

bool FinishStep(TJpegDecompressState* S)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_finish_decompress(&S->Info);
    return true;
}

}  // namespace

TJpegDecompressor::TJpegDecompressor(const uint8_t* Data, size_t Size)
    : State(new TJpegDecompressState)
{
    if (!CreateStep(State.get(), Data, Size))
        RaiseJpegError(State->Trap);
}

TJpegDecompressor::TJpegDecompressor(const TFileHead& Head)
    : State(new TJpegDecompressState)
{
    State->FileSource = std::make_unique<TJpegFileSource>(Head);
    if (!CreateStep(State.get(), nullptr, 0))
        RaiseJpegError(State->Trap);
}

TJpegDecompressor::~TJpegDecompressor() = default;

void TJpegDecompressor::KeepMetadataMarkers()
{
    if (!KeepMarkersStep(State.get()))
        RaiseJpegError(State->Trap);
}

void TJpegDecompressor::ReadHeader()
{
    if (!ReadHeaderStep(State.get()))
        RaiseJpegError(State->Trap);
}

std::vector<std::span<const uint8_t>> TJpegDecompressor::KeptMarkers(int Marker) const
{
    std::vector<std::span<const uint8_t>> Kept;
    for (jpeg_saved_marker_ptr M = State->Info.marker_list; M; M = M->next)
        if (M->marker == Marker)
            Kept.emplace_back(M->data, M->data_length);
    return Kept;
}

std::vector<uint8_t> TJpegDecompressor::IccProfile()
{
    JOCTET* Profile = nullptr;
    unsigned Length = 0;
    const bool Read = IccProfileStep(State.get(), &Profile, &Length);
    const std::unique_ptr<JOCTET, decltype(&std::free)> Owned(Profile, &std::free);
    if (!Read)
        RaiseJpegError(State->Trap);
    return std::vector<uint8_t>(Profile, Profile + Length);
}

int TJpegDecompressor::Width() const
{
    return int(State->Info.image_width);
}

int TJpegDecompressor::Height() const
{
    return int(State->Info.image_height);
}

bool TJpegDecompressor::Gray() const
{
    return State->Info.jpeg_color_space == JCS_GRAYSCALE;
}

bool TJpegDecompressor::Arithmetic() const
{
    return State->Info.arith_code;
}

uint64_t TJpegDecompressor::DecodedBytes()
{
    uint64_t Bytes = 0;
    if (!DecodedBytesStep(State.get(), &Bytes))
        RaiseJpegError(State->Trap);
    return Bytes;
}

void TJpegDecompressor::CheckStart()
{
    if (const int Refusal = StartRefusal(State.get())) {
        State->Trap.Manager.msg_code = Refusal;
        RaiseJpegError(State->Trap);
    }
}

void TJpegDecompressor::Start()
{
    if (!StartStep(State.get()))
        RaiseJpegError(State->Trap);
}

TJpegRows TJpegDecompressor::Rows() const
{
    switch (State->Info.out_color_space) {
    case JCS_GRAYSCALE:
        return TJpegRows::GrayIndex;
    case JCS_CMYK:
        return TJpegRows::Cmyk;
    default:
        return TJpegRows::Bgr;
    }
}

int TJpegDecompressor::ColorCount() const
{
    return State->Info.actual_number_of_colors;
}

uint8_t TJpegDecompressor::ColorMapValue(int Index) const
{
    return State->Info.colormap[0][Index];
}

int TJpegDecompressor::ReadRows(uint8_t* const* Rows, int Count)
{
    int Done = 0;
    if (!ReadRowsStep(State.get(), Rows, Count, &Done))
        RaiseJpegError(State->Trap);
    return Done;
}

void TJpegDecompressor::Finish()
{
    if (!FinishStep(State.get()))
        RaiseJpegError(State->Trap);
}

std::vector<std::string> TJpegDecompressor::Warnings() const
{
    return State->Warnings.Texts();
}
