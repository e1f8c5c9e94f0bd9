// The main window: the tool panel with every option, the file list, and the
// preview of the selected picture. Its handlers gather the options from the
// controls, load and render the selected picture and show what that gives.
#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/geometry.h"
#include "app/load_picture.h"
#include "app/picture_session.h"
#include "app/result_format.h"
#include "app/source_files.h"
#include "app/window/window_arguments.h"
#include "app/workflow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolButton;
class Tfm_About;
class TColourButton;
class TEscapeKey;
class TFileListBox;
class TPreviewImage;
class TRadioGroup;
class TStatusLine;

class TFormTorvel : public QWidget {
    Q_OBJECT
public:
    // SettingsFile holds the program's settings key (none: nothing is
    // loaded or saved). Start, when given, is where the list starts in place
    // of the stored folder. Creating the window runs FormCreate; destroying
    // it runs FormDestroy.
    explicit TFormTorvel(std::optional<std::filesystem::path> SettingsFile,
                         std::optional<TStartPlace> Start = std::nullopt, QWidget* Parent = nullptr);
    ~TFormTorvel() override;

    void SetAboutWindow(Tfm_About* About) { fm_About = About; }
    TWorkflow& Workflow() { return FWorkflow; }
    // Whether the last picture session read and decoded its file, rather
    // than take the picture kept from the session before.
    bool LastSessionDecoded() const { return FLastDecoded; }

    // The folder chooser: the folder chosen starting from Current, or none
    // when the user cancels. Tests replace it.
    std::function<std::optional<std::string>(const std::string& Current)> SelectDirectory;
    // The error report: a message box with the error's text (naming the
    // file it is about). Tests replace it.
    std::function<void(const QString& Message)> ShowError;
    // The report of a run that the user stopped, without an error: a
    // message box with the text. Tests replace it.
    std::function<void(const QString& Message)> ShowReport;
    // How many pictures "Make all pictures" loads and renders at once: one
    // for each processor, as kelvane-batch does. Tests change it.
    int RunJobs;

public slots:
    void FileBoxClick();
    void ReDrawBMP();
    void cbCenterClick();
    void seXChange();
    void seYChange();
    void Timer1Timer();
    void bMake1Click();
    void bMakeAllClick();
    void bDIRClick();
    // The quality field is enabled for the formats that use it.
    void cbJPGClick();
    // Chooses the output folder with the folder chooser.
    void sbOutputDirClick();
    // The output folder typed is shown as OutputDir takes it.
    void edOutputDirDone();
    void sbAboutClick();

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    friend class TWindowBatchHost;

    void BuildControls();
    void ConnectHandlers();
    void FormCreate();
    void FormDestroy();
    void LoadSettings();
    void SaveSettings();
    // Gives the window the stored outer size and place, held to the
    // available screen; the inner size equals the outer until the frame is
    // known.
    void PlaceOnScreen();
    // Once the window manager has framed the window, takes the frame off the
    // outer size.
    void FitFrame();

    // The options as the controls hold them, the box being the preview's
    // size as the delay last applied it.
    TScaleOptions GatherOptions() const;
    // The picture session on the selected file: load, title and "Tile"
    // enabling, render, preview. Gives the decoder's warnings about the
    // file; errors pass on after what the session changed has been shown.
    std::vector<std::string> RunSession();
    // Shows what Session made of File, the selected file, as RunSession
    // does; gives its warnings or raises its error.
    std::vector<std::string> ShowSession(const std::string& File, TPictureSession Session);
    // What "Make Picture" did with the selected file.
    struct TMade {
        std::string Output;  // the result's file, written or left
        bool Written = false;  // false: a result newer than the picture was left ("Skip existing")
        std::vector<std::string> Warnings;  // a line for each part of the metadata left out
    };
    // "Make Picture" on the selected file; a result that would replace one
    // of Sources is not written, nor, with "Skip existing", one newer than
    // its picture. Nothing is written for a file whose last session failed
    // (EPictureNotWritten says why), nor with no file selected (the output
    // then empty).
    TMade MakePicture(const TSourceFiles& Sources);
    // The output folder, one typed without a leading "/" taken within the
    // list's folder; empty when none is set.
    std::string OutputDir() const;
    // Makes the output folder, with the folders it lies in, when one is set:
    // false, the error shown once, when it cannot be made, and nothing is to
    // be written.
    bool MakeOutputFolder();
    // Where the result in Format of the list's file Index goes: the output
    // folder, or the file's folder's subfolder of the format when none is set.
    std::string ResultFolder(int Index, TResultFormat Format) const;
    void EnableMakeButtons();
    // Runs a handler's body; an error it raises is shown, naming File (the
    // picture the handler works on) when there is one, and the window goes
    // on. Gives whether the body ran to its end.
    bool Guard(const std::function<void()>& Body, const std::string& File = {});
    // The picture session on the selected file, its error shown.
    void ShowSelectedFile();
    // Puts Text on the status line, on one line.
    void ShowStatus(const std::string& Text);
    // The decoder's warnings about File on the status line; none clears the
    // warnings about the picture shown before, not other news.
    void ShowWarnings(const std::string& File, const std::vector<std::string>& Warnings);
    // Moves the list to Place: its folder, as "Directory" does once a folder
    // is chosen, selecting the file named Place.Picture (empty: the first);
    // or its selection, the title saying so.
    void OpenPlace(const TStartPlace& Place);

