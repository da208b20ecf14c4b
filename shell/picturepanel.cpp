/*
 * Keeps a pixmap and paints it stretched to the panel's rectangle, whatever its proportions; a
 * null one paints nothing.
 */
#include "shell/picturepanel.h"

#include <QPainter>

void PicturePanel::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PicturePanel::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}
