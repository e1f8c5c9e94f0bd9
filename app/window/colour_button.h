// A small button that holds a colour: it shows the colour as a swatch, its
// tool tip names it, and a click opens the desktop's colour dialog to
// choose another.
#pragma once

#include <QToolButton>

class TColourButton : public QToolButton {
    Q_OBJECT
public:
    // Title: the colour dialog's title; Hint: what the colour is for, in
    // the tool tip above the colour's value.
    TColourButton(const QString& Title, const QString& Hint);

    // The colour as 0xRRGGBB.
    int Value() const { return FValue; }
    // Shows Value (0xRRGGBB; other bits are dropped); Changed follows when
    // it differs from the colour held.
    void SetValue(int Value);

signals:
    void Changed();

private:
    void Choose();
    // The swatch and the tool tip of the colour held.
    void ShowValue();

    int FValue = 0xFFFFFF;
    QString FTitle;
    QString FHint;
};
