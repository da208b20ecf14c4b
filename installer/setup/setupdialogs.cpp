/*
 * Fills the shared dialog frame with the content of the single install steps. The readme and
 * destination dialogs carry order numbers for sorting, while the copy and closing dialogs are made
 * when they are needed. None of them checks a folder or copies a file: the sequence reads the
 * folder, hands back a problem text or progress figures, and reacts to the buttons.
 */
#include "installer/setup/setupdialogs.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef NORVA_MAKER_WEB_ADDRESS
#define NORVA_MAKER_WEB_ADDRESS ""
#endif

TReadmeDlg::TReadmeDlg(QWidget* parent) : SetupDialog(QStringLiteral("Readme"), kOrder, parent)
{
    addText(readmeText())->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textArea()->addStretch(1);
}

QString TReadmeDlg::readmeText()
{
    QString text = QStringLiteral("This program will install Norva Polling to your \n"
                                  "computer.  For clarification on how to use the polling \n"
                                  "package please contact your cash register dealer.  ");
    // The tutorials are named only with the address that finds them.
    const QString address = QStringLiteral(NORVA_MAKER_WEB_ADDRESS);
    if (!address.isEmpty())
        text += QStringLiteral("\nThere are also online tutorials available on our web \nsite:\n") + address;
    return text;
}

TSelectDestinationDlg::TSelectDestinationDlg(const QString& folder, QWidget* parent)
    : SetupDialog(QStringLiteral("Choose Destination Location"), kOrder, parent)
{
    addText(QStringLiteral("Setup will install Norva Polling in the following folder. To install into a different "
                           "folder, type its path or click Browse and select another folder."));
    addText(QStringLiteral("Your own data (settings, polls and reports) is kept apart, in your data folder, and is "
                           "never removed with the program."));
    m_folder = new QLineEdit(folder, this);
    m_folder->setObjectName(QStringLiteral("DestinationFolder"));
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The chooser opens at the folder typed so far and returns an empty string when it is
        // cancelled, in which case the typed path must stay.
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Destination Folder"), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    textArea()->addLayout(row);
    m_problem = addText(QString());
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    textArea()->addStretch(1);
    // textEdited comes from the user's typing and not from setText; the reason shown refers to the
    // old path, so it goes with the first change.
    connect(m_folder, &QLineEdit::textEdited, this, [this] { setProblem({}); });
}

void TSelectDestinationDlg::setProblem(const QString& problem)
{
    m_problem->setText(problem);
}

QString TSelectDestinationDlg::problem() const
{
    return m_problem->text();
}

QString TSelectDestinationDlg::folder() const
{
    // Blanks around a typed or pasted path are dropped, those inside it stay: " /home/u/my apps "
    // gives "/home/u/my apps".
    return m_folder->text().trimmed();
}

TCopyFileDlg::TCopyFileDlg(QWidget* parent) : SetupDialog(QStringLiteral("Copying Files"), 0, parent)
{
    addText(QStringLiteral("Copying the files of Norva Polling:"));
    m_file = addText(QString());
    m_bar = new QProgressBar(this);
    textArea()->addWidget(m_bar);
    textArea()->addStretch(1);
    // With "< Previous" hidden and "Next >" disabled, "Cancel" is the one button left to use.
    // showStep sets the visibility of "< Previous" anew, so this dialog must be shown with
    // showStep(true).
    previousButton()->hide();
    nextButton()->setEnabled(false);
}

void TCopyFileDlg::setProgress(int done, int total, const QString& file)
{
    // The maximum goes first because QProgressBar ignores a value beyond its range: with the
    // initial maximum of 100, file 120 of 250 would not move the bar.
    m_bar->setMaximum(total);
    m_bar->setValue(done);
    m_file->setText(file);
}

TFinishDlg::TFinishDlg(bool good, const QString& text, QWidget* parent)
    : SetupDialog(good ? QStringLiteral("Installation Complete") : QStringLiteral("Installation Failed"), 10, parent),
      m_good(good)
{
    addText(text);
    textArea()->addStretch(1);
    previousButton()->hide();
    // Escape and the close box still emit cancelClicked, so the user of this dialog must handle
    // that signal as well as "Finish".
    cancelButton()->hide();
    nextButton()->setText(QStringLiteral("Finish"));
}
