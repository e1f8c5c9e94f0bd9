#include "pictures/jpeg/jpeg_compressor.h"

#include <cstdlib>

#include "pictures/jpeg/jpeg_error.h"
#include "pictures/jpeg/jpeg_metadata.h"

namespace {

// The compressed bytes grow in a block of our own, so that every block is
// known and freed on every path (libjpeg's own memory destination loses track
// of a block it has replaced when an error strikes).
struct TGrowingDestination {
    jpeg_destination_mgr Manager;  // first, so libjpeg's pointer to it is a pointer to this
    JOCTET* Buffer = nullptr;
    size_t Capacity = 0;
    size_t Length = 0;
};

constexpr size_t FirstBlock = 65536;

void InitDestination(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TGrowingDestination*>(Info->dest);
    D->Buffer = static_cast<JOCTET*>(std::malloc(FirstBlock));
    if (!D->Buffer)
        ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    D->Capacity = FirstBlock;
    D->Manager.next_output_byte = D->Buffer;
    D->Manager.free_in_buffer = D->Capacity;
}

// Called when the block is full: doubles it.
boolean GrowDestination(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TGrowingDestination*>(Info->dest);
    const size_t Larger = D->Capacity * 2;
    auto* Grown = static_cast<JOCTET*>(std::realloc(D->Buffer, Larger));
    if (!Grown)
        ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    D->Buffer = Grown;
    D->Manager.next_output_byte = Grown + D->Capacity;
    D->Manager.free_in_buffer = Larger - D->Capacity;
    D->Capacity = Larger;
    return TRUE;
}

void TermDestination(j_compress_ptr Info)
{
    auto* D = reinterpret_cast<TGrowingDestination*>(Info->dest);
    D->Length = D->Capacity - D->Manager.free_in_buffer;
}

}  // namespace

// Releases libjpeg's object and the output block with itself, also when the
// compressor's constructor fails after creating them.
struct TJpegCompressState {
    jpeg_compress_struct Info;
    TJpegErrorTrap Trap;
    TGrowingDestination Destination;
    bool Created = false;

    ~TJpegCompressState()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
        std::free(Destination.Buffer);
    }
};

namespace {

// The steps below are the only places that call into libjpeg. Each arms the
// trap and holds nothing with a destructor, so an error jumps straight back
// to its setjmp and the step reports false.

bool StartStep(TJpegCompressState* S, int Width, int Height, int Quality)
{
    S->Info.err = InitJpegErrorTrap(S->Trap);
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_create_compress(&S->Info);
    S->Created = true;
    S->Destination.Manager.init_destination = InitDestination;
    S->Destination.Manager.empty_output_buffer = GrowDestination;
    S->Destination.Manager.term_destination = TermDestination;
    S->Info.dest = &S->Destination.Manager;

    S->Info.image_width = JDIMENSION(Width);
    S->Info.image_height = JDIMENSION(Height);
    S->Info.input_components = 3;
    // RGB pixels, handed over in the bitmap's byte order (blue, green, red):
    // libjpeg treats this exactly as RGB input, defaults included.
    S->Info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&S->Info);
    jpeg_set_quality(&S->Info, Quality, TRUE);
    jpeg_start_compress(&S->Info, TRUE);
    return true;
}

bool MetadataStep(TJpegCompressState* S, std::span<const uint8_t> Exif, std::span<const uint8_t> Icc)
{
    if (setjmp(S->Trap.Jump))
        return false;
    if (Exif.size() > MaxExifBytes || Icc.size() > MaxIccBytes)
        ERREXIT(&S->Info, JERR_BAD_LENGTH);
    if (!Exif.empty())
        jpeg_write_marker(&S->Info, JPEG_APP0 + 1, Exif.data(), unsigned(Exif.size()));
    if (!Icc.empty())
        jpeg_write_icc_profile(&S->Info, Icc.data(), unsigned(Icc.size()));
    return true;
}

bool WriteRowsStep(TJpegCompressState* S, const uint8_t* const* Rows, int Count)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_write_scanlines(&S->Info, const_cast<JSAMPARRAY>(Rows), JDIMENSION(Count));
    return true;
}

bool FinishStep(TJpegCompressState* S)
{
    if (setjmp(S->Trap.Jump))
        return false;
    jpeg_finish_compress(&S->Info);
    return true;
}

}  // namespace

TJpegCompressor::TJpegCompressor(int Width, int Height, int Quality)
    : State(new TJpegCompressState)
{
    if (!StartStep(State.get(), Width, Height, Quality))
        RaiseJpegError(State->Trap);
}

TJpegCompressor::~TJpegCompressor() = default;

void TJpegCompressor::WriteMetadata(std::span<const uint8_t> Exif, std::span<const uint8_t> Icc)
{
    if (!MetadataStep(State.get(), Exif, Icc))
        RaiseJpegError(State->Trap);
}

void TJpegCompressor::WriteRows(const uint8_t* const* Rows, int Count)
{
    if (!WriteRowsStep(State.get(), Rows, Count))
        RaiseJpegError(State->Trap);
}

std::vector<uint8_t> TJpegCompressor::Finish()
{
    if (!FinishStep(State.get()))
        RaiseJpegError(State->Trap);
    const TGrowingDestination& D = State->Destination;
    return std::vector<uint8_t>(D.Buffer, D.Buffer + D.Length);
}
