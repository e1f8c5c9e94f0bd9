// A titled group of radio buttons in columns with one chosen item, or none
// (ItemIndex -1). Click is emitted whenever the chosen item changes, by the
// user or by the program.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& Caption, const QStringList& Items, int Columns, QWidget* Parent = nullptr);

    int ItemIndex() const;
    // An index past either end chooses the nearest end: below -1 no item,
    // above the last item the last item.
    void SetItemIndex(int Index);

signals:
    void Click();

private:
    QButtonGroup* Buttons;
};
