#include "menu/MenuWindow.h"
#include "platform/core/ExecutableFolder.h"
#include "platform/core/FileLock.h"
#include "platform/core/IniFile.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/LockWaiters.h"
#include "tests/support/SettingsFileTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <thread>

using testing_support::control;

using namespace platform;

namespace {

using Settings = testing_support::SettingsFileTest;
using testing_support::kFirstRunFile;

} // namespace

// A first run: nothing is created at start, the text box is empty (not its designed "Text"),
// the colours are the designed ones, the counter shows 1, and the end writes the 17 lines.
TEST_F(Settings, FirstRun)
{
    start();
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QString());
    EXPECT_EQ(windows.menu->colour(), colours::menuHighlight);
    for (PanelButton *p : {control<platform::PanelButton>(*windows.menu, "tranceButton"),
                           control<platform::PanelButton>(*windows.menu, "energyButton"),
                           control<platform::PanelButton>(*windows.menu, "meditationButton"),
                           control<platform::PanelButton>(*windows.menu, "licenceButton"),
                           control<platform::PanelButton>(*windows.menu, "windowColourButton"),
                           control<platform::PanelButton>(*windows.menu, "buttonColourButton")})
        EXPECT_EQ(p->colour(), colours::skyBlue) << p->objectName().toStdString();
    EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "playSoundButton")->colour(), colours::lime);
    EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "stopSoundButton")->colour(), colours::red);
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("1"));
    EXPECT_EQ(end(), kFirstRunFile);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}

// The counter as stored, as shown after the start, and as saved; a stored text that is no
// integer raises its error at start and is left in the file as it stood.
TEST_F(Settings, StartCounter)
{
    const struct {
        const char *stored; // the label7 line
        const char *shown;
        const char *error;
        const char *saved; // the label7 line at the end
    } cases[] = {
        {"label7=41", "42", nullptr, "label7=42"},
        {"label7=+7", "8", nullptr, "label7=8"},
        {"label7= 7", "8", nullptr, "label7=8"},     // blanks around a value are not part of it
        {"label7=\" 7\"", "8", nullptr, "label7=8"}, // the conversion takes a blank in front
        {"label7=$10", "17", nullptr, "label7=17"},
        {"label7=0x10", "17", nullptr, "label7=17"},
        {"label7=2147483647", "-2147483648", nullptr, "label7=-2147483648"},
        {"", "1", nullptr, "label7=1"},       // no key: "0"
        {"label7", "1", nullptr, "label7=1"}, // a line without "=" is no key
        {"label7=", "", "'' is not a valid integer value.", "label7="},
        {"label7=many", "many", "'many' is not a valid integer value.", "label7=many"},
        {"label7=7 ", "8", nullptr, "label7=8"},
        {"label7=\"7 \"", "7 ", "'7 ' is not a valid integer value.", "label7=\"7 \""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        services.errors->messages.clear();
        start("[tool]\n" + QByteArray(c.stored) + "\n");
        EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QString::fromUtf8(c.shown));
        EXPECT_EQ(errors(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
        // The rest of the program starts normally.
        EXPECT_EQ(app().windows().size(), 7u);
        EXPECT_EQ(windows.menu->colour(), colours::menuHighlight);
        const QByteArray saved = end();
        EXPECT_TRUE(saved.contains("\n" + QByteArray(c.saved) + "\n")) << saved.constData();
    }
}

// Colour values: any integer form reads, anything else leaves the designed colour; all are
// saved back as signed decimal.
TEST_F(Settings, ColourValues)
{
    const struct {
        const char *stored;
        std::optional<Colour> value;
    } cases[] = {
        {"0x0000FF", colours::red},  {"$FF00001D", colours::menuHighlight}, {"red", std::nullopt},
        {"16711680", colours::blue}, {"-16777201", colours::buttonFace},    {"0X00FF00", colours::lime},
        {"", std::nullopt},          {"255 ; red", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        start("[Form7]\nColor=" + QByteArray(c.stored) + "\n[Form7Panel9.]\nColor=" + QByteArray(c.stored) + "\n");
        EXPECT_EQ(windows.menu->colour(), c.value.value_or(colours::menuHighlight));
        EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "licenceButton")->colour(),
                  c.value.value_or(colours::skyBlue));
        const QByteArray saved = end();
        EXPECT_TRUE(saved.startsWith("[Form7]\nColor=" + QByteArray::number(c.value.value_or(colours::menuHighlight))
                                     + "\n[Form7Panel9.]\nColor="
                                     + QByteArray::number(c.value.value_or(colours::skyBlue)) + "\n"))
            << saved.constData();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}

// What a run changes comes back at the next start; lines the program does not know about
// (comments, other sections and keys, a byte-order mark, CRLF) survive it byte for byte.
TEST_F(Settings, RoundTripKeepsForeignLines)
{
    start("\xEF\xBB\xBF; written by hand\r\n"
          "[Tool]\r\n"
          "Edit1=calm\r\n"
          "volume=3\r\n"
          "label7=4\r\n"
          "\r\n"
          "[Window]\r\n"
          "Left=10\r\n");
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("calm"));
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("5"));
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("deep calm"));
    services.colourChooser->confirm(QColor(0x12, 0x34, 0x56));
    windows.menu->chooseWindowColour();
    services.colourChooser->confirm(QColor(Qt::yellow));
    windows.menu->chooseButtonColour();
    EXPECT_EQ(end(), QByteArray("\xEF\xBB\xBF; written by hand\r\n"
                                "[Tool]\r\n"
                                "Edit1=deep calm\r\n"
                                "volume=3\r\n"
                                "label7=5\r\n"
                                "\r\n"
                                "[Window]\r\n"
                                "Left=10\r\n"
                                "[Form7]\r\n"
                                "Color=5649426\r\n"
                                "[Form7Panel1.]\r\n"
                                "Color=65535\r\n"
                                "[Form7Panel2.]\r\n"
                                "Color=65535\r\n"
                                "[Form7Panel3.]\r\n"
                                "Color=65535\r\n"
                                "[Form7Panel9.]\r\n"
                                "Color=65535\r\n"
                                "[Form7Panel10.]\r\n"
                                "Color=65535\r\n"
                                "[Form7Panel11.]\r\n"
                                "Color=65535\r\n"));

    start();
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("deep calm"));
    EXPECT_EQ(windows.menu->colour(), Colour(0x563412));
    EXPECT_EQ(control<platform::PanelButton>(*windows.menu, "buttonColourButton")->colour(), Colour(0x00FFFF));
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("6"));
}

