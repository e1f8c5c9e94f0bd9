// An EXIF block (an APP1 payload from its "Exif\0\0" on) parsed by libexif,
// for reading its tags and writing it anew. libexif keeps the tags it knows
// as they are: it neither adds the tags the EXIF standard calls mandatory nor
// drops the ones it forbids.
//
// The block counts as damaged when its TIFF header or its first directory
// does not lie within it (libexif passes over these without a word and loads
// nothing), or when libexif reports corrupt data in the block's own
// structure. Damage inside a maker note, whose vendor layouts libexif only
// partly knows, does not count.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>
#include <libexif/exif-mem.h>

// Sets Data so that libexif keeps a block's tags as it finds them: of its
// options, only skipping tags it does not know and leaving maker notes alone
// stay as they were; the others would have it add the tags the EXIF standard
// calls mandatory, drop the ones it forbids and change their formats.
void KeepTagsAsFound(ExifData* Data);

class TExifBlock {
public:
    // Parses Exif; an empty block has empty directories, and a damaged one
    // is at most read in part, so nothing but Damaged() is worth asking of
    // it. Raises EOutOfMemory when libexif cannot get memory.
    explicit TExifBlock(std::span<const uint8_t> Exif);
    TExifBlock(const TExifBlock&) = delete;
    TExifBlock& operator=(const TExifBlock&) = delete;

    bool Damaged() const { return FDamaged; }
    ExifByteOrder Order() const;
    // The entry of Tag in directory Ifd; null for none.
    ExifEntry* Entry(ExifIfd Ifd, ExifTag Tag) const;

    // Puts an entry of one SHORT or LONG value (Format) in place of Tag's
    // entry in directory Ifd, or adds it. Raises EOutOfMemory.
    void SetValue(ExifIfd Ifd, ExifTag Tag, ExifFormat Format, uint32_t Value);
    // Drops the thumbnail: the second directory (IFD1) and the picture it
    // points to. Raises EOutOfMemory.
    void DropThumbnail();
    // The block as libexif writes it, from "Exif\0\0" on; empty when libexif
    // reports corrupt data while writing. Raises EOutOfMemory.
    std::vector<uint8_t> Save();

private:
    struct TRelease {
        void operator()(ExifMem* Mem) const { exif_mem_unref(Mem); }
        void operator()(ExifLog* Log) const { exif_log_unref(Log); }
        void operator()(ExifData* Data) const { exif_data_unref(Data); }
    };

    static void Report(ExifLog* Log, ExifLogCode Code, const char* Domain, const char* Format, va_list Args,
                       void* Self);
    // Raises EOutOfMemory when libexif has reported running out of memory.
    void CheckMemory() const;

    // Declared in this order so that the data, which holds the log and the
    // memory too, is released first.
    std::unique_ptr<ExifMem, TRelease> FMem;
    std::unique_ptr<ExifLog, TRelease> FLog;
    std::unique_ptr<ExifData, TRelease> FData;
    bool FDamaged = false;
    // What libexif has reported so far.
    bool FCorrupt = false;
    bool FOutOfMemory = false;
};
