#include "shell/maint/tfrmbasemaintgriddetail.h"

#include "platform/legacy/bgrcolor.h"

#include <QFrame>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 kSplitterColour = 0x960000;
}  // namespace

TfrmBaseMaintGridDetail::TfrmBaseMaintGridDetail(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    m_detailArea = new QWidget(pnlDetail);
    auto* area = new QVBoxLayout(m_detailArea);
    area->setContentsMargins(4, 4, 4, 4);
    pnlDetail->layout()->addWidget(m_detailArea);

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
    // The splitter never hides the record's controls.
    pnlDetail->setMinimumHeight(pnlDetail->sizeHint().height());
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }")
                                 .arg(platform::legacy::fromBgr(kSplitterColour).name()));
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
