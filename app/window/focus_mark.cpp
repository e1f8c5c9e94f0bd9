/*
 * Draws a focus ring over a target widget. The ring is a transparent child that follows the
 * target's focus and size through an event filter.
 */
#include "app/window/focus_mark.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int RingWidth = 2;

}  // namespace

TFocusMark::TFocusMark(QWidget* Target) : QWidget(Target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    Target->installEventFilter(this);
}

bool TFocusMark::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* Target = parentWidget();
    if (Watched == Target) {
        switch (Event->type()) {
        case QEvent::FocusIn:
            setGeometry(Target->rect());
            // The mark is raised on each FocusIn, so children added after it do not cover the
            // ring.
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(Target->rect());
            break;
        default:
            break;
        }
    }
    // The target's events are only watched here, never consumed.
    return QWidget::eventFilter(Watched, Event);
}

void TFocusMark::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.setPen(QPen(palette().color(QPalette::Highlight), RingWidth));
    Painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen straddles its line, so insetting by half keeps the whole ring inside the
    // widget.
    const int Inset = RingWidth / 2;
    Painter.drawRect(rect().adjusted(Inset, Inset, -Inset, -Inset));
}
