#pragma once
// The uninstaller's one window: asks before removing the per-user install it lies in, offers
// to delete the user's own data too (off unless ticked), then says what happened.
#include "installer/uninstalllog.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmUninstall : public QDialog {
    Q_OBJECT
public:
    // `installFolder`: the folder holding "uninstall.log"; `dataFolder`: the user's data folder.
    TfrmUninstall(const QString& installFolder, const QString& dataFolder, installer::EntryFolders entries,
                  QWidget* parent = nullptr);

    QCheckBox* deleteDataBox() const { return m_deleteData; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* closeButton() const { return m_close; }
    QString resultText() const;
    bool removed() const { return m_removed; }

private:
    void remove();

    QString m_installFolder;
    QString m_dataFolder;
    installer::EntryFolders m_entries;
    QLabel* m_text;
    QCheckBox* m_deleteData;
    QPushButton* m_remove;
    QPushButton* m_close;
    bool m_removed = false;
};
