/*
 * Lays out radio buttons column by column under a caption. The button ids are the item indexes,
 * and Click follows every change of the chosen item.
 */
#include "app/window/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, int Columns, QWidget* Parent)
    : QGroupBox(Caption, Parent), Buttons(new QButtonGroup(this))
{
    auto* Layout = new QGridLayout(this);
    Layout->setContentsMargins(6, 2, 6, 2);
    Layout->setVerticalSpacing(0);
    // With 5 items in 2 columns, Rows is 3, so item 3 goes to row 0 of column 1.
    int Rows = (int(Items.size()) + Columns - 1) / Columns;
    for (int I = 0; I < Items.size(); ++I) {
        auto* Button = new QRadioButton(Items[I]);
        Buttons->addButton(Button, I);
        Layout->addWidget(Button, I % Rows, I / Rows);
    }
    // idToggled fires for both the button being unchecked and the one being checked, so only the
    // checked side emits Click, once per change.
    connect(Buttons, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked) emit Click();
    });
}

int TRadioGroup::ItemIndex() const
{
    return Buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int Index)
{
    // With 4 buttons, an index of -5 becomes -1 and 10 becomes 3. The early return keeps
    // checkedButton non-null below.
    Index = std::clamp(Index, -1, int(Buttons->buttons().size()) - 1);
    if (Index == ItemIndex()) return;
    if (Index >= 0) {
        Buttons->button(Index)->setChecked(true);
        return;
    }
    // No item: an exclusive group cannot uncheck its last checked button.
    Buttons->setExclusive(false);
    Buttons->checkedButton()->setChecked(false);
    Buttons->setExclusive(true);
    // Unchecking does not check another button, so no toggle emits Click, and it is emitted here
    // instead.
    emit Click();
}
