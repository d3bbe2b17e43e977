#include "platform/core/IniFile.h"
#include "platform/core/Error.h"
#include "platform/core/FileLock.h"
#include "tests/support/LockWaiters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("trance.ini")) const { return m_dir.filePath(name); }

    void put(const QByteArray &bytes, const QString &name = QStringLiteral("trance.ini"))
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes(const QString &name = QStringLiteral("trance.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir m_dir;
};

const QString kNone = QStringLiteral("<default>");

// `text` as a Windows editor saves it in UTF-16: the byte-order mark, then each code unit.
QByteArray utf16(const QString &text, bool littleEndian = true)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    }
    return out;
}

} // namespace

// What the reader makes of raw file bytes: names in any case, blanks, quotes, comments,
// duplicates, every line end, a byte-order mark. Each row reads "tool"/"edit1".
TEST_F(IniFileTest, ReaderRules)
{
    const struct {
        const char *what;
        QByteArray file;
        QString expected;
    } cases[] = {
        {"plain", "[tool]\nedit1=calm\n", "calm"},
        {"names in another case", "[TOOL]\nEDIT1=calm\n", "calm"},
        {"blanks around names and value", "  [tool]  \n \t edit1 \t=  calm down \t \n", "calm down"},
        {"blanks inside the brackets", "[ tool ]\nedit1=calm\n", "calm"},
        {"a value with = in it", "[tool]\nedit1=a=b\n", "a=b"},
        {"an empty value is not missing", "[tool]\nedit1=\n", ""},
        {"double quotes", "[tool]\nedit1=\"  calm  \"\n", "  calm  "},
        {"single quotes", "[tool]\nedit1='calm'\n", "calm"},
        {"quotes that do not match", "[tool]\nedit1=\"calm'\n", "\"calm'"},
        {"a lone quote", "[tool]\nedit1=\"\n", "\""},
        {"empty quotes", "[tool]\nedit1=\"\"\n", ""},
        {"quotes inside", "[tool]\nedit1=a \"b\" c\n", "a \"b\" c"},
        {"a commented key", "[tool]\n;edit1=no\n  ; edit1=no\nedit1=yes\n", "yes"},
        {"a commented section", "[other]\n;[tool]\nedit1=no\n", kNone},
        {"no comments after a value", "[tool]\nedit1=a ; b\n", "a ; b"},
        {"the first key of a name", "[tool]\nedit1=first\nEdit1=second\n", "first"},
        {"the first section of a name", "[tool]\nlabel7=1\n[Tool]\nedit1=second\n", kNone},
        {"a key of another section", "[Form7]\nedit1=no\n[tool]\nlabel7=1\n", kNone},
        {"a key before any section", "edit1=no\n[tool]\n", kNone},
        {"CRLF", "[tool]\r\nlabel7=1\r\nedit1=calm\r\n", "calm"},
        {"CR alone", "[tool]\rlabel7=1\redit1=calm\r", "calm"},
        {"line ends mixed", "[tool]\r\nlabel7=1\redit1=calm\nx=1", "calm"},
        {"no final line end", "[tool]\nedit1=calm", "calm"},
        {"byte-order mark", "\xEF\xBB\xBF[tool]\r\nedit1=calm\r\n", "calm"},
        {"UTF-8 text", "[tool]\nedit1=\xD0\xA1\xD0\xBF\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xB9\n", "Спокой"},
        {"empty file", "", kNone},
        {"a line without = is no key", "[tool]\n  edit1  \n", kNone},
        {"a line without = before the key", "[tool]\nedit1\nedit1=calm\n", "calm"},
        {"a heading without ] is no heading", "[tool\nedit1=calm\n", kNone},
        {"keys after it stay in the section before", "[tool]\n[Form7\nedit1=calm\n", "calm"},
        {"a [ line with = is no key either", "[tool]\n[edit1=no\nedit1=calm\n", "calm"},
        {"UTF-16, little-endian", utf16("[tool]\r\nedit1=Спокой\r\n"), "Спокой"},
        {"UTF-16, big-endian", utf16("[tool]\r\nedit1=Спокой\r\n", false), "Спокой"},
        {"UTF-16, a character beyond 16 bits", utf16("[tool]\nedit1=a" + QString::fromUcs4(U"\U0001F60C") + "\n"),
         "a" + QString::fromUcs4(U"\U0001F60C")},
        {"UTF-16, a lone surrogate kept", utf16(QStringLiteral("[tool]\nedit1=a") + QChar(0xD800) + "b\n"),
         QStringLiteral("a") + QChar(0xD800) + "b"},
        {"UTF-16, an odd last byte", utf16("[tool]\nedit1=calm") + "\x0A", "calm"},
        {"UTF-16 without its mark is not read as UTF-16", utf16("[tool]\nedit1=calm\n").mid(2), kNone},
    };
    for (const auto &c : cases) {
        put(c.file);
        EXPECT_EQ(IniFile(path()).readString("tool", "edit1", kNone), c.expected) << c.what;
    }
}

