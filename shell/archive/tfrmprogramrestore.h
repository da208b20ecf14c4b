#pragma once
// Restores the programming tables of chosen program ids from an archive: every table of
// them (TfrmSelectRestore) or only their PLU and UPC tables (TfrmPLURestore).

#include "shell/archive/tfrmbasearchive.h"

class QListWidget;

class TfrmProgramRestore : public TfrmMainRestore {
    Q_OBJECT
public:
    void btnGetFileListClick();
    void btnRestoreClick();

    QListWidget* programIds() const { return lstProgramIds; }
    QString archiveListed() const { return m_archive; }

protected:
    TfrmProgramRestore(QWidget* parent, archive::TdmArchive& dm, bool pluOnly, const QString& heading,
                       const QString& message);

private:
    archive::TdmArchive& m_dm;
    const bool m_pluOnly;
    QString m_archive;   // the archive last listed
    QListWidget* lstProgramIds = nullptr;
};

class TfrmSelectRestore final : public TfrmProgramRestore {
    Q_OBJECT
public:
    TfrmSelectRestore(QWidget* parent, archive::TdmArchive& dm);
};

class TfrmPLURestore final : public TfrmProgramRestore {
    Q_OBJECT
public:
    TfrmPLURestore(QWidget* parent, archive::TdmArchive& dm);
};
