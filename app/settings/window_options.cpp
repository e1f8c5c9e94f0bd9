#include "app/settings/window_options.h"

#include <filesystem>

TScaleOptions WindowOptions(const std::vector<TStoredValue>& Stored)
{
    TScaleOptions O;
    for (const TStoredValue& V : Stored) {
        if (V.Option) V.Option->Set(O, std::get<int32_t>(V.Value));
        // The window stops loading at a stored folder it cannot enter, so the
        // box after it keeps its default there too.
        if (V.Item == TStoredItem::Dir) {
            const std::string& Dir = std::get<std::string>(V.Value);
            std::error_code Error;
            if (!Dir.empty() && !std::filesystem::is_directory(Dir, Error)) break;
        }
    }
    return InRange(O);
}

TScaleOptions StoredWindowOptions(const std::string& WindowProgram)
{
    std::optional<std::filesystem::path> File = SettingsFileFor(WindowProgram);
    std::optional<TSettingsKey> Key = File ? TSettingsKey::OpenExisting(*File) : std::nullopt;
    return WindowOptions(Key ? ReadStoredSettings(*Key) : std::vector<TStoredValue>());
}
