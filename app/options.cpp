/*
 * Holds one static table with an entry for each scaling option, plus lookups over it. Each entry
 * reaches its field of TScaleOptions through a Boolean or integer member pointer, or, for the
 * window's metadata control, through a pair of functions that read and write three Boolean fields
 * as one choice. Get and Set dispatch on that variant, so the settings store, the window and the
 * command line handle every option the same way. InRange passes each option's value through its
 * range, and the lookups find an entry by the field it sets or by a control's name.
 */
#include "app/options.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The values run from -1 to 3, matching this option's Range; no word names its own control, so the
// option is found through its entry's Control.
constexpr TOptionChoice SidePriorities[] = {{"N", 0}, {"M", 1}, {"X", 2}, {"Y", 3}, {"none", -1}};
// Each rotation names its own radio button, so OptionHeldBy finds this option through any of the
// four; the Rotation entry has no Control of its own.
constexpr TOptionChoice Rotations[] = {
    {"none", 0, "rb0"}, {"180", 1, "rb180"}, {"90cw", 2, "rb90"}, {"90ccw", 3, "rb270"}};

// The metadata choice of the fields it is made of: StripLocation implies
// KeepMetadata, which carries the profile too.
int MetadataChoice(const TScaleOptions& O)
{
    // StripLocation is tested first, so it wins over the others: KeepMetadata and KeepProfile both
    // on give MetadataAll, and all three on give MetadataAllButLocation.
    return O.StripLocation ? MetadataAllButLocation
           : O.KeepMetadata ? MetadataAll
           : O.KeepProfile  ? MetadataProfile
                            : MetadataNone;
}

// Fields that already stand for Choice are left as they are (kelvane-batch's
// --keep-metadata with --keep-profile stays so). A choice out of range (a
// stored value from elsewhere) is the nearest one, as the window's list
// shows it.
void SetMetadataChoice(TScaleOptions& O, int Choice)
{
    // For example, 7 becomes MetadataAllButLocation and -2 becomes MetadataNone.
    Choice = std::clamp(Choice, int(MetadataNone), int(MetadataAllButLocation));
    // Without this return, choice MetadataAll on fields with KeepMetadata and KeepProfile both on
    // would clear KeepProfile.
    if (MetadataChoice(O) == Choice) return;
    // At most one field is left on, so MetadataChoice reads Choice back.
    O.KeepProfile = Choice == MetadataProfile;
    O.KeepMetadata = Choice == MetadataAll;
    O.StripLocation = Choice == MetadataAllButLocation;
}

