// A spin field that takes any whole number typed into it: a number beyond
// the range stays in the text while the field has the focus, and leaving the
// field or pressing Enter brings it to the nearest end of the range (5000 in
// a field of 1 to 4096 becomes 4096, 0 becomes 1).
#pragma once

#include <QSpinBox>

#include <optional>

class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& Text, int& Pos) const override;
    void fixup(QString& Text) const override;

private:
    // The whole number Text holds, brought into the range; none when Text
    // is not a whole number.
    std::optional<int> InRange(const QString& Text) const;
};
