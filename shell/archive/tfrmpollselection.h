#pragma once
// The merge and delete screens: which polls they take, by poll type, poll area and days.

#include "shell/archive/tfrmbasearchive.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;

class TfrmPollSelection : public TfrmBaseArchive {
    Q_OBJECT
public:
    QComboBox* pollType() const { return cboPollType; }
    QComboBox* pollArea() const { return cboPollArea; }
    QDateEdit* beginDate() const { return dtpBegin; }

protected:
    TfrmPollSelection(QWidget* parent, const QString& heading, const QString& message);
    QFormLayout* form() const { return m_form; }
    archive::PollSelection typeAndArea() const;

    QComboBox* cboPollType = nullptr;
    QComboBox* cboPollArea = nullptr;
    QDateEdit* dtpBegin = nullptr;

private:
    QFormLayout* m_form = nullptr;
};

// Merges the polls of an archive; "Use From Date In Merge" limits it to polls from a day on.
class TfrmMerge final : public TfrmPollSelection {
    Q_OBJECT
public:
    explicit TfrmMerge(QWidget* parent);
    void chkUseDateClick();
    archive::PollSelection selection() const;
    QCheckBox* useDate() const { return chkUseDate; }

private:
    QCheckBox* chkUseDate = nullptr;
};

// Deletes the polls of a range of days with their report rows.
class TfrmDeleteReports final : public TfrmPollSelection {
    Q_OBJECT
public:
    TfrmDeleteReports(QWidget* parent, archive::TdmArchive& dm);
    void btnDeleteClick();
    QDateEdit* endDate() const { return dtpEnd; }

private:
    archive::TdmArchive& m_dm;
    QDateEdit* dtpEnd = nullptr;
};
