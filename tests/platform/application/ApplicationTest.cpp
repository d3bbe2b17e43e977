#include "platform/core/Error.h"
#include "platform/widgets/AppWindow.h"
#include "tests/support/TestServices.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using testing_support::AppTest;

namespace {

QStringList events;

// Logs when its window's controls are destroyed.
class Probe : public QWidget {
public:
    Probe(QWidget *parent, QString name) : QWidget(parent), m_name(std::move(name)) {}
    ~Probe() override { events << "controls gone " + m_name; }

private:
    QString m_name;
};

class LoggingWindow : public platform::AppWindow {
public:
    using Reference = std::function<platform::AppWindow *()>;
    LoggingWindow(QWidget *owner, QString name, bool failCreate, Reference reference)
        : AppWindow(owner), m_name(std::move(name)), m_reference(std::move(reference)), m_failCreate(failCreate)
    {
    }
    void createControls() override { new Probe(this, m_name); }
    void created() override
    {
        events << QStringLiteral("create %1 ref %2").arg(m_name, m_reference() == this ? "set" : "unset");
        if (m_failCreate)
            throw platform::Error(QStringLiteral("creation of %1 failed").arg(m_name));
    }
    void aboutToDestroy() override { events << "destroy " + m_name; }

private:
    QString m_name;
    Reference m_reference;
    bool m_failCreate;
};

class WindowA;
class WindowB;
class WindowC;
WindowA *windowA = nullptr;
WindowB *windowB = nullptr;
WindowC *windowC = nullptr;

class WindowA : public LoggingWindow {
public:
    explicit WindowA(QWidget *o) : LoggingWindow(o, "A", false, [] { return (platform::AppWindow *)windowA; }) {}
};
class WindowB : public LoggingWindow {
public:
    explicit WindowB(QWidget *o) : LoggingWindow(o, "B", true, [] { return (platform::AppWindow *)windowB; }) {}
};
class WindowC : public LoggingWindow {
public:
    explicit WindowC(QWidget *o) : LoggingWindow(o, "C", false, [] { return (platform::AppWindow *)windowC; }) {}
};

class WindowSet : public AppTest {
protected:
    void createAll()
    {
        events.clear();
        app().setTitle(QStringLiteral("Test title"));
        app().createWindow(windowA);
        app().createWindow(windowB);
        app().createWindow(windowC);
    }
};

} // namespace

// Each reference is set before its window's creation handler runs; an error there is
// reported with the title as caption and the remaining windows are still created.
TEST_F(WindowSet, CreationOrderReferencesAndErrors)
{
    createAll();
    EXPECT_EQ(events, (QStringList{"create A ref set", "create B ref set", "create C ref set"}));
    EXPECT_EQ(services.errors->messages, QStringList{"creation of B failed."});
    EXPECT_EQ(services.errors->titles, QStringList{"Test title"});
    ASSERT_EQ(app().windows().size(), 3u);
    EXPECT_EQ(app().mainWindow(), (platform::AppWindow *)windowA);
    EXPECT_FALSE(windowA->isVisible() || windowB->isVisible() || windowC->isVisible());
}

// Windows go in the reverse order of creation; each one's destruction handler runs while
// its controls still exist.
TEST_F(WindowSet, DestructionInReverseOrder)
{
    createAll();
    events.clear();
    app().destroyWindows();
    EXPECT_EQ(events, (QStringList{"destroy C", "controls gone C", "destroy B", "controls gone B", "destroy A",
                                   "controls gone A"}));
}

// Closing a secondary window only hides it; closing the main window ends the program.
TEST_F(WindowSet, CloseHidesOrEnds)
{
    createAll();
    windowB->present();
    ASSERT_TRUE(windowB->isVisible());
    windowB->close();
    EXPECT_FALSE(windowB->isVisible());
    EXPECT_FALSE(app().terminated());
    windowA->present();
    windowA->close();
    EXPECT_TRUE(app().terminated());
}

// An error raised anywhere inside a handler reaches the error box; the program goes on.
TEST_F(AppTest, GuardReportsEveryKindOfError)
{
    platform::guarded([] { throw platform::Error(QStringLiteral("'x' is not a valid integer value")); });
    platform::guarded([] { throw std::runtime_error("plain"); });
    platform::guarded([] { throw 42; });
    platform::guarded([] {});
    EXPECT_EQ(services.errors->messages,
              (QStringList{"'x' is not a valid integer value.", "plain.", "Unknown exception."}));
}
