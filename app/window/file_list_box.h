// The file list: the pictures of one folder that match the mask, sorted as
// the folder listing sorts them, or a selection of pictures given one by one
// (from several folders, maybe), one selectable at a time. Click is emitted
// when the user selects a file (mouse or keyboard) or clicks the selected
// one again; selections made by the program emit nothing. While the list has
// the keyboard focus, its current file is framed by a dotted line.
#pragma once

#include <QListWidget>

#include <string>
#include <vector>

#include "app/source_files.h"

class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* Parent = nullptr);

    // The folder listed; for a selection, its first picture's folder.
    const std::string& Directory() const { return FDirectory; }
    // Moves the list to Folder and lists its pictures. Raises EError when
    // the folder cannot be read; the list then stays as it was.
    void SetDirectory(const std::string& Folder);
    // Lists just the pictures Files (absolute paths, at least one), in
    // their order: named alone when they share one folder, else by path.
    void SetSelection(const std::vector<std::string>& Files);
    // Whether the list is a selection rather than a folder's pictures.
    bool IsSelection() const { return FSelection; }
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& Mask) { FMask = Mask; }

    int Count() const { return int(FNames.size()); }
    const std::string& Name(int Index) const { return FNames[size_t(Index)]; }
    // The folder of item Index.
    const std::string& Folder(int Index) const { return FFolders[size_t(Index)]; }
    // Item Index's full path.
    std::string Path(int Index) const;
    // The selected file's name without folder, empty when none is selected.
    std::string SelectedName() const;
    // The selected file's full path, empty when none is selected.
    std::string FileName() const;
    // The selected file's folder; the list's folder when none is selected.
    const std::string& SelectedFolder() const;
    // Selects item Index (-1: none) and scrolls it into view.
    void SetItemIndex(int Index);
    // The index of the file named Name (without folder); -1 when the list
    // has none of that name.
    int IndexOf(const std::string& Name) const;
    // The listed files as they are now, as the sources no result may replace.
    TSourceFiles Sources() const;

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    // Shows Names, the items of Folders, as Texts.
    void Fill(std::vector<std::string> Folders, std::vector<std::string> Names, const QStringList& Texts);

    std::string FDirectory;
    std::string FMask;
    std::vector<std::string> FNames;
    std::vector<std::string> FFolders;  // each item's folder
    bool FSelection = false;
    bool FProgramSelecting = false;
    bool FPressedOnCurrent = false;
};
