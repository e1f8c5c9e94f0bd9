/*
 * A tool button that holds a 24-bit colour, shows it as a framed swatch, and lets the colour
 * dialog change it.
 */
#include "app/window/colour_button.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

TColourButton::TColourButton(const QString& Title, const QString& Hint) : FTitle(Title), FHint(Hint)
{
    setAccessibleName(Title);
    connect(this, &QToolButton::clicked, this, &TColourButton::Choose);
    ShowValue();
}

void TColourButton::SetValue(int Value)
{
    // Drops the top byte: 0xFF123456 becomes 0x123456. Only a colour that differs from the held
    // one emits Changed.
    Value &= 0xFFFFFF;
    if (Value == FValue)
        return;
    FValue = Value;
    ShowValue();
    emit Changed();
}

void TColourButton::ShowValue()
{
    QPixmap Swatch(12, 12);
    Swatch.fill(QColor::fromRgb(QRgb(FValue)));
    QPainter(&Swatch).drawRect(0, 0, 11, 11);
    setIcon(Swatch);
    setToolTip(QStringLiteral("%1\n%2: #%3").arg(FHint, FTitle).arg(FValue, 6, 16, QChar('0')));
}

void TColourButton::Choose()
{
    const QColor Chosen = QColorDialog::getColor(QColor::fromRgb(QRgb(FValue)), this, FTitle);
    // A cancelled dialog gives an invalid colour and leaves the value as it was.
    if (Chosen.isValid())
        SetValue(int(Chosen.rgb() & 0xFFFFFF));
}
