#include "pictures/jpeg/jpeg_compressor.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

#include "pictures/jpeg/jpeg_error.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/xmp_extension.h"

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

bool StartStep(TJpegCompressState* S, int Width, int Height, int Quality, std::optional<TJfifDensity> Density,
               bool Jfif)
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
    if (Density) {
        S->Info.density_unit = Density->Unit;
        S->Info.X_density = Density->X;
        S->Info.Y_density = Density->Y;
    }
    S->Info.write_JFIF_header = Jfif ? TRUE : FALSE;
    jpeg_start_compress(&S->Info, TRUE);
    return true;
}

// Writes a marker of Code whose payload is Head followed by Body, through
// libjpeg's marker writer, a byte at a time after the header.
void WriteMarker(j_compress_ptr Info, int Code, std::string_view Head, std::span<const uint8_t> Body)
{
    jpeg_write_m_header(Info, Code, unsigned(Head.size() + Body.size()));
    for (const char C : Head)
        jpeg_write_m_byte(Info, uint8_t(C));
    for (const uint8_t B : Body)
        jpeg_write_m_byte(Info, B);
}

std::span<const uint8_t> Bytes(std::string_view Text)
{
    return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
}

void WriteXmpExtension(j_compress_ptr Info, std::string_view Extension, std::string_view Guid)
{
    for (size_t Offset = 0; Offset < Extension.size(); Offset += XmpExtensionPieceBytes) {
        char Head[XmpExtensionHeadBytes];
        char* P = std::copy(XmpExtensionHeader.begin(), XmpExtensionHeader.end(), Head);
        P = std::copy(Guid.begin(), Guid.end(), P);
        for (const uint32_t Number : {uint32_t(Extension.size()), uint32_t(Offset)})
            for (int Shift = 24; Shift >= 0; Shift -= 8)
                *P++ = char(Number >> Shift & 0xFF);
        WriteMarker(Info, JPEG_APP0 + 1, {Head, sizeof Head}, Bytes(Extension.substr(Offset, XmpExtensionPieceBytes)));
    }
}

bool TooLarge(const TPictureMetadata& M)
{
    const auto Over = [](size_t Limit) { return [Limit](const auto& Part) { return Part.size() > Limit; }; };
    return M.Exif.size() > MaxExifBytes || M.Icc.size() > MaxIccBytes || M.Xmp.size() > MaxXmpBytes ||
           M.ExtendedXmp.size() > MaxExtendedXmpBytes || (!M.ExtendedXmp.empty() && M.ExtendedXmpGuid.size() != 32) ||
           std::any_of(M.Photoshop.begin(), M.Photoshop.end(), Over(MaxPhotoshopBytes)) ||
           std::any_of(M.Comments.begin(), M.Comments.end(), Over(MaxCommentBytes));
}

bool MetadataStep(TJpegCompressState* S, const TPictureMetadata& M)
{
    if (setjmp(S->Trap.Jump))
        return false;
    j_compress_ptr Info = &S->Info;
    if (TooLarge(M))
        ERREXIT(Info, JERR_BAD_LENGTH);
    if (!M.Exif.empty())
        jpeg_write_marker(Info, JPEG_APP0 + 1, M.Exif.data(), unsigned(M.Exif.size()));
    if (!M.Xmp.empty())
        WriteMarker(Info, JPEG_APP0 + 1, XmpHeader, Bytes(M.Xmp));
    if (!M.ExtendedXmp.empty())
        WriteXmpExtension(Info, M.ExtendedXmp, M.ExtendedXmpGuid);
    if (!M.Icc.empty())
        jpeg_write_icc_profile(Info, M.Icc.data(), unsigned(M.Icc.size()));
    for (const std::vector<uint8_t>& Resources : M.Photoshop)
        WriteMarker(Info, JPEG_APP0 + 13, PhotoshopHeader, Resources);
    for (const std::vector<uint8_t>& Comment : M.Comments)
        jpeg_write_marker(Info, JPEG_COM, Comment.data(), unsigned(Comment.size()));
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

TJpegCompressor::TJpegCompressor(int Width, int Height, int Quality, std::optional<TJfifDensity> Density, bool Jfif)
    : State(new TJpegCompressState)
{
    if (!StartStep(State.get(), Width, Height, Quality, Density, Jfif))
        RaiseJpegError(State->Trap);
}

TJpegCompressor::~TJpegCompressor() = default;

void TJpegCompressor::WriteMetadata(const TPictureMetadata& Metadata)
{
    if (!MetadataStep(State.get(), Metadata))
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
