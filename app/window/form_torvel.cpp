#include "app/window/form_torvel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>

#include "about/fabout.h"
#include "app/kept_metadata.h"
#include "app/output.h"
#include "app/picture_not_written.h"
#include "app/render_picture.h"
#include "app/window/colour_button.h"
#include "app/window/escape_key.h"
#include "app/window/file_list_box.h"
#include "app/window/option_controls.h"
#include "app/window/preview_image.h"
#include "app/window/radio_group.h"
#include "app/window/run_report.h"
#include "app/window/status_line.h"
#include "app/window/window_batch_host.h"
#include "base/error.h"
#include "pictures/picture_formats.h"
#include "pixel/engine_threads.h"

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

// The tooltip of "Tile": while the box is disabled, that its state still
// applies and when it can be changed.
QString TileTip(bool Enabled, bool Checked)
{
    if (Enabled) return {};
    return QString(Checked ? "Tile is on and still applies: a picture as large as the box or larger\n"
                             "fills the box with its top-left part."
                           : "Tile is off.") +
           "\nTile can be changed while a picture smaller than the box is shown.";
}

// The place the local files dropped onto the window name, as they would on
// the command line, when the window can open it.
std::optional<TStartPlace> DroppedPlace(const QMimeData& Data, const std::string& Mask)
{
    std::vector<std::string> Paths;
    for (const QUrl& Url : Data.urls())
        if (Url.isLocalFile()) Paths.push_back(QFile::encodeName(Url.toLocalFile()).toStdString());
    if (Paths.empty()) return std::nullopt;
    try {
        return StartPlaceOf(Paths, Mask);
    } catch (const EError&) {
        return std::nullopt;
    }
}

// What the title says of a selection of Count pictures.
std::string SelectionWords(int Count)
{
    return Count == 1 ? "1 selected picture" : std::to_string(Count) + " selected pictures";
}

// Widgets that take nothing while a run goes on: disabled with everything
// in them, then enabled again, each control in them back to its own state,
// and the keyboard focus back where it was.
class TBlockedDuringRun {
public:
    explicit TBlockedDuringRun(std::initializer_list<QWidget*> Widgets)
        : FWidgets(Widgets), FFocus(QApplication::focusWidget())
    {
        for (QWidget* Widget : FWidgets) Widget->setEnabled(false);
    }
    ~TBlockedDuringRun()
    {
        for (QWidget* Widget : FWidgets) Widget->setEnabled(true);
        if (FFocus) FFocus->setFocus();
    }
    TBlockedDuringRun(const TBlockedDuringRun&) = delete;
    TBlockedDuringRun& operator=(const TBlockedDuringRun&) = delete;

private:
    std::vector<QWidget*> FWidgets;
    QPointer<QWidget> FFocus;
};

}  // namespace

TFormTorvel::TFormTorvel(std::optional<std::filesystem::path> SettingsFile, std::optional<TStartPlace> Start,
                         QWidget* Parent)
    : QWidget(Parent), FSettingsFile(std::move(SettingsFile)), FStart(std::move(Start)),
      FEscape(new TEscapeKey(this))
{
    RunJobs = EngineThreads();
    SelectDirectory = [this](const std::string& Current) -> std::optional<std::string> {
        QString Chosen = QFileDialog::getExistingDirectory(this, "Select Directory", FromBytes(Current),
                                                           QFileDialog::ShowDirsOnly);
        if (Chosen.isEmpty()) return std::nullopt;
        return QFile::encodeName(Chosen).toStdString();
    };
    ShowError = [this](const QString& Message) { QMessageBox::critical(this, "Kelvane", Message); };
    ShowReport = [this](const QString& Message) { QMessageBox::information(this, "Kelvane", Message); };

    BuildControls();
    ConnectHandlers();
    setAcceptDrops(true);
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
    for (QCheckBox* Box : {cbFlip, cbFlop, cbTile, cbGray, cbFilter, cbLargeJpeg, cbAutoOrient, cbToSrgb, cbShrinkOnly,
                            cbFastLoad})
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
    connect(cbFormat, &QComboBox::currentIndexChanged, this, &TFormTorvel::cbJPGClick);
    connect(btBackground, &TColourButton::Changed, this, &TFormTorvel::ReDrawBMP);
    connect(cbMetadata, &QComboBox::currentIndexChanged, this, &TFormTorvel::ReDrawBMP);
    connect(sbOutputDir, &QToolButton::clicked, this, &TFormTorvel::sbOutputDirClick);
    connect(edOutputDir, &QLineEdit::editingFinished, this, &TFormTorvel::edOutputDirDone);
    connect(sbAbout, &QToolButton::clicked, this, &TFormTorvel::sbAboutClick);
}

