// Loading the stored settings into the controls at start-up, and saving the
// controls' states when the window is destroyed. Nothing is reported: a key
// that cannot be opened is skipped, a value that cannot be read or applied
// ends the loading, and a save that fails leaves the previous settings.
// The window's place and size are stored with its frame, and taken back so
// that a window opens where and as large as it was closed.
#include "app/window/form_torvel.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>

#include <algorithm>

#include "app/settings/stored_settings.h"
#include "app/window/file_list_box.h"
#include "app/window/option_controls.h"

void TFormTorvel::LoadSettings()
{
    if (!FSettingsFile) return;
    std::optional<TSettingsKey> Key = TSettingsKey::OpenExisting(*FSettingsFile);
    if (!Key) return;
    // The values up to the first that cannot be read, each applied before
    // the next is looked at; a folder that cannot be entered ends the
    // loading too.
    for (const TStoredValue& V : ReadStoredSettings(*Key)) {
        const int32_t* Number = std::get_if<int32_t>(&V.Value);
        switch (V.Item) {
        case TStoredItem::Left:
            move(*Number, y());
            break;
        case TStoredItem::Top:
            move(x(), *Number);
            break;
        case TStoredItem::Height:
            FOuterSize.setHeight(*Number);
            break;
        case TStoredItem::Width:
            FOuterSize.setWidth(*Number);
            break;
        case TStoredItem::FileListWidth:
            FListWidth = *Number;
            Splitter1->setSizes({FListWidth, std::max(0, Splitter1->width() - FListWidth)});
            break;
        case TStoredItem::Option:
            SetControl(*this, *V.Option, *Number);
            break;
        case TStoredItem::Dir: {
            // An empty folder leaves the list where it is. A folder given on
            // the command line replaces the stored one for this start, so a
            // stored folder that cannot be entered does not end the loading
            // then.
            const std::string& Dir = std::get<std::string>(V.Value);
            if (Dir.empty() || FStart) break;
            try {
                FileBox->SetDirectory(Dir);
            } catch (const std::exception&) {
                return;
            }
            break;
        }
        case TStoredItem::OutputDir:
            edOutputDir->setText(QFile::decodeName(QByteArray::fromStdString(std::get<std::string>(V.Value))));
            break;
        case TStoredItem::SkipExisting:
            cbSkipExisting->setChecked(*Number != 0);
            break;
        case TStoredItem::Maximized:
            FStartMaximized = *Number != 0;
            break;
        }
    }
}

void TFormTorvel::SaveSettings()
{
    if (!FSettingsFile) return;
    // A maximized window stores its normal place and size, frame included,
    // and that it was maximized.
    const bool Maximized = isMaximized();
    QRect Frame = Maximized ? normalGeometry().marginsAdded(FFrameMargins) : frameGeometry();
    TStoredSettings S;
    S.Left = Frame.x();
    S.Top = Frame.y();
    S.Height = Frame.height();
    S.Width = Frame.width();
    // A closed window is hidden but keeps its layout.
    S.FileListWidth = FShownOnce ? FileBox->width() : FListWidth;
    // As a render takes them: the box is the preview's size, as last applied
    // by the delay.
    S.Options = GatherOptions();
    S.Dir = FileBox->Directory();
    // As the results take it: one typed within the list's folder is stored
    // whole, for kelvane-batch --window-settings to find it from anywhere.
    S.OutputDir = OutputDir();
    S.SkipExisting = cbSkipExisting->isChecked();
    S.Maximized = Maximized;
    try {
        TSettingsKey Key = TSettingsKey::OpenOrCreate(*FSettingsFile);
        WriteStoredSettings(Key, S);
        Key.Close();
    } catch (const std::exception&) {
        // The previous settings stay as they were.
    }
}

void TFormTorvel::PlaceOnScreen()
{
    // A stored place and size that do not fit the available screen (an
    // older, larger desktop, or a damaged file) are held to it; one that
    // fits is taken exactly.
    QRect Screen = screen()->availableVirtualGeometry();
    FOuterSize = FOuterSize.boundedTo(Screen.size());
    if (testAttribute(Qt::WA_Moved))
        move(std::clamp(x(), Screen.left(), Screen.x() + Screen.width() - FOuterSize.width()),
             std::clamp(y(), Screen.top(), Screen.y() + Screen.height() - FOuterSize.height()));
    resize(FOuterSize);
}

void TFormTorvel::FitFrame()
{
    // The outer size is stored, the inner size is what the window sets; the
    // frame between them is known once the window manager has framed the
    // shown window. Until then the inner size is the outer size, which is
    // what a window closed before that stores again. Without a frame there
    // is nothing to take off.
    if (FFrameFitted || !isVisible()) return;
    const QRect Outer = frameGeometry();
    const QRect Inner = geometry();
    const QMargins Frame(Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
                         Outer.bottom() - Inner.bottom());
    // While the window manager is still framing the window, the frame can
    // seem to lie inside the window (a frame not yet grown to the window's
    // size): that is no frame yet.
    if (Frame.isNull() || Frame.left() < 0 || Frame.top() < 0 || Frame.right() < 0 || Frame.bottom() < 0) return;
    FFrameFitted = true;
    FFrameMargins = Frame;
    resize(FOuterSize - (Outer.size() - Inner.size()));
    // A window closed maximized opens at its normal size, then maximizes:
    // taking it back to normal gives that size.
    if (FStartMaximized) setWindowState(windowState() | Qt::WindowMaximized);
}
