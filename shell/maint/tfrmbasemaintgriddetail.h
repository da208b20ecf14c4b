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
    // Gives the detail panel the height of its controls, at most the height that leaves the
    // grid its least rows in the screen's room (taller controls scroll). The screen calls it
    // as it shows, as its room changes and as the controls lay out anew (a screen that shows
    // or hides some); a screen need not call it itself.
    void fitDetailPanel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int mostDetailHeight() const;

    QScrollArea* m_detailScroll;
    QWidget* m_detailArea;
    int m_fitted = -1;       // the detail panel's height as last fitted
    QWidget* m_detailView;   // the scroll area's view, told when the form's size changes
};