void TFormTorvel::FormCreate()
{
    FileBox->SetMask(RemovePlatformFormats(PictureFormats().Mask()));
    try {
        if (FStart && !FStart->Selection.empty())
            FileBox->SetSelection(FStart->Selection);
        else
            FileBox->SetDirectory(FStart ? FStart->Folder : std::filesystem::current_path().string());
    } catch (const std::exception&) {
        // A start folder that cannot be read leaves the list empty.
    }
    LoadSettings();
    PlaceOnScreen();
    EnableMakeButtons();
    if (bMake1->isEnabled()) FileBox->SetItemIndex(std::max(0, FStart ? FileBox->IndexOf(FStart->Picture) : 0));
    FDrawEnabled = true;
    // Every option change renders the selected file again: its decoded
    // picture is kept between those renders.
    FLoader.SetKeepDecoded(true);
    // The window decodes one picture at a time, on every processor.
    FLoader.SetDecodingThreads(EngineThreads());
    Timer1->start();
}

void TFormTorvel::FormDestroy()
{
    SaveSettings();
}

bool TFormTorvel::Guard(const std::function<void()>& Body, const std::string& File)
{
    try {
        Body();
        return true;
    } catch (const std::exception& Error) {
        // Once the window is closed there is nothing to show an error on.
        if (!FClosed) ShowError(QString::fromUtf8(FileErrorReport(File, UserMessage(Error))));
        return false;
    }
}

void TFormTorvel::ShowSelectedFile()
{
    Guard([this] { RunSession(); }, FileBox->FileName());
}

TScaleOptions TFormTorvel::GatherOptions() const
{
    TScaleOptions Options = ControlOptions(*this);
    Options.BoxWidth = Image1->width();
    Options.BoxHeight = Image1->height();
    return Options;
}

std::vector<std::string> TFormTorvel::RunSession()
{
    const std::string File = FileBox->FileName();
    if (File.empty() || !FDrawEnabled) return {};
    std::vector<std::string> Warnings;
    try {
        Warnings = ShowSession(File, RunPictureSession(FLoader, File, GatherOptions()));
    } catch (...) {
        ShowWarnings(File, {});
        throw;
    }
    ShowWarnings(File, Warnings);
    return Warnings;
}

void TFormTorvel::ShowStatus(const std::string& Text)
{
    QString Line = QString::fromUtf8(Text);
    Line.replace('\n', ' ');
    lbStatus->SetText(Line);
    FStatusWarns = false;
}

void TFormTorvel::ShowWarnings(const std::string& File, const std::vector<std::string>& Warnings)
{
    if (Warnings.empty()) {
        if (FStatusWarns) ShowStatus({});
        return;
    }
    std::string Text;
    for (const std::string& Warning : Warnings) Text += (Text.empty() ? "" : "; ") + Warning;
    ShowStatus(FileErrorReport(std::filesystem::path(File).filename().string(), Text));
    FStatusWarns = true;
}

std::vector<std::string> TFormTorvel::ShowSession(const std::string& File, TPictureSession Session)
{
    if (!Session.Title.empty()) {
        FSessionTitle = Session.Title;
        if (FileBox->IsSelection()) FSessionTitle += " - " + SelectionWords(FileBox->Count());
        FLastDecoded = Session.Decoded;
        setWindowTitle(FromBytes(FSessionTitle));
        cbTile->setEnabled(Session.SmallerThanBox);
        cbTile->setToolTip(TileTip(Session.SmallerThanBox, cbTile->isChecked()));
    }
    if (Session.Error) {
        // The title stays as it was when the load failed, a batch's
        // percentage included; the preview shows what the failed load
        // left, if anything.
        if (Session.Left.Graphic()) FWorkflow.ShowLeftByFailedLoad(std::move(Session.Left));
        Image1->ShowPicture(FWorkflow.Preview());
        try {
            std::rethrow_exception(Session.Error);
        } catch (const std::exception& Error) {
            FNotShown = TBatchNote{File, UserMessage(Error)};
            throw;
        }
    }
    FWorkflow.Show({std::move(Session.Preview), std::move(*Session.Result), Session.Geometry});
    FPreviewMetadata = std::move(Session.Metadata);
    Image1->ShowPicture(FWorkflow.Preview());
    FNotShown.reset();
    return Session.Warnings;
}

