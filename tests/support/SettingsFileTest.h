#pragma once
// Program runs on one settings folder: start writes "trance.ini" first (or leaves it
// missing) and creates the program's windows; end destroys them as the end of the program
// does and returns the file as saved.

#include "tests/support/TestServices.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace testing_support {

class SettingsFileTest : public AppTest {
protected:
    QString file() { return app().services().settingsFile; }

    void start(const std::optional<QByteArray> &contents = std::nullopt)
    {
        if (contents) {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(*contents);
        }
        createProgramWindows(app(), windows);
    }
    QByteArray end()
    {
        app().destroyWindows();
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    QStringList errors() const { return services.errors->messages; }
};

// What the first run's end writes: the designed colours, the empty text and the counter.
inline const QByteArray kFirstRunFile = "[tool]\n"
                                        "edit1=\n"
                                        "label7=1\n"
                                        "[Form7]\n"
                                        "Color=-16777187\n"
                                        "[Form7Panel1.]\n"
                                        "Color=15780518\n"
                                        "[Form7Panel2.]\n"
                                        "Color=15780518\n"
                                        "[Form7Panel3.]\n"
                                        "Color=15780518\n"
                                        "[Form7Panel9.]\n"
                                        "Color=15780518\n"
                                        "[Form7Panel10.]\n"
                                        "Color=15780518\n"
                                        "[Form7Panel11.]\n"
                                        "Color=15780518\n";

} // namespace testing_support
