/*
 * Shows a report document one page at a time as a picture in a dialog. The buttons, the page box,
 * the zoom list and resizes of the page area change the page or the scale and end in render(),
 * which draws at the scale dotsPerMm() works out. syncControls() then writes the resulting state
 * back to the controls, so they follow a change made from code as well. buildUi() has to run
 * before the first render(), which needs the scroll area and the label.
 */
#include "shell/report/reportpreview.h"

#include "platform/desktop/dialogservice.h"
#include "shell/report/report.h"
#include "shell/report/reporterror.h"
#include "shell/report/reportpainter.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The zoom list: fitting entries first, then percentages.
struct ZoomChoice {
    const char* text;
    ReportPreview::Zoom zoom;
    int percent;
};
// An entry's position is also its row in cbxZoom: buildUi() adds them in this order, and the zoom
// handler and syncControls() index by it. Fitting entries carry 0 because their scale comes from
// the room, not from a percentage.
const ZoomChoice kZoomChoices[] = {
    {"Page Width", ReportPreview::Zoom::PageWidth, 0}, {"Whole Page", ReportPreview::Zoom::WholePage, 0},
    {"50%", ReportPreview::Zoom::Percent, 50},         {"75%", ReportPreview::Zoom::Percent, 75},
    {"90%", ReportPreview::Zoom::Percent, 90},         {"100%", ReportPreview::Zoom::Percent, 100},
    {"150%", ReportPreview::Zoom::Percent, 150},       {"200%", ReportPreview::Zoom::Percent, 200},
};

QToolButton* toolButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

ReportPreview::ReportPreview(ReportDocument doc, QWidget* parent) : QDialog(parent), m_doc(std::move(doc))
{
    // The title is read from m_doc because the doc parameter has already been moved from.
    setWindowTitle(m_doc.title.isEmpty() ? QStringLiteral("Print Preview") : m_doc.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);
    buildUi();
    render();
}

