/*
 * Shows either one folder's pictures or a given selection. The folder and name of each row are
 * kept in two vectors parallel to the list's items. Changes made by the program set
 * FProgramSelecting, so the row change that Qt signals does not emit Click. The mouse handlers add
 * a Click for a second press on the current row.
 */
#include "app/window/file_list_box.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <filesystem>

#include "app/picture_listing.h"
#include "app/picture_selection.h"

TFileListBox::TFileListBox(QWidget* Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (!FProgramSelecting && Row >= 0) emit Click();
    });
}

namespace {

QString FromBytes(const std::string& Text)
{
    return QFile::decodeName(QByteArray::fromStdString(Text));
}

}  // namespace

void TFileListBox::SetDirectory(const std::string& Folder)
{
    // The path is made absolute and normal first, so one folder always has one spelling. The
    // listing runs before any member changes, so a failure leaves the list as it was.
    std::string Absolute = WithoutTrailingSeparators(std::filesystem::absolute(Folder).lexically_normal().string());
    std::vector<std::string> Names = ListPictureFiles(Absolute, FMask);
    QStringList Texts;
    for (const std::string& Name : Names) Texts.append(FromBytes(Name));
    FDirectory = std::move(Absolute);
    FSelection = false;
    std::vector<std::string> Folders(Names.size(), FDirectory);
    Fill(std::move(Folders), std::move(Names), Texts);
}

void TFileListBox::SetSelection(const std::vector<std::string>& Files)
{
    std::vector<std::string> Folders, Names;
    for (const std::string& File : Files) {
        const std::filesystem::path Path(File);
        Folders.push_back(Path.parent_path().string());
        Names.push_back(Path.filename().string());
    }
    // This is also true for an empty list. When the names come from different folders, they are
    // shown as full paths.
    const bool OneFolder = std::all_of(Folders.begin(), Folders.end(), [&](const std::string& F) { return F == Folders.front(); });
    QStringList Texts;
    for (size_t I = 0; I < Files.size(); ++I) Texts.append(FromBytes(OneFolder ? Names[I] : Files[I]));
    FDirectory = Folders.empty() ? FDirectory : Folders.front();
    FSelection = true;
    Fill(std::move(Folders), std::move(Names), Texts);
}

void TFileListBox::Fill(std::vector<std::string> Folders, std::vector<std::string> Names, const QStringList& Texts)
{
    // clear and addItems change the current row; the flag keeps those changes from emitting Click.
    FProgramSelecting = true;
    clear();
    addItems(Texts);
    FProgramSelecting = false;
    FFolders = std::move(Folders);
    FNames = std::move(Names);
}

std::string TFileListBox::SelectedName() const
{
    int Row = currentRow();
    return Row >= 0 && Row < Count() ? FNames[size_t(Row)] : std::string();
}

std::string TFileListBox::Path(int Index) const
{
    // Index must lie between 0 and Count() - 1.
    return PathIn(FFolders[size_t(Index)], FNames[size_t(Index)]);
}

std::string TFileListBox::FileName() const
{
    int Row = currentRow();
    return Row >= 0 && Row < Count() ? Path(Row) : std::string();
}

const std::string& TFileListBox::SelectedFolder() const
{
    int Row = currentRow();
    return Row >= 0 && Row < Count() ? FFolders[size_t(Row)] : FDirectory;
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
    // The first match wins. In a selection where two folders share a name, the earlier one is
    // found.
    return Found == FNames.end() ? -1 : int(Found - FNames.begin());
}

TSourceFiles TFileListBox::Sources() const
{
    TSourceFiles Files;
    for (int I = 0; I < Count(); ++I) Files.Add(Path(I));
    return Files;
}

void TFileListBox::mousePressEvent(QMouseEvent* Event)
{
    QListWidgetItem* Pressed = itemAt(Event->position().toPoint());
    // A click below the last name keeps the selection.
    if (!Pressed) return;
    // This is recorded before the base handler moves the current row. It tells whether the press
    // hit the row that was already current.
    FPressedOnCurrent = Pressed == currentItem();
    QListWidget::mousePressEvent(Event);
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* Event)
{
    // A press on another row emits Click through currentRowChanged. Only a press and release on
    // the row that was already current emits it here, so no click emits twice.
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
    // The pen follows the line's text colour, so the frame shows on the highlight. Shrinking the
    // rectangle by one pixel keeps the 1-pixel frame inside the item.
    Painter.drawRect(visualItemRect(Current).adjusted(0, 0, -1, -1));
}
