/*
 * Holds the screens that mail archives and the one that sets up how they are mailed. The PLU
 * screen turns checked program ids into file masks and hands them to TdmArchive to zip and mail,
 * using itself as the progress display. The setup screen moves MailSettings into its controls in
 * FormShow and back in closeEvent, with the radio button ids standing for the stored values. Its
 * two click handlers keep the address fields in step with the chosen options. FormShow must be
 * called after construction on both of these screens.
 */
#include "shell/archive/tfrmemail.h"

#include "archive/archivesettings.h"
#include "shell/archive/programidlist.h"

#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmMainEmail::TfrmMainEmail(QWidget* parent)
    : TfrmBaseArchive(parent, QStringLiteral("EMail"),
                      QStringLiteral("This option allows you to archive and EMail Log, Setup, Report, All Program, "
                                     "PLU/UPC and All Files data from the current Norva Polling data directory. Use "
                                     "the menu on the left to select which files to archive. You may also archive and "
                                     "EMail Ledgrin data."))
{
}

TfrmPLUEmail::TfrmPLUEmail(QWidget* parent, archive::TdmArchive& dm)
    : TfrmBaseArchive(parent, QStringLiteral("Email"),
                      QStringLiteral("Allows you to Archive & Email PLU and UPC program files for individual Program "
                                     "Ids. Please make selections in the listbox and click Email Selected or click "
                                     "Email All.")),
      m_dm(dm)
{
    const ProgramIdPanel panel =
        addProgramIdPanel(this, body(), QStringLiteral("Email Selected"), QStringLiteral("Email All"));
    lstProgramIds = panel.list;
    connect(panel.first, &QPushButton::clicked, this, [this] { btnArchiveClick(); });
    connect(panel.second, &QPushButton::clicked, this, [this] { btnArchiveAllClick(); });
}

// Reads the ids from the Polling data folder. An empty list brings a message but leaves the screen
// open, with both buttons still working.
void TfrmPLUEmail::FormShow()
{
    fillProgramIds(lstProgramIds, archive::pluProgramIds(dataPath(QStringLiteral("Polling"))));
    if (lstProgramIds->count() == 0)
        platform::showMessage(QStringLiteral("The current data directory does not contain any PLU/UPC files."));
}

// Both buttons end here. The masks apply to the data folder, and the archive goes to the folder
// set for "PLU". The list is passed on as it is, even when it is empty because no id is checked.
void TfrmPLUEmail::mailMasks(const QStringList& masks)
{
    runOperation([&] {
        m_dm.ZipForMail({archive::FolderRole::Data}, archive::archiveFolderFor(QStringLiteral("PLU")),
                        QStringLiteral("PLU"), masks, this);
    });
}

void TfrmPLUEmail::btnArchiveClick()
{
    mailMasks(pluMasks(checkedProgramIds(lstProgramIds)));
}

// The id "*" gives "*.tEcrPrg*PLU*.*" and "*.tEcrPrg*UPC*.*", so neither the check marks nor the
// contents of the list matter.
void TfrmPLUEmail::btnArchiveAllClick()
{
    mailMasks(pluMasks({QStringLiteral("*")}));
}

namespace {

// Makes a titled box of radio buttons and adds it to the body. The button group is owned by the
// parent widget and makes the buttons exclusive.
QButtonGroup* radioGroup(QWidget* parent, QVBoxLayout* body, const QString& title, const QStringList& items)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        layout->addWidget(button);
        // The id is the position in the list, so checkedId() gives 0 for the first item, and -1
        // while nothing is checked. The order of the texts must follow the MailSettings values
        // they are compared with.
        group->addButton(button, i);
    }
    body->addWidget(box);
    return group;
}

}  // namespace

TfrmEmailSetup::TfrmEmailSetup(QWidget* parent)
    : TfrmBaseArchive(parent, QStringLiteral("EMail - Setup"),
                      QStringLiteral("You may set up EMailing options for your Archived data."))
{
    hideMeters();
    rgpEmailType = radioGroup(this, body(), QStringLiteral(" Send EMail Using: "),
                              {QStringLiteral("SMTP Server"), QStringLiteral("Current Default E-Mail Client")});
    rgpSendTo = radioGroup(this, body(), QStringLiteral(" Send To: "),
                           {QStringLiteral("Vantrel Support Only"), QStringLiteral("Vantrel Support + Other"),
                            QStringLiteral("Other Accounts Only")});
    auto* form = new QFormLayout;
    edtSMTP = new QLineEdit(this);
    edtFrom = new QLineEdit(this);
    edtTo = new QLineEdit(this);
    edtCC = new QLineEdit(this);
    edtSubject = new QLineEdit(this);
    mmoMessage = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("SMTP Server:"), edtSMTP);
    form->addRow(QStringLiteral("From:"), edtFrom);
    form->addRow(QStringLiteral("To:"), edtTo);
    form->addRow(QStringLiteral("CC:"), edtCC);
    form->addRow(QStringLiteral("Subject:"), edtSubject);
    form->addRow(QStringLiteral("Message:"), mmoMessage);
    body()->addLayout(form, 1);
    // idClicked comes from clicks, not from setChecked(), so FormShow has to call both handlers
    // itself.
    connect(rgpEmailType, &QButtonGroup::idClicked, this, [this] { rgpEmailTypeClick(); });
    connect(rgpSendTo, &QButtonGroup::idClicked, this, [this] { rgpSendToClick(); });
}

