/*
 * Turns the stored values into the window's scaling options and output choices. It applies each
 * value in store order and brings the options into range at the end.
 */
#include "app/settings/window_options.h"

#include <filesystem>

TWindowSettings WindowSettings(const std::vector<TStoredValue>& Stored)
{
    TWindowSettings S;
    for (const TStoredValue& V : Stored) {
        if (V.Option) V.Option->Set(S.Options, std::get<int32_t>(V.Value));
        if (V.Item == TStoredItem::OutputDir) S.OutputDir = std::get<std::string>(V.Value);
        if (V.Item == TStoredItem::SkipExisting) S.SkipExisting = std::get<int32_t>(V.Value) != 0;
        // The window stops loading at a stored folder it cannot enter, so the
        // box after it keeps its default there too.
        if (V.Item == TStoredItem::Dir) {
            const std::string& Dir = std::get<std::string>(V.Value);
            std::error_code Error;
            // The error_code form does not throw. A folder that cannot be examined counts as not a
            // directory.
            if (!Dir.empty() && !std::filesystem::is_directory(Dir, Error)) break;
        }
    }
    S.Options = InRange(S.Options);
    return S;
}

TWindowSettings StoredWindowSettings(const std::string& WindowProgram)
{
    std::optional<std::filesystem::path> File = SettingsFileFor(WindowProgram);
    std::optional<TSettingsKey> Key = File ? TSettingsKey::OpenExisting(*File) : std::nullopt;
    // When there is no configuration folder or no settings file, the list is empty and every
    // default stays.
    return WindowSettings(Key ? ReadStoredSettings(*Key) : std::vector<TStoredValue>());
}
