#include "shell/maint/tfrmbasemaintgriddetail.h"

#include "platform/legacy/bgrcolor.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 kSplitterColour = 0x960000;
// The detail panel's most height before its controls scroll: in a main window of 1280 x 800
// the grid below it still shows a dozen rows.
constexpr int kTallestDetail = 420;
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

// The splitter never hides the record's controls, up to a height that leaves the grid its
// rows in the smallest window the screens are made for; beyond it they scroll.
void TfrmBaseMaintGridDetail::fitDetailPanel()
{
    const int whole = Panel1->height() + m_detailArea->sizeHint().height()
                      + m_detailScroll->horizontalScrollBar()->sizeHint().height();
    pnlDetail->setMinimumHeight(std::min(whole, kTallestDetail));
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