void TFormTorvel::FileBoxClick()
{
    if (FBatchRunning) return;
    ShowSelectedFile();
}

void TFormTorvel::ReDrawBMP()
{
    Guard(
        [this] {
            if (!FDrawEnabled) return;
            FWorkflow.ShowResult(GatherOptions());
            if (FileBox->FileName().empty())
                Image1->ShowPicture(FWorkflow.Preview());
            else
                RunSession();
        },
        FileBox->FileName());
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
    ShowSelectedFile();
}

std::string TFormTorvel::OutputDir() const
{
    const std::filesystem::path Typed(QFile::encodeName(edOutputDir->text()).toStdString());
    if (Typed.empty() || Typed.is_absolute()) return Typed.string();
    return (std::filesystem::path(FileBox->Directory()) / Typed).lexically_normal().string();
}

std::string TFormTorvel::ResultFolder(int Index, TResultFormat Format) const
{
    const std::string Chosen = OutputDir();
    return Chosen.empty() ? OutputFolder(FileBox->Folder(Index), Format) : Chosen;
}

TFormTorvel::TMade TFormTorvel::MakePicture(const TSourceFiles& Sources)
{
    const TScaleOptions Options = GatherOptions();
    const TResultFormat Format = ResultFormat(Options);
    const std::string Name = FileBox->SelectedName();
    if (Name.empty()) return {};
    // The preview shows another picture than the selected one, or none.
    if (FNotShown && FNotShown->File == FileBox->FileName())
        throw EPictureNotWritten("Nothing was written, as the picture could not be shown: " + FNotShown->Message);
    TMade Made;
    const std::string Folder = ResultFolder(FileBox->currentRow(), Format);
    Made.Output = OutputFileIn(Folder, Name, Format);
    if (cbSkipExisting->isChecked() && ResultUpToDate(FileBox->FileName(), Made.Output)) return Made;
    const TPictureMetadata Kept =
        KeptMetadataOf(FWorkflow.Preview(), FPreviewMetadata, Format, Options, Made.Warnings);
    MakePictureIn(FWorkflow.Preview(), Folder, Name, Format, Options.Quality, Sources, Kept);
    Made.Written = true;
    return Made;
}

bool TFormTorvel::MakeOutputFolder()
{
    const std::string Folder = OutputDir();
    if (Folder.empty()) return true;
    std::error_code Error;
    std::filesystem::create_directories(Folder, Error);
    if (!Error || std::filesystem::is_directory(Folder)) return true;
    ShowError(FromBytes("Cannot create folder \"" + Folder + "\". " + Error.message()));
    return false;
}

void TFormTorvel::bMake1Click()
{
    if (!MakeOutputFolder()) return;
    // No picture of the list is written over, the shown one or another.
    const std::string File = FileBox->FileName();
    Guard(
        [&] {
            const TMade Made = MakePicture(FileBox->Sources());
            std::string Report;
            if (!Made.Output.empty() && !Made.Written)
                Report = Made.Output + " is newer than its picture and was left as it is (Skip existing).";
            if (!Made.Output.empty()) ShowStatus((Made.Written ? "Written: " : "Left as it was: ") + Made.Output);
            for (const std::string& Line : Made.Warnings)
                Report += (Report.empty() ? "" : "\n") + FileErrorReport(File, Line);
            if (!Report.empty()) ShowReport(QString::fromUtf8(Report));
        },
        File);
}

