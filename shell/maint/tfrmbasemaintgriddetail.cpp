#include "shell/maint/tfrmbasemaintgriddetail.h"

#include "platform/legacy/bgrcolor.h"
#include "shell/kit/dbgrid.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 kSplitterColour = 0x960000;
// The height the detail panel may take before the screen knows its room.
constexpr int kTallestDetail = 420;
// The rows the grid keeps below a detail form taller than the room leaves it.
constexpr int kGridLeastRows = 6;
}  // namespace

TfrmBaseMaintGridDetail::TfrmBaseMaintGridDetail(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    // A record with more controls than the panel has room for scrolls inside it: the grid
    // keeps its rows and the main window its size.
    m_detailScroll = new QScrollArea(pnlDetail);
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    m_detailScroll->setWidgetResizable(true);
    m_detailArea = new QWidget;
    auto* area = new QVBoxLayout(m_detailArea);
    area->setContentsMargins(4, 4, 4, 4);
    m_detailScroll->setWidget(m_detailArea);
    pnlDetail->layout()->addWidget(m_detailScroll);
    // Controls a screen adds, shows or hides at any time are fitted again as they lay out:
    // the form's new size is told to the view that holds it.
    m_detailView = m_detailScroll->viewport();
    m_detailView->installEventFilter(this);

    // The detail panel and the body share the form through a splitter.
    Splitter1 = new QSplitter(Qt::Vertical, this);
    layout()->removeWidget(pnlDetail);
    layout()->removeWidget(pnlBase);
    Splitter1->addWidget(pnlDetail);
    Splitter1->addWidget(pnlBase);
    Splitter1->setStretchFactor(1, 1);
    layout()->addWidget(Splitter1);

    btnCopy = addNavigatorButton(QStringLiteral("Copy"), QStringLiteral("Copy current record to new record"), btnPrint);
    connect(btnCopy, &QToolButton::clicked, this, [this] { kit::runGuarded([this] { btnCopyClick(); }); });
}

void TfrmBaseMaintGridDetail::FormShow()
{
    TfrmBaseMaintGrid::FormShow();
    fitDetailPanel();
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }")
                                 .arg(platform::legacy::fromBgr(kSplitterColour).name()));
}

// The splitter never hides the record's controls, up to the height that leaves the grid its
// least rows in the room the screen has; beyond it they scroll. (The panel's own size hint
// is no measure: the scroll area remembers its form's size from before the screen made it.)
void TfrmBaseMaintGridDetail::fitDetailPanel()
{
    const QSize form = m_detailArea->sizeHint();
    const bool across = form.width() > m_detailScroll->viewport()->width() && m_detailScroll->isVisible();
    const int whole = Panel1->height() + form.height()
                      + (across ? m_detailScroll->horizontalScrollBar()->sizeHint().height() : 0);
    const int target = std::min(whole, mostDetailHeight());
    pnlDetail->setMinimumHeight(target);
    // The grid takes the rest: left to itself the splitter shares the room by the two
    // panels' size hints. (A height the user drags to stays until the form changes.)
    const int room = Splitter1->height() - Splitter1->handleWidth();
    if (isVisible() && room > target && target != m_fitted) {
        m_fitted = target;
        Splitter1->setSizes({target, room - target});
    }
}

int TfrmBaseMaintGridDetail::mostDetailHeight() const
{
    // Until the screen is laid into its panel its height says nothing of the room.
    if (!isVisible())
        return kTallestDetail;
    // the strip, the titles, the rows, a scroll bar across a grid wider than the screen
    const QMargins margins = pnlBase->layout()->contentsMargins();
    const int grid = std::max(pnlNavigator->height(), pnlNavigator->sizeHint().height()) + pnlBase->layout()->spacing()
                     + margins.top() + margins.bottom() + grdData->horizontalHeader()->sizeHint().height()
                     + kGridLeastRows * grdData->verticalHeader()->defaultSectionSize() + 2 * grdData->frameWidth()
                     + grdData->horizontalScrollBar()->sizeHint().height() + Splitter1->handleWidth();
    return std::max(Panel1->height(), height() - grid);
}

void TfrmBaseMaintGridDetail::resizeEvent(QResizeEvent* event)
{
    TfrmBaseMaintGrid::resizeEvent(event);
    fitDetailPanel();
}

bool TfrmBaseMaintGridDetail::eventFilter(QObject* watched, QEvent* event)
{
    // (compared, never followed: the filter also sees the events of the screen's last moments)
    if (event->type() == QEvent::LayoutRequest && watched == m_detailView)
        fitDetailPanel();
    return TfrmBaseMaintGrid::eventFilter(watched, event);
}

// A new row that starts as a copy of the current one; the copy mark never outlives it,
// even when the new row is refused or its screen does not look at the mark.
void TfrmBaseMaintGridDetail::btnCopyClick()
{
    CopyingRecord = true;
    tblToUse.setCopyOnAppend(true);
    try {
        tblToUse.append();
    } catch (...) {
        tblToUse.setCopyOnAppend(false);
        CopyingRecord = false;
        throw;
    }
    tblToUse.setCopyOnAppend(false);
    CopyingRecord = false;
}
