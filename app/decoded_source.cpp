#include "app/decoded_source.h"

#include <sys/stat.h>

#include <new>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "pictures/bitmap.h"
#include "pictures/pcx/pcx_bitmap.h"
#include "pixel/errors.h"

namespace {

// A copy of Picture in its own class. Loading gives a TBitmap, or a
// TPCXBitmap for PCX files; a picture of any other class gives nothing and
// is not kept.
std::unique_ptr<TGraphic> CopyOf(const TGraphic& Picture)
{
    if (typeid(Picture) == typeid(TBitmap))
        return std::make_unique<TBitmap>(static_cast<const TBitmap&>(Picture));
    if (typeid(Picture) == typeid(TPCXBitmap))
        return std::make_unique<TPCXBitmap>(static_cast<const TPCXBitmap&>(Picture));
    return nullptr;
}

}  // namespace

std::optional<TFileStamp> TFileStamp::Of(const std::string& FileName)
{
    struct stat Status;
    if (stat(FileName.c_str(), &Status) != 0)
        return std::nullopt;
    return TFileStamp{Status.st_dev, Status.st_ino, Status.st_size, Status.st_mtim, Status.st_ctim};
}

bool operator==(const TFileStamp& A, const TFileStamp& B)
{
    return std::tie(A.Device, A.Inode, A.Size, A.Modified.tv_sec, A.Modified.tv_nsec, A.Changed.tv_sec,
                    A.Changed.tv_nsec) == std::tie(B.Device, B.Inode, B.Size, B.Modified.tv_sec, B.Modified.tv_nsec,
                                                   B.Changed.tv_sec, B.Changed.tv_nsec);
}

std::vector<std::string> TDecodedSource::TDecoded::LoadInto(TPicture& Into) const
{
    Into.SetGraphic(CopyOf(*Picture));
    return Warnings;
}

void TDecodedSource::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    if (!Enabled)
        Release();
}

const TDecodedSource::TDecoded* TDecodedSource::Find(const std::string& FileName)
{
    FLookedAt = FileName;
    FLookedStamp = FEnabled ? TFileStamp::Of(FileName) : std::nullopt;
    if (FKept && FLookedStamp && FileName == FFile && *FLookedStamp == FStamp)
        return &*FKept;
    Release();
    return nullptr;
}

const TDecodedSource::TDecoded* TDecodedSource::Keep(const std::string& FileName,
                                                     const std::optional<TPictureExtent>& Claimed,
                                                     const TGraphic& Picture, const std::vector<std::string>& Warnings,
                                                     TFastBmp& Source)
{
    if (!FLookedStamp || FileName != FLookedAt)
        return nullptr;
    // The keeping only saves time: without memory for it the session goes
    // on as without it.
    try {
        std::unique_ptr<TGraphic> Copy = CopyOf(Picture);
        if (!Copy)
            return nullptr;
        FKept.emplace(TDecoded{Claimed, std::move(Copy), Warnings, std::move(Source)});
    } catch (const EOutOfMemory&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    FFile = FileName;
    FStamp = *FLookedStamp;
    return &*FKept;
}

void TDecodedSource::Release()
{
    FKept.reset();
    FFile.clear();
}
