/*
 * Edits a black and white logo that the table keeps as one row per line of dots, eight dots to a
 * byte. FormShow unpacks the rows into the image held by LogoPicture, the mouse handlers and
 * OpenPicture change that image in memory, and FormClose packs it back through StorePicture. Until
 * then the drawing exists in the image alone. Picture files take a separate path: opening one
 * replaces the image and saving writes it out, neither touching the table.
 */
#include "registers/sharp410/screens/tfrmgraphiclogo.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sharp410/programming/graphiclogo.h"
#include "shell/maint/programtable.h"

#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Logo = tEcrPrgSharp410GraphicLogo1;

// A 32-bit format lets dots be read and set as colours instead of palette indexes.
QImage whitePicture()
{
    QImage image(Logo::kWidth, Logo::kLines, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The mask drops the alpha byte, since opaque black reads as 0xFF000000. Even a very dark grey
// counts as white, so whatever fills the image must use pure black.
bool isBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

// Line `line` (1 at the top) of the picture as its 36 bytes, the leftmost dot the highest bit.
QByteArray lineBytes(const QImage& image, int line)
{
    QByteArray data(Logo::kLineBytes, '\0');
    // Dot x = 10 falls in byte 10 / 8 = 1, at bit 0x80 >> 2 = 0x20. White dots need no step, as
    // the bytes start at zero.
    for (int x = 0; x < Logo::kWidth; ++x)
        if (isBlack(image, x, line - 1))
            data[x / 8] = char(quint8(data[x / 8]) | (0x80 >> (x % 8)));
    return data;
}

// The reverse of lineBytes; the two must keep the same bit order. Data that is too short leaves
// the rest of the line white: two bytes set dots 0 to 15 and the others are painted white.
void paintLine(QImage& image, int line, const QByteArray& data)
{
    for (int x = 0; x < Logo::kWidth; ++x) {
        const bool black = x / 8 < data.size() && (quint8(data[x / 8]) & (0x80 >> (x % 8)));
        image.setPixel(x, line - 1, black ? 0xFF000000 : 0xFFFFFFFF);
    }
}

const char* const kNote[] = {
    "Note:  Any picture you import must be a bitmap. This picture will automatically",
    "be converted to black and white and will be cropped so that it will",
    "fit in a 288 x 140 pixel area.",
    "You may draw directly on the picture.  Use the left mouse button",
    "to draw in black and the right mouse button to draw in white.",
};

const QString kBitmapFilter = QStringLiteral("Bitmap File|*.bmp");

} // namespace

// --- the picture ------------------------------------------------------------------------------

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent), image(whitePicture())
{
    setObjectName(QStringLiteral("imgPic"));
    setFixedSize(sizeHint());
    setCursor(Qt::CrossCursor);
}

QSize LogoPicture::sizeHint() const
{
    return QSize(Logo::kWidth, Logo::kLines) * kZoom;
}

// Turns a widget position into a dot. Clamping comes first because Qt goes on sending moves
// outside the widget while a button is held: x = -5 gives dot 0, and a position past the right
// edge gives 287.
QPoint LogoPicture::dotAt(const QPoint& at)
{
    return QPoint(std::clamp(at.x(), 0, Logo::kWidth * kZoom - 1) / kZoom,
                  std::clamp(at.y(), 0, Logo::kLines * kZoom - 1) / kZoom);
}

void LogoPicture::imgPicMouseDown(Qt::MouseButton button, const QPoint& dot)
{
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        m_drawing = true;
        m_colour = button == Qt::LeftButton ? Qt::black : Qt::white;
        image.setPixel(dot.x(), dot.y(), m_colour.rgb());   // a click alone sets its dot
        update();
    }
    // Kept as the start of the line that the next move draws.
    m_last = dot;
}

void LogoPicture::imgPicMouseMove(const QPoint& dot)
{
    // Moves arrive at intervals, so a line is drawn from the last dot; setting single dots would
    // leave gaps in a quick stroke. The painter's default drawing has no smoothing, which keeps
    // the dots pure black or white.
    if (m_drawing) {
        QPainter painter(&image);
        painter.setPen(QPen(m_colour, 1));
        painter.drawLine(m_last, dot);
        update();
    }
    m_last = dot;
}

void LogoPicture::imgPicMouseUp()
{
    m_drawing = false;
}

void LogoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Scales the image up to the widget, so that one dot fills a square of kZoom by kZoom pixels.
    painter.drawImage(rect(), image);
}

void LogoPicture::mousePressEvent(QMouseEvent* event)
{
    imgPicMouseDown(event->button(), dotAt(event->position().toPoint()));
}

// A move event names no button, which is why the pressed state and colour are remembered by
// imgPicMouseDown.
void LogoPicture::mouseMoveEvent(QMouseEvent* event)
{
    imgPicMouseMove(dotAt(event->position().toPoint()));
}

void LogoPicture::mouseReleaseEvent(QMouseEvent*)
{
    imgPicMouseUp();
}

// --- the screen -------------------------------------------------------------------------------

