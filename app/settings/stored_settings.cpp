/*
 * Lists the settings the main window keeps, in one fixed order, and reads or writes them through a
 * settings key. Order() is the one table that reading and writing both walk. IsFolder and
 * IsBoolean pick each entry's value type the same way in Read and in the writer, so a value that
 * is written is read back with its own type. Reading keeps each value that succeeds and stops at
 * the first one that fails.
 */
#include "app/settings/stored_settings.h"

namespace {

TStoredValue Own(TStoredItem Item, const char* Name)
{
    return {Item, Name};
}

// An option's stored name comes from its entry in the option table. The entry is kept so that the
// option's value can be got and set later.
TStoredValue Kept(TOptionMember Member)
{
    const TScaleOption& Option = OptionOf(Member);
    return {TStoredItem::Option, Option.StoredKey, &Option};
}

// Every stored value, without its value, in the order of reading and writing.
const std::vector<TStoredValue>& Order()
{
    static const std::vector<TStoredValue> Values{
        Own(TStoredItem::Left, "X"),
        Own(TStoredItem::Top, "Y"),
        Own(TStoredItem::Height, "H"),
        Own(TStoredItem::Width, "W"),
        Own(TStoredItem::FileListWidth, "F"),
        Kept(&TScaleOptions::Jpg),
        Kept(&TScaleOptions::Quality),
        Kept(&TScaleOptions::Center),
        Kept(&TScaleOptions::Fit),
        Kept(&TScaleOptions::Flip),
        Kept(&TScaleOptions::Flop),
        Kept(&TScaleOptions::Gray),
        Kept(&TScaleOptions::SidePriority),
        Kept(&TScaleOptions::Sharpness),
        Kept(&TScaleOptions::Filter),
        Own(TStoredItem::Dir, "Dir"),
        Kept(&TScaleOptions::BoxWidth),
        Kept(&TScaleOptions::BoxHeight),
        // Values added since, each after those before it, so that a file
        // written before a value was added is read whole.
        Kept(&TScaleOptions::LargeJpeg),
        Kept(&TScaleOptions::OutputFormat),
        Kept(&TScaleOptions::Background),
        Kept(&TScaleOptions::AutoOrient),
        {TStoredItem::Option, MetadataOption().StoredKey, &MetadataOption()},
        Kept(&TScaleOptions::ToSrgb),
        Kept(&TScaleOptions::ShrinkOnly),
        Own(TStoredItem::OutputDir, "OutputDir"),
        Own(TStoredItem::SkipExisting, "SkipExisting"),
        Kept(&TScaleOptions::FastLoad),
        Own(TStoredItem::Maximized, "Maximized"),
    };
    return Values;
}

// Skip existing, Maximized and options shown as check boxes are stored as 1 or 0.
bool IsBoolean(const TStoredValue& V)
{
    return V.Item == TStoredItem::SkipExisting || V.Item == TStoredItem::Maximized ||
           (V.Option && V.Option->Kind() == TOptionKind::Check);
}

bool IsFolder(const TStoredValue& V)
{
    return V.Item == TStoredItem::Dir || V.Item == TStoredItem::OutputDir;
}

// Folders are read as strings, so a missing folder reads as empty and does not stop reading.
// Booleans pass through ReadBool, so a stored 5 comes back as 1. Errors from the key propagate to
// the caller.
std::variant<int32_t, std::string> Read(const TSettingsKey& Key, const TStoredValue& V)
{
    if (IsFolder(V)) return Key.ReadString(V.Name);
    if (IsBoolean(V)) return int32_t(Key.ReadBool(V.Name));
    return Key.ReadInteger(V.Name);
}

int32_t Integer(const TStoredSettings& S, const TStoredValue& V)
{
    switch (V.Item) {
    case TStoredItem::Left: return S.Left;
    case TStoredItem::Top: return S.Top;
    case TStoredItem::Height: return S.Height;
    case TStoredItem::Width: return S.Width;
    case TStoredItem::FileListWidth: return S.FileListWidth;
    case TStoredItem::SkipExisting: return S.SkipExisting;
    case TStoredItem::Maximized: return S.Maximized;
    // Only option entries reach this case, because folders are handled before Integer is called.
    default: return V.Option->Get(S.Options);
    }
}

}  // namespace

std::vector<TStoredValue> ReadStoredSettings(const TSettingsKey& Key)
{
    std::vector<TStoredValue> Values;
    try {
        // V is a copy, so the shared table never holds a value. A value is appended only after it
        // is read, so the list ends just before the first value that fails.
        for (TStoredValue V : Order()) {
            V.Value = Read(Key, V);
            Values.push_back(std::move(V));
        }
    } catch (const ESettingsError&) {
        // This value and those after it are not read.
    }
    return Values;
}

void WriteStoredSettings(TSettingsKey& Key, const TStoredSettings& Settings)
{
    for (const TStoredValue& V : Order()) {
        if (IsFolder(V))
            Key.WriteString(V.Name, V.Item == TStoredItem::Dir ? Settings.Dir : Settings.OutputDir);
        else if (IsBoolean(V))
            Key.WriteBool(V.Name, Integer(Settings, V) != 0);
        else
            Key.WriteInteger(V.Name, Integer(Settings, V));
    }
}
