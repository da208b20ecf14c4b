/*
 * Mirrors a section's keys as child widgets and draws the grid behind them. sync copies the
 * section's counts and pitches and matches widgets to keys by id; painting and hit testing then
 * work on those copies, so sync has to run again after the section changes. Presses and context
 * menus on the grid become cell signals, while the key widgets' own signals are passed on as they
 * are.
 */
#include "shell/keyboard/keysectionpanel.h"

#include "shell/keyboard/keysection.h"
#include "shell/keyboard/tpepbtn.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

KeySectionPanel::KeySectionPanel(int index, QWidget* parent) : QFrame(parent), m_index(index)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
}

void KeySectionPanel::sync(const KeySection& section)
{
    setGeometry(section.panel);
    m_cols = section.cols();
    m_rows = section.rows();
    m_pitchX = section.pitchX();
    m_pitchY = section.pitchY();
    m_line = section.line();
    QSet<int> shown;
    for (const PepKey& key : section.keys()) {
        shown.insert(key.id);
        // Looking up a new id inserts a null pointer, which is the sign that a widget has to be
        // made. Known ids keep their widget, so the signals are connected once.
        TPepBtn*& widget = m_keys[key.id];
        if (!widget) {
            widget = new TPepBtn(key.id, this);
            connect(widget, &TPepBtn::pressed, this, &KeySectionPanel::keyPressed);
            connect(widget, &TPepBtn::moved, this, &KeySectionPanel::keyMoved);
            connect(widget, &TPepBtn::released, this, &KeySectionPanel::keyReleased);
            connect(widget, &TPepBtn::doubleClicked, this, &KeySectionPanel::keyDoubleClicked);
            connect(widget, &TPepBtn::contextMenu, this, &KeySectionPanel::keyContextMenu);
        }
        widget->showKey(key);
        // Key bounds count from the grid's corner, so they are shifted by the frame's width.
        widget->setGeometry(key.bounds.translated(gridOrigin()));
        widget->show();
        widget->raise();   // the section's order: the last key in front
    }
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion waits for the event loop, so a widget whose own signal led to this sync is not
        // destroyed while still in use; hiding it takes it off the screen at once.
        it.value()->deleteLater();
        it.value()->hide();
        it = m_keys.erase(it);
    }
    update();
}

QPoint KeySectionPanel::cellAt(QPoint panelPos) const
{
    const QPoint p = panelPos - gridOrigin();
    // Division rounds towards 0, so without this test a point on the left or top frame would count
    // as cell 0. There is no upper limit here; the event handlers check that themselves.
    if (p.x() < 0 || p.y() < 0)
        return {-1, -1};
    return {p.x() / m_pitchX, p.y() / m_pitchY};
}

QPoint KeySectionPanel::cellPos(QPoint cell) const
{
    return gridOrigin() + QPoint(cell.x() * m_pitchX, cell.y() * m_pitchY);
}

void KeySectionPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::lightGray));
    const QPoint o = gridOrigin();
    // The grid line after every cell, as wide as the zoom makes it.
    for (int c = 1; c <= m_cols; ++c)
        painter.drawRect(o.x() + c * m_pitchX - m_line, o.y(), m_line, m_rows * m_pitchY);
    for (int r = 1; r <= m_rows; ++r)
        painter.drawRect(o.x(), o.y() + r * m_pitchY - m_line, m_cols * m_pitchX, m_line);
}

void KeySectionPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // Presses on the frame or past the last cell are dropped, so receivers get only cells that
    // exist.
    if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < m_cols && cell.y() < m_rows)
        emit cellPressed(this, cell, event->button());
}

void KeySectionPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint cell = cellAt(event->pos());
    if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < m_cols && cell.y() < m_rows)
        emit cellContextMenu(this, cell, event->globalPos());
}
