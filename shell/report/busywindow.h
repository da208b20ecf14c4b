#pragma once
// The look the progress and process windows share: a dialog-style window with a title but
// no buttons in its frame, above the other windows, centred on the screen when shown.

#include <QDialog>

class BusyWindow : public QDialog {
    Q_OBJECT
public:
    explicit BusyWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
