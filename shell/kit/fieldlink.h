#pragma once
// What every field control shares: it shows one field of the current record, follows the
// record and its state, puts the table into edit when the user changes it, writes its
// value when the user is done (or when a post asks for it), and takes the focus when a
// post fails on its field.

#include "platform/desktop/dialogservice.h"
#include "platform/text/numberreading.h"
#include "shell/kit/datasource.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QVector>
#include <functional>
#include <utility>

class QWidget;

namespace kit {

class FieldLink : public QObject, public PendingEdit {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);
    ~FieldLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setDataField(const QString& field);
    QString dataField() const { return m_field; }
    DataTable* table() const;
    // The field's definition, or nullptr while unbound or closed.
    const platform::FieldDef* fieldDef() const;
    // The current record's value of the field (null while unbound).
    QVariant fieldValue() const;

    // The control asks these of its widget: the value it holds, and to show a value.
    std::function<QVariant()> readControl;
    std::function<void(const QVariant&)> showValue;
    // Optional: throws platform::TableError when the held value may not be written.
    std::function<void()> checkControl;
    // Optional: the screen's own check of what the control holds as the user leaves it (a
    // code its type cannot hold): false when it refused it, through refuse(). Asked before a
    // changed value is written (leaving the control, Return) and again by every post, so
    // what it refused as the box was left is refused by the next check mark or move as well,
    // and by leaving the box again, never stored.
    std::function<bool()> leavingCheck;
    // The text the user typed into the control, for the one check of what is typed
    // (shell/kit/typedvalue.h), asked before leavingCheck as the control is left and by every
    // post; unset for a control of choices (a check box, a list).
    std::function<QString()> typedText;
    // The control's own range and decimals for a number (a spin box's); nothing: the field's.
    std::function<std::optional<platform::NumberRule>()> ownNumberRule;
    // The way the control shows a time of its own (kLengthFormat); empty: the field's.
    QString displayFormat;

    // True while the control is being filled from the table (its change signals then are
    // not the user's).
    bool loading() const { return m_loading; }
    bool modified() const { return m_modified; }
    // The user changed the control: the table goes into edit. False, and the stored value
    // is shown again, when the table cannot take a value. A control bound to no field
    // (a plain entry box on a screen) keeps what the user typed.
    bool userEdited();
    // Writes a changed value now; an error is shown and the control keeps the focus.
    bool commit();
    // A screen's check refuses what the control holds as the user leaves it: `message` in a
    // box that names the field as the screen shows it, and the control keeps what was typed
    // and takes the focus back. The record is not left (a click on a grid row that took the
    // focus is dropped), and nothing the user typed is emptied behind his back.
    void refuse(const QString& message, platform::MessageKind kind = platform::MessageKind::Error);
    void checkBeforePost() override;
    // True while a post asks leavingCheck (checkBeforePost), not the box being left.
    bool checkingPost() const { return m_checkingPost; }
    void flush() override;
    // Shows the record's value again in place of a changed one.
    void discard() override;
    bool showsField(const QString& field) const override;
    // Esc: the field takes back the value the record holds as stored (DataTable::storedValue)
    // and the control shows it; what the user typed or chose in the control since, written
    // to the record or not yet, is dropped. Every other field the control's change set (a
    // type that clears the levels of another type) takes back what it held before that
    // change, also when the user left the control and came back to it since, as long as the
    // field still holds what the change set (a level typed since stays). False when there was
    // nothing to give back.
    bool restoreStored();
    // The user comes into the control, or leaves it for another control of its window: what
    // the record holds on coming in is what Esc gives the other fields back. Focus lent to a
    // message box or a pick list and given back is no leaving: a refusal's box, met by a
    // click or by Tab, keeps what the record held before the control's change.
    void entered();
    void left();
    // Shows the field's value again; an unbound control keeps what it holds.
    void reload();
    bool bound() const;

private:
    // The one check of what the user typed, when he changed the control: false when it was
    // refused (told, naming the control as the screen shows it).
    bool typedTaken();
    // A refusal `tell` may show (told() then true), recorded as refuse() records one.
    void refuseTold(const std::function<void()>& tell, const std::function<bool()>& told);
    // The control's name as its screen shows it: its caption, else its field's.
    QString shownCaption() const;
    void show();
    void onFieldChanged(const QString& field);
    void onPostFailed(const QString& field);
    void onStateChanged();
    void noteRecordBefore();
    bool notedForCurrentRecord() const;
    QList<std::pair<QString, QVariant>> changedSinceEntered() const;
    QList<std::pair<QString, QVariant>> changedOnEarlierVisits() const;
    void keepChangesOfThisVisit();
    bool isCurrentRecord(qint64 row, bool inserting) const;

    QWidget* m_control;
    QPointer<DataSource> m_source;
    QString m_field;
    bool m_loading = false;
    bool m_modified = false;
    bool m_writing = false;
    bool m_checkingPost = false;
    // The record as it was before the control's change (every field, in table order), and
    // which record that was.
    QVector<QVariant> m_before;
    qint64 m_beforeRow = -1;
    bool m_beforeInserting = false;
    // What the control's change set in other fields on earlier visits to it, for the same
    // record: each field with what it held before and what the change put there.
    struct Changed {
        QString field;
        QVariant before;
        QVariant setTo;
    };
    QList<Changed> m_changedEarlier;
    qint64 m_changedRow = -1;
    bool m_changedInserting = false;
};

}  // namespace kit
