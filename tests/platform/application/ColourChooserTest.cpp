// The real colour chooser, opened, confirmed and cancelled from a timer as a user would. Qt
// keeps one set of custom colours for all its programs in ~/.config/QtProject.conf; the
// chooser must leave that file exactly as it was, whatever is done in it. Its own binary:
// the configuration folder is a temporary one, set before Qt first looks for it.

#include "platform/application/QtColourChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using platform::QtColourChooser;

namespace {

QTemporaryDir *s_config = nullptr;

QString qtProjectConf() { return s_config->filePath(QStringLiteral("QtProject.conf")); }

// What another Qt program saved: a comment and colours that a rewrite would not keep.
const QByteArray kOtherProgramsColours = "; kept by hand\n"
                                         "[Qt]\n"
                                         "customColors\\0=4294901760\n"
                                         "customColors\\1=4278255360\n"
                                         "customColors\\15=4278190335\n";

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the chooser; once its dialog is up, notes the colour it shows and hands it to `act`,
// which closes it.
std::optional<QColor> runChooser(QColor initial, std::array<QColor, 16> &custom, QColor *shown,
                                 const std::function<void(QColorDialog *)> &act)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        *shown = dialog->currentColor();
        act(dialog);
    });
    poll.start();
    QtColourChooser chooser([] { return nullptr; });
    return chooser.choose(initial, custom);
}

QPushButton *ownAddButton(QColorDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("addToCustomColours"));
}

} // namespace

// Cancelled, confirmed, with a custom colour defined and then confirmed or cancelled: the
// dialog opens on the colour offered, the custom colour lands in the program's own slot (on
// confirm only), and QtProject.conf keeps every byte.
TEST(ColourChooser, LeavesQtProjectConfAlone)
{
    const struct {
        const char *what;
        bool defineCustom;
        bool confirm;
    } rows[] = {
        {"cancel", false, false},
        {"confirm", false, true},
        {"define a custom colour, confirm", true, true},
        {"define a custom colour, cancel", true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile f(qtProjectConf());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kOtherProgramsColours);
        f.close();

        const QColor initial(12, 200, 97);
        std::array<QColor, 16> custom{};
        custom[3] = QColor(Qt::darkCyan);
        QColor shown;
        bool qtAreaHidden = false;
        const std::optional<QColor> chosen = runChooser(initial, custom, &shown, [&](QColorDialog *dialog) {
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QColorDialog::tr("&Add to Custom Colors") && b != ownAddButton(dialog))
                    qtAreaHidden = b->isHidden();
            if (row.defineCustom && ownAddButton(dialog))
                ownAddButton(dialog)->click();
            if (row.confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_EQ(shown, initial);
        EXPECT_TRUE(qtAreaHidden);
        EXPECT_EQ(chosen.has_value(), row.confirm);
        if (chosen) {
            EXPECT_EQ(*chosen, initial);
        }
        EXPECT_EQ(custom[0], row.defineCustom && row.confirm ? initial : QColor());
        EXPECT_EQ(custom[3], QColor(Qt::darkCyan));
        EXPECT_EQ(read(qtProjectConf()), kOtherProgramsColours);
    }
}

// Under a platform theme with a native colour chooser (GTK 3), turning the native dialog off
// rebuilds Qt's dialog; the colour offered must survive that. Run under X by
// colour-chooser-gtk3.sh; elsewhere this is the same check on Qt's plain dialog.
TEST(ColourChooser, OpensOnTheOfferedColour)
{
    if (qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3" && !read(QStringLiteral("/proc/self/maps")).contains("libqgtk3"))
        GTEST_SKIP() << "the gtk3 platform theme did not load";
    std::array<QColor, 16> custom{};
    QColor shown;
    runChooser(QColor(200, 30, 90), custom, &shown, [](QColorDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(shown, QColor(200, 30, 90));
}

int main(int argc, char **argv)
{
    QTemporaryDir config;
    s_config = &config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
