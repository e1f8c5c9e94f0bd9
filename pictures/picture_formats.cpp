/*
 * Keeps the program's list of picture formats and answers lookups on it. Entries are appended in
 * registration order. Find and Mask walk the list from the end, so a later entry for the same
 * extension wins and comes first in the mask, while ByContent walks from the start and takes the
 * first match. PictureFormats builds the list once, on first use.
 */
#include "pictures/picture_formats.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "pictures/jpeg/jpeg_metadata.h"

namespace {

std::string Lower(std::string Text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

TPictureFormats MakeProgramFormats()
{
    TPictureFormats Formats;
    // The metafile and icon formats only take part in the mask, from which
    // RemovePlatformFormats takes them out again; they are never read.
    Formats.RegisterFileFormat("wmf", "Metafiles", nullptr);
    Formats.RegisterFileFormat("emf", "Enhanced Metafiles", nullptr);
    Formats.RegisterFileFormat("ico", "Icons", nullptr);
    RegisterBmpFormat(Formats);
    RegisterPcxFormat(Formats);
    RegisterJpegFormats(Formats);
    RegisterPngFormat(Formats);
    RegisterWebpFormat(Formats);
    RegisterGifFormat(Formats);
    RegisterTiffFormat(Formats);
    RegisterHeifFormats(Formats);
    return Formats;
}

}  // namespace

void TPictureFormats::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                         TGraphicFactory Create, TExtentReader ReadExtent, const std::string& Kind,
                                         TContentTest HoldsContent, TMetadataReader ReadMetadata)
{
    // Extensions are stored in lowercase, which lets Find match them in any case.
    FEntries.push_back(TFileFormat{Lower(Extension), Description, Create, ReadExtent, Kind, HoldsContent, ReadMetadata});
}

const TFileFormat* TPictureFormats::ByContent(std::span<const uint8_t> FirstBytes) const
{
    // The first entry whose test accepts the bytes wins. The test sees at most ContentTestBytes
    // bytes, however many were passed.
    for (const TFileFormat& Format : FEntries)
        if (Format.HoldsContent && Format.HoldsContent(FirstBytes.first(std::min(FirstBytes.size(), ContentTestBytes))))
            return &Format;
    return nullptr;
}

std::string TPictureFormats::Kinds() const
{
    // A std::set sorts the kinds and drops duplicates, so two formats of one kind list it once,
    // joined by ", ".
    std::set<std::string> Read;
    for (const TFileFormat& Format : FEntries)
        if (Format.Create && !Format.Kind.empty())
            Read.insert(Format.Kind);
    std::string Result;
    for (const std::string& Kind : Read)
        Result += (Result.empty() ? "" : ", ") + Kind;
    return Result;
}

const TFileFormat* TPictureFormats::Find(const std::string& Extension) const
{
    const std::string Wanted = Lower(Extension);
    for (auto It = FEntries.rbegin(); It != FEntries.rend(); ++It)
        if (It->Extension == Wanted)
            return &*It;
    return nullptr;
}

std::string TPictureFormats::Mask() const
{
    std::string Result;
    for (auto It = FEntries.rbegin(); It != FEntries.rend(); ++It) {
        // Entries with no extension stay out of the mask.
        if (It->Extension.empty())
            continue;
        if (!Result.empty())
            Result += ';';
        // Patterns are joined with ';' and have no leading separator: formats a then b registered
        // give "*.b;*.a".
        Result += "*." + It->Extension;
    }
    return Result;
}

std::string PictureFileExtension(const std::string& FileName)
{
    const size_t Slash = FileName.rfind('/');
    const size_t Dot = FileName.rfind('.');
    // Only a dot after the last '/' counts: "pics/a.b.PCX" gives "PCX", and "dir.x/file" gives
    // nothing.
    const bool HasDot = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
    return HasDot ? FileName.substr(Dot + 1) : std::string();
}

TPictureMetadata ReadPictureMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings)
{
    const TFileFormat* Content = PictureFormats().ByContent(Data);
    if (Content && Content->ReadMetadata)
        return Content->ReadMetadata(Data, Warnings);
    // Data that no format recognises by its content goes to the JPEG metadata reader.
    return ReadJpegMetadata(Data, Warnings);
}

const TPictureFormats& PictureFormats()
{
    // The list is built on the first call; C++ runs the initialisation of this local static once,
    // even across threads.
    static const TPictureFormats Formats = MakeProgramFormats();
    return Formats;
}

std::string RemovePlatformFormats(std::string Mask)
{
    for (const char* Pattern : {";*.ico", ";*.emf", ";*.wmf"}) {
        // Each pattern has 6 characters, a leading ';' among them. An entry is removed only where
        // another entry comes before it, and only at its first occurrence.
        const size_t At = Mask.find(Pattern);
        if (At != std::string::npos)
            Mask.erase(At, 6);
    }
    return Mask;
}