// An entry without StoredKey is not kept in the settings store, and one without Flag is not on the
// command line; Tile, Rotation and the three metadata fields are examples of each.
const TScaleOption Table[] = {
    {.Name = "BoxWidth", .Member = &TScaleOptions::BoxWidth, .Range = {1, 4096}, .StoredKey = "IW",
     .Control = "seX", .Flag = "--width", .Placeholder = "N", .Help = "box width, {min} to {max} ({default})"},
    {.Name = "BoxHeight", .Member = &TScaleOptions::BoxHeight, .Range = {1, 4096}, .StoredKey = "IH",
     .Control = "seY", .Flag = "--height", .Placeholder = "N", .Help = "box height, {min} to {max} ({default})"},
    {.Name = "SidePriority", .Member = &TScaleOptions::SidePriority, .Range = {-1, 3}, .Choices = SidePriorities,
     .StoredKey = "Sp", .Control = "rgPrior", .Flag = "--priority", .Placeholder = "P",
     .Help = "side priority: {choices} ({default})"},
    {.Name = "Center", .Member = &TScaleOptions::Center, .StoredKey = "Pc", .Control = "cbCenter",
     .Flag = "--no-center", .Help = "the picture gets the result's size instead of the box's"},
    {.Name = "Fit", .Member = &TScaleOptions::Fit, .StoredKey = "Pf", .Control = "cbFit", .Flag = "--fit",
     .Help = "stretch the result over the whole box"},
    {.Name = "Tile", .Member = &TScaleOptions::Tile, .Control = "cbTile", .Flag = "--tile",
     .Help = "fill the box with copies of the picture first"},
    {.Name = "Filter", .Member = &TScaleOptions::Filter, .StoredKey = "Filter", .Control = "cbFilter",
     .Flag = "--no-filter", .Help = "resize by pixel replication instead of the B-spline filter"},
    {.Name = "Sharpness", .Member = &TScaleOptions::Sharpness, .Range = {-5, 5}, .StoredKey = "Sh",
     .Control = "TrackBar1", .Flag = "--sharpness", .Placeholder = "N",
     .Help = "{min} (blur) to {max} (sharpen), 0 for neither ({default})"},
    {.Name = "Spray", .Member = &TScaleOptions::Spray, .Range = {0, 99}, .Control = "seSpray", .Flag = "--spray",
     .Placeholder = "N", .Help = "random pixel displacement, {min} to {max} ({default})"},
    {.Name = "Gray", .Member = &TScaleOptions::Gray, .StoredKey = "Gray", .Control = "cbGray", .Flag = "--gray",
     .Help = "turn the result to gray"},
    {.Name = "Flip", .Member = &TScaleOptions::Flip, .StoredKey = "Flip", .Control = "cbFlip", .Flag = "--flip",
     .Help = "mirror left to right"},
    {.Name = "Flop", .Member = &TScaleOptions::Flop, .StoredKey = "Flop", .Control = "cbFlop", .Flag = "--flop",
     .Help = "mirror top to bottom"},
    {.Name = "Rotation", .Member = &TScaleOptions::Rotation, .Range = {0, 3}, .Choices = Rotations,
     .Flag = "--rotate", .Placeholder = "R", .Help = "{choices} ({default})"},
    // kelvane-batch chooses the result's format with --format, which sets
    // both this and OutputFormat (app/result_format.h).
    {.Name = "Jpg", .Member = &TScaleOptions::Jpg, .StoredKey = "J", .Control = "cbJPG"},
    {.Name = "Quality", .Member = &TScaleOptions::Quality, .Range = {1, 100}, .StoredKey = "Jq",
     .Control = "seQuality", .Flag = "--quality", .Placeholder = "N", .Help = "JPEG and WebP quality, {min} to {max} ({default})"},
    {.Name = "AutoOrient", .Member = &TScaleOptions::AutoOrient, .StoredKey = "AutoOrient",
     .Control = "cbAutoOrient", .Flag = "--auto-orient",
     .Help = "turn and mirror a picture upright as its EXIF, TIFF or XMP\norientation says, before scaling it"},
    {.Name = "ShrinkOnly", .Member = &TScaleOptions::ShrinkOnly, .StoredKey = "ShrinkOnly",
     .Control = "cbShrinkOnly", .Flag = "--shrink-only",
     .Help = "never make a picture larger than it is, in either direction"},
    {.Name = "KeepMetadata", .Member = &TScaleOptions::KeepMetadata, .Flag = "--keep-metadata",
     .Help = "copy a picture's EXIF data, colour profile, XMP and IPTC\ndata into its result, as far as its format holds them"},
    {.Name = "KeepProfile", .Member = &TScaleOptions::KeepProfile, .Flag = "--keep-profile",
     .Help = "copy a picture's colour profile alone, without its EXIF\ndata, into its result"},
    {.Name = "ToSrgb", .Member = &TScaleOptions::ToSrgb, .StoredKey = "ToSrgb",
     .Control = "cbToSrgb", .Flag = "--to-srgb",
     .Help = "convert a picture's colours from its colour profile to\nsRGB before scaling; no result carries the profile"},
    {.Name = "StripLocation", .Member = &TScaleOptions::StripLocation, .Flag = "--strip-location",
     .Help = "as --keep-metadata, but without where the photo was taken\n(EXIF GPS data, XMP and IPTC location fields)"},
    // The window's one control for the three fields above.
    {.Name = "Metadata", .Member = TOptionFields{MetadataChoice, SetMetadataChoice}, .Range = {0, 3},
     .StoredKey = "Metadata", .Control = "cbMetadata"},
    {.Name = "LargeJpeg", .Member = &TScaleOptions::LargeJpeg, .StoredKey = "LargeJpeg", .Control = "cbLargeJpeg",
     .Flag = "--large-jpeg",
     .Help = "read a JPEG picture however large against its file (only\nfor files you trust)"},
    {.Name = "OutputFormat", .Member = &TScaleOptions::OutputFormat, .Range = {0, 2}, .StoredKey = "OutputFormat",
     .Control = "cbFormat"},
    {.Name = "Background", .Member = &TScaleOptions::Background, .Range = {0, 0xFFFFFF}, .StoredKey = "Background",
     .Control = "btBackground", .Flag = "--background", .Placeholder = "RRGGBB",
     .Help = "the colour transparent pixels are laid over, as six\nhexadecimal digits ({default})", .Hex = true},
    {.Name = "FastLoad", .Member = &TScaleOptions::FastLoad, .StoredKey = "FastLoad",
     .Control = "cbFastLoad", .Flag = "--fast-load",
     .Help = "decode a JPEG picture at a reduced scale, still well above\nthe result's size: faster, close to the exact result"},
};

}  // namespace

