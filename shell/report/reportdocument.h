#pragma once
// A laid-out report: pages of drawing operations in millimetres from the paper's top-left
// corner. The same document goes to the preview, the printer and PDF, and tests read it
// to check what was printed where.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct DrawOp {
    enum class Kind : quint8 { Text, Line, Rect, RoundRect, Ellipse, Image };
    Kind kind = Kind::Text;
    QRectF rect;               // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    QString component;         // the template item's name
    int font = -1;             // index into ReportDocument::fonts
    int flags = 0;             // Qt::AlignmentFlag | Qt::TextWordWrap
    QColor color;              // text or pen colour
    double penWidth = 0;       // mm
    QColor fill;               // invalid: not filled
    int image = -1;            // index into ReportDocument::images
};

struct ReportPage {
    QList<DrawOp> ops;
};

struct ReportDocument {
    QString title;
    QSizeF paperSize;          // mm
    QList<QFont> fonts;        // point sizes
    QList<QImage> images;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of a page in the order they were laid out.
    QStringList texts(int page) const;
    // The texts printed by the component on every page, in order.
    QStringList textsOf(const QString& component) const;
    // The first text operation of the component on `page`, or nullptr.
    const DrawOp* find(int page, const QString& component) const;
};
