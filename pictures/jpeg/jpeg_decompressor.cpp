#include "pictures/jpeg/jpeg_decompressor.h"

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_error.h"
#include "pictures/jpeg/jpeg_file_source.h"
#include "pictures/jpeg/jpeg_least_coded_size.h"
#include "pictures/jpeg/jpeg_metadata_markers.h"
#include "pixel/picture_size.h"

namespace {

// libjpeg's progress monitor, which it calls over and over while it reads
// the scans of a file of several: it stops the reading through the error
// trap once the file has more than MaxJpegScans scans.
struct TScanCount {
    jpeg_progress_mgr Manager{};  // first, so libjpeg's pointer to it is a pointer to the count
    bool TooMany = false;

    static void Check(j_common_ptr Common)
    {
        const auto Info = reinterpret_cast<j_decompress_ptr>(Common);
        if (Info->input_scan_number > MaxJpegScans) {
            reinterpret_cast<TScanCount*>(Info->progress)->TooMany = true;
            Common->err->error_exit(Common);
        }
    }
};

}  // namespace

// Releases libjpeg's object with itself, also when the decompressor's
// constructor fails after creating it.
struct TJpegDecompressState {
    jpeg_decompress_struct Info;
    TJpegErrorTrap Trap;
    TJpegWarnings Warnings;
    TScanCount Scans;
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
    S->Scans.Manager.progress_monitor = &TScanCount::Check;
    S->Info.progress = &S->Scans.Manager;
    if (S->FileSource)
        S->Info.src = S->FileSource->Manager();
    else
        jpeg_mem_src(&S->Info, Data, static_cast<unsigned long>(Size));
    return true;
}

bool KeepMarkersStep(TJpegDecompressState* S, TPictureMetadataMarkers* Markers)
{
    if (setjmp(S->Trap.Jump))
        return false;
    Markers->Install(S->Info);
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

bool StartStep(TJpegDecompressState* S, int ScaleEighths)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_decompress_struct& I = S->Info;
    if (const int Refusal = StartRefusal(S)) {
        I.err->msg_code = Refusal;
        return false;
    }
    I.scale_num = ScaleEighths < 8 ? unsigned(ScaleEighths) : 1;
    I.scale_denom = ScaleEighths < 8 ? 8 : 1;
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

// Raises the error that stopped a step: the scans' count, or libjpeg's.
[[noreturn]] void RaiseStepError(const TJpegDecompressState* S)
{
    if (S->Scans.TooMany)
        throw EJPEG("The JPEG file has more than " + std::to_string(MaxJpegScans) +
                    " scans; no encoder makes so many, so it is refused.");
    RaiseJpegError(S->Trap);
}

}  // namespace

TJpegDecompressor::TJpegDecompressor(const uint8_t* Data, size_t Size)
    : State(new TJpegDecompressState)
{
    if (!CreateStep(State.get(), Data, Size))
        RaiseStepError(State.get());
}

TJpegDecompressor::TJpegDecompressor(const TFileHead& Head)
    : State(new TJpegDecompressState)
{
    State->FileSource = std::make_unique<TJpegFileSource>(Head);
    if (!CreateStep(State.get(), nullptr, 0))
        RaiseStepError(State.get());
}

TJpegDecompressor::~TJpegDecompressor() = default;

void TJpegDecompressor::KeepMetadataMarkers(TPictureMetadataMarkers& Markers)
{
    if (!KeepMarkersStep(State.get(), &Markers))
        RaiseStepError(State.get());
}

void TJpegDecompressor::ReadHeader()
{
    if (!ReadHeaderStep(State.get()))
        RaiseStepError(State.get());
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

std::optional<TJfifDensity> TJpegDecompressor::Density() const
{
    const jpeg_decompress_struct& I = State->Info;
    if (!I.saw_JFIF_marker)
        return std::nullopt;
    return TJfifDensity{I.density_unit, I.X_density, I.Y_density};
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

void TJpegDecompressor::Start(int ScaleEighths)
{
    if (!StartStep(State.get(), ScaleEighths))
        RaiseStepError(State.get());
}

int TJpegDecompressor::OutputWidth() const
{
    return int(State->Info.output_width);
}

int TJpegDecompressor::OutputHeight() const
{
    return int(State->Info.output_height);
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
        RaiseStepError(State.get());
    return Done;
}

void TJpegDecompressor::Finish()
{
    if (!FinishStep(State.get()))
        RaiseStepError(State.get());
}

std::vector<std::string> TJpegDecompressor::Warnings() const
{
    return State->Warnings.Texts();
}
