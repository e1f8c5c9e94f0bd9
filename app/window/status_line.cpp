/*
 * One plain-text line painted by hand so that a text too wide is elided in its middle and never
 * clipped.
 */
#include "app/window/status_line.h"

#include <QPainter>

TStatusLine::TStatusLine(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    // A long text never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TStatusLine::SetText(const QString& Text)
{
    setText(Text);
    // The tooltip keeps the whole text readable once the painted one is shortened.
    setToolTip(Text);
}

void TStatusLine::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QRect Area = contentsRect();
    Painter.setPen(palette().color(foregroundRole()));
    Painter.drawText(Area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, Area.width()));
}
