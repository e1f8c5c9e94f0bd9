#include "app/settings/stored_settings.h"

namespace {

// One entry per stored value, in the order of reading and writing.
template <typename Settings, typename Visit>
void ForEachValue(Settings& S, Visit&& V)
{
    V("X", S.Left);
    V("Y", S.Top);
    V("H", S.Height);
    V("W", S.Width);
    V("F", S.FileListWidth);
    V("J", S.Jpg);
    V("Jq", S.Quality);
    V("Pc", S.Center);
    V("Pf", S.Fit);
    V("Flip", S.Flip);
    V("Flop", S.Flop);
    V("Gray", S.Gray);
    V("Sp", S.SidePriority);
    V("Sh", S.Sharpness);
    V("Filter", S.Filter);
    V("Dir", S.Dir);
    V("IW", S.BoxWidth);
    V("IH", S.BoxHeight);
}

void Read(const TSettingsKey& Key, const char* Name, std::optional<int32_t>& Value) { Value = Key.ReadInteger(Name); }
void Read(const TSettingsKey& Key, const char* Name, std::optional<bool>& Value) { Value = Key.ReadBool(Name); }
void Read(const TSettingsKey& Key, const char* Name, std::optional<std::string>& Value) { Value = Key.ReadString(Name); }

void Write(TSettingsKey& Key, const char* Name, const std::optional<int32_t>& Value) { Key.WriteInteger(Name, Value.value()); }
void Write(TSettingsKey& Key, const char* Name, const std::optional<bool>& Value) { Key.WriteBool(Name, Value.value()); }
void Write(TSettingsKey& Key, const char* Name, const std::optional<std::string>& Value) { Key.WriteString(Name, Value.value()); }

}  // namespace

TStoredSettings ReadStoredSettings(const TSettingsKey& Key)
{
    TStoredSettings Settings;
    bool Failed = false;
    ForEachValue(Settings, [&](const char* Name, auto& Value) {
        if (Failed) return;
        try {
            Read(Key, Name, Value);
        } catch (const ESettingsError&) {
            Failed = true;
        }
    });
    return Settings;
}

void WriteStoredSettings(TSettingsKey& Key, const TStoredSettings& Settings)
{
    ForEachValue(Settings, [&](const char* Name, const auto& Value) {
        Write(Key, Name, Value);
    });
}
