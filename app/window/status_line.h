// The window's status line: one line of plain text saying what the last
// command did (what was written and where) or what the decoder warned about
// the picture shown. A text wider than the line is cut in its middle, where a
// path is least telling; the whole text is the tooltip.
#pragma once

#include <QLabel>

class TStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLine(QWidget* Parent = nullptr);

    void SetText(const QString& Text);

protected:
    void paintEvent(QPaintEvent* Event) override;
};
