/*
 * Builds a dialog from contact details that are read from the settings or passed in by the caller.
 * The dialog keeps its own copy, and both the link texts and the click handlers use it, so a click
 * opens the address on display. Settings changed while the box is open show only in the next one.
 */
#include "shell/taboutbox.h"

#include "engine/folders.h"
#include "platform/desktop/launcher.h"
#include "platform/ini/inifile.h"
#include "shell/linklabel.h"
#include "shell/tfrmmainmenu.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutContacts AboutContacts::fromSettings()
{
    AboutContacts contacts;
    try {
        const platform::IniFile ini(programIniPath());
        const QString section = QStringLiteral("About");
        // The current value doubles as the default, so a missing key writes the placeholder back:
        // without "Fax" the line stays "Fax: (000) 000-0000". A stored value replaces the whole
        // line, so it must bring its own "Fax: " label.
        const auto read = [&](const char* key, QString& value) {
            value = ini.readString(section, QLatin1String(key), value);
        };
        read("Address", contacts.address);
        read("Telephone", contacts.telephone);
        read("Fax", contacts.fax);
        read("WebSite", contacts.webSite);
        read("SalesEmail", contacts.salesAddress);
        read("SupportEmail", contacts.supportAddress);
    } catch (const std::exception& e) {
        // Values read before the exception are kept and the rest stay placeholders; the box opens
        // either way.
        qWarning() << "About box settings not read:" << e.what();
    }
    return contacts;
}

TAboutBox::TAboutBox(const AboutContacts& contacts, QWidget* parent) : QDialog(parent), m_contacts(contacts)
{
    FormCreate();
}

// Runs once, from the constructor, after m_contacts is filled, since the labels take their text
// from it. The widgets have the dialog as parent, so Qt deletes them with it.
void TAboutBox::FormCreate()
{
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);

    auto* product = new QLabel(TfrmMainMenu::kCaption, this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);

    lblVersion = new QLabel(QStringLiteral("Version: ") + TfrmMainMenu::GetVersionText(), this);
    layout->addWidget(lblVersion);
    layout->addSpacing(8);
    for (const QString& line : {m_contacts.address, m_contacts.telephone, m_contacts.fax})
        layout->addWidget(new QLabel(line, this));
    layout->addSpacing(8);

    lblWebSite = new LinkLabel(m_contacts.webSite, this);
    lblSalesAddress = new LinkLabel(m_contacts.salesAddress, this);
    lblSupportAddress = new LinkLabel(m_contacts.supportAddress, this);
    connect(lblWebSite, &LinkLabel::clicked, this, &TAboutBox::lblWebSiteClick);
    connect(lblSalesAddress, &LinkLabel::clicked, this, &TAboutBox::lblSalesAddressClick);
    connect(lblSupportAddress, &LinkLabel::clicked, this, &TAboutBox::lblSupportAddressClick);
    for (QLabel* link : {lblWebSite, lblSalesAddress, lblSupportAddress})
        layout->addWidget(link);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Ok has the accept role, so it ends the dialog through this signal.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TAboutBox::lblWebSiteClick()
{
    platform::openWebAddress(m_contacts.webSite);
}

void TAboutBox::lblSalesAddressClick()
{
    platform::openMailAddress(m_contacts.salesAddress);
}

void TAboutBox::lblSupportAddressClick()
{
    platform::openMailAddress(m_contacts.supportAddress);
}
