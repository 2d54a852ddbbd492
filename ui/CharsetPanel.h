#pragma once

// The charset's grid with its delegate and header, the count and "not saved"
// labels that follow the document, the list commands and the selection rules:
// one row is always selected, and the commands act on it.

#include "CharsetUnit.h"
#include "SegmentsUnit.h"

#include <QList>
#include <QObject>
#include <QRect>

class CharsetDelegate;
class CharsetDocument;
class QLabel;
class QTableView;
class QWidget;
class UserDialogs;

class CharsetPanel : public QObject {
    Q_OBJECT
public:
    // Creates its controls on the surface, at their places.
    CharsetPanel(QWidget* surface, CharsetDocument& document, UserDialogs& dialogs);

    // The grid row the commands act on; row 1 shows the first entry.
    int SelectedRow() const;
    void SelectRow(int row);

    // The previews draw the point and the comma, or leave bits 14 and 15 out.
    void SetMarksShown(bool shown);

    // The list commands; the new entry is the code text and the segment word.
    void Add(const QString& codeText, vexil::SegmentWord data);
    void Change(const QString& codeText, vexil::SegmentWord data);
    void Delete();
    void MoveUp();
    void MoveDown();

signals:
    // A double click on an entry's row asks to edit it.
    void entryActivated(vexil::TCharEntry entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepRowSelected();
    void FollowSurface();
    void DrawGridDblClick();
    bool IsEntryRow(int row) const;

    QWidget* m_surface;
    CharsetDocument& m_document;
    UserDialogs& m_dialogs;
    QTableView* DrawGrid;
    CharsetDelegate* m_delegate;
    QLabel* lab_characterCount;
    QLabel* lab_saved;
    int m_rowBeforeReset = 1;
    // The places of the controls that follow the surface's size, at its least size.
    QList<QRect> m_layoutPlaces;
};