// A suggestion of 3000 characters is saved whole and comes back cut to 2047.
TEST_F(Settings, LongSuggestionComesBackCut)
{
    start();
    const QString text = QString(3000, QLatin1Char('s'));
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(text);
    EXPECT_TRUE(end().contains("\nedit1=" + text.toLatin1() + "\n"));
    start();
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), text.left(2047));
}

// A folder that cannot take the file: the message with the path, once (the keys are one
// write); the program still ends normally.
TEST_F(Settings, UnwritableFolder)
{
    QFile plain(QFileInfo(file()).path() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    app().services().settingsFile = plain.fileName() + QStringLiteral("/trance.ini");
    start();
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("1"));
    end();
    EXPECT_EQ(errors(), QStringList{"Unable to write to " + plain.fileName() + "/trance.ini."});
}

// An installed copy's settings folder (the user's config folder) need not exist: nothing is
// made at start, the first save makes it, private to the user, and the next start reads it.
// Where a plain file stands in the way, the save reports the path as any failed write does.
TEST_F(Settings, PersonalFolderMadeAtTheFirstSave)
{
    const QString base = QFileInfo(file()).path() + QLatin1Char('/');
    app().services().settingsFile = base + QStringLiteral("config/mirvane/trance.ini");
    app().services().makeSettingsFolder = true;
    start();
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("config")));
    EXPECT_EQ(end(), kFirstRunFile);
    EXPECT_EQ(QFileInfo(base + QStringLiteral("config/mirvane")).permissions() & 0x0077, 0);
    start();
    EXPECT_EQ(end(), QByteArray(kFirstRunFile).replace("label7=1", "label7=2"));

    QFile(base + QStringLiteral("plain")).open(QIODevice::WriteOnly);
    app().services().settingsFile = base + QStringLiteral("plain/mirvane/trance.ini");
    start();
    end();
    EXPECT_EQ(errors(), QStringList{"Unable to write to " + base + "plain/mirvane/trance.ini."});
}