TfrmEcrPrgSharp410GraphicLogo::TfrmEcrPrgSharp410GraphicLogo(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    auto* body = new QWidget(pnlBase);
    auto* layout = new QVBoxLayout(body);
    imgPic = new LogoPicture(body);
    layout->addWidget(imgPic, 0, Qt::AlignLeft);
    for (const char* line : kNote) {
        auto* label = new QLabel(QLatin1String(line), body);
        lblNote << label;
        layout->addWidget(label);
    }
    layout->addStretch(1);
    btnOpen = new QPushButton(QStringLiteral("Open Pic"), body);
    btnSave = new QPushButton(QStringLiteral("Save Pic"), body);
    btnOpen->hide();
    btnSave->hide();
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    pnlBase->layout()->addWidget(body);
    lblRecordCount->hide();   // one picture, no records to count
    btnImport->setToolTip(QStringLiteral("Open Pic from File"));
    btnExport->setToolTip(QStringLiteral("Save Pic to File"));
}

void TfrmEcrPrgSharp410GraphicLogo::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    tblToUse.open();
    // Ends a stroke that was still open when the screen was last left, so that moving the mouse
    // does not draw.
    imgPic->imgPicMouseUp();
    PaintFromTable();
    // the picture's own open and save, whatever the file's text transfers
    btnImport->setVisible(true);
    btnExport->setVisible(true);
}

void TfrmEcrPrgSharp410GraphicLogo::PaintFromTable()
{
    // Starting from white means that a line without a row in the table shows as blank.
    imgPic->image = whitePicture();
    platform::Table& lines = tblToUse.table();
    for (int line = 1; line <= Logo::kLines; ++line)
        if (lines.findKey({line}))
            paintLine(imgPic->image, line, lines.value(QStringLiteral("Data")).toByteArray());
    // The searches moved the table's position, so it is set back to the first row.
    tblToUse.first();
    imgPic->update();
}

void TfrmEcrPrgSharp410GraphicLogo::StorePicture()
{
    platform::Table& lines = tblToUse.table();
    {
        // The lines are written under one transaction, and commit is reached after the last of
        // them; an exception on the way skips it.
        platform::Transaction transaction = lines.session().transaction();
        for (int line = 1; line <= Logo::kLines; ++line) {
            if (lines.findKey({line})) {
                lines.edit();
            } else {
                lines.append();
                // A new row needs its number, as findKey looks lines up by it at the next load.
                lines.setValue(QStringLiteral("Line"), line);
            }
            lines.setValue(QStringLiteral("Data"), lineBytes(imgPic->image, line));
            lines.post();
        }
        transaction.commit();
    }
    // The rows were written through the underlying table, so the screen's own view of it is
    // brought up to date.
    tblToUse.refresh();
}

// The picture is stored at closing, changed or not. If that fails, caNone keeps the screen open
// and the base closing is skipped, so the drawing is not lost.
void TfrmEcrPrgSharp410GraphicLogo::FormClose(TCloseAction& Action)
{
    if (tblToUse.isOpen()) {
        try {
            StorePicture();
        } catch (const std::exception& e) {
            platform::showMessage(QStringLiteral("The logo could not be stored: %1").arg(QString::fromUtf8(e.what())));
            Action = TCloseAction::caNone;
            return;
        }
    }
    TfrmBaseMaint::FormClose(Action);
}

// Returns an empty string on success, otherwise the reason. The current image is replaced at the
// very end, so a failed load leaves it as it was.
QString TfrmEcrPrgSharp410GraphicLogo::OpenPicture(const QString& file)
{
    QImageReader reader(file);
    const QSize size = reader.size();   // from the header: nothing decoded yet
    if (!size.isValid())
        return QStringLiteral("%1 is no picture: %2").arg(file, reader.errorString());
    // Tested before read() so that an oversized picture is not decoded. The product is taken in 64
    // bits: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (qint64(size.width()) * size.height() > kMostDots)
        return QStringLiteral("%1 is %2 x %3 dots, more than a logo picture may be").arg(file).arg(size.width()).arg(size.height());
    const QImage picture = reader.read();
    if (picture.isNull())
        return QStringLiteral("%1 could not be read: %2").arg(file, reader.errorString());
    // The threshold makes each dot plainly black or white, without a dither pattern; the second
    // step returns to the 32-bit format that isBlack and the painter work with.
    const QImage mono = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
    QImage logo = whitePicture();
    QPainter painter(&logo);
    // Crops from the top left without scaling: a 400 x 200 picture loses its right 112 columns and
    // lower 60 lines, while a smaller one keeps white around it.
    painter.drawImage(QPoint(0, 0), mono, QRect(0, 0, Logo::kWidth, Logo::kLines));
    // Painting must be finished before the image is handed to imgPic.
    painter.end();
    imgPic->image = logo;
    imgPic->update();
    return {};
}

void TfrmEcrPrgSharp410GraphicLogo::btnOpenClick()
{
    platform::FileDialogRequest request;
    request.filter = kBitmapFilter;
    request.defaultSuffix = QStringLiteral("bmp");
    const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    if (const QString fault = OpenPicture(chosen.files.first()); !fault.isEmpty())
        platform::showMessage(fault);
}

void TfrmEcrPrgSharp410GraphicLogo::btnSaveClick()
{
    platform::FileDialogRequest request;
    request.filter = kBitmapFilter;
    request.defaultSuffix = QStringLiteral("bmp");
    const platform::FileDialogResult chosen = platform::dialogService().saveFile(request);
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    // The dots are already pure black or white, so going to one bit per dot loses nothing. The
    // format is given explicitly and does not depend on the suffix of the chosen name.
    if (!imgPic->image.convertToFormat(QImage::Format_Mono).save(chosen.files.first(), "BMP"))
        platform::showMessage(QStringLiteral("The picture could not be saved to %1").arg(chosen.files.first()));
}
