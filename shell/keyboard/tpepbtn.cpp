/*
 * Paints one key and passes the mouse on as signals, deciding nothing about moves or menus itself.
 * showKey() copies what is needed from the key and asks for a repaint, and paintEvent() later
 * works from those copies alone. The event pointers in the signals are valid only during the call,
 * so slots must be connected directly.
 */
#include "shell/keyboard/tpepbtn.h"

#include "platform/legacy/bgrcolor.h"
#include "shell/keyboard/keysection.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TPepBtn::TPepBtn(int keyId, QWidget* parent) : QFrame(parent), m_keyId(keyId)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // A child widget does not fill itself with its palette's Window colour otherwise, and the
    // key's colour would not show.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
}

void TPepBtn::showKey(const PepKey& key)
{
    m_caption = key.caption;
    setToolTip(key.caption);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::legacy::fromBgr(key.color));
    setPalette(p);
    m_textColour = platform::legacy::fromBgr(key.font.Color);
    setFont(key.font.toQFont());
    m_image = key.picture;
    update();
}

void TPepBtn::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (!m_image.isNull())
        painter.drawImage(inside, m_image);
    painter.setPen(m_textColour);
    // A caption wider than its key ("SUBTOTAL" on half an inch) is drawn smaller, not cut:
    // down to the smallest size a legend is written in, then squeezed to the key as a whole,
    // as its neighbours are.
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    constexpr qreal kSmallestPoints = 5;
    QFont font = painter.font();
    QRect needed = QFontMetrics(font).boundingRect(inside, kFlags, m_caption);
    while (font.pointSizeF() > kSmallestPoints && (needed.width() > inside.width() || needed.height() > inside.height())) {
        // Goes down in half points but never below 5: from 8 that is at most six steps.
        font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() - 0.5));
        needed = QFontMetrics(font).boundingRect(inside, kFlags, m_caption);
    }
    painter.setFont(font);
    if (needed.width() <= inside.width() && needed.height() <= inside.height()) {
        painter.drawText(inside, kFlags, m_caption);
        return;
    }
    // At least one side is too large here, so the factor is below 1: a caption 60 wide in a key 30
    // wide gives 0.5. The lower bound of 1 prevents a division by zero.
    const qreal scale = std::min(qreal(inside.width()) / std::max(1, needed.width()),
                                 qreal(inside.height()) / std::max(1, needed.height()));
    QRect box(QPoint(0, 0), needed.size().expandedTo(inside.size()));
    box.moveCenter(inside.center());
    // Together the three calls scale about the key's centre, so the caption stays centred.
    painter.translate(inside.center());
    painter.scale(scale, scale);
    painter.translate(-inside.center());
    painter.drawText(box, kFlags, m_caption);
}

void TPepBtn::mousePressEvent(QMouseEvent* event)
{
    emit pressed(this, event);
}

void TPepBtn::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(this, event);
}

void TPepBtn::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(this, event);
}

// Qt sends a press and a release before the double click and another release after it, so those
// signals go out as well.
void TPepBtn::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked(this);
}

void TPepBtn::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenu(this, event->globalPos());
}
