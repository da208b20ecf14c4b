#pragma once
// "Delete items from History": all rows, or the rows of a range of days. It opens with
// "Clear all records" chosen and both dates blank and disabled; choosing the range enables
// them with the default "From" date given and today as "To".

#include <QDate>
#include <QDialog>

class QDateEdit;
class QRadioButton;

class TfrmDelHistory : public QDialog {
    Q_OBJECT
public:
    // `defaultFrom`: the "From" date the range starts with.
    TfrmDelHistory(QWidget* parent, const QDate& defaultFrom);

    QRadioButton* rbDateRange;   // "Clear by date range"
    QRadioButton* rbAll;         // "Clear all records"
    QDateEdit* dtpFromDate;      // "From"
    QDateEdit* dtpToDate;        // "To"

    bool byDateRange() const;
    QDate fromDate() const;   // null while blank
    QDate toDate() const;

private:
    void showRange(bool on);

    QDate m_defaultFrom;
};
