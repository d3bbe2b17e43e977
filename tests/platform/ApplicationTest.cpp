#include "platform/Error.h"
#include "platform/Form.h"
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

class LoggingForm : public platform::Form {
public:
    using Reference = std::function<platform::Form *()>;
    LoggingForm(QWidget *owner, QString name, Reference reference, bool failCreate)
        : Form(owner), m_name(std::move(name)), m_reference(std::move(reference)), m_failCreate(failCreate)
    {
    }
    void createControls() override { new Probe(this, m_name); }
    void FormCreate() override
    {
        events << QStringLiteral("create %1 ref %2").arg(m_name, m_reference() == this ? "set" : "unset");
        if (m_failCreate)
            throw platform::Error(QStringLiteral("creation of %1 failed").arg(m_name));
    }
    void FormDestroy() override { events << "destroy " + m_name; }

private:
    QString m_name;
    Reference m_reference;
    bool m_failCreate;
};

class TFormA;
class TFormB;
class TFormC;
TFormA *FormA = nullptr;
TFormB *FormB = nullptr;
TFormC *FormC = nullptr;

class TFormA : public LoggingForm {
public:
    explicit TFormA(QWidget *o) : LoggingForm(o, "A", [] { return (platform::Form *)FormA; }, false) {}
};
class TFormB : public LoggingForm {
public:
    explicit TFormB(QWidget *o) : LoggingForm(o, "B", [] { return (platform::Form *)FormB; }, true) {}
};
class TFormC : public LoggingForm {
public:
    explicit TFormC(QWidget *o) : LoggingForm(o, "C", [] { return (platform::Form *)FormC; }, false) {}
};

class WindowSet : public AppTest {
protected:
    void createAll()
    {
        events.clear();
        app().setTitle(QStringLiteral("Test title"));
        app().createForm(FormA);
        app().createForm(FormB);
        app().createForm(FormC);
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
    ASSERT_EQ(app().forms().size(), 3u);
    EXPECT_EQ(app().mainForm(), (platform::Form *)FormA);
    EXPECT_FALSE(FormA->isVisible() || FormB->isVisible() || FormC->isVisible());
}

// Windows go in the reverse order of creation; each one's destruction handler runs while
// its controls still exist.
TEST_F(WindowSet, DestructionInReverseOrder)
{
    createAll();
    events.clear();
    app().destroyForms();
    EXPECT_EQ(events, (QStringList{"destroy C", "controls gone C", "destroy B", "controls gone B", "destroy A",
                                   "controls gone A"}));
}

// Closing a secondary window only hides it; closing the main window ends the program.
TEST_F(WindowSet, CloseHidesOrEnds)
{
    createAll();
    FormB->Show();
    ASSERT_TRUE(FormB->isVisible());
    FormB->Close();
    EXPECT_FALSE(FormB->isVisible());
    EXPECT_FALSE(app().terminated());
    FormA->Show();
    FormA->Close();
    EXPECT_TRUE(app().terminated());
}

// An error raised anywhere inside a handler reaches the error box; the program goes on.
TEST_F(AppTest, GuardReportsEveryKindOfError)
{
    platform::guarded([] { throw platform::ConvertError(QStringLiteral("'x' is not a valid integer value")); });
    platform::guarded([] { throw std::runtime_error("plain"); });
    platform::guarded([] { throw 42; });
    platform::guarded([] {});
    EXPECT_EQ(services.errors->messages,
              (QStringList{"'x' is not a valid integer value.", "plain.", "Unknown exception."}));
}
