/*
 * Builds and runs the About dialog. The constructor lays out the icon, name and version, the
 * picture, the two author labels, the web link and the OK button, then fills in the icon from the
 * application's window icon. Clicks on the link labels go to Label2Click or Label3Click, which
 * hand an address to OpenAddress instead of calling the desktop directly, so the opener can be
 * swapped. Each showing clears Qt's moved flag, and Escape goes through the OK button, so the
 * dialog always closes accepted.
 */
#include "about/fabout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "about/link_label.h"
#include "kelvane_version.h"

// The author texts contain a line break so each label spans two lines. WebShown is only the
// label's text, while ContactAddress and WebOpened are what OpenAddress receives.
const char* const Tfm_About::FirstAuthor = "Kelvane\ncontributors";
const char* const Tfm_About::SecondAuthor = "The Kelvane team\nkelvane@example.org";
const char* const Tfm_About::ContactAddress = "kelvane@example.org";
const char* const Tfm_About::WebShown = "www.example.org/kelvane";
const char* const Tfm_About::WebOpened = "https://www.example.org/kelvane/";

// Reads from the Qt resource, so the about resource must already be registered, as the constructor
// does before calling this; otherwise the image is null.
QPixmap TransparentAboutPicture()
{
    QImage Picture(":/about/about_picture.png");
    QPixmap Pixmap = QPixmap::fromImage(Picture);
    // A failed load gives a null image and a null pixmap, and the mask is built only for a real
    // image, since an empty one has no bottom-left pixel. Every pixel equal to that pixel's colour
    // becomes transparent.
    if (!Picture.isNull())
        Pixmap.setMask(Pixmap.createMaskFromColor(Picture.pixelColor(0, Picture.height() - 1), Qt::MaskInColor));
    return Pixmap;
}

namespace {

// BevelWidth is the frame's line width, so the picture's panel with 4 gets a deeper sunken border
// than the icon's panel with 1.
QFrame* Panel(QFrame::Shadow Shadow, int BevelWidth)
{
    auto* Frame = new QFrame;
    Frame->setFrameStyle(QFrame::Panel | Shadow);
    Frame->setLineWidth(BevelWidth);
    return Frame;
}

}  // namespace

// The default opener passes the address to the desktop. OpenAddress is public, so it can be
// replaced after construction, before any click reaches it.
Tfm_About::Tfm_About(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      OpenAddress([](const QUrl& Address) { QDesktopServices::openUrl(Address); })
{
    // Registers the about resource before TransparentAboutPicture reads from it further down.
    Q_INIT_RESOURCE(about);
    setObjectName("fm_About");
    setWindowTitle("About");

    // Name, version and icon along the top.
    auto* Panel3 = Panel(QFrame::Raised, 1);
    Panel3->setObjectName("Panel3");
    Icon = new QLabel;
    Icon->setObjectName("Icon");
    Icon->setFixedSize(32, 32);
    auto* IconLayout = new QVBoxLayout(Panel3);
    IconLayout->setContentsMargins(2, 2, 2, 2);
    IconLayout->addWidget(Icon);

    auto* Label4 = new QLabel("Kelvane");
    Label4->setObjectName("Label4");
    QFont Title = Label4->font();
    Title.setBold(true);
    Title.setPixelSize(16);
    Label4->setFont(Title);
    Label4->setAlignment(Qt::AlignCenter);
    auto* Label5 = new QLabel(QString("Version ") + Kelvane::ShortVersion);
    Label5->setObjectName("Label5");
    Label5->setAlignment(Qt::AlignCenter);
    auto* Names = new QVBoxLayout;
    Names->setSpacing(0);
    Names->addWidget(Label4);
    Names->addWidget(Label5);
    auto* Top = new QHBoxLayout;
    Top->addStretch();
    Top->addWidget(Panel3);
    Top->addSpacing(12);
    Top->addLayout(Names);
    Top->addStretch();

    // The picture in its sunken frame.
    auto* Panel1 = Panel(QFrame::Sunken, 4);
    Panel1->setObjectName("Panel1");
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setFixedSize(173, 105);
    Image1->setPixmap(TransparentAboutPicture());
    auto* PictureLayout = new QVBoxLayout(Panel1);
    PictureLayout->setContentsMargins(4, 4, 4, 4);
    PictureLayout->addWidget(Image1);

    // The authors: both lines start the same e-mail message.
    auto* Label6 = new TLinkLabel;
    Label6->setObjectName("Label6");
    Label6->setText(FirstAuthor);
    auto* Label2 = new TLinkLabel;
    Label2->setObjectName("Label2");
    Label2->setText(SecondAuthor);
    // Both author labels share one slot, so either one opens the same mail message to
    // ContactAddress.
    connect(Label6, &TLinkLabel::Clicked, this, &Tfm_About::Label2Click);
    connect(Label2, &TLinkLabel::Clicked, this, &Tfm_About::Label2Click);
    auto* Authors = new QHBoxLayout;
    Authors->setSpacing(12);
    Authors->addWidget(Label6);
    Authors->addWidget(Label2);

    auto* Panel2 = new QFrame;
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* Label3 = new TLinkLabel;
    Label3->setObjectName("Label3");
    Label3->setText(WebShown);
    QFont Link = Label3->font();
    Link.setUnderline(true);
    Label3->setFont(Link);
    connect(Label3, &TLinkLabel::Clicked, this, &Tfm_About::Label3Click);

    bn_OK = new QPushButton("OK");
    bn_OK->setObjectName("bn_OK");
    // As the default button, OK also takes Enter, and it closes through accept.
    bn_OK->setDefault(true);
    connect(bn_OK, &QPushButton::clicked, this, &QDialog::accept);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(bn_OK);
    Buttons->addStretch();

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(8, 4, 8, 6);
    Layout->addLayout(Top);
    Layout->addWidget(Panel1, 0, Qt::AlignHCenter);
    Layout->addLayout(Authors);
    Layout->addWidget(Panel2);
    Layout->addWidget(Label3);
    Layout->addLayout(Buttons);
    // A dialog frame: the window takes the size its contents need and keeps it.
    Layout->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate runs last because it needs Icon to exist already.
    bn_OK->setFocus();
    FormCreate();
}

void Tfm_About::FormCreate()
{
    // Takes the application's window icon at the fixed 32 by 32 size of the Icon label. With no
    // icon set, the label gets an empty pixmap.
    Icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
}

void Tfm_About::Label2Click()
{
    // The mailto scheme makes the desktop open a mail message instead of a web page.
    OpenAddress(QUrl(QString("mailto:") + ContactAddress));
}

void Tfm_About::Label3Click()
{
    OpenAddress(QUrl(WebOpened));
}

void Tfm_About::setVisible(bool Visible)
{
    // Clearing WA_Moved on every showing makes QDialog place the window again relative to its
    // parent, as on a first showing, even after the user moved it. Hiding leaves the flag alone.
    if (Visible) setAttribute(Qt::WA_Moved, false);
    QDialog::setVisible(Visible);
}

void Tfm_About::keyPressEvent(QKeyEvent* Event)
{
    // Escape works as the OK button does.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        // Clicking OK sends accept, so Escape closes the dialog accepted instead of rejected.
        // Escape with any modifier falls through to QDialog's own handling.
        bn_OK->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}
