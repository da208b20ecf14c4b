#pragma once
// The first dialog of the install: what it installs, and the advice to close other programs
// first. It is never skipped.
#include "installer/setup/setupdialog.h"

class TWelcomeForm : public SetupDialog {
    Q_OBJECT
public:
    static constexpr int kOrder = 5;
    explicit TWelcomeForm(QWidget* parent = nullptr);
};
