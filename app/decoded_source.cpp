/*
 * Keeps the last decoded picture of one file so that loading the same file again with the same
 * background can reuse it. Find records what was looked up and its stamp, and gives the kept entry
 * only while file, background and stamp all match; Keep stores a copy only for the file Find last
 * looked up, so the two calls pair in that order.
 */
#include "app/decoded_source.h"

#include <sys/stat.h>

#include <new>
#include <tuple>
#include <utility>

#include "pixel/errors.h"

std::optional<TFileStamp> TFileStamp::Of(const std::string& FileName)
{
    struct stat Status;
    if (stat(FileName.c_str(), &Status) != 0)
        return std::nullopt;
    // Device and inode tell which file it is; size and the modification and change times tell
    // whether it was altered since.
    return TFileStamp{Status.st_dev, Status.st_ino, Status.st_size, Status.st_mtim, Status.st_ctim};
}

bool operator==(const TFileStamp& A, const TFileStamp& B)
{
    // Nanoseconds are compared too, so two writes within the same second still differ where the
    // filesystem records them.
    return std::tie(A.Device, A.Inode, A.Size, A.Modified.tv_sec, A.Modified.tv_nsec, A.Changed.tv_sec,
                    A.Changed.tv_nsec) == std::tie(B.Device, B.Inode, B.Size, B.Modified.tv_sec, B.Modified.tv_nsec,
                                                   B.Changed.tv_sec, B.Changed.tv_nsec);
}

std::vector<std::string> TDecodedSource::TDecoded::LoadInto(TPicture& Into) const
{
    Into.SetGraphic(Picture->Clone());
    return Warnings;
}

void TDecodedSource::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    if (!Enabled)
        Release();
}

const TDecodedSource::TDecoded* TDecodedSource::Find(const std::string& FileName, uint32_t Background)
{
    FLookedAt = FileName;
    FLookedBackground = Background;
    // While disabled no stamp is taken, so Find always misses and a following Keep stores nothing.
    FLookedStamp = FEnabled ? TFileStamp::Of(FileName) : std::nullopt;
    if (FKept && FLookedStamp && FileName == FFile && Background == FBackground && *FLookedStamp == FStamp)
        return &*FKept;
    Release();
    return nullptr;
}

void TDecodedSource::Keep(const std::string& FileName, const std::optional<TPictureExtent>& Claimed,
                          const TGraphic& Picture, const std::vector<std::string>& Warnings,
                          std::shared_ptr<const TFastBmp> Source, int Eighths)
{
    // The stamp kept is the one taken before decoding, so a file changed during the load misses on
    // the next Find.
    if (!FLookedStamp || FileName != FLookedAt)
        return;
    // The keeping only saves time: without memory for it the load goes on
    // as without it.
    try {
        FKept.emplace(TDecoded{Claimed, Picture.Clone(), Warnings, std::move(Source), Eighths});
    } catch (const EOutOfMemory&) {
        return;
    } catch (const std::bad_alloc&) {
        return;
    }
    FFile = FileName;
    FBackground = FLookedBackground;
    FStamp = *FLookedStamp;
}

void TDecodedSource::Release()
{
    FKept.reset();
    FFile.clear();
}
