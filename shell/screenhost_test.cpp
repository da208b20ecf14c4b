#include "shell/screenhost.h"

#include "shell/screen.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A screen that records what happens to it in a shared log.
class LoggingScreen final : public Screen {
public:
    LoggingScreen(QWidget* panel, QString name, QStringList& log, bool closesFirst = true)
        : Screen(panel), m_name(std::move(name)), m_log(log), m_closesFirst(closesFirst)
    {
        m_log << m_name + " made";
        m_menu = new QMenu(m_name + " menu", this);
    }
    ~LoggingScreen() override { m_log << m_name + " freed"; }

    bool refuseClose = false;

    QList<QMenu*> screenMenus() const override { return {m_menu}; }
    bool closesBeforeFree() const override { return m_closesFirst; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log << m_name + (refuseClose ? " refused" : " closed");
        event->setAccepted(!refuseClose);
    }

private:
    QString m_name;
    QStringList& m_log;
    bool m_closesFirst;
    QMenu* m_menu;
};

QStringList menuTitles(const QMenuBar& bar)
{
    QStringList titles;
    for (QAction* a : bar.actions())
        titles << a->text();
    return titles;
}

class ScreenHostTest : public ::testing::Test {
protected:
    ScreenHostTest()
    {
        bar.addMenu("File");
        help = bar.addMenu("Help");
    }

    LoggingScreen* open(const QString& name, bool closesFirst = true)
    {
        return static_cast<LoggingScreen*>(
            host.open([&](QWidget* p) { return new LoggingScreen(p, name, log, closesFirst); }));
    }

    QStringList log;   // first: screens still shown at the end write to it when freed
    QWidget panel;
    QMenuBar bar;
    QMenu* help = nullptr;
    ScreenHost host{&panel, &bar, nullptr};
};

} // namespace

TEST_F(ScreenHostTest, TheShownScreenIsClosedAndFreedBeforeTheNextIsMade)
{
    ScreenHost withHelp(&panel, &bar, help->menuAction());
    QPointer<QWidget> first = withHelp.open([&](QWidget* p) { return new LoggingScreen(p, "A", log); });
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "A menu", "Help"}));
    withHelp.open([&](QWidget* p) { return new LoggingScreen(p, "B", log); });

    EXPECT_EQ(log, (QStringList{"A made", "A closed", "A freed", "B made"}));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "B menu", "Help"}));
    EXPECT_EQ(withHelp.current()->parentWidget(), &panel);
}

TEST_F(ScreenHostTest, AScreenThatRefusesStaysAndNothingNewIsMade)
{
    LoggingScreen* a = open("A");
    a->refuseClose = true;
    EXPECT_EQ(open("B"), nullptr);
    EXPECT_FALSE(host.closeCurrent());
    EXPECT_EQ(host.current(), a);
    EXPECT_EQ(log, (QStringList{"A made", "A refused", "A refused"}));
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "Help", "A menu"}));
}

TEST_F(ScreenHostTest, AScreenThatIsOnlyFreedIsNotAskedToClose)
{
    open("Machine", false)->refuseClose = true;
    int closedSignals = 0;
    QObject::connect(&host, &ScreenHost::screenClosed, [&] { ++closedSignals; });
    EXPECT_TRUE(host.closeCurrent());
    EXPECT_EQ(log, (QStringList{"Machine made", "Machine freed"}));
    EXPECT_EQ(host.current(), nullptr);
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "Help"}));
    EXPECT_EQ(closedSignals, 1);
    EXPECT_TRUE(host.closeCurrent());   // nothing shown: nothing to do
    EXPECT_EQ(closedSignals, 1);
}

TEST_F(ScreenHostTest, PlainWidgetsCanBeHosted)
{
    QPointer<QWidget> plain = host.open([](QWidget* p) { return new QWidget(p); });
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(plain->isVisibleTo(&panel));
    EXPECT_TRUE(host.closeCurrent());
    EXPECT_TRUE(plain.isNull());
}

