#pragma once
// The grid screen with the current record's controls in a detail panel above the grid
// (pnlDetail, under the header strip; derived screens add their controls to
// detailArea()), a splitter between the two, and a button that copies the current row
// into a new one.

#include "shell/maint/tfrmbasemaintgrid.h"

class QScrollArea;
class QSplitter;

class TfrmBaseMaintGridDetail : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmBaseMaintGridDetail(QWidget* Owner, QWidget* HostPanel);

    QSplitter* Splitter1;
    QToolButton* btnCopy;   // "Copy current record to new record"

    // The part of pnlDetail under the header strip, with a vertical layout; it scrolls when
    // it is taller than the panel.
    QWidget* detailArea() const { return m_detailArea; }

    void FormShow() override;
    virtual void btnCopyClick();
    // Gives the detail panel the height of its controls (at most a height that leaves the
    // grid its rows; taller controls scroll). Shows call it; a screen whose controls change
    // after its show calls it again.
    void fitDetailPanel();

private:
    QScrollArea* m_detailScroll;
    QWidget* m_detailArea;
};
