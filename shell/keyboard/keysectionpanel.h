#pragma once
// A section on screen: a bordered white grid of key cells with a `TPepBtn` for every key of
// the section it shows. It follows the section after every change (`sync`) and reports
// clicks on cells and keys; what they do is the owner's business.

#include <QFrame>
#include <QHash>
#include <QPoint>

class KeySection;
class TPepBtn;

class KeySectionPanel : public QFrame {
    Q_OBJECT
public:
    KeySectionPanel(int index, QWidget* parent);

    int index() const { return m_index; }
    // Places the panel, sizes the grid and creates, moves, updates or removes key widgets.
    void sync(const KeySection& section);
    TPepBtn* keyWidget(int keyId) const { return m_keys.value(keyId); }
    QList<TPepBtn*> keyWidgets() const { return m_keys.values(); }
    // The grid's top-left corner in the panel, and the cell under a point of the panel.
    QPoint gridOrigin() const { return {frameWidth(), frameWidth()}; }
    QPoint cellAt(QPoint panelPos) const;
    // The top-left corner of a cell, in panel coordinates (tests click there).
    QPoint cellPos(QPoint cell) const;

signals:
    void cellPressed(KeySectionPanel* panel, QPoint cell, Qt::MouseButton button);
    void cellContextMenu(KeySectionPanel* panel, QPoint cell, QPoint globalPos);
    void keyPressed(TPepBtn* key, QMouseEvent* event);
    void keyMoved(TPepBtn* key, QMouseEvent* event);
    void keyReleased(TPepBtn* key, QMouseEvent* event);
    void keyDoubleClicked(TPepBtn* key);
    void keyContextMenu(TPepBtn* key, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_index;
    int m_cols = 0, m_rows = 0, m_pitchX = 1, m_pitchY = 1, m_line = 1;
    QHash<int, TPepBtn*> m_keys;
};
