#pragma once
// The inventory section the PLU screens dock into their tab control: four panels ("General",
// "Current Status", "Reorder", "History") the screen brings to the front by tab. A layout
// placeholder: its controls hold no PLU data and do nothing, so none of them takes typing.

#include <QWidget>

class QFrame;

class TfrmInvtItems : public QWidget {
    Q_OBJECT
public:
    // Fills `host` (the tab control's client area), without a frame.
    explicit TfrmInvtItems(QWidget* host);

    QWidget* Host;
    QFrame* pnlGeneral;
    QFrame* pnlCurrentStatus;
    QFrame* pnlReorder;
    QFrame* pnlHistory;

    // The panel of page `page` (1 "General" .. 4 "History") to the front; null otherwise.
    QFrame* showPage(int page);

private:
    void holdNothing();
};