// A save that fails part-way (the disk takes no more) leaves the file of the last run whole.
TEST_F(Settings, FailedSaveLeavesTheFileWhole)
{
    start();
    end();
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    start();
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QString(500, QLatin1Char('x')));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 100; // for every user, root too
    setrlimit(RLIMIT_FSIZE, &limit);
    const QByteArray after = end();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(after, before);
    EXPECT_EQ(errors(), QStringList{"Unable to write to " + file() + "."});
    EXPECT_EQ(QFileInfo(file()).dir().entryList(QDir::Files), QStringList{"trance.ini"});
}

// The suggestion comes back exactly as typed at the next start: blanks at either end and quotes
// of its own included, which the file's reader would otherwise take off.
TEST_F(Settings, SuggestionComesBackAsTyped)
{
    const QString typed[] = {
        QStringLiteral("  Relax  "), QStringLiteral("\"Relax\""), QStringLiteral("'Relax'"),
        QStringLiteral("\t calm"),   QStringLiteral("\""),        QStringLiteral("a \"b\" c"),
        QStringLiteral("\" \""),     QStringLiteral("Relax"),     QString(),
    };
    for (const QString &text : typed) {
        SCOPED_TRACE(text.toStdString());
        start();
        control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(text);
        end();
        start();
        EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), text);
        end();
        QFile::remove(file());
    }
}

// A suggestion written in an 8-bit code page (cp1251, as an editor set to Cyrillic saves it)
// shows as Latin-1, one character per byte, and a run that does not change it leaves its bytes
// as they were; once the user edits it, it is saved as UTF-8.
TEST_F(Settings, TextInAnotherCodePageIsKept)
{
    const QByteArray cp1251 = "\xd0\xe0\xf1\xf1\xeb\xe0\xe1\xfc\xf2\xe5\xf1\xfc"; // "Расслабьтесь"
    QByteArray before = kFirstRunFile;
    before.replace("edit1=\n", "edit1=" + cp1251 + "\n");
    before.replace("label7=1\n", "label7=4\n");
    start(before);
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QString::fromLatin1(cp1251));
    QByteArray expected = before;
    expected.replace("label7=4\n", "label7=5\n");
    EXPECT_EQ(end(), expected);

    start();
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Расслабьтесь"));
    EXPECT_TRUE(end().contains("\nedit1=" + QStringLiteral("Расслабьтесь").toUtf8() + "\n"));
}

// A file saved in UTF-16 by a Windows editor: its suggestion and counter are read, and the
// run's end writes it back in UTF-16 (little-endian, with its mark), never with 8-bit lines
// after it.
TEST_F(Settings, Utf16FileStaysUtf16)
{
    const auto utf16 = [](const QString &text) {
        QByteArray out("\xFF\xFE");
        for (const QChar c : text)
            out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
        return out;
    };
    QString before = QString::fromUtf8(kFirstRunFile);
    before.replace("edit1=\n", QStringLiteral("edit1=Расслабьтесь\n")).replace("label7=1\n", "label7=4\n");
    start(utf16(before));
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("Расслабьтесь"));
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("5"));
    EXPECT_EQ(end(), utf16(QString(before).replace("label7=4\n", "label7=5\n")));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}