// A long value comes back cut to 2047 characters, whatever their size in UTF-8. Characters
// are counted as QString counts them, in UTF-16 code units (an emoji counts two), and the
// cut never splits one: neither a 4-byte character nor a value that is not UTF-8 (read as
// Latin-1, one character per byte).
TEST_F(IniFileTest, LongValuesAreCut)
{
    const QString emoji = QString::fromUcs4(U"\U0001F60C");
    const struct {
        const char *what;
        QByteArray stored;
        QString expected;
    } cases[] = {
        {"3000 ASCII", QByteArray(3000, 'a'), QString(2047, QLatin1Char('a'))},
        {"2047 ASCII, whole", QByteArray(2047, 'a'), QString(2047, QLatin1Char('a'))},
        {"2048 ASCII, just over", QByteArray(2048, 'a'), QString(2047, QLatin1Char('a'))},
        {"2046 ASCII and é: 2047 characters, whole", QString(2046, QLatin1Char('a')).toUtf8() + "\xC3\xA9",
         QString(2046, QLatin1Char('a')) + QChar(0x00E9)},
        {"a 2-byte character over the edge", QString(2046, QLatin1Char('a')).toUtf8() + "\xC3\xA9\xC3\xA9",
         QString(2046, QLatin1Char('a')) + QChar(0x00E9)},
        {"1500 x 2-byte (é), whole", QString(1500, QChar(0x00E9)).toUtf8(), QString(1500, QChar(0x00E9))},
        {"1500 Cyrillic, whole", QString(1500, QChar(0x0436)).toUtf8(), QString(1500, QChar(0x0436))},
        {"1000 x 3-byte (€), whole", QString(1000, QChar(0x20AC)).toUtf8(), QString(1000, QChar(0x20AC))},
        {"3000 x 3-byte (€)", QString(3000, QChar(0x20AC)).toUtf8(), QString(2047, QChar(0x20AC))},
        {"emoji, whole pairs only", emoji.repeated(1100).toUtf8(), emoji.repeated(1023)},
        {"emoji after one ASCII", "a" + emoji.repeated(1100).toUtf8(), "a" + emoji.repeated(1023)},
        {"not UTF-8: Latin-1, one per byte", QByteArray(3000, '\xE9'), QString(2047, QChar(0x00E9))},
    };
    for (const auto &c : cases) {
        put("[tool]\nedit1=" + c.stored + "\n");
        const QString read = IniFile(path()).readString("tool", "edit1", kNone);
        EXPECT_EQ(read.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(read == c.expected) << c.what;
        EXPECT_FALSE(!read.isEmpty() && read.back().isHighSurrogate()) << c.what;
    }
}

// A missing file reads as empty and is not created by reading.
TEST_F(IniFileTest, MissingFileReadsEmpty)
{
    const IniFile ini(path());
    EXPECT_EQ(ini.readString("tool", "edit1", kNone), kNone);
    EXPECT_EQ(ini.readInteger("Form7", "Color", -5), -5);
    EXPECT_FALSE(QFile::exists(path()));
}

// A file over the size cap is read as empty and never replaced: a write raises and leaves it.
TEST_F(IniFileTest, FileOverTheCapIsLeftAlone)
{
    QByteArray big = "[tool]\nedit1=calm\n";
    big += QByteArray(IniFile::kMaxFileBytes, ';');
    put(big);
    IniFile ini(path());
    EXPECT_EQ(ini.readString("tool", "edit1", kNone), kNone);
    EXPECT_THROW(ini.writeString("tool", "edit1", "x"), Error);
    EXPECT_EQ(bytes(), big);
}

// One reading answers every key from the file as it was read, whatever the file becomes (a
// start reads ten keys and opens the file once); a missing file reads as empty.
TEST_F(IniFileTest, OneReadingAnswersEveryKey)
{
    put("[tool]\nedit1=calm\n[Form7]\nColor=5\n");
    const IniDocument once = IniFile(path()).read();
    put("[tool]\nedit1=storm\nedit2=new\n");
    EXPECT_EQ(once.readString("tool", "edit1", kNone), QStringLiteral("calm"));
    EXPECT_EQ(once.readInteger("Form7", "Color", 0), 5);
    EXPECT_EQ(once.find("tool", "edit2"), std::nullopt);

    const IniDocument missing = IniFile(path(QStringLiteral("other.ini"))).read();
    EXPECT_EQ(missing.readString("tool", "edit1", kNone), kNone);
}

// Integers: "0x"/"0X" in front reads as "$"; anything that is not an integer gives the default.
TEST_F(IniFileTest, IntegerReading)
{
    put("[s]\na=0x0000FF\nb=$FF00001D\nc=red\nd=0X10\ne=\nf= -12 \ng=12 apples\n");
    const IniFile ini(path());
    const struct {
        const char *key;
        qint32 expected;
    } cases[] = {{"a", 255}, {"b", -16777187}, {"c", 7}, {"d", 16}, {"e", 7}, {"f", -12}, {"g", 7}, {"missing", 7}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.readInteger("s", c.key, 7), c.expected) << c.key;
}

// A first save into no file writes new sections at the end and a new key after the last key
// of its section, with LF line ends.
TEST_F(IniFileTest, NewFileGrowsInOrder)
{
    IniFile ini(path());
    ini.writeString("tool", "edit1", "");
    ini.writeInteger("Form7", "Color", -16777187);
    ini.writeString("tool", "label7", "1");
    EXPECT_EQ(bytes(), QByteArray("[tool]\nedit1=\nlabel7=1\n[Form7]\nColor=-16777187\n"));
}

// Writing changes only the line of its key; comments, blank lines, unknown sections and keys,
// their order, the byte-order mark and the file's CRLF line ends stay byte for byte.
TEST_F(IniFileTest, WritingKeepsForeignLines)
{
    put("\xEF\xBB\xBF; my colours\r\n"
        "[tool]\r\n"
        "  EDIT1 = old text \r\n"
        "extra=keep me\r\n"
        "\r\n"
        "; between\r\n"
        "[Other]\r\n"
        "Color=1\r\n"
        "[form7]\r\n"
        "COLOR=5\r\n");
    IniFile ini(path());
    ini.writeString("tool", "edit1", "new text");
    ini.writeString("tool", "label7", "8");
    ini.writeInteger("Form7", "Color", 255);
    ini.writeInteger("Form7Panel1.", "Color", 15780518);
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF; my colours\r\n"
                                  "[tool]\r\n"
                                  "EDIT1=new text\r\n"
                                  "extra=keep me\r\n"
                                  "label7=8\r\n"
                                  "\r\n"
                                  "; between\r\n"
                                  "[Other]\r\n"
                                  "Color=1\r\n"
                                  "[form7]\r\n"
                                  "COLOR=255\r\n"
                                  "[Form7Panel1.]\r\n"
                                  "Color=15780518\r\n"));
    EXPECT_EQ(ini.readString("tool", "extra", kNone), QStringLiteral("keep me"));
}

