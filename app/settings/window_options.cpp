#include "app/settings/window_options.h"

#include <filesystem>

TScaleOptions WindowOptions(const TStoredSettings& S)
{
    TScaleOptions O;
    O.Jpg = S.Jpg.value_or(O.Jpg);
    O.Quality = S.Quality.value_or(O.Quality);
    O.Center = S.Center.value_or(O.Center);
    O.Fit = S.Fit.value_or(O.Fit);
    O.Flip = S.Flip.value_or(O.Flip);
    O.Flop = S.Flop.value_or(O.Flop);
    O.Gray = S.Gray.value_or(O.Gray);
    O.SidePriority = S.SidePriority.value_or(O.SidePriority);
    O.Sharpness = S.Sharpness.value_or(O.Sharpness);
    O.Filter = S.Filter.value_or(O.Filter);
    // The window stops loading at a stored folder it cannot enter, so the
    // box after it keeps its default there too.
    std::error_code Error;
    bool DirEntered = !S.Dir || S.Dir->empty() || std::filesystem::is_directory(*S.Dir, Error);
    if (DirEntered) {
        O.BoxWidth = S.BoxWidth.value_or(O.BoxWidth);
        O.BoxHeight = S.BoxHeight.value_or(O.BoxHeight);
    }
    return InRange(O);
}

TScaleOptions StoredWindowOptions(const std::string& WindowProgram)
{
    std::optional<std::filesystem::path> File = SettingsFileFor(WindowProgram);
    std::optional<TSettingsKey> Key = File ? TSettingsKey::OpenExisting(*File) : std::nullopt;
    return WindowOptions(Key ? ReadStoredSettings(*Key) : TStoredSettings());
}
