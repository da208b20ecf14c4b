#pragma once
// The EMail page's screens: its own screen, the PLU/UPC mail screen and the mail settings.

#include "shell/archive/tfrmbasearchive.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

class TfrmMainEmail final : public TfrmBaseArchive {
    Q_OBJECT
public:
    explicit TfrmMainEmail(QWidget* parent);
};

// Mails the PLU and UPC tables of the checked program ids, or of all of them.
class TfrmPLUEmail final : public TfrmBaseArchive {
    Q_OBJECT
public:
    TfrmPLUEmail(QWidget* parent, archive::TdmArchive& dm);
    void FormShow();
    void btnArchiveClick();
    void btnArchiveAllClick();
    QListWidget* programIds() const { return lstProgramIds; }

private:
    void mailMasks(const QStringList& masks);
    archive::TdmArchive& m_dm;
    QListWidget* lstProgramIds = nullptr;
};

// How archives are mailed. Leaving the screen checks the settings in order and stores them
// only when all are given.
class TfrmEmailSetup final : public TfrmBaseArchive {
    Q_OBJECT
public:
    explicit TfrmEmailSetup(QWidget* parent);
    void FormShow();
    void rgpEmailTypeClick();
    void rgpSendToClick();

    QButtonGroup* emailType() const { return rgpEmailType; }
    QButtonGroup* sendTo() const { return rgpSendTo; }
    QLineEdit* smtp() const { return edtSMTP; }
    QLineEdit* from() const { return edtFrom; }
    QLineEdit* to() const { return edtTo; }
    QLineEdit* cc() const { return edtCC; }
    QLineEdit* subject() const { return edtSubject; }
    QPlainTextEdit* message() const { return mmoMessage; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QButtonGroup* rgpEmailType = nullptr;
    QButtonGroup* rgpSendTo = nullptr;
    QLineEdit* edtSMTP = nullptr;
    QLineEdit* edtFrom = nullptr;
    QLineEdit* edtTo = nullptr;
    QLineEdit* edtCC = nullptr;
    QLineEdit* edtSubject = nullptr;
    QPlainTextEdit* mmoMessage = nullptr;
    QString m_support;
};
