#pragma once
// The whole window set on test services, run from a fresh temporary working directory (the
// modes look their pictures up there), with a clock that can refuse one chosen timer start,
// for a user who has acknowledged the flashing-light notice in an earlier run.

#include "platform/core/Clock.h"
#include "platform/widgets/PanelButton.h"
#include "tests/support/TestServices.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace testing_support {

// Passes everything to the virtual clock, counting timer starts, so that a test can make
// exactly the n-th start from now fail, as a platform out of timers would.
class StepClock final : public platform::Clock {
public:
    explicit StepClock(std::unique_ptr<platform::Clock> inner) : m_inner(std::move(inner)) {}
    qint64 nowMs() const override { return m_inner->nowMs(); }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override { m_inner->stopTimer(id); }

    void refuseStart(int n) { m_refuseAt = m_starts + n; }
    int starts() const { return m_starts; }

private:
    std::unique_ptr<platform::Clock> m_inner;
    int m_starts = 0;
    int m_refuseAt = 0;
};

class StimulationTest : public ::testing::Test {
protected:
    StimulationTest();
    ~StimulationTest() override;

    platform::Application &app() { return *m_app; }
    void advance(qint64 ms) { services.clock->advance(ms); }
    qint64 now() const { return services.clock->nowMs(); }
    // Writes a file of the working directory.
    void writeFile(const QString &name, const QByteArray &bytes);
    // A small valid JPEG picture of one colour.
    static QByteArray jpegOf(int width, int height, Qt::GlobalColor colour);
    // A click on a panel button, as its handler receives it (inside the guard).
    static void press(platform::PanelButton *button) { emit button->clicked(); }
    // Paints the picture window as the screen would, then lets queued error reports through.
    void paintPictureWindow();

    TestServices services;
    StepClock *stepClock = nullptr;
    ProgramWindows windows; // outlives the application object's windows

private:
    QString m_oldCurrent;
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Application> m_app;
};

} // namespace testing_support
