// The Escape key as the batch run asks for it: down now, or pressed since
// the previous look. Watches every key event of the application, whichever
// widget has the focus.
#pragma once

#include <QObject>

class TEscapeKey : public QObject {
    Q_OBJECT
public:
    explicit TEscapeKey(QObject* Parent = nullptr);
    // Whether Escape is down now or was pressed since the previous call.
    bool Look();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool FDown = false;
    bool FPressed = false;
};
