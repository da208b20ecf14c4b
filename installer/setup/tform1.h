#pragma once
// The main window of `setup`, behind its dialogs: a backdrop shading from white to the kit's
// dark blue, the title "Norva Polling", and a panel that turns through four pictures of the
// program while the install runs. Closing it is left to whoever listens to closeRequested
// (the install's sequence, which cancels), else it closes.
#include <QWidget>

class QLabel;
class QTimer;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    int advertisePage() const { return m_page; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(int page);

    QLabel* m_advertise;
    QTimer* m_turn;
    int m_page = 0;
};
