/*
 * Paints a round lamp above its caption and keeps the lamp's state. A change stores the new state,
 * sets the tooltip and asks for a repaint, and painting picks the fill from it. A flash lights the
 * lamp and leaves a single-shot timer to put it out.
 */
#include "shell/comms/statuslight.h"

#include <QPainter>

namespace {
constexpr int kLampSize = 12;
constexpr int kFlashMs = 120;
}

StatusLight::StatusLight(const QString& caption, const QColor& litColour, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_litColour(litColour)
{
    setObjectName(caption);
    m_flash.setSingleShot(true);
    m_flash.setInterval(kFlashMs);
    connect(&m_flash, &QTimer::timeout, this, [this] { setState(State::Off); });
}

void StatusLight::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    setToolTip(state == State::Unknown ? tr("%1: not shown by this line").arg(m_caption) : QString());
    update();
}

void StatusLight::flash()
{
    // On a lamp already lit setState returns early, but start() begins the 120 ms again, so steady
    // traffic keeps it lit.
    setState(State::On);
    m_flash.start();
}

QSize StatusLight::sizeHint() const
{
    // A caption 30 wide in a font 15 high gives max(12, 30) + 6 = 36 by 12 + 15 + 4 = 31.
    const QFontMetrics metrics(font());
    return {std::max(kLampSize, metrics.horizontalAdvance(m_caption)) + 6, kLampSize + metrics.height() + 4};
}

void StatusLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_state == State::On        ? m_litColour
                        : m_state == State::Unknown ? palette().color(QPalette::Mid)
                                                    : m_litColour.darker(400);
    const QRect lamp((width() - kLampSize) / 2, 1, kLampSize, kLampSize);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(fill);
    painter.drawEllipse(lamp);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, lamp.bottom() + 2, width(), height() - lamp.bottom() - 2), Qt::AlignHCenter | Qt::AlignTop,
                     m_caption);
}
