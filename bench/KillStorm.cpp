// The settings file under a storm of kills: a writer saving the settings key by key, again
// and again, killed with SIGKILL at a random moment, a thousand times. After each kill the
// file must read as a settings file whose every key holds its old value or one the writer
// wrote, with the foreign lines byte for byte; the next successful save must clear the
// temporary files the killed writers left.
//   kill_storm WRITER [KILLS] [SEED]

#include "platform/core/IniFile.h"
#include "platform/core/IniText.h"
#include "testing/IniFileRounds.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray kForeign = "; kept by hand\n[other]\nkey = value kept\n";
const QByteArray kOldValue = "old";

QByteArray initialFile()
{
    QByteArray file = kForeign;
    for (int k = 0; k < kRoundKeys; ++k)
        file = platform::ini_text::withValue(file, roundSection(k).toUtf8(), roundKey(k).toUtf8(), kOldValue);
    return file;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when the file is whole; otherwise what is wrong with it.
QString damage(const QByteArray &file)
{
    if (!file.startsWith(kForeign))
        return QStringLiteral("the foreign lines changed");
    for (int k = 0; k < kRoundKeys; ++k) {
        const auto v = platform::ini_text::findValue(file, roundSection(k).toUtf8(), roundKey(k).toUtf8());
        if (!v)
            return QStringLiteral("key %1 is missing").arg(k);
        if (*v != kOldValue && roundOf(QString::fromUtf8(*v), k) < 0)
            return QStringLiteral("key %1 holds neither its old nor a written value").arg(k);
    }
    return QString();
}

int strays(const QString &folder)
{
    return int(QDir(folder).entryList({QStringLiteral("trance.ini.*.tmp")}, QDir::Files | QDir::Hidden).size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kill_storm WRITER [KILLS] [SEED]\n");
        return 2;
    }
    const int kills = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::mt19937 random(argc > 3 ? unsigned(std::atoi(argv[3])) : 1u);
    // A whole round of eight saves takes a few milliseconds here; kills land anywhere from
    // before the first save to several rounds in.
    std::uniform_int_distribution<int> delayUs(0, 40000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trance.ini"));
    int damaged = 0, strayAfterKills = 0, strayAfterSave = 0, cleanSaves = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kills; ++i) {
        if (i % 50 == 0) { // start afresh now and then, so old values are seen too
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(initialFile());
        }
        const pid_t writer = fork();
        if (writer == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) // the writer counts its rounds there
                _exit(126);
            execl(argv[1], argv[1], QFile::encodeName(path).constData(), static_cast<char *>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        const QString fault = damage(readAll(path));
        if (!fault.isEmpty()) {
            ++damaged;
            std::fprintf(stderr, "kill %d: %s\n", i, qPrintable(fault));
        }
        strayAfterKills = std::max(strayAfterKills, strays(dir.path()));
        if (i % 100 == 99) { // a save of the program's own clears what the killed ones left
            platform::IniFile(path).writeString(QStringLiteral("other"), QStringLiteral("saves"), QString::number(i));
            ++cleanSaves;
            strayAfterSave += strays(dir.path());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("| measure | figure | goal |\n|---|---|---|\n");
    std::printf("| kills (SIGKILL at a random moment of the saves) | %d in %.0f s | 1000 |\n", kills, seconds);
    std::printf("| damaged files | %d | 0 |\n", damaged);
    std::printf("| stray temporary files between saves, at most | %d | (left by the kills) |\n", strayAfterKills);
    std::printf("| stray temporary files left after %d saves | %d | 0 |\n", cleanSaves, strayAfterSave);
    return damaged == 0 && strayAfterSave == 0 ? 0 : 1;
}
