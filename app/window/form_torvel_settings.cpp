// Loading the stored settings into the controls at start-up, and saving the
// controls' states when the window is destroyed. Nothing is reported: a key
// that cannot be opened is skipped, a value that cannot be read or applied
// ends the loading, and a save that fails leaves the previous settings.
#include "app/window/form_torvel.h"

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>

#include "app/settings/stored_settings.h"
#include "app/window/file_list_box.h"
#include "app/window/preview_image.h"
#include "app/window/radio_group.h"

void TFormTorvel::LoadSettings()
{
    if (!FSettingsFile) return;
    std::optional<TSettingsKey> Key = TSettingsKey::OpenExisting(*FSettingsFile);
    if (!Key) return;
    // Reading stops at the first value that cannot be read; applying each
    // value runs its control's handler as a change by the user would.
    const TStoredSettings S = ReadStoredSettings(*Key);
    if (!S.Left) return;
    move(*S.Left, y());
    if (!S.Top) return;
    move(x(), *S.Top);
    if (!S.Height) return;
    FOuterSize.setHeight(*S.Height);
    resize(width(), *S.Height);
    if (!S.Width) return;
    FOuterSize.setWidth(*S.Width);
    resize(*S.Width, height());
    if (!S.FileListWidth) return;
    FListWidth = *S.FileListWidth;
    Splitter1->setSizes({FListWidth, std::max(0, Splitter1->width() - FListWidth)});
    if (!S.Jpg) return;
    cbJPG->setChecked(*S.Jpg);
    if (!S.Quality) return;
    seQuality->setValue(*S.Quality);
    if (!S.Center) return;
    cbCenter->setChecked(*S.Center);
    if (!S.Fit) return;
    cbFit->setChecked(*S.Fit);
    if (!S.Flip) return;
    cbFlip->setChecked(*S.Flip);
    if (!S.Flop) return;
    cbFlop->setChecked(*S.Flop);
    if (!S.Gray) return;
    cbGray->setChecked(*S.Gray);
    if (!S.SidePriority) return;
    rgPrior->SetItemIndex(*S.SidePriority);
    if (!S.Sharpness) return;
    TrackBar1->setValue(*S.Sharpness);
    if (!S.Filter) return;
    cbFilter->setChecked(*S.Filter);
    if (!S.Dir) return;
    if (!S.Dir->empty()) {
        try {
            FileBox->SetDirectory(*S.Dir);
        } catch (const std::exception&) {
            return;
        }
    }
    if (!S.BoxWidth) return;
    seX->setValue(*S.BoxWidth);
    if (!S.BoxHeight) return;
    seY->setValue(*S.BoxHeight);
}

void TFormTorvel::SaveSettings()
{
    if (!FSettingsFile) return;
    QRect Frame = frameGeometry();
    TStoredSettings S;
    S.Left = Frame.x();
    S.Top = Frame.y();
    S.Height = Frame.height();
    S.Width = Frame.width();
    S.FileListWidth = FileBox->isVisible() ? FileBox->width() : FListWidth;
    S.Jpg = cbJPG->isChecked();
    S.Quality = seQuality->value();
    S.Center = cbCenter->isChecked();
    S.Fit = cbFit->isChecked();
    S.Flip = cbFlip->isChecked();
    S.Flop = cbFlop->isChecked();
    S.Gray = cbGray->isChecked();
    S.SidePriority = rgPrior->ItemIndex();
    S.Sharpness = TrackBar1->value();
    S.Filter = cbFilter->isChecked();
    S.Dir = FileBox->Directory();
    // The preview's size: the box as last applied by the delay.
    S.BoxWidth = Image1->width();
    S.BoxHeight = Image1->height();
    try {
        TSettingsKey Key = TSettingsKey::OpenOrCreate(*FSettingsFile);
        WriteStoredSettings(Key, S);
        Key.Close();
    } catch (const std::exception&) {
        // The previous settings stay as they were.
    }
}