// Other line-end styles are kept too; a last line without its line end gets one before
// anything is added after it; a line break in a value cannot start a line of its own.
// A line without "=" that holds the key's name becomes the key's line, unless the key's own
// line comes first; a heading without "]" stays, and a proper one is added. Each written
// value reads back.
TEST_F(IniFileTest, LineEndsOfExistingFiles)
{
    const struct {
        const char *what;
        QByteArray before;
        QString section, key, value;
        QByteArray after;
    } cases[] = {
        {"CR alone", "[tool]\redit1=a\r", "tool", "label7", "1", "[tool]\redit1=a\rlabel7=1\r"},
        {"LF, section added", "[tool]\nedit1=a\n", "Form7", "Color", "2", "[tool]\nedit1=a\n[Form7]\nColor=2\n"},
        {"no final line end, key added", "[tool]\nedit1=a", "tool", "label7", "1", "[tool]\nedit1=a\nlabel7=1\n"},
        {"no final line end, value replaced", "[tool]\nedit1=a", "tool", "edit1", "b", "[tool]\nedit1=b"},
        {"a section without keys", "[tool]\n; none yet\n[x]\n", "tool", "edit1", "a",
         "[tool]\nedit1=a\n; none yet\n[x]\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "tool", "edit1", "a", "\xEF\xBB\xBF[tool]\nedit1=a\n"},
        {"line breaks in the value", "", "tool", "edit1", "a\r\n[Form7]\nColor=1",
         "[tool]\nedit1=a  [Form7] Color=1\n"},
        {"the key's name without =", "[tool]\r\nedit1=a\r\n  LABEL7 \r\n", "tool", "label7", "1",
         "[tool]\r\nedit1=a\r\nLABEL7=1\r\n"},
        {"the name without = before the key", "[tool]\nlabel7\nlabel7=3\n", "tool", "label7", "4",
         "[tool]\nlabel7=4\nlabel7=3\n"},
        {"the name without = after the key", "[tool]\nlabel7=3\nlabel7\n", "tool", "label7", "4",
         "[tool]\nlabel7=4\nlabel7\n"},
        {"another line without =", "[tool]\nmy notes\n", "tool", "label7", "1", "[tool]\nlabel7=1\nmy notes\n"},
        {"the name without = in another section", "[x]\nlabel7\n[tool]\n", "tool", "label7", "1",
         "[x]\nlabel7\n[tool]\nlabel7=1\n"},
        {"a heading without ]", "[tool\nedit1=a\n", "tool", "edit1", "b", "[tool\nedit1=a\n[tool]\nedit1=b\n"},
        {"keys under it belong above", "[Form7]\n[tool\nColor=1\n", "Form7", "Color", "2", "[Form7]\n[tool\nColor=2\n"},
    };
    for (const auto &c : cases) {
        put(c.before);
        IniFile(path()).writeString(c.section, c.key, c.value);
        EXPECT_EQ(bytes(), c.after) << c.what;
        EXPECT_EQ(IniFile(path()).readString(c.section, c.key, kNone),
                  QString(c.value).replace('\r', ' ').replace('\n', ' '))
            << c.what;
    }
}

// A UTF-16 file stays UTF-16, in its own byte order and with its mark: a changed key, a new
// key and a new section are written in it, every other unit stays as it was (a lone
// surrogate and an odd last byte too), and the values read back.
TEST_F(IniFileTest, Utf16FilesStayUtf16)
{
    const QString emoji = QString::fromUcs4(U"\U0001F60C");
    const QString lone = QString(QChar(0xDC00));
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "little-endian" : "big-endian");
        put(utf16("; Notiz " + lone + "\r\n[tool]\r\nedit1=alt\r\nlabel7\r\n[Other]\r\nx=ü\r\n", littleEndian)
            + "\x01");
        IniFile ini(path());
        ini.writeString("tool", "edit1", "Спокой " + emoji);
        ini.writeInteger("tool", "label7", 2);
        ini.writeString("tool", "new", "  blanks  ");
        ini.writeInteger("Form7", "Color", 255);
        EXPECT_EQ(bytes(),
                  utf16("; Notiz " + lone + "\r\n[tool]\r\nedit1=Спокой " + emoji
                            + "\r\nlabel7=2\r\nnew=\"  blanks  \"\r\n[Other]\r\nx=ü\r\n[Form7]\r\nColor=255\r\n",
                        littleEndian)
                      + "\x01");
        EXPECT_EQ(ini.readString("tool", "edit1", kNone), "Спокой " + emoji);
        EXPECT_EQ(ini.readInteger("tool", "label7", 0), 2);
        EXPECT_EQ(ini.readString("tool", "new", kNone), QStringLiteral("  blanks  "));
        EXPECT_EQ(ini.readString("Other", "x", kNone), QStringLiteral("ü"));
    }
    // A file that holds only the mark gets its first lines in UTF-16 too.
    put(utf16(QString()));
    IniFile(path()).writeString("tool", "edit1", "a");
    EXPECT_EQ(bytes(), utf16("[tool]\nedit1=a\n"));
}

