#pragma once
// Draws a laid-out report: onto any paged device (printer, PDF), or one page into an image
// for the preview. Millimetres become device dots through the device's own resolution, and
// fonts keep their point sizes, so a page looks the same on every device.

#include "shell/report/reportdocument.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace ReportPainter {

// Draws `page` with the painter's origin at the paper's top-left corner.
void paintPage(QPainter& painter, const ReportDocument& doc, int page);

// Sets the device's paper to the report's (margins 0) and draws pages `from` to `to`
// (0-based, inclusive; -1 for the last), one device page each. Throws ReportError(Output)
// when the device cannot be painted on.
void paintPages(QPagedPaintDevice& device, const ReportDocument& doc, int from = 0, int to = -1);

// Throws ReportError(Output) when the file cannot be written.
void writePdf(const ReportDocument& doc, const QString& path);

// The width in mm that `text` takes when drawn in `font` (its point size). A single-line
// text wider than its box is drawn narrower to fill the box, never cut.
double textWidth(const QFont& font, const QString& text);

// One page at `dotsPerMm`, on white.
QImage renderPage(const ReportDocument& doc, int page, double dotsPerMm);

}  // namespace ReportPainter
