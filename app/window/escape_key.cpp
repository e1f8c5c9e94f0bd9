#include "app/window/escape_key.h"

#include <QCoreApplication>
#include <QKeyEvent>

TEscapeKey::TEscapeKey(QObject* Parent) : QObject(Parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool TEscapeKey::Look()
{
    bool Result = FDown || FPressed;
    FPressed = false;
    return Result;
}

bool TEscapeKey::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->key() == Qt::Key_Escape && !Key->isAutoRepeat()) {
            // A key event reaches the filter once for each widget it is
            // offered to; counting it once is enough.
            FDown = Event->type() == QEvent::KeyPress;
            FPressed = FPressed || FDown;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