// A write replaces the file whole: through a symbolic link onto its target, keeping the
// file's permissions, and leaving no temporary file behind.
TEST_F(IniFileTest, ReplacesThroughLinksKeepingMode)
{
    put("[tool]\nedit1=a\n", "real.ini");
    ASSERT_TRUE(QFile::setPermissions(path("real.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions mode = QFile::permissions(path("real.ini"));
    ASSERT_TRUE(QFile::link(path("real.ini"), path()));
    IniFile(path()).writeString("tool", "edit1", "b");
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(bytes("real.ini"), QByteArray("[tool]\nedit1=b\n"));
    EXPECT_EQ(QFile::permissions(path("real.ini")), mode);
    EXPECT_EQ(entries(), (QStringList{".trance.ini.lock", "real.ini", "trance.ini"}));
}

// When the folder cannot take the file, the write raises the message with the path.
TEST_F(IniFileTest, UnwritableFolderRaises)
{
    put("not a folder", "plain");
    const QString file = path("plain") + QStringLiteral("/trance.ini");
    IniFile ini(file);
    try {
        ini.writeString("tool", "edit1", "x");
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + file);
    }
}

namespace {

// Writes beyond `bytes` fail for every user, root too (the kernel's file size limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// A write that fails half-way (the disk will take no more) raises the message and leaves
// the old file whole, with no temporary file beside it.
TEST_F(IniFileTest, FailedWriteLeavesFileWhole)
{
    const QByteArray old("[tool]\nedit1=short\n");
    put(old);
    IniFile ini(path());
    {
        FileSizeLimit limit(40);
        try {
            ini.writeString("tool", "edit1", QString(200, QLatin1Char('x')));
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + path());
        }
    }
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(entries(), (QStringList{".trance.ini.lock", "trance.ini"}));
}

// A file made read-only keeps its settings (root may write anything, so only for others).
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write to a read-only file";
    put("[tool]\nedit1=a\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser));
    EXPECT_THROW(IniFile(path()).writeString("tool", "edit1", "b"), Error);
    EXPECT_EQ(bytes(), QByteArray("[tool]\nedit1=a\n"));
}

// A save killed mid-way leaves its temporary file; the next successful save removes those of
// processes that are gone, and never one of a process still running (a second copy saving).
TEST_F(IniFileTest, SaveRemovesStrayTemporariesOfGoneProcesses)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(running, 0);
    const QString stray = QStringLiteral("trance.ini.%1-0.tmp").arg(gone);
    const QString live = QStringLiteral("trance.ini.%1-3.tmp").arg(running);
    const QString foreign = QStringLiteral("other.ini.%1-0.tmp").arg(gone);
    for (const QString &name : {stray, live, foreign})
        put("half a save", name);

    IniFile ini(path());
    ini.writeString("tool", "edit1", "calm");
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);

    EXPECT_EQ(bytes(), QByteArray("[tool]\nedit1=calm\n"));
    const QStringList left = entries();
    EXPECT_FALSE(left.contains(stray));
    EXPECT_TRUE(left.contains(live));
    EXPECT_TRUE(left.contains(foreign));
}

// A write waits while another process's save holds the lock, then reads the file as that save
// left it: the other's new section stays, and the key written stands. The lock file stays.
TEST_F(IniFileTest, WriteWaitsForTheLockAndKeepsTheOtherSave)
{
    put("; kept\n[tool]\nedit1=old\n");
    IniFile ini(path());
    std::optional<ExclusiveFileLock> other(std::in_place, ini.lockFileName());
    ASSERT_TRUE(other->held()) << other->errorText().toStdString();
    std::thread writer([&ini] { ini.writeString("tool", "edit1", "ours"); });
    EXPECT_TRUE(testing_support::waitForLockWaiter(ini.lockFileName())) << "the write did not wait for the lock";
    EXPECT_EQ(bytes(), QByteArray("; kept\n[tool]\nedit1=old\n"));
    put("; kept\n[tool]\nedit1=theirs\n[Form7]\nColor=5\n");
    other.reset();
    writer.join();
    EXPECT_EQ(bytes(), QByteArray("; kept\n[tool]\nedit1=ours\n[Form7]\nColor=5\n"));
    EXPECT_EQ(entries(), (QStringList{".trance.ini.lock", "trance.ini"}));
}
