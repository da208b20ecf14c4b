#include "shell/kit/tabcontrol.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace kit {

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)), m_area(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_area, 1);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(2, 2, 2, 2);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabControl::currentChanged);
}

int TabControl::addTab(const QString& caption)
{
    return m_tabs->addTab(caption);
}

int TabControl::currentIndex() const
{
    return m_tabs->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

}  // namespace kit
