#pragma once
// The look every dialog of `setup` shares: the theme picture in a panel on the left, the
// dialog's own text on the right, and at the bottom a bevel, the maker's line "Youseful
// Deployment Software" and the buttons "< Previous", "Next >" (the default) and "Cancel".
// The sequence (setupsequence.h) hides "< Previous" on the first dialog shown and reacts to
// the three signals.
#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // `order`: the dialog's place in the sequence, lowest first.
    SetupDialog(const QString& caption, int order, QWidget* parent = nullptr);

    int order() const { return m_order; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows the dialog as a step of the sequence: "< Previous" only when a dialog was shown
    // before it, and "Next >" with the focus.
    void showStep(bool first);
    void reject() override;   // Escape and the window's close box cancel, as "Cancel" does

signals:
    void previousClicked();
    void nextClicked();
    void cancelClicked();

protected:
    // The text area right of the picture, for the dialog's own labels and fields.
    QVBoxLayout* textArea() const { return m_text; }
    QLabel* addText(const QString& text);

private:
    int m_order;
    QVBoxLayout* m_text = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The colour 10485760 of the kit's texts and backdrop (Windows colour value: a dark blue).
QColor setupBlue();
