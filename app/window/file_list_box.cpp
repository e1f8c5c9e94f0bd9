#include "app/window/file_list_box.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <filesystem>

#include "app/picture_listing.h"

TFileListBox::TFileListBox(QWidget* Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (!FProgramSelecting && Row >= 0) emit Click();
    });
}

void TFileListBox::SetDirectory(const std::string& Folder)
{
    std::string Absolute = std::filesystem::absolute(Folder).lexically_normal().string();
    if (Absolute.size() > 1 && Absolute.back() == '/') Absolute.pop_back();
    std::vector<std::string> Names = ListPictureFiles(Absolute, FMask);
    FProgramSelecting = true;
    clear();
    for (const std::string& Name : Names) addItem(QFile::decodeName(QByteArray::fromStdString(Name)));
    FProgramSelecting = false;
    FDirectory = std::move(Absolute);
    FNames = std::move(Names);
}

std::string TFileListBox::SelectedName() const
{
    int Row = currentRow();
    return Row >= 0 && Row < Count() ? FNames[size_t(Row)] : std::string();
}

std::string TFileListBox::Path(int Index) const
{
    return (FDirectory == "/" ? "" : FDirectory) + "/" + Name(Index);
}

std::string TFileListBox::FileName() const
{
    std::string Name = SelectedName();
    if (Name.empty()) return {};
    return FDirectory == "/" ? "/" + Name : FDirectory + "/" + Name;
}

void TFileListBox::SetItemIndex(int Index)
{
    FProgramSelecting = true;
    setCurrentRow(Index);
    FProgramSelecting = false;
    if (Index >= 0) scrollToItem(item(Index));
}

int TFileListBox::IndexOf(const std::string& Name) const
{
    auto Found = std::find(FNames.begin(), FNames.end(), Name);
    return Found == FNames.end() ? -1 : int(Found - FNames.begin());
}

TSourceFiles TFileListBox::Sources() const
{
    TSourceFiles Files;
    for (const std::string& Name : FNames) Files.Add((FDirectory == "/" ? "" : FDirectory) + "/" + Name);
    return Files;
}

void TFileListBox::mousePressEvent(QMouseEvent* Event)
{
    QListWidgetItem* Pressed = itemAt(Event->position().toPoint());
    // A click below the last name keeps the selection.
    if (!Pressed) return;
    FPressedOnCurrent = Pressed == currentItem();
    QListWidget::mousePressEvent(Event);
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* Event)
{
    QListWidget::mouseReleaseEvent(Event);
    // A click on the file already selected loads it again.
    if (FPressedOnCurrent && Event->button() == Qt::LeftButton &&
        itemAt(Event->position().toPoint()) == currentItem())
        emit Click();
    FPressedOnCurrent = false;
}

void TFileListBox::paintEvent(QPaintEvent* Event)
{
    QListWidget::paintEvent(Event);
    // The style's own focus frame hardly shows on a selected line.
    QListWidgetItem* Current = currentItem();
    if (!hasFocus() || !Current) return;
    QPainter Painter(viewport());
    Painter.setPen(QPen(palette().color(Current->isSelected() ? QPalette::HighlightedText : QPalette::Text), 1,
                        Qt::DotLine));
    Painter.drawRect(visualItemRect(Current).adjusted(0, 0, -1, -1));
}
