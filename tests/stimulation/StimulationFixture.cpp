/*
 * Builds the full window set inside a temporary working directory on a clock that can refuse a
 * timer start, and undoes this afterwards. The helpers supply picture files and force painting.
 */
#include "tests/stimulation/StimulationFixture.h"

#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "stimulation/PictureWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

namespace testing_support {

platform::Clock::TimerId StepClock::startTimer(int intervalMs, std::function<void()> tick)
{
    // A refused start is counted too: after 5 starts, refuseStart(2) makes only the 7th return 0.
    // The initial 0 never matches, as counting begins at 1.
    if (++m_starts == m_refuseAt)
        return 0;
    return m_inner->startTimer(intervalMs, std::move(tick));
}

StimulationTest::StimulationTest() : m_oldCurrent(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
    platform::Services s = makeTestServices(services);
    auto clock = std::make_unique<StepClock>(std::move(s.clock));
    // Taken before the move; it dangles once the destructor resets m_app.
    stepClock = clock.get();
    s.clock = std::move(clock);
    m_app = std::make_unique<platform::Application>(std::move(s));
    // A user who has answered the flashing-light notice before: these tests are about the
    // modes themselves (the notice has tests of its own).
    QFile settings(services.folder + QStringLiteral("trance.ini"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[safety]\nacknowledged=1\n");
    // Flushes the buffered text to disk before the windows are created.
    settings.close();
    createProgramWindows(*m_app, windows);
}

StimulationTest::~StimulationTest()
{
    m_app.reset();
    // Restored before m_dir is destroyed, since some platforms cannot remove the current
    // directory.
    QDir::setCurrent(m_oldCurrent);
}

void StimulationTest::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray StimulationTest::jpegOf(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

void StimulationTest::paintPictureWindow()
{
    windows.picture->picture->grab();
    QCoreApplication::processEvents();
}

} // namespace testing_support
