#pragma once
// Test stand-ins for the desktop services, and a fixture that installs them in a fresh
// application object, so that windows run on a virtual clock with recorded dialogs.

#include "platform/application/Application.h"
#include "platform/application/Dialogs.h"
#include "platform/core/VirtualClock.h"
#include "platform/media/LoopingSound.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/DesktopStandIns.h"
#include "tests/support/FakeMediaDevice.h"
#include "tests/support/ScriptedColourChooser.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class RecordingErrorBox final : public platform::ErrorBox {
public:
    void show(const QString &title, const QString &text) override
    {
        titles << title;
        messages << text;
    }
    QStringList titles;
    QStringList messages;
};

class RecordingMessageDialog final : public platform::MessageDialog {
public:
    void show(const QString &title, const QString &text) override
    {
        titles << title;
        messages << text;
    }
    QStringList titles;
    QStringList messages;
};

// The box with a choice: answers from a script instead of a modal loop, and records every
// question. With no answer left the user cancels, so a test that meets a question it did
// not expect starts nothing.
class ScriptedConfirmDialog final : public platform::ConfirmDialog {
public:
    bool confirm(const QString &title, const QString &text, const QString &accept, const QString &cancel) override
    {
        titles << title;
        texts << text;
        buttons << QStringList{accept, cancel};
        if (answers.isEmpty())
            return false;
        return answers.takeFirst();
    }
    QList<bool> answers; // true: the accepting button
    QStringList titles;
    QStringList texts;
    QList<QStringList> buttons;
};

// Every call of the looping sound, names as given ("" for a stop).
class RecordingLoopingSound final : public platform::LoopingSound {
public:
    void playLooping(const QString &name) override { calls << name; }
    QStringList calls;
};

// What a test reaches after installing test services; the application owns the objects.
struct TestServices {
    platform::VirtualClock *clock = nullptr;
    RecordingErrorBox *errors = nullptr;
    RecordingMessageDialog *messages = nullptr;
    ScriptedConfirmDialog *confirms = nullptr;
    FakeMediaDevice *media = nullptr;
    RecordingLoopingSound *sound = nullptr;
    ScriptedColourChooser *colourChooser = nullptr;
    RecordingMediaControls *mediaControls = nullptr;
    RecordingInhibitor *sleep = nullptr;
    RecordingInhibitor *screen = nullptr;
    // The settings file's folder (Services::settingsFile is its "trance.ini"): a fresh
    // temporary folder, removed after the application object. `folder` is its path ending in "/".
    std::shared_ptr<QTemporaryDir> settingsDir;
    QString folder;
};

// Fresh test services; `out` receives pointers to them.
platform::Services makeTestServices(TestServices &out);

// A fresh application object with test services, destroyed (with its windows) after the test.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;
    platform::Application &app() { return *m_app; }

    TestServices services;
    // Filled by createProgramWindows; declared before the application object, which destroys
    // the windows, so that it outlives them.
    ProgramWindows windows;

private:
    std::unique_ptr<platform::Application> m_app;
};

// AppTest with the program's whole window set created as at start.
class ProgramTest : public AppTest {
protected:
    ProgramTest();
};

} // namespace testing_support
