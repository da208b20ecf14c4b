#pragma once
// The About box: the program's name and version, the dealer's contact lines and three links
// (web site, sales and support mail). The contact details are settings, section "About" of
// the program INI file; until they are set the box shows placeholders that say so.

#include <QDialog>

class LinkLabel;
class QLabel;

struct AboutContacts {
    QString address = QStringLiteral("Address: set in the program settings");
    QString telephone = QStringLiteral("Telephone: (000) 000-0000");
    QString fax = QStringLiteral("Fax: (000) 000-0000");
    QString webSite = QStringLiteral("https://www.example.com");
    QString salesAddress = QStringLiteral("sales@example.com");
    QString supportAddress = QStringLiteral("support@example.com");

    // Keys "Address", "Telephone", "Fax", "WebSite", "SalesEmail", "SupportEmail" of section
    // "About" in the program INI file; missing keys (or an unreadable file) keep the placeholders.
    static AboutContacts fromSettings();
};

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const AboutContacts& contacts = AboutContacts::fromSettings(), QWidget* parent = nullptr);

    LinkLabel* lblWebSite = nullptr;
    LinkLabel* lblSalesAddress = nullptr;
    LinkLabel* lblSupportAddress = nullptr;
    QLabel* lblVersion = nullptr;

    void lblWebSiteClick();
    void lblSalesAddressClick();
    void lblSupportAddressClick();

private:
    void FormCreate();

    AboutContacts m_contacts;
};
