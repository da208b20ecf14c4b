#pragma once
// A tab strip over one client area shared by all its tabs: the screen fills the area and
// refills it when the tab changes (unlike QTabWidget, which keeps one page per tab).

#include <QWidget>

class QTabBar;

namespace kit {

// Every way the page of `tabs` turns (a press on a tab, the wheel over them, a tab's mnemonic,
// Ctrl+Tab and Ctrl+Shift+Tab in the tab widget around them) first leaves the control the user
// works in, so that it is checked there and then; when that met a refusal, no page turns: the
// refused box stays in sight, for the user to mend, as a press on a grid row chooses no row.
// (The arrow keys turn pages only once the tabs have the focus: the box was left by then.)
void turnNoPageOnRefusal(QTabBar* tabs);

class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    QTabBar* tabs() const { return m_tabs; }
    QWidget* clientArea() const { return m_area; }   // has a vertical layout
    int addTab(const QString& caption);
    int currentIndex() const;
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

private:
    QTabBar* m_tabs;
    QWidget* m_area;
};

}  // namespace kit
