// Every test binary runs its tests inside one Qt application on the offscreen platform (with
// the options the test's environment gives it, such as a configuration of screens). The
// program's waits for the file system are widened: a test of a mode's big picture tests the
// picture, not how fast a loaded machine reads it in.

#include "platform/core/BoundedCall.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);
    platform::setLeastBoundForTests(std::chrono::seconds(30));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