    std::optional<std::filesystem::path> FSettingsFile;
    std::optional<TStartPlace> FStart;
    TPictureLoader FLoader;
    TWorkflow FWorkflow;
    // Set once start-up has applied the stored settings; sessions and
    // compositions asked for before then do nothing.
    bool FDrawEnabled = false;
    // The title the last session set: the loaded file and its size; empty
    // before the first.
    std::string FSessionTitle;
    bool FLastDecoded = false;
    // What the file of the preview carries beside its pixels, as far as the
    // options of its render asked for it: "Make Picture" keeps what they say.
    TPictureMetadata FPreviewMetadata;
    // The file whose last session failed, and why, while it is selected.
    std::optional<TBatchNote> FNotShown;
    // The status line shows the decoder's warnings.
    bool FStatusWarns = false;
    Tfm_About* fm_About = nullptr;
    TEscapeKey* FEscape;
    bool FBatchRunning = false;
    // The window has been closed: a batch run stops once the pictures in
    // progress are written, and nothing more is shown.
    bool FClosed = false;
    // The outer size (frame included) to take once the frame is known.
    QSize FOuterSize{536, 452};
    bool FShownOnce = false;
    bool FFrameFitted = false;
    // The frame around the window, once known: a maximized window's normal
    // place and size are stored with it.
    QMargins FFrameMargins;
    // The window was closed maximized: it maximizes once framed.
    bool FStartMaximized = false;
    // The file list's width as set, for saving before the window is shown.
    int FListWidth = 121;

    // Controls, named as their object names.
    QFrame* Panel1;
    QFrame* Panel4;
    QToolButton* sbAbout;
    TStatusLine* lbStatus;
    QPushButton* bMake1;
    QPushButton* bMakeAll;
    QPushButton* bDIR;
    QLabel* Label2;
    QSpinBox* seX;
    QLabel* Label3;
    QSpinBox* seY;
    QCheckBox* cbCenter;
    QCheckBox* cbFit;
    QCheckBox* cbFilter;
    TRadioGroup* rgPrior;
    QLabel* Label6;
    QSlider* TrackBar1;
    QLabel* Label4;
    QSpinBox* seSpray;
    QCheckBox* cbJPG;
    QComboBox* cbFormat;
    QLabel* Label1;
    QSpinBox* seQuality;
    QGroupBox* gbUtils;
    QCheckBox* cbFlip;
    QCheckBox* cbFlop;
    QCheckBox* cbTile;
    QCheckBox* cbGray;
    QCheckBox* cbLargeJpeg;
    TColourButton* btBackground;
    QRadioButton* rb0;
    QRadioButton* rb90;
    QRadioButton* rb270;
    QRadioButton* rb180;
    QGroupBox* gbPhoto;
    QCheckBox* cbAutoOrient;
    QCheckBox* cbToSrgb;
    QCheckBox* cbShrinkOnly;
    QCheckBox* cbFastLoad;
    QComboBox* cbMetadata;
    QLabel* Label8;
    QLineEdit* edOutputDir;
    QToolButton* sbOutputDir;
    QCheckBox* cbSkipExisting;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel5;
    TFileListBox* FileBox;
    QSplitter* Splitter1;
    QScrollArea* ScrollBox1;
    TPreviewImage* Image1;
    QTimer* Timer1;
};
