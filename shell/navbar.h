#pragma once
// The main window's navigation bar (olbMain): a column of page buttons, the current page's
// item list open below its button. It draws a platform::NavBarModel and sends every click to
// it, so what the bar shows and does is decided by whoever fills the model.

#include "platform/desktop/navbarmodel.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QVBoxLayout;

class NavBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 25;

    explicit NavBar(platform::NavBarModel* model, QWidget* parent = nullptr);

    platform::NavBarModel* model() const { return m_model; }
    int pageCount() const { return static_cast<int>(m_buttons.size()); }
    // The widgets of a page (null when out of range).
    QPushButton* pageButton(int page) const { return m_buttons.value(page); }
    QListWidget* pageList(int page) const { return m_lists.value(page); }
    // The width every page's items show whole in ("Currency Descriptor Table").
    int neededWidth() const;

signals:
    void neededWidthChanged();

private:
    void rebuild();
    void refreshPage(int page);
    void showCurrentPage();
    void paintBar();

    platform::NavBarModel* m_model;
    QVBoxLayout* m_layout;
    QList<QPushButton*> m_buttons;
    QList<QListWidget*> m_lists;
    QWidget* m_filler;   // the bar's colour below the buttons when no list is open
};
