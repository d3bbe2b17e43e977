#include "platform/widgets/Fonts.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/FlatButton.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PanelButton.h"
#include "tests/support/TestServices.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using platform::Label;
using testing_support::ProgramTest;

namespace {

// The run under a font configuration that offers a single other family names it here.
QString onlyFamily() { return qEnvironmentVariable("MIRVANE_TEST_ONLY_FAMILY"); }

// A font names the designed family, or the installed one it stands for (makeFont asks for that).
QString installedFamily(const QString &designed)
{
    for (const platform::DesignedFamily &f : platform::kDesignedFamilies)
        if (designed == QLatin1String(f.designed) || designed == QLatin1String(f.installed))
            return QString::fromLatin1(f.installed);
    return QString();
}

// The family a widget's designed font is to be drawn in: the installed one it stands for, or
// the one family of the run's configuration. Empty for a family no layout was designed for.
QString expectedFamily(const QFont &designed)
{
    return onlyFamily().isEmpty() ? installedFamily(designed.family()) : onlyFamily();
}

// Qt names the foundry too ("Nimbus Sans [URW ]") where two foundries ship one family.
std::string drawnFamily(const QFont &font)
{
    return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral("\\s*\\[.*\\]$"))).toStdString();
}

} // namespace

// Every label of every window is drawn in the family it was designed for and shows its text
// whole in its box. In the designed families no text needs to shrink; where only another
// family is there, fixed boxes shrink their texts until they fit, and nothing is cut.
TEST_F(ProgramTest, EveryLabelShowsItsTextWhole)
{
    int measured = 0;
    for (platform::AppWindow *window : app().windows()) {
        window->ensurePolished(); // labels take their sizes as their window is about to show
        for (Label *label : window->findChildren<Label *>()) {
            if (Label::displayText(label->caption()).trimmed().isEmpty())
                continue;
            const std::string name = (window->windowTitle() + '/' + label->objectName()).toStdString();
            const QString expected = expectedFamily(label->font());
            ASSERT_FALSE(expected.isEmpty())
                << name << " names a family no layout was designed for: " << label->font().family().toStdString();
            const QFont drawn = label->drawnFont();
            EXPECT_EQ(drawnFamily(drawn), expected.toStdString()) << name;
            if (onlyFamily().isEmpty()) {
                EXPECT_EQ(drawn.pixelSize(), label->font().pixelSize()) << name << " shrinks its text";
            }
            const QRect text = QFontMetrics(drawn).boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap,
                                                                Label::displayText(label->caption()));
            EXPECT_LE(text.height(), label->height()) << name << " cuts its text";
            EXPECT_LE(text.width(), label->width()) << name << " cuts its text";
            ++measured;
        }
    }
    EXPECT_GE(measured, 20); // the title window, the About box and the menu window's labels
}

// The buttons' captions, drawn in their own fonts, fit inside the buttons' bevels, in the
// designed families and where only another family is there (they do not shrink: every one
// leaves room to spare in both, and this is what tells when one no longer does).
TEST_F(ProgramTest, EveryButtonShowsItsCaptionWhole)
{
    int measured = 0;
    const auto check = [&](QWidget *button, const QString &caption, const QRect &inside, const std::string &name) {
        const QString expected = expectedFamily(button->font());
        ASSERT_FALSE(expected.isEmpty()) << name << " names a family no layout was designed for: "
                                         << button->font().family().toStdString();
        EXPECT_EQ(drawnFamily(button->font()), expected.toStdString()) << name;
        // The ink, not the line's box: a caption's line may reach into the bevel, which is
        // drawn first, and nothing there is lost.
        const QRect ink = QFontMetrics(button->font()).tightBoundingRect(QString(caption).remove(QLatin1Char('&')));
        EXPECT_LE(ink.width(), inside.width())
            << name << " cuts its caption: " << ink.width() << " px wide in " << inside.width();
        EXPECT_LE(ink.height(), inside.height())
            << name << " cuts its caption: " << ink.height() << " px high in " << inside.height();
        ++measured;
    };
    for (platform::AppWindow *window : app().windows()) {
        window->ensurePolished();
        const QString title = window->windowTitle();
        for (platform::PanelButton *b : window->findChildren<platform::PanelButton *>()) {
            const int bevel = platform::PanelButton::kBevelWidth;
            check(b, b->caption(), b->rect().adjusted(bevel, bevel, -bevel, -bevel),
                  (title + '/' + b->objectName()).toStdString());
        }
        for (platform::FlatButton *b : window->findChildren<platform::FlatButton *>())
            check(b, b->caption(), b->rect(), (title + '/' + b->objectName()).toStdString());
    }
    EXPECT_GE(measured, 12); // the Close buttons, the menu window's eight and its player's
}
