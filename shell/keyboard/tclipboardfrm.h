#pragma once
// "Clipboard For Recently Used Keys": the keys removed or changed in this designer run,
// newest first; one can be copied back to the designer, and the designer's clipboard pasted
// in. It shows the designer's own list (no copy of it is kept).

#include <QDialog>
#include <QPoint>

class KeyboardLayout;
class KeySectionPanel;
class QAction;
class QMenu;
class QPushButton;
class TPepBtn;

class TClipboardfrm : public QDialog {
    Q_OBJECT
public:
    TClipboardfrm(KeyboardLayout& layout, QWidget* parent);

    // Shows the window's keys as the designer's list now has them.
    void refresh();

    KeySectionPanel* StringGrid1;
    QPushButton* btnClose;
    QMenu* keyPopup;
    QMenu* gridPopup;
    QAction* actCopy;
    QAction* actPaste;

    // "Copy" on a key of the window: it becomes the designer's clipboard.
    void copyKey(int keyId);
    // "Paste" at the cell last clicked.
    void pasteAtLastCell();
    QPoint lastCell() const { return m_lastCell; }

signals:
    // A key was copied back: the designer enables its paste items.
    void copied();

private:
    KeyboardLayout& m_layout;
    QPoint m_lastCell;
    int m_popupKey = 0;
};
