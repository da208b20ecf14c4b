/*
 * Fills the welcome dialog with its labels, added from top to bottom through SetupDialog's
 * addText.
 */
#include "installer/setup/twelcomeform.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

TWelcomeForm::TWelcomeForm(QWidget* parent) : SetupDialog(QStringLiteral("Welcome"), kOrder, parent)
{
    QLabel* title = addText(QStringLiteral("This program will install Norva Polling on your computer."));
    // Works on a copy, since palette() gives a const reference; setPalette then applies the blue
    // to this label.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, setupBlue());
    title->setPalette(palette);
    addText(QStringLiteral("It is strongly recommended that you exit all Windows programs before running this setup. "
                           "If you need to close any programs, click Cancel to quit the setup and then close the "
                           "programs."));
    addText(QStringLiteral("Click Next to continue with the installation."));
    // The empty labels still count among the dialog's texts, after the three filled ones.
    addText(QString());
    addText(QString());
    textArea()->addStretch(1);
}
