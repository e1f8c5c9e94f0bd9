/*
 * Makes a centred, blue label with a hand cursor that emits Clicked when the left button is
 * released inside it; releasing outside the label cancels the click.
 */
#include "about/link_label.h"

#include <QMouseEvent>

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    QPalette Blue = palette();
    Blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(Blue);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit Clicked();
    QLabel::mouseReleaseEvent(Event);
}
