// The decoded picture of the file loaded last, kept so that the next load of
// the same file - an option changed in the window - takes it again in place
// of reading and decoding the file.
//
// What is kept stands for the file only while the file is the same one and
// unchanged: the same path, device and inode, size, and modification and
// status-change times to the nanosecond. The status-change time is one the
// user cannot set back, so a file rewritten in place and given its old
// modification time is read again too. At most one file is kept: a session
// on another file, or on a changed one, releases it before it decodes.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pictures/graphic.h"
#include "pictures/picture.h"
#include "pictures/picture_extent.h"
#include "pixel/fast_bmp.h"

// What the file system tells of a file's content without reading it.
struct TFileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    // The stamp of FileName as it stands now; nothing when it cannot be had.
    static std::optional<TFileStamp> Of(const std::string& FileName);
    friend bool operator==(const TFileStamp& A, const TFileStamp& B);
};

class TDecodedSource {
public:
    // What loading takes from a file before it renders.
    struct TDecoded {
        // The size the file's headers claimed.
        std::optional<TPictureExtent> Claimed;
        // The loaded picture as LoadPictureFile left it, in its own class.
        std::unique_ptr<TGraphic> Picture;
        // The decoder's warnings from loading it.
        std::vector<std::string> Warnings;
        // The source buffer made from it.
        std::shared_ptr<const TFastBmp> Source;
        // The scale, in eighths, the load asked a JPEG decoder for (8: the
        // full size; see JpegScaleEighths): a load asking another takes
        // nothing kept.
        int Eighths = 8;

        // Gives Picture a copy of the loaded picture and returns the
        // warnings: what LoadPictureFile did when the file was read.
        std::vector<std::string> LoadInto(TPicture& Picture) const;
    };

    // Off, nothing is kept and no file is looked at: a run that takes every
    // file once pays nothing for the keeping. Off at first.
    void SetEnabled(bool Enabled);
    bool Enabled() const { return FEnabled; }

    // Begins a load of FileName, its transparent pixels laid over
    // Background: notes the file's stamp and gives what is kept for it when
    // it is the same, unchanged file read over the same background;
    // otherwise nothing, and whatever was kept is released, so that no two
    // pictures are held while the file is decoded.
    const TDecoded* Find(const std::string& FileName, uint32_t Background);

    // Keeps what the load begun by Find decoded from FileName (over the
    // background Find was given), under the
    // stamp Find noted before the file was read (a file that changed while
    // it was read is read again next time). Nothing is kept when it is off,
    // FileName had no stamp, or there is no memory for the picture's copy.
    void Keep(const std::string& FileName, const std::optional<TPictureExtent>& Claimed, const TGraphic& Picture,
              const std::vector<std::string>& Warnings, std::shared_ptr<const TFastBmp> Source, int Eighths);

    // Lets go of what is kept: the load found it of no use and decodes the
    // file again.
    void Release();

private:

    bool FEnabled = false;
    // The file Find looked at last and its stamp then.
    std::string FLookedAt;
    uint32_t FLookedBackground = 0;
    std::optional<TFileStamp> FLookedStamp;
    // What is kept, with the file and the stamp it stands for.
    std::string FFile;
    uint32_t FBackground = 0;
    TFileStamp FStamp;
    std::optional<TDecoded> FKept;
};