namespace {

// A screen with a "Tools" menu of its own, as the PLU screens have.
class ToolsScreen final : public Screen {
public:
    explicit ToolsScreen(QWidget* panel) : Screen(panel)
    {
        m_tools = new QMenu("Tools", this);
        m_tools->addAction("Mass Create");
    }
    QList<QMenu*> screenMenus() const override { return {m_tools}; }

private:
    QMenu* m_tools;
};

QStringList itemsOf(const QMenu& menu)
{
    QStringList items;
    for (QAction* a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

} // namespace

// A screen's "Tools" joins the main "Tools" below a separator, and leaves it with the screen:
// the menu bar never shows two menus of one title.
TEST_F(ScreenHostTest, AScreenMenuTitledAsAMainMenuJoinsIt)
{
    QMenu* tools = bar.addMenu("Tools");
    tools->addAction("Setup");
    ScreenHost withHelp(&panel, &bar, help->menuAction());
    withHelp.open([](QWidget* p) { return new ToolsScreen(p); });
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "Help", "Tools"}));
    EXPECT_EQ(itemsOf(*tools), (QStringList{"Setup", "-", "Mass Create"}));
    withHelp.closeCurrent();
    EXPECT_EQ(itemsOf(*tools), QStringList{"Setup"});
    EXPECT_EQ(menuTitles(bar), (QStringList{"File", "Help", "Tools"}));
}

// A screen that needs more room than the window has grows it; the window takes back its
// size when the screen goes, but not a size the user gave it meanwhile.
TEST(ScreenHostWindow, TheWindowTakesBackItsSizeWhenAScreenThatGrewItGoes)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    layout->addWidget(panel);
    window.resize(400, 300);
    window.show();
    ScreenHost host(panel, nullptr, nullptr);
    const auto tall = [](QWidget* p) {
        auto* screen = new QWidget(p);
        screen->setMinimumSize(200, 700);
        return screen;
    };
    host.open(tall);
    EXPECT_GE(window.height(), 700);
    host.closeCurrent();
    EXPECT_EQ(window.size(), QSize(400, 300));

    host.open(tall);
    window.resize(900, 900);   // the user's
    host.closeCurrent();
    EXPECT_EQ(window.size(), QSize(900, 900));

    host.open([](QWidget* p) { return new QWidget(p); });   // fits: nothing to give back
    window.resize(500, 500);
    host.closeCurrent();
    EXPECT_EQ(window.size(), QSize(500, 500));
}

// A maximized window keeps its size whatever a screen asks: a screen larger than the panel
// scrolls in it, and the next that fits fills the panel again.
TEST(ScreenHostWindow, AMaximizedWindowKeepsItsSizeAndALargerScreenScrolls)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    layout->addWidget(panel);
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize maximized = window.size();
    ScreenHost host(panel, nullptr, nullptr);
    QWidget* tall = host.open([](QWidget* p) {
        auto* screen = new QWidget(p);
        screen->setMinimumSize(200, 3000);
        return screen;
    });
    EXPECT_EQ(window.size(), maximized);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_NE(tall->parentWidget(), panel) << "the screen does not scroll";
    EXPECT_EQ(tall->height(), 3000);
    QWidget* small = host.open([](QWidget* p) { return new QWidget(p); });
    EXPECT_EQ(small->parentWidget(), panel);
    EXPECT_EQ(window.size(), maximized);
}

// A screen freed while shown with the cursor in one of its boxes: the box says "editing
// finished" as Qt takes its focus on the way, when the screen's own parts are gone already.
// No slot of the screen runs then.
TEST(ScreenFreed, NoSlotOfTheScreenRunsAsItsBoxLosesTheFocus)
{
    QStringList log;
    auto screen = std::make_unique<LoggingScreen>(nullptr, "Department", log);
    auto* box = new QLineEdit(screen.get());
    QObject::connect(box, &QLineEdit::editingFinished, screen.get(), [&log] { log << "box left"; });
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    box->setFocus();
    QTest::keyClicks(box, "98");
    screen.reset();
    EXPECT_EQ(log, (QStringList{"Department made", "Department freed"}));
}
