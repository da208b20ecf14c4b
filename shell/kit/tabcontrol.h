#pragma once
// A tab strip over one client area shared by all its tabs: the screen fills the area and
// refills it when the tab changes (unlike QTabWidget, which keeps one page per tab).

#include <QWidget>

class QTabBar;

namespace kit {

// A press on a page tab of `tabs` first leaves the control the user works in, so that it is
// checked there and then; when that met a refusal, the press turns no page: the refused box
// stays in sight, for the user to mend, as a press on a grid row chooses no row.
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
