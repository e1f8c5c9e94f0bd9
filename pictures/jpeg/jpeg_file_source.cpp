#include "pictures/jpeg/jpeg_file_source.h"

#include <jerror.h>

#include <type_traits>

#include "pictures/file_head.h"

// libjpeg hands the callbacks a pointer to the manager, the source's first member.
static_assert(std::is_standard_layout_v<TJpegFileSource>);

TJpegFileSource::TJpegFileSource(const TFileHead& Head) : FManager{}, FHead(&Head)
{
    FManager.init_source = Nothing;
    FManager.fill_input_buffer = FillBlock;
    FManager.skip_input_data = SkipBytes;
    FManager.resync_to_restart = jpeg_resync_to_restart;
    FManager.term_source = Nothing;
}

uint64_t TJpegFileSource::BytesLeft() const
{
    return FManager.bytes_in_buffer + (FNext < FHead->Length() ? FHead->Length() - FNext : 0);
}

boolean TJpegFileSource::FillBlock(j_decompress_ptr Info)
{
    auto* Source = reinterpret_cast<TJpegFileSource*>(Info->src);
    // No exception may pass through libjpeg: a failed read becomes its error.
    size_t Got = 0;
    bool Failed = false;
    try {
        Got = Source->FHead->Read(Source->FNext, Source->FBlock);
    } catch (...) {
        Failed = true;
    }
    if (Failed)
        ERREXIT(Info, JERR_FILE_READ);
    Source->FNext += Got;
    if (Got == 0) {
        // The end of the file: an end-of-image marker, with a warning.
        WARNMS(Info, JWRN_JPEG_EOF);
        Source->FBlock[0] = 0xFF;
        Source->FBlock[1] = JPEG_EOI;
        Got = 2;
    }
    Source->FManager.next_input_byte = Source->FBlock;
    Source->FManager.bytes_in_buffer = Got;
    return TRUE;
}

void TJpegFileSource::SkipBytes(j_decompress_ptr Info, long Count)
{
    auto* Source = reinterpret_cast<TJpegFileSource*>(Info->src);
    jpeg_source_mgr& Manager = Source->FManager;
    if (Count <= 0)
        return;
    if (size_t(Count) <= Manager.bytes_in_buffer) {
        Manager.next_input_byte += Count;
        Manager.bytes_in_buffer -= size_t(Count);
        return;
    }
    // The bytes skipped past the block are not read at all.
    Source->FNext += uint64_t(Count) - Manager.bytes_in_buffer;
    Manager.bytes_in_buffer = 0;
}
