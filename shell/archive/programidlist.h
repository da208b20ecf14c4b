#pragma once
// The check list of program ids the PLU archive and the program restore screens share.

#include <QStringList>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The "Program Id List" check list and a row of two buttons below it, added to `body`.
struct ProgramIdPanel {
    QListWidget* list;
    QPushButton* first;
    QPushButton* second;
};
ProgramIdPanel addProgramIdPanel(QWidget* owner, QVBoxLayout* body, const QString& first, const QString& second);

void fillProgramIds(QListWidget* list, const QStringList& ids);
QStringList checkedProgramIds(const QListWidget* list);
// "<id>.tEcrPrg*PLU*.*" and "<id>.tEcrPrg*UPC*.*" for each id, in order.
QStringList pluMasks(const QStringList& ids);