void ReportPreview::buildUi()
{
    auto* bar = new QHBoxLayout;
    btnFirst = toolButton(QStringLiteral("|<"), QStringLiteral("btnFirst"), this);
    btnPrior = toolButton(QStringLiteral("<"), QStringLiteral("btnPrior"), this);
    edtPage = new QSpinBox(this);
    edtPage->setObjectName(QStringLiteral("edtPage"));
    // The box counts from 1 while m_page counts from 0. An empty document still gets the range 1
    // to 1.
    edtPage->setRange(1, std::max(1, m_doc.pageCount()));
    lblPageCount = new QLabel(QStringLiteral("of %1").arg(m_doc.pageCount()), this);
    btnNext = toolButton(QStringLiteral(">"), QStringLiteral("btnNext"), this);
    btnLast = toolButton(QStringLiteral(">|"), QStringLiteral("btnLast"), this);
    cbxZoom = new QComboBox(this);
    cbxZoom->setObjectName(QStringLiteral("cbxZoom"));
    for (const ZoomChoice& c : kZoomChoices)
        cbxZoom->addItem(QString::fromLatin1(c.text));
    btnPrint = toolButton(QStringLiteral("Print"), QStringLiteral("btnPrint"), this);
    btnClose = toolButton(QStringLiteral("Close"), QStringLiteral("btnClose"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFirst, btnPrior, edtPage, lblPageCount, btnNext, btnLast,
                                                      cbxZoom, btnPrint})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btnClose);

    scrPage = new QScrollArea(this);
    scrPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPage->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    lblPage = new QLabel;
    lblPage->setObjectName(QStringLiteral("lblPage"));
    scrPage->setWidget(lblPage);
    // The dialog's own resize comes before its scroll area is laid out (on the first show the
    // page would be fitted to the area's default size): the page follows the viewport.
    scrPage->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scrPage, 1);

    connect(btnFirst, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(btnPrior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(btnNext, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(btnLast, &QToolButton::clicked, this, &ReportPreview::lastPage);
    // Page 3 in the box is page 2 for setPage().
    connect(edtPage, &QSpinBox::valueChanged, this, [this](int page) { setPage(page - 1); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(). A
    // fitting entry passes 0, which setZoom() raises to 10 and dotsPerMm() doesn't read.
    connect(cbxZoom, &QComboBox::activated, this, [this](int index) {
        setZoom(kZoomChoices[index].zoom, kZoomChoices[index].percent);
    });
    connect(btnPrint, &QToolButton::clicked, this, &ReportPreview::print);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
}

void ReportPreview::setPage(int page)
{
    // With three pages, 5 becomes 2 and -1 becomes 0, so the next and prior calls need no checks
    // of their own. With no pages the upper bound is held at 0, since clamp needs its bounds in
    // order.
    page = std::clamp(page, 0, std::max(0, m_doc.pageCount() - 1));
    if (page == m_page && !m_image.isNull())
        return;
    m_page = page;
    render();
}

void ReportPreview::setZoom(Zoom zoom, int percent)
{
    m_zoom = zoom;
    m_percent = std::clamp(percent, 10, 400);
    render();
}

double ReportPreview::dotsPerMm() const
{
    const QSizeF paper = m_doc.paperSize;
    if (paper.isEmpty())
        return 1;
    // Room inside the scroll area, less a vertical scroll bar that page width will need.
    const QSize room = scrPage->viewport()->size() - QSize(scrPage->verticalScrollBar()->sizeHint().width() + 8, 8);
    // An inch is 25.4 mm, so at 96 dpi 100% is about 3.78 pixels per mm and 200% about 7.56.
    const double screen = logicalDpiX() / 25.4;
    switch (m_zoom) {
    case Zoom::PageWidth:
        return std::max(0.5, room.width() / paper.width());
    case Zoom::WholePage:
        return std::max(0.5, std::min(room.width() / paper.width(), room.height() / paper.height()));
    case Zoom::Percent:
        break;
    }
    return screen * m_percent / 100.0;
}

void ReportPreview::render()
{
    m_image = ReportPainter::renderPage(m_doc, m_page, dotsPerMm());
    lblPage->setPixmap(QPixmap::fromImage(m_image));
    // The scroll area leaves its widget's size alone by default, so the label must take the
    // picture's size itself for the scroll bars to cover the whole page.
    lblPage->resize(m_image.size());
    syncControls();
}

void ReportPreview::syncControls()
{
    // Without the blocker, writing the page number would emit valueChanged and call setPage() from
    // inside the drawing.
    const QSignalBlocker block(edtPage);
    edtPage->setValue(m_page + 1);
    // This is -1 for an empty document, which disables the next and last buttons too.
    const int last = m_doc.pageCount() - 1;
    btnFirst->setEnabled(m_page > 0);
    btnPrior->setEnabled(m_page > 0);
    btnNext->setEnabled(m_page < last);
    btnLast->setEnabled(m_page < last);
    // A fitting zoom matches by kind alone, as its stored percentage has no meaning; a percentage
    // must match exactly, so 75 selects row 3.
    for (int i = 0; i < int(std::size(kZoomChoices)); ++i)
        if (kZoomChoices[i].zoom == m_zoom && (m_zoom != Zoom::Percent || kZoomChoices[i].percent == m_percent)) {
            const QSignalBlocker blockZoom(cbxZoom);
            cbxZoom->setCurrentIndex(i);
        }
}

void ReportPreview::print()
{
    // This runs as a slot, and Qt doesn't support exceptions passing through its signal delivery,
    // so a ReportError has to end here.
    try {
        Report::printDocument(m_doc, true);
    } catch (const ReportError& e) {
        platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A percentage doesn't depend on the room, so only the fitting zooms are redrawn. The event is
    // passed on either way and the viewport still handles its own resize.
    if (watched == scrPage->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Percent)
        render();
    return QDialog::eventFilter(watched, event);
}