// The Metadata entry has fields and no Choices, so it counts as a Number; SidePriority and
// Rotation are the Choice kind.
TOptionKind TScaleOption::Kind() const
{
    if (std::holds_alternative<bool TScaleOptions::*>(Member)) return TOptionKind::Check;
    return Choices.empty() ? TOptionKind::Number : TOptionKind::Choice;
}

// Reads a value-initialised TScaleOptions, so defaults come from that struct's initialisers; the
// Metadata default is derived from its three Boolean defaults.
int TScaleOption::Default() const
{
    return Get(TScaleOptions{});
}

// The two tests cover the other alternatives, so the final std::get always finds an integer
// member.
int TScaleOption::Get(const TScaleOptions& Options) const
{
    if (const auto* Fields = std::get_if<TOptionFields>(&Member)) return Fields->Get(Options);
    if (const auto* Field = std::get_if<bool TScaleOptions::*>(&Member)) return int(Options.**Field);
    return Options.*std::get<int TScaleOptions::*>(Member);
}

// No range is applied here: a Boolean takes any nonzero value as on (2 gives true), and an integer
// is stored as given.
void TScaleOption::Set(TScaleOptions& Options, int Value) const
{
    if (const auto* Fields = std::get_if<TOptionFields>(&Member))
        Fields->Set(Options, Value);
    else if (const auto* Field = std::get_if<bool TScaleOptions::*>(&Member))
        Options.**Field = Value != 0;
    else
        Options.*std::get<int TScaleOptions::*>(Member) = Value;
}

// A view of the static array, valid for the whole run.
std::span<const TScaleOption> ScaleOptionTable()
{
    return Table;
}

// Compares whole variants: member pointers by identity, and TOptionFields by both function
// pointers through its defaulted ==. KeepMetadata's Boolean member therefore finds its own entry,
// not Metadata's.
const TScaleOption& OptionOf(TOptionMember Member)
{
    for (const TScaleOption& Option : Table)
        if (Option.Member == Member) return Option;
    throw std::logic_error("no scaling option sets this field");
}

// The entry's Control, then each choice's, is tested for null before being compared as text;
// "rb90" thus yields the Rotation entry.
const TScaleOption& OptionHeldBy(std::string_view Control)
{
    for (const TScaleOption& Option : Table) {
        if (Option.Control && Option.Control == Control) return Option;
        for (const TOptionChoice& Choice : Option.Choices)
            if (Choice.Control && Choice.Control == Control) return Option;
    }
    throw std::logic_error("no scaling option is held by " + std::string(Control));
}

TScaleOptions InRange(TScaleOptions Options)
{
    // Entries are visited in table order. Checks use the default range 0 to 1, BoxWidth 5000
    // becomes 4096, and the Metadata entry, last of its fields, writes back the choice it reads,
    // which SetMetadataChoice leaves unchanged.
    for (const TScaleOption& Option : Table) Option.Set(Options, Option.Range.Nearest(Option.Get(Options)));
    return Options;
}

const TScaleOption& MetadataOption()
{
    // Finds the table's Metadata entry by the same pair of functions it was built with.
    return OptionOf(TOptionFields{MetadataChoice, SetMetadataChoice});
}
