#pragma once
// "PLU Mass Update": which field of the selected PLUs to change, how (the entered value, an
// amount added, a percentage added) and the value. The dialog only collects the choice; the
// calling screen changes its rows. TfrmMassUpdate lists the fields of the caller's table;
// TfrmMassUpdate2 offers for the chosen field the values the caller's screen offers
// (Screen::choicesFor), "True"/"False" for a Boolean, and all three ways only for a
// currency or float "Price" field. A family's own dialog replaces the virtual handlers.

#include "shell/kit/datatable.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class Screen;

class TfrmMassUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMassUpdate(QWidget* parent = nullptr);
    ~TfrmMassUpdate() override;

    enum ChangeUnit { UseEnteredValue = 0, AddValue = 1, AddPercent = 2 };

    QComboBox* cboFieldName;    // "Field Name"
    QComboBox* cboChangeUnit;   // "Way to Change Value:"
    QComboBox* edtValue;        // "Value"
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    kit::DataTable tblToUse;    // the caller's table (database and name set by the caller)

    // The chosen field's column name (the list shows it as the screen names it).
    QString fieldName() const;
    // Chooses the field of column `field` in "Field Name"; false when the list has none.
    bool chooseField(const QString& field);
    // The caller's name of a column as its screen shows it; unset: the column's name.
    std::function<QString(const QString& field)> captionOf;
    ChangeUnit changeUnit() const;
    QString value() const;
    // Why the caller cannot take `text` typed as the value of the chosen field and way (empty:
    // taken). A value refused is told at OK, the dialog staying open with the text typed.
    std::function<QString(const QString& text)> valueRefusal;

    // Opens tblToUse and lists every field but the first (the key) and the stamps a post sets
    // (DtAdded, DtModified, DtDeleted), each as the caller's screen names it.
    virtual void FormShow();
    virtual void cboFieldNameChange() {}
    virtual void btnOKClick();
    void btnCancelClick() { reject(); }

protected:
    void showEvent(QShowEvent* event) override;
};

class TfrmMassUpdate2 : public TfrmMassUpdate {
    Q_OBJECT
public:
    // `source`: the screen whose drop-downs give the value lists (may be null).
    explicit TfrmMassUpdate2(const Screen* source, QWidget* parent = nullptr);

    // Whether the value is picked from a list (whose stored values OK passes on).
    bool valueListed() const { return m_listed; }

    void cboFieldNameChange() override;
    // With a list, the text becomes the chosen item's stored value; then OK.
    void btnOKClick() override;
    void btnHelpClick();

private:
    const Screen* m_source;
    bool m_listed = false;
};
