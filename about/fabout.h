// The About window: the program's name and version, its picture and icon,
// the authors, and two links (an e-mail message and the web page).
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class TLinkLabel;

class Tfm_About : public QDialog {
    Q_OBJECT
public:
    // Texts and addresses of the window; all constant.
    static const char* const FirstAuthor;     // two lines
    static const char* const SecondAuthor;    // name, then the contact address
    static const char* const ContactAddress;
    static const char* const WebShown;
    static const char* const WebOpened;

    explicit Tfm_About(QWidget* Parent = nullptr);

    // Asks the desktop to open an address; tests replace it.
    std::function<void(const QUrl&)> OpenAddress;

    // Shows the window centred on the main window, however it was moved
    // when it was last shown.
    void setVisible(bool Visible) override;

public slots:
    void Label2Click();
    void Label3Click();

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void FormCreate();

    QLabel* Icon;
    QLabel* Image1;
    QPushButton* bn_OK;
};

// The About picture drawn transparent: pixels of its bottom-left pixel's
// colour are left out.
QPixmap TransparentAboutPicture();