void TfrmEmailSetup::FormShow()
{
    archive::MailSettings settings;
    // The settings come first: if reading them fails, the support address is not read either. If
    // just the address fails, the loaded settings are still shown.
    try {
        settings = archive::MailSettings::load();
        m_support = archive::MailSettings::supportAddress();
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromStdString(e.what()));
    }
    // Without a support address the two choices that mail it cannot be taken.
    const bool support = !m_support.isEmpty();
    rgpSendTo->button(archive::MailSettings::SupportOnly)->setEnabled(support);
    rgpSendTo->button(archive::MailSettings::SupportAndOthers)->setEnabled(support);
    // A stored number outside 0 to 2 has no button, and button() would return null for it. The
    // clamp turns 7 into 2 and -1 into 0. Without a support address the stored choice is passed
    // over in favour of OthersOnly.
    const int sendTo = support ? std::clamp(settings.rgpTo, 0, 2) : int(archive::MailSettings::OthersOnly);
    // A stored type other than MailClient selects the first button, SMTP.
    rgpEmailType->button(settings.type == archive::MailSettings::MailClient ? 1 : 0)->setChecked(true);
    rgpSendTo->button(sendTo)->setChecked(true);
    edtSMTP->setText(settings.smtp);
    edtFrom->setText(settings.from);
    edtTo->setText(settings.to);
    edtCC->setText(settings.cc);
    edtSubject->setText(settings.subject);
    // The lines are added to what the box already holds, so this counts on a new screen with an
    // empty message box.
    for (const QString& line : settings.body)
        mmoMessage->appendPlainText(line);
    // The handlers come last because they adjust what was just filled in: with a support choice,
    // rgpSendToClick replaces the stored To address with the current support address.
    rgpEmailTypeClick();
    rgpSendToClick();
}

// The server and sender fields matter only for SMTP. They are disabled for the mail client but
// keep their text, so switching back brings it up again.
void TfrmEmailSetup::rgpEmailTypeClick()
{
    const bool smtp = rgpEmailType->checkedId() == archive::MailSettings::Smtp;
    edtSMTP->setEnabled(smtp);
    edtFrom->setEnabled(smtp);
}

// Support only fixes To and empties CC; support plus others fixes To and leaves CC to the user.
// The last choice opens both fields without changing their text, so a support address put there
// earlier stays until the user edits it.
void TfrmEmailSetup::rgpSendToClick()
{
    switch (rgpSendTo->checkedId()) {
    case archive::MailSettings::SupportOnly:
        edtTo->setText(m_support);
        edtCC->clear();
        edtTo->setEnabled(false);
        edtCC->setEnabled(false);
        break;
    case archive::MailSettings::SupportAndOthers:
        edtTo->setText(m_support);
        edtTo->setEnabled(false);
        edtCC->setEnabled(true);
        break;
    default:
        edtTo->setEnabled(true);
        edtCC->setEnabled(true);
        break;
    }
}

void TfrmEmailSetup::closeEvent(QCloseEvent* event)
{
    // The screen closes whatever the checks say; incomplete settings are not stored.
    event->accept();
    const bool smtp = rgpEmailType->checkedId() == archive::MailSettings::Smtp;
    QString problem;
    // The first check that fails decides the message, and the checks follow the order of the
    // fields. Server and sender count only for SMTP. CC may stay blank.
    if (smtp && edtSMTP->text().trimmed().isEmpty())
        problem = QStringLiteral("The 'SMTP' account is blank, please specify a valid SMTP account.");
    else if (smtp && edtFrom->text().trimmed().isEmpty())
        problem = QStringLiteral("The 'From' address is blank, please specify the senders e-mail.");
    else if (edtTo->text().trimmed().isEmpty())
        problem = QStringLiteral("The 'To' address is blank, please specify a recipient.");
    else if (edtSubject->text().trimmed().isEmpty())
        problem = QStringLiteral("The 'Subject' field is blank, please specify a subject.");
    else if (mmoMessage->toPlainText().isEmpty())
        problem = QStringLiteral("The message is blank, please specify a message.");
    if (!problem.isEmpty()) {
        platform::showMessage(problem);
        return;
    }
    archive::MailSettings settings;
    // Button ids are stored directly, and FormShow selects the buttons from these numbers again.
    // Reordering the radio items would change the meaning of settings already saved.
    settings.type = rgpEmailType->checkedId();
    settings.rgpTo = rgpSendTo->checkedId();
    settings.smtp = edtSMTP->text().trimmed();
    settings.from = edtFrom->text().trimmed();
    settings.to = edtTo->text().trimmed();
    settings.cc = edtCC->text().trimmed();
    settings.subject = edtSubject->text();
    // One entry per line, with blank lines kept: "Hello", an empty line and "Bye" give three
    // entries, which FormShow appends one by one.
    settings.body = mmoMessage->toPlainText().split(u'\n');
    // The event is already accepted, so a failed save brings a message but does not hold the
    // screen open, unlike on the data path screen.
    try {
        settings.save();
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromStdString(e.what()));
    }
}
