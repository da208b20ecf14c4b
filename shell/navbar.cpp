/*
 * Builds a button and a list for each page of the model and keeps them in step with it through the
 * model's signals. Clicks go only to the model; the bar changes when the model signals back, so
 * the model alone holds the current page. The two widget lists run parallel to the model's pages,
 * and a page's index finds its button, its list and its data. A reset rebuilds all the widgets,
 * while a change to one page refills just that page's.
 */
#include "shell/navbar.h"

#include "platform/legacy/bgrcolor.h"

#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Turns the look's BGR colours into the #rrggbb names a style sheet takes. The disabled rule
// stands after the hover rule, so a disabled item stays gray under the mouse.
QString listStyle(const platform::NavLook& look)
{
    return QStringLiteral("QListWidget { background: %1; color: %2; border: none; }"
                          "QListWidget::item:hover { color: %3; }"
                          "QListWidget::item:disabled { color: gray; }")
        .arg(platform::legacy::fromBgr(look.background).name(), platform::legacy::fromBgr(look.text).name(),
             platform::legacy::fromBgr(look.hotTrack).name());
}

} // namespace

NavBar::NavBar(platform::NavBarModel* model, QWidget* parent)
    : QWidget(parent), m_model(model), m_layout(new QVBoxLayout(this)), m_filler(new QWidget(this))
{
    setObjectName(QStringLiteral("olbMain"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Without this a child widget does not paint its background, and the colour paintBar puts in
    // the palette would not show.
    setAutoFillBackground(true);
    connect(m_model, &platform::NavBarModel::pagesReset, this, &NavBar::rebuild);
    connect(m_model, &platform::NavBarModel::pageChanged, this, &NavBar::refreshPage);
    connect(m_model, &platform::NavBarModel::currentPageChanged, this, &NavBar::showCurrentPage);
    connect(m_model, &platform::NavBarModel::barColorChanged, this, &NavBar::paintBar);
    paintBar();
    // Draws the pages the model already has; later ones arrive through the signals connected
    // above.
    rebuild();
}

void NavBar::paintBar()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::legacy::fromBgr(m_model->barColor()));
    setPalette(p);
}

void NavBar::rebuild()
{
    // Later, not now: the click that led here may still be running in one of them.
    const auto retire = [this](QWidget* old) {
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    };
    std::for_each(m_buttons.begin(), m_buttons.end(), retire);
    std::for_each(m_lists.begin(), m_lists.end(), retire);
    m_buttons.clear();
    m_lists.clear();
    // The filler is taken out and added again at the end, so that it stays below the new pages.
    m_layout->removeWidget(m_filler);

    for (int i = 0; i < m_model->pageCount(); ++i) {
        const platform::NavPage& page = m_model->page(i);
        auto* button = new QPushButton(page.caption, this);
        button->setObjectName(page.name);
        button->setFixedHeight(kButtonHeight);
        // The index is captured by value and stays right for the button's life, since a reset of
        // the pages replaces the buttons too.
        connect(button, &QPushButton::clicked, this, [this, i] { m_model->pressButton(i); });

        auto* list = new QListWidget(this);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // scrolled item by item, a list with hidden items never brings its last ones whole
        // into sight: they stay cut at the bottom, under the next page's button
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(list, &QListWidget::itemClicked, this,
                [this, i, list](QListWidgetItem* item) { m_model->clickItem(i, list->row(item)); });

        m_layout->addWidget(button);
        // Only lists and the filler stretch, so the open list takes all the height the buttons
        // leave.
        m_layout->addWidget(list, 1);
        m_buttons.append(button);
        m_lists.append(list);
        // Must follow the two appends, as refreshPage finds the widgets by index.
        refreshPage(i);
    }
    m_layout->addWidget(m_filler, 1);
    showCurrentPage();
}

void NavBar::refreshPage(int index)
{
    // Checked against both the widgets and the model, whose page counts can differ until rebuild
    // has run.
    if (index < 0 || index >= pageCount() || index >= m_model->pageCount())
        return;
    const platform::NavPage& page = m_model->page(index);
    QPushButton* button = m_buttons.at(index);
    QPixmap picture;
    // A picture that is empty or cannot be loaded clears the icon, so none is left from before.
    if (!page.picture.isEmpty() && picture.loadFromData(page.picture))
        button->setIcon(QIcon(picture));
    else
        button->setIcon(QIcon());

    QListWidget* list = m_lists.at(index);
    list->setStyleSheet(listStyle(page.look));
    QFont font = list->font();
    font.setPointSize(page.look.pointSize);
    font.setBold(page.look.bold);
    list->setFont(font);
    list->setSelectionMode(page.selectStyle ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    list->clear();
    for (const platform::NavItem& entry : page.items) {
        auto* item = new QListWidgetItem(entry.text, list);
        if (!entry.enabled)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        // A hidden item still takes a row, so the row of a click equals the item's index in the
        // model.
        item->setHidden(!entry.visible);
    }
    emit neededWidthChanged();
}

// Hidden items do not count. For a widest text of 120 pixels and a scroll bar of 14, the result is
// 120 + 16 + 14 + 0 = 150, the layout's margins being 0.
int NavBar::neededWidth() const
{
    int widest = 0;
    for (const QListWidget* list : m_lists) {
        const QFontMetrics fm(list->font());
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->isHidden())
                widest = std::max(widest, fm.horizontalAdvance(list->item(row)->text()));
    }
    // the item's margins and the vertical scroll bar a long list shows
    return widest + 16 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * layout()->contentsMargins().left();
}

void NavBar::showCurrentPage()
{
    const int current = m_model->currentPage();
    for (int i = 0; i < m_lists.size(); ++i)
        m_lists.at(i)->setVisible(i == current);
    // When the current page is out of range, as with -1, no list is open and the filler takes the
    // spare height, keeping the buttons together at the top.
    m_filler->setVisible(current < 0 || current >= m_lists.size());
}
