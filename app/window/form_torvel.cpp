#include "app/window/form_torvel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <new>

#include "about/fabout.h"
#include "app/output.h"
#include "app/window/escape_key.h"
#include "app/window/file_list_box.h"
#include "app/window/preview_image.h"
#include "app/window/radio_group.h"
#include "app/window/window_batch_host.h"
#include "pictures/picture_formats.h"

namespace {

QString FromBytes(const std::string& Text)
{
    return QFile::decodeName(QByteArray::fromStdString(Text));
}

// The busy cursor over the whole application while a batch runs.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

TFormTorvel::TFormTorvel(std::optional<std::filesystem::path> SettingsFile, QWidget* Parent)
    : QWidget(Parent), FSettingsFile(std::move(SettingsFile)), FEscape(new TEscapeKey(this))
{
    SelectDirectory = [this](const std::string& Current) -> std::optional<std::string> {
        QString Chosen = QFileDialog::getExistingDirectory(this, "Select Directory", FromBytes(Current),
                                                           QFileDialog::ShowDirsOnly);
        if (Chosen.isEmpty()) return std::nullopt;
        return QFile::encodeName(Chosen).toStdString();
    };
    ShowError = [this](const QString& Message) { QMessageBox::critical(this, "Kelvane", Message); };

    BuildControls();
    ConnectHandlers();
    FileBox->installEventFilter(this);
    FileBox->viewport()->installEventFilter(this);
    FormCreate();
}

TFormTorvel::~TFormTorvel()
{
    FormDestroy();
}

void TFormTorvel::ConnectHandlers()
{
    connect(FileBox, &TFileListBox::Click, this, &TFormTorvel::FileBoxClick);
    connect(rgPrior, &TRadioGroup::Click, this, &TFormTorvel::ReDrawBMP);
    for (QCheckBox* Box : {cbFlip, cbFlop, cbTile, cbGray, cbFilter})
        connect(Box, &QCheckBox::toggled, this, &TFormTorvel::ReDrawBMP);
    for (QRadioButton* Button : {rb0, rb180, rb90, rb270})
        connect(Button, &QRadioButton::toggled, this, [this](bool Checked) {
            if (Checked) ReDrawBMP();
        });
    connect(seSpray, &QSpinBox::valueChanged, this, &TFormTorvel::ReDrawBMP);
    connect(TrackBar1, &QSlider::valueChanged, this, &TFormTorvel::ReDrawBMP);
    connect(cbCenter, &QCheckBox::toggled, this, &TFormTorvel::cbCenterClick);
    connect(cbFit, &QCheckBox::toggled, this, &TFormTorvel::cbCenterClick);
    connect(seX, &QSpinBox::valueChanged, this, &TFormTorvel::seXChange);
    connect(seY, &QSpinBox::valueChanged, this, &TFormTorvel::seYChange);
    connect(Timer1, &QTimer::timeout, this, &TFormTorvel::Timer1Timer);
    connect(bMake1, &QPushButton::clicked, this, &TFormTorvel::bMake1Click);
    connect(bMakeAll, &QPushButton::clicked, this, &TFormTorvel::bMakeAllClick);
    connect(bDIR, &QPushButton::clicked, this, &TFormTorvel::bDIRClick);
    connect(cbJPG, &QCheckBox::toggled, this, &TFormTorvel::cbJPGClick);
    connect(sbAbout, &QToolButton::clicked, this, &TFormTorvel::sbAboutClick);
}

void TFormTorvel::FormCreate()
{
    resize(FOuterSize);
    FileBox->SetMask(RemovePlatformFormats(PictureFormats().Mask()));
    try {
        FileBox->SetDirectory(std::filesystem::current_path().string());
    } catch (const std::exception&) {
        // A start folder that cannot be read leaves the list empty.
    }
    LoadSettings();
    EnableMakeButtons();
    if (bMake1->isEnabled()) FileBox->SetItemIndex(0);
    FWorkflow.SetDrawEnabled();
    Timer1->start();
}

void TFormTorvel::FormDestroy()
{
    SaveSettings();
}

void TFormTorvel::Guard(const std::function<void()>& Body)
{
    try {
        Body();
    } catch (const std::bad_alloc&) {
        ShowError("Out of memory");
    } catch (const std::exception& Error) {
        ShowError(QString::fromUtf8(Error.what()));
    }
}

TScaleOptions TFormTorvel::GatherOptions() const
{
    TScaleOptions Options;
    Options.BoxWidth = Image1->width();
    Options.BoxHeight = Image1->height();
    Options.SidePriority = rgPrior->ItemIndex();
    Options.Center = cbCenter->isChecked();
    Options.Fit = cbFit->isChecked();
    Options.Tile = cbTile->isChecked();
    Options.Filter = cbFilter->isChecked();
    Options.Sharpness = TrackBar1->value();
    Options.Spray = seSpray->value();
    Options.Gray = cbGray->isChecked();
    Options.Flip = cbFlip->isChecked();
    Options.Flop = cbFlop->isChecked();
    for (QRadioButton* Button : {rb0, rb180, rb90, rb270})
        if (Button->isChecked()) Options.Rotation = Button->property("Tag").toInt();
    Options.Jpg = cbJPG->isChecked();
    Options.Quality = seQuality->value();
    return Options;
}

void TFormTorvel::ShowSession(bool TitleChanged)
{
    const TSessionResult& Session = FWorkflow.LastSession();
    if (TitleChanged && !Session.Title.empty()) setWindowTitle(FromBytes(Session.Title));
    cbTile->setEnabled(Session.TileEnabled);
    Image1->ShowPicture(FWorkflow.Preview());
}

void TFormTorvel::RunSession()
{
    std::string File = FileBox->FileName();
    if (File.empty()) return;
    std::string TitleBefore = FWorkflow.LastSession().Title;
    try {
        FWorkflow.FileBoxClick(File, GatherOptions());
    } catch (...) {
        // A session that stopped before the title was set leaves the title
        // as it was, a batch's percentage included.
        ShowSession(FWorkflow.LastSession().Title != TitleBefore);
        throw;
    }
    ShowSession(true);
}

void TFormTorvel::FileBoxClick()
{
    if (FBatchRunning) return;
    Guard([this] { RunSession(); });
}

void TFormTorvel::ReDrawBMP()
{
    Guard([this] {
        FWorkflow.ShowResult(GatherOptions());
        if (FileBox->FileName().empty())
            Image1->ShowPicture(FWorkflow.Preview());
        else
            RunSession();
    });
}

void TFormTorvel::cbCenterClick()
{
    cbCenter->setEnabled(!cbFit->isChecked());
    rgPrior->setEnabled(cbCenter->isEnabled());
    ReDrawBMP();
}

void TFormTorvel::seXChange()
{
    // Starting a running timer would restart its second.
    if (!Timer1->isActive()) Timer1->start();
}

void TFormTorvel::seYChange()
{
    if (!Timer1->isActive()) Timer1->start();
}

void TFormTorvel::Timer1Timer()
{
    Timer1->stop();
    Image1->SetBoxSize(seX->value(), seY->value());
    Guard([this] { RunSession(); });
}

void TFormTorvel::MakePicture()
{
    ::MakePicture(FWorkflow.Preview(), FileBox->Directory(), FileBox->SelectedName(), cbJPG->isChecked(),
                  seQuality->value());
}

void TFormTorvel::bMake1Click()
{
    Guard([this] { MakePicture(); });
}

void TFormTorvel::bMakeAllClick()
{
    if (FBatchRunning) return;
    FBatchRunning = true;
    Guard([this] {
        struct TEndRun {
            bool& Running;
            ~TEndRun() { Running = false; }
        } EndRun{FBatchRunning};
        std::string Report;
        {
            TBusyCursor Busy;
            FEscape->Look();
            TWindowBatchHost Host(*this);
            Report = RunBatch(Host, false).Report();
        }
        if (!Report.empty()) ShowError(QString::fromUtf8(Report));
    });
}

void TFormTorvel::EnableMakeButtons()
{
    bMake1->setEnabled(FileBox->Count() > 0);
    bMakeAll->setEnabled(bMake1->isEnabled());
}

void TFormTorvel::bDIRClick()
{
    if (FBatchRunning) return;
    std::optional<std::string> Chosen = SelectDirectory(FileBox->Directory());
    if (!Chosen) return;
    Guard([&] {
        FileBox->SetDirectory(*Chosen);
        EnableMakeButtons();
        if (FileBox->Count() > 0) {
            FileBox->SetItemIndex(0);
            RunSession();
        } else {
            FWorkflow.ClearPreview();
            Image1->ShowPicture(FWorkflow.Preview());
        }
    });
}

void TFormTorvel::cbJPGClick()
{
    seQuality->setEnabled(cbJPG->isChecked());
}

void TFormTorvel::sbAboutClick()
{
    if (fm_About) fm_About->exec();
}

void TFormTorvel::keyPressEvent(QKeyEvent* Event)
{
    // "Make Picture" is the window's default button: Enter presses it
    // wherever the focus is, unless a push button takes the key itself.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (bMake1->isEnabled()) bMake1->click();
        Event->accept();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TFormTorvel::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (FShownOnce) return;
    FShownOnce = true;
    // The stored size includes the frame, which is known only now.
    QSize Frame = frameGeometry().size() - size();
    if (Frame.width() > 0 || Frame.height() > 0) resize(FOuterSize - Frame);
}

bool TFormTorvel::eventFilter(QObject* Watched, QEvent* Event)
{
    // While a batch runs, the list it works through takes no clicks or keys.
    if (FBatchRunning && (Watched == FileBox || Watched == FileBox->viewport())) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
