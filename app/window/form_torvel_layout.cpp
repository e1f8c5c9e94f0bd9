// The main window's controls and their arrangement: the tool panel along the
// top, the file list and the preview below it.
#include "app/window/form_torvel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/options.h"
#include "app/window/colour_button.h"
#include "app/window/file_list_box.h"
#include "app/window/focus_mark.h"
#include "app/window/preview_image.h"
#include "app/window/radio_group.h"
#include "app/window/spin_edit.h"
#include "app/window/status_line.h"

namespace {

template <typename T>
T* Named(T* Widget, const char* Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

// The controls of the options take their ranges and first values from the
// table of options, which names the option each control holds.

QSpinBox* SpinEdit(const char* Name)
{
    const TScaleOption& Option = OptionHeldBy(Name);
    auto* Spin = Named(new TSpinEdit, Name);
    Spin->setRange(Option.Range.Min, Option.Range.Max);
    Spin->setValue(Option.Default());
    return Spin;
}

QCheckBox* CheckBox(const char* Name, const char* Caption)
{
    auto* Box = Named(new QCheckBox(Caption), Name);
    Box->setChecked(OptionHeldBy(Name).Default() != 0);
    return Box;
}

// A radio button standing for one value of a choice: its Tag is the value.
QRadioButton* RadioButton(const char* Name, const char* Caption)
{
    const TScaleOption& Option = OptionHeldBy(Name);
    auto* Button = Named(new QRadioButton(Caption), Name);
    for (const TOptionChoice& Choice : Option.Choices) {
        if (Choice.Control && Choice.Control == std::string_view(Name)) {
            Button->setProperty("Tag", Choice.Value);
            Button->setChecked(Choice.Value == Option.Default());
        }
    }
    return Button;
}

QLabel* Label(const char* Name, const char* Caption)
{
    auto* L = Named(new QLabel(Caption), Name);
    L->setTextFormat(Qt::PlainText);
    return L;
}

}  // namespace

void TFormTorvel::BuildControls()
{
    setObjectName("FormTorvel");
    setWindowTitle("Kelvane");

    // The strip along the top of the tool panel, with the About button.
    Panel4 = Named(new QFrame, "Panel4");
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setBackgroundRole(QPalette::Base);
    Panel4->setAutoFillBackground(true);
    sbAbout = Named(new QToolButton, "sbAbout");
    sbAbout->setText("About");
    sbAbout->setAutoRaise(true);
    sbAbout->setFocusPolicy(Qt::TabFocus);
    sbAbout->setMinimumWidth(77);
    // The status line fills the rest of the strip: it takes no height from
    // the list or the preview.
    lbStatus = Named(new TStatusLine, "lbStatus");
    auto* Strip = new QHBoxLayout(Panel4);
    Strip->setContentsMargins(20, 0, 4, 0);
    Strip->addWidget(sbAbout);
    Strip->addWidget(lbStatus, 1);

    // Output and folder.
    bMake1 = Named(new QPushButton("Make Picture"), "bMake1");
    bMakeAll = Named(new QPushButton("Make all pictures"), "bMakeAll");
    bDIR = Named(new QPushButton("Directory"), "bDIR");
    auto* Buttons = new QVBoxLayout;
    for (QPushButton* Button : {bMake1, bMakeAll, bDIR}) {
        // Enter on a focused push button presses that button; anywhere
        // else it presses "Make Picture" (see keyPressEvent).
        Button->setAutoDefault(true);
        Buttons->addWidget(Button);
    }
    bMake1->setDefault(true);

    // Box, placement, filter, sharpness, spray and output format.
    Label2 = Label("Label2", "Width:");
    seX = SpinEdit("seX");
    Label3 = Label("Label3", "Height:");
    seY = SpinEdit("seY");
    cbCenter = CheckBox("cbCenter", "Center  ");
    cbFit = CheckBox("cbFit", "Fit  ");
    cbFilter = CheckBox("cbFilter", "Filter ");
    rgPrior = Named(new TRadioGroup("Side priority", {"N", "M", "X", "Y"}, 2), "rgPrior");
    rgPrior->SetItemIndex(OptionHeldBy("rgPrior").Default());
    Label6 = Label("Label6", "Blur         |  Sharpen");
    TrackBar1 = Named(new QSlider(Qt::Horizontal), "TrackBar1");
    const TScaleOption& Sharpness = OptionHeldBy("TrackBar1");
    TrackBar1->setRange(Sharpness.Range.Min, Sharpness.Range.Max);
    TrackBar1->setValue(Sharpness.Default());
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    Label4 = Label("Label4", "Spray:");
    seSpray = SpinEdit("seSpray");
    cbJPG = CheckBox("cbJPG", "JPG");
    // PNG or WebP over what the JPG box says; its items stand for the
    // values from 0 on, the first one naming what the box says.
    cbFormat = Named(new QComboBox, "cbFormat");
    cbFormat->addItems({"JPG", "PNG", "WebP"});
    cbFormat->setToolTip("The results' format: JPEG or BMP as the JPG box says, PNG or WebP.\n"
                         "Each format's results go into a subfolder of its own name.");
    Label1 = Label("Label1", "Quality:");
    seQuality = SpinEdit("seQuality");

    auto* Options = new QGridLayout;
    Options->setHorizontalSpacing(6);
    Options->setVerticalSpacing(2);
    Options->addWidget(Label2, 0, 0);
    Options->addWidget(seX, 0, 1);
    Options->addWidget(Label3, 1, 0);
    Options->addWidget(seY, 1, 1);
    Options->addWidget(cbCenter, 2, 0, 1, 2);
    Options->addWidget(cbFit, 3, 0);
    Options->addWidget(cbFilter, 3, 1);
    Options->addWidget(rgPrior, 0, 2, 3, 1);
    auto* Format = new QHBoxLayout;
    Format->setSpacing(2);
    Format->addWidget(cbJPG);
    Format->addWidget(cbFormat);
    Options->addLayout(Format, 3, 2);
    Options->addWidget(Label6, 0, 3, 1, 2, Qt::AlignHCenter | Qt::AlignBottom);
    Options->addWidget(TrackBar1, 1, 3, 1, 2);
    Options->addWidget(Label4, 2, 3, Qt::AlignRight);
    Options->addWidget(seSpray, 2, 4);
    Options->addWidget(Label1, 3, 3, Qt::AlignRight);
    Options->addWidget(seQuality, 3, 4);

    // Mirroring, tiling, gray and the turn.
    gbUtils = Named(new QGroupBox("Utils"), "gbUtils");
    cbFlip = CheckBox("cbFlip", "Flip ");
    cbFlop = CheckBox("cbFlop", "Flop ");
    cbTile = CheckBox("cbTile", "Tile  ");
    cbGray = CheckBox("cbGray", "Gray ");
    cbLargeJpeg = CheckBox("cbLargeJpeg", "Large JPEG");
    cbLargeJpeg->setToolTip("Read a JPEG picture however large it is against its file.\n"
                            "Without it, such a picture is refused before it is decoded, as a\n"
                            "file made to take much memory and time would be. Check it only\n"
                            "for files you trust.");
    btBackground = Named(new TColourButton("Background", "The colour that the transparent parts of PNG, WebP\n"
                                                         "and GIF pictures are laid over."),
                         "btBackground");
    rb0 = RadioButton("rb0", "None");
    rb90 = RadioButton("rb90", "90 CW");
    rb270 = RadioButton("rb270", "90 CCW");
    rb180 = RadioButton("rb180", "180");
    auto* Utils = new QGridLayout(gbUtils);
    Utils->setContentsMargins(6, 2, 6, 2);
    Utils->setVerticalSpacing(0);
    int Row = 0;
    for (QCheckBox* Box : {cbFlip, cbFlop, cbTile, cbGray}) Utils->addWidget(Box, Row++, 0);
    Row = 0;
    for (QRadioButton* Button : {rb0, rb90, rb270, rb180}) Utils->addWidget(Button, Row++, 1);
    Utils->addWidget(cbLargeJpeg, Row, 0);
    Utils->addWidget(btBackground, Row, 1);

    auto* Tools = new QHBoxLayout;
    Tools->setContentsMargins(4, 2, 4, 4);
    Tools->setSpacing(10);
    Tools->addLayout(Buttons);
    Tools->addLayout(Options);
    Tools->addWidget(gbUtils);
    Tools->addStretch();

    Panel1 = Named(new QFrame, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* ToolPanel = new QVBoxLayout(Panel1);
    ToolPanel->setContentsMargins(1, 1, 1, 1);
    ToolPanel->setSpacing(0);
    ToolPanel->addWidget(Panel4);
    ToolPanel->addLayout(Tools);
    // Never narrower than its controls want, whatever the desktop's font:
    // no caption is clipped.
    Panel1->setMinimumWidth(std::max(528, Panel1->sizeHint().width()));

    // The photo options, under the file list: turning upright, the metadata
    // kept, sRGB, never enlarging, JPEG pictures decoded at a reduced
    // scale, and where the results go. The group has
    // no title and its metadata list no label (its items name what they
    // keep), so that the list above keeps most of the left side's height.
    gbPhoto = Named(new QGroupBox, "gbPhoto");
    cbAutoOrient = CheckBox("cbAutoOrient", "Upright");
    cbAutoOrient->setToolTip("Turn and mirror each picture upright as its EXIF orientation says.");
    cbToSrgb = CheckBox("cbToSrgb", "To sRGB");
    cbToSrgb->setToolTip("Convert the colours from the picture's colour profile to sRGB;\n"
                         "the result then carries no profile.");
    cbShrinkOnly = CheckBox("cbShrinkOnly", "Shrink only");
    cbShrinkOnly->setToolTip("Never make a picture larger than it is, in either direction.");
    cbFastLoad = CheckBox("cbFastLoad", "Fast load");
    cbFastLoad->setToolTip("Decode a JPEG picture at a reduced scale, still well above the\n"
                           "result's size: much faster for small results, close to the exact\n"
                           "result but not the same.");
    // Its items stand for the values from 0 on (see MetadataOption).
    cbMetadata = Named(new QComboBox, "cbMetadata");
    cbMetadata->addItems({"No metadata", "Profile only", "All metadata", "All but location"});
    cbMetadata->setCurrentIndex(OptionHeldBy("cbMetadata").Default());
    cbMetadata->setToolTip("What a JPEG, PNG or WebP result keeps of the photo's metadata:\n"
                           "nothing, the colour profile alone, everything (EXIF, profile,\n"
                           "XMP, IPTC, comments), or everything but where it was taken.");
    cbMetadata->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMetadata->setMinimumContentsLength(6);
    Label8 = Label("Label8", "Into:");
    edOutputDir = Named(new QLineEdit, "edOutputDir");
    edOutputDir->setPlaceholderText("subfolder");
    edOutputDir->setToolTip("The output folder, which every result goes into. Empty: the\n"
                            "subfolder jpg, bmp, png or webp of each picture's folder, as\n"
                            "the format says.");
    sbOutputDir = Named(new QToolButton, "sbOutputDir");
    sbOutputDir->setText("\u2026");
    sbOutputDir->setFixedWidth(18);
    sbOutputDir->setToolTip("Choose the output folder.");
    cbSkipExisting = Named(new QCheckBox("Skip existing"), "cbSkipExisting");
    cbSkipExisting->setToolTip("Leave a result that is newer than its picture as it is.");
    auto* Photo = new QVBoxLayout(gbPhoto);
    Photo->setContentsMargins(2, 1, 2, 1);
    Photo->setSpacing(0);
    for (QWidget* Control : std::initializer_list<QWidget*>{cbAutoOrient, cbToSrgb, cbShrinkOnly, cbFastLoad, cbSkipExisting})
        Photo->addWidget(Control);
    Photo->addWidget(cbMetadata);
    auto* Output = new QHBoxLayout;
    Output->setContentsMargins(0, 1, 0, 0);
    Output->setSpacing(1);
    Output->addWidget(Label8);
    Output->addWidget(edOutputDir, 1);
    Output->addWidget(sbOutputDir);
    Photo->addLayout(Output);

    // The file list, the splitter and the preview in its scroll box.
    FileBox = Named(new TFileListBox, "FileBox");
    Image1 = Named(new TPreviewImage, "Image1");
    Image1->SetBoxSize(400, 300);
    ScrollBox1 = Named(new QScrollArea, "ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    Splitter1 = Named(new QSplitter(Qt::Horizontal), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    // The list and the photo options below it share the splitter's left
    // side; at the smallest heights the options are cut off at the bottom.
    Panel5 = Named(new QFrame, "Panel5");
    auto* Left = new QVBoxLayout(Panel5);
    Left->setContentsMargins(0, 0, 0, 0);
    Left->setSpacing(2);
    Left->addWidget(FileBox, 1);
    Left->addWidget(gbPhoto);
    Panel5->setMinimumSize(16, 1);
    gbPhoto->setMinimumWidth(16);
    gbPhoto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Splitter1->addWidget(Panel5);
    Splitter1->addWidget(ScrollBox1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({121, 400});
    FileBox->setMinimumSize(16, 0);
    ScrollBox1->setMinimumSize(16, 0);
    new TFocusMark(FileBox);
    new TFocusMark(ScrollBox1);

    Panel3 = Named(new QFrame, "Panel3");
    auto* Inner = new QVBoxLayout(Panel3);
    Inner->setContentsMargins(0, 0, 0, 0);
    Inner->addWidget(Splitter1);
    Panel2 = Named(new QFrame, "Panel2");
    // At the smallest height the list and the preview give way, never the
    // tool panel: the window's layout keeps the whole panel and the 46 pixels
    // below it that a 160-pixel window leaves under a 114-pixel panel.
    Panel2->setMinimumHeight(160 - 114);
    auto* Outer = new QVBoxLayout(Panel2);
    Outer->setContentsMargins(0, 0, 0, 0);
    Outer->addWidget(Panel3);

    auto* Window = new QVBoxLayout(this);
    Window->setContentsMargins(0, 0, 0, 0);
    Window->setSpacing(0);
    Window->addWidget(Panel1);
    Window->addWidget(Panel2, 1);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);

    // Tab goes round the tool panel column by column from "About" at its
    // top-left, then the list, the photo options and the preview. A group of radio buttons is
    // one stop, at its chosen button; the arrow keys choose within it. The
    // focus starts at "Make Picture", the window's default button (or the
    // next control that is enabled).
    QList<QWidget*> TabOrder{sbAbout, bMake1, bMakeAll, bDIR, seX, seY, cbCenter, cbFit, cbFilter};
    for (QRadioButton* Item : rgPrior->findChildren<QRadioButton*>()) TabOrder << Item;
    TabOrder << QList<QWidget*>{cbJPG, cbFormat, TrackBar1, seSpray, seQuality, cbFlip, cbFlop, cbTile,
                                cbGray, rb0, rb90, rb270, rb180, cbLargeJpeg, btBackground, FileBox,
                                cbAutoOrient, cbToSrgb, cbShrinkOnly, cbFastLoad, cbSkipExisting, cbMetadata, edOutputDir,
                                sbOutputDir, ScrollBox1};
    for (qsizetype I = 1; I < TabOrder.size(); ++I) setTabOrder(TabOrder[I - 1], TabOrder[I]);
    bMake1->setFocus();
}
