#pragma once

// The character being composed: the reference picture with its clicks and keys,
// fill, clear and inv., the data fields, the code fields with their rules, the
// preview and its zoom. Changes of the segment word are steps of the document's
// history.

#include "CharsetDocument.h"
#include "CharsetUnit.h"
#include "SegmentsUnit.h"

#include <QObject>
#include <QRegion>

#include <array>

class CodeFields;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QToolButton;
class QWidget;
class ReferencePicture;
class TPaintBox;

class EditorPanel : public QObject, public EditorState {
    Q_OBJECT
public:
    // Creates its controls on the surface, at their places.
    EditorPanel(QWidget* surface, CharsetDocument& document);

    vexil::SegmentWord CurrentData() const { return m_currentData; }
    int PreviewZoom() const { return m_previewZoom; }
    QString CodeText() const;
    // Loads an entry to edit, as a double click on its grid row does.
    void LoadEntry(vexil::TCharEntry entry);
    // The editor refresh: both pictures are repainted and the fields rewritten,
    // whether or not the word changed.
    void SetCurrentData(vexil::SegmentWord data);

    // The point and the comma shown: drawn on the picture (the one that labels
    // them) and in the preview, and toggled by a click on them. Hidden, bits 14
    // and 15 are shown in the data fields only, as they always were.
    void SetMarksShown(bool shown);
    bool MarksShown() const { return m_marksShown; }
    // Toggles mark (0 the point, 1 the comma, as vexil::MarkKeys) as one step of
    // the history, the way a click on it does; while the marks are hidden it does
    // nothing. Returns whether it toggled. The keys '.' and ',' call this.
    bool ToggleMark(int mark);

    EditorFields editorFields() const override;
    void showEditorFields(const EditorFields& fields) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change of the word by the user, which Undo takes back.
    void ChangeData(vexil::SegmentWord data, const QString& step);

    void PaintBoxPaint(QPainter& painter);
    void PaintBoxClick(QPoint position);
    // A key typed on the focused picture; false when it toggles nothing.
    bool PaintBoxKey(const QKeyEvent& key);
    // The hex data field's text, typed and then applied: Enter or leaving it.
    void labed_dataHexAccept();
    void pbox_previewPaint(QPainter& painter);
    void bbtn_decZoomClick();
    void bbtn_incZoomClick();
    void SetZoom(int zoom);
    void UpdateDataDisplay();

    CharsetDocument& m_document;
    QFrame* PaintPanel;
    TPaintBox* PaintBox;
    ReferencePicture* Image;
    QGroupBox* brbx_preview;
    TPaintBox* pbox_preview;
    QLabel* lab_zoom;
    QLineEdit* labed_dataHex;
    QLineEdit* labed_dataBin;
    CodeFields* m_codeFields;

    std::array<QRegion, vexil::SegmentCount> SegmentRegions;
    std::array<QRegion, vexil::MarkCount> MarkRegions;
    bool m_marksShown = false;
    vexil::SegmentWord m_currentData = 0;
    int m_previewZoom = 100;
};
