/*
 * Lets a typed whole number outside the range stay in the field instead of refusing the keystroke,
 * and brings it to the nearest end of the range when the text is fixed up. Both validate and fixup
 * use InRange to parse and bring the number into the range.
 */
#include "app/window/spin_edit.h"

#include <QRegularExpression>

#include <limits>

#include "app/options.h"

QValidator::State TSpinEdit::validate(QString& Text, int& Pos) const
{
    const QValidator::State State = QSpinBox::validate(Text, Pos);
    // Refusing the keystroke would leave 500 of a typed 5000.
    if (State == QValidator::Invalid && InRange(Text))
        return QValidator::Intermediate;
    return State;
}

void TSpinEdit::fixup(QString& Text) const
{
    QSpinBox::fixup(Text);
    if (std::optional<int> Value = InRange(Text))
        Text = textFromValue(*Value);
}

std::optional<int> TSpinEdit::InRange(const QString& Text) const
{
    // Spaces around the number and one sign are allowed, so " -7 " passes while "1e3" or "12a"
    // gets no value.
    static const QRegularExpression WholeNumber("^\\s*[+-]?[0-9]+\\s*$");
    if (!WholeNumber.match(Text).hasMatch())
        return std::nullopt;
    bool Fits = false;
    qlonglong Value = Text.trimmed().toLongLong(&Fits);
    // Too many digits for any number: beyond either end.
    if (!Fits)
        Value = Text.trimmed().startsWith('-') ? std::numeric_limits<qlonglong>::min()
                                               : std::numeric_limits<qlonglong>::max();
    return TOptionRange{minimum(), maximum()}.Nearest(Value);
}
