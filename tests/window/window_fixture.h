// What the window tests share: a Qt application on the offscreen platform,
// temporary folders with small pictures, and a main window started in one of
// them with its own settings file, its errors collected instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

#include "app/window/form_torvel.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// A failed comparison shows texts as text.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// Writes a 24-bit BMP of Width x Height in a colour that follows the size.
void WriteBmp(const fs::path& File, int Width, int Height);

class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new folder under the test's temporary root.
    fs::path Folder(const std::string& Name);
    // Starts the window with the current folder at Start, and Place as given
    // on the command line.
    void StartIn(const fs::path& Start, std::optional<TStartPlace> Place = std::nullopt);
    void StopWindow() { Form.reset(); }
    // Ends the one-second delay after start-up or a box change at once: a
    // running delay timer fires now, and its render is done on return.
    void FireDelay();

    template <typename T>
    T* Child(const char* Name) const
    {
        T* Widget = Form->findChild<T*>(Name);
        EXPECT_TRUE(Widget) << Name;
        return Widget;
    }
    QString Title() const { return Form->windowTitle(); }

    TTempFolder Temp;
    const fs::path& Root = Temp.Path();
    fs::path SettingsFile;
    std::unique_ptr<TFormTorvel> Form;
    QStringList Errors;
    QStringList Reports;

private:
    fs::path SavedCurrent;
};
