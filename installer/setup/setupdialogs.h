#pragma once
// The dialogs of the install after the welcome: the readme, the destination folder, the copy
// with its progress, and the closing dialog after a good or a bad install.
#include "installer/setup/setupdialog.h"

class QLineEdit;
class QProgressBar;
class QLabel;

class TReadmeDlg : public SetupDialog {
    Q_OBJECT
public:
    static constexpr int kOrder = 30;
    explicit TReadmeDlg(QWidget* parent = nullptr);
    // The readme text, line by line as the dialog shows it; the sentence on the online
    // tutorials and the maker's web address close it only when the build names an address.
    static QString readmeText();
};

class TSelectDestinationDlg : public SetupDialog {
    Q_OBJECT
public:
    static constexpr int kOrder = 45;
    explicit TSelectDestinationDlg(const QString& folder, QWidget* parent = nullptr);
    QString folder() const;
    QLineEdit* folderEdit() const { return m_folder; }
    // Why the folder cannot be taken, shown under it (empty: nothing shown).
    void setProblem(const QString& problem);
    QString problem() const;

private:
    QLineEdit* m_folder;
    QLabel* m_problem;
};

// The copy: the file being copied and a bar of the files done; "Cancel" stops it.
class TCopyFileDlg : public SetupDialog {
    Q_OBJECT
public:
    explicit TCopyFileDlg(QWidget* parent = nullptr);
    void setProgress(int done, int total, const QString& file);

private:
    QLabel* m_file;
    QProgressBar* m_bar;
};

// After the install: what happened, and one button to close.
class TFinishDlg : public SetupDialog {
    Q_OBJECT
public:
    TFinishDlg(bool good, const QString& text, QWidget* parent = nullptr);
    bool good() const { return m_good; }

private:
    bool m_good;
};
