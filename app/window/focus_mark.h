// The mark of the keyboard focus on a widget whose style draws none (the file
// list and the preview's scroll box): a ring along the widget's inside edge,
// above its children, shown while the widget has the focus. It takes no
// mouse events.
#pragma once

#include <QWidget>

class TFocusMark : public QWidget {
    Q_OBJECT
public:
    explicit TFocusMark(QWidget* Target);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};