void TFormTorvel::bMakeAllClick()
{
    if (FBatchRunning || !MakeOutputFolder()) return;
    // A box size still waiting for its delay applies to the run.
    if (Timer1->isActive()) Timer1Timer();
    FBatchRunning = true;
    TBatchOutcome Outcome;
    TRunEnd End{FileBox->Directory(), {}, std::nullopt};
    {
        struct TEndRun {
            bool& Running;
            ~TEndRun() { Running = false; }
        } EndRun{FBatchRunning};
        TBusyCursor Busy;
        // Several pictures at once cannot follow an option changed during
        // the run, nor a list that changes.
        TBlockedDuringRun Blocked({Panel1, gbPhoto, FileBox});
        FEscape->Look();
        // The run's workers load every file afresh: what the window keeps of
        // the shown one would only take memory.
        FLoader.SetKeepDecoded(false);
        {
            TWindowBatchHost Host(*this, std::clamp(RunJobs, 1, std::max(FileBox->Count(), 1)));
            try {
                RunBatch(Host, false, Outcome);
            } catch (const std::exception& Error) {
                End.Error = UserMessage(Error);
            }
            End.OutputFolders = Host.OutputFolders();
            End.Skipped = Host.Skipped();
            Outcome.Warnings.insert(Outcome.Warnings.end(), Host.Warnings().begin(), Host.Warnings().end());
        }
        FLoader.SetKeepDecoded(true);
        Outcome.Written -= End.Skipped;
    }
    // The run's one report, an error report when anything failed; a window
    // that is closing shows none. The status line sums it up.
    ShowStatus(RunStatus(Outcome, End));
    std::string Report = RunReport(Outcome, End);
    if (Report.empty() || FClosed) return;
    if (End.Error || !Outcome.Failures.empty())
        ShowError(QString::fromUtf8(Report));
    else
        ShowReport(QString::fromUtf8(Report));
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
    OpenPlace({*Chosen, {}, {}});
}

void TFormTorvel::OpenPlace(const TStartPlace& Place)
{
    if (!Guard([&] {
            if (Place.Selection.empty())
                FileBox->SetDirectory(Place.Folder);
            else
                FileBox->SetSelection(Place.Selection);
        }))
        return;
    EnableMakeButtons();
    if (FileBox->IsSelection()) setWindowTitle(QString::fromStdString(SelectionWords(FileBox->Count())));
    if (FileBox->Count() > 0) {
        FileBox->SetItemIndex(std::max(0, FileBox->IndexOf(Place.Picture)));
        ShowSelectedFile();
    } else {
        FWorkflow.ClearPreview();
        Image1->ShowPicture(FWorkflow.Preview());
        // No picture is shown: the title names none.
        FSessionTitle.clear();
        setWindowTitle("Kelvane");
        ShowStatus("No pictures in " + Place.Folder);
    }
}

void TFormTorvel::cbJPGClick()
{
    const TResultFormat Format = ResultFormat(ControlOptions(*this));
    seQuality->setEnabled(Format == TResultFormat::Jpeg || Format == TResultFormat::Webp);
    // The JPG box decides only while the output format leaves it to the box.
    cbJPG->setEnabled(cbFormat->currentIndex() == 0);
    cbFormat->setItemText(0, cbJPG->isChecked() ? "JPG" : "BMP");
}

void TFormTorvel::sbOutputDirClick()
{
    const std::string Current = OutputDir();
    std::optional<std::string> Chosen = SelectDirectory(Current.empty() ? FileBox->Directory() : Current);
    if (Chosen) edOutputDir->setText(FromBytes(*Chosen));
}

void TFormTorvel::edOutputDirDone()
{
    edOutputDir->setText(FromBytes(OutputDir()));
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

void TFormTorvel::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!FBatchRunning && DroppedPlace(*Event->mimeData(), FileBox->Mask())) Event->acceptProposedAction();
}

void TFormTorvel::dropEvent(QDropEvent* Event)
{
    // A folder opens as "Directory" opens it; a picture opens its folder
    // with the picture selected; several files or folders open the
    // selection of their pictures.
    std::optional<TStartPlace> Place = DroppedPlace(*Event->mimeData(), FileBox->Mask());
    if (FBatchRunning || !Place) return;
    Event->acceptProposedAction();
    OpenPlace(*Place);
}

bool TFormTorvel::event(QEvent* Event)
{
    bool Handled = QWidget::event(Event);
    // The window manager frames the window after it is shown, which moves it.
    if (Event->type() == QEvent::Move || Event->type() == QEvent::Resize) FitFrame();
    return Handled;
}

void TFormTorvel::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    FShownOnce = true;
    FitFrame();
}

void TFormTorvel::closeEvent(QCloseEvent* Event)
{
    // A batch run notices this after a picture and stops once the pictures
    // in progress are written; the settings are saved when the window is
    // destroyed.
    FClosed = true;
    QWidget::closeEvent(Event);
}
