#pragma once
// The paper choice of the keyboard screens, " Select Paper Size ": item 0 "2 - 8 1/2 x 11
// Sheets ( Letter )" (the keyboard printed over two sheets, chosen at first), item 1 "1 - 11
// x 17 or 8.5 x 14 Sheet ( Ledger/Legal )" (on one sheet). The families lay the designer's
// sections out by it.
#include <QGroupBox>

class QButtonGroup;

class PaperSizeBox : public QGroupBox {
    Q_OBJECT
public:
    explicit PaperSizeBox(QWidget* parent = nullptr);

    // The two items, ids 0 and 1.
    QButtonGroup* buttons() const { return m_buttons; }
    int paper() const;
    void setPaper(int item);

private:
    QButtonGroup* m_buttons;
};