// A text the run read and did not change is left alone only while the file still holds it.
// When the file was removed or replaced during the run (by the user, or by another copy's
// save), the end writes the suggestion and the counter as the run shows them, so the user
// loses neither, and a file made anew starts with [tool] as a first run's does.
TEST_F(Settings, UnchangedTextsSurviveAFileReplacedDuringTheRun)
{
    QByteArray read = kFirstRunFile;
    read.replace("edit1=\n", "edit1=deep calm\n").replace("label7=1\n", "label7=3\n");
    QByteArray saved = read;
    saved.replace("label7=3\n", "label7=4\n");
    // A counter that is no number stays as it was read, unchanged too.
    QByteArray readNoNumber = read;
    readNoNumber.replace("label7=3\n", "label7=many\n");
    const QByteArray anotherCopy = "[tool]\nedit1=other copy\nlabel7=9\n[Form7]\nColor=255\n";
    const struct {
        const char *what;
        QByteArray atStart;
        std::optional<QByteArray> duringTheRun; // nothing: the file is removed
        QByteArray expected;
    } cases[] = {
        {"left as read", read, read, saved},
        {"removed", read, std::nullopt, saved},
        {"emptied", read, QByteArray(), saved},
        {"replaced by another copy's save", read, anotherCopy,
         "[tool]\nedit1=deep calm\nlabel7=4\n[Form7]\nColor=-16777187\n" + saved.mid(saved.indexOf("[Form7Panel1.]"))},
        {"removed, a counter that is no number", readNoNumber, std::nullopt, readNoNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start(c.atStart);
        EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QStringLiteral("deep calm"));
        QFile::remove(file());
        if (c.duringTheRun) {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.duringTheRun);
        }
        EXPECT_EQ(end(), c.expected);
        QFile::remove(file());
    }
}

// Without the executable's folder there is no settings file: a trance.ini in the working
// directory is neither read nor written, the start counts from 0, and the reason is told on
// standard error.
TEST_F(Settings, NoExecutableFolderMeansNoSettingsFile)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::executableFolderOrWarn("/nowhere/exe"), QString());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mirvane: cannot tell the program's own folder (/nowhere/exe: No such file or directory); running "
              "without a settings file\n");

    QTemporaryDir workingDir;
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(workingDir.path());
    const QByteArray stray = "[tool]\nedit1=from the working directory\nlabel7=40\n";
    {
        QFile f(QStringLiteral("trance.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stray);
    }
    app().services().settingsFile.clear();
    createProgramWindows(app(), windows);
    EXPECT_EQ(control<QLineEdit>(*windows.menu, "suggestionEdit")->text(), QString());
    EXPECT_EQ(control<platform::Label>(*windows.menu, "startCount")->caption(), QStringLiteral("1"));
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("typed"));
    app().destroyWindows();
    QFile f(QStringLiteral("trance.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stray);
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"trance.ini"});
    QDir::setCurrent(oldCurrent);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}

// The end's save waits its turn behind another copy's (here the test holds the lock). Held
// past the save's bound, the end says that the file did not answer, not that writing failed,
// and the save is called off: once the lock is free it writes nothing over the other copy's
// file. Let go within the bound, the save goes through and nothing is shown.
TEST_F(Settings, SaveWaitsForAnotherCopyWithinItsBound)
{
    const QByteArray theirs = "[tool]\nedit1=theirs\nlabel7=7\n";
    const QString lockFile = platform::IniFile(file()).lockFileName();

    start(theirs);
    app().services().settingsSaveWait = std::chrono::milliseconds(300);
    {
        const platform::ExclusiveFileLock other(lockFile);
        ASSERT_TRUE(other.held());
        EXPECT_EQ(end(), theirs);
        EXPECT_EQ(errors(), QStringList{"The settings file " + file()
                                        + " did not answer. This run's settings may not be saved."});
    }
    // Once the called-off save holds the lock and has let it go again, its turn is over.
    while (testing_support::someoneWaitsForLock(lockFile))
        QThread::msleep(5);
    {
        const platform::ExclusiveFileLock after(lockFile);
    }
    EXPECT_EQ(end(), theirs);

    services.errors->messages.clear();
    start();
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("ours"));
    app().services().settingsSaveWait = std::chrono::seconds(30);
    std::optional<platform::ExclusiveFileLock> other(std::in_place, lockFile);
    std::thread letGo([&] {
        testing_support::waitForLockWaiter(lockFile);
        other.reset();
    });
    const QByteArray saved = end();
    letGo.join();
    EXPECT_TRUE(saved.contains("edit1=ours\nlabel7=8\n")) << saved.toStdString();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
}
