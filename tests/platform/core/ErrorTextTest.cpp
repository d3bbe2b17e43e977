/*
 * Compares what errorBoxText returns, character for character, with the text expected for messages
 * of various endings, an empty one included.
 */
#include "platform/core/ErrorText.h"

#include <gtest/gtest.h>

// The standard error box adds a full stop only after a character that sorts after ".".
TEST(ErrorBoxText, FullStopRule)
{
    // The rows sit on both sides of "." (0x2E): "-" (0x2D) is just below and stays bare, "/"
    // (0x2F) just above and gets the stop.
    const struct {
        const char *message;
        const char *shown;
    } cases[] = {
        {"", ""},
        {"Not enough timers available", "Not enough timers available."},
        {"JPEG error #42", "JPEG error #42."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"Already ends.", "Already ends."},
        {"Question?", "Question?."}, // "?" sorts after "."
        {"Bang!", "Bang!"},
        {"Slash/", "Slash/."},
        {"Dash-", "Dash-"},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ErrorBoxText, NonAsciiLastCharacterGetsAFullStop)
{
    // The last letter is U+0430, far above U+002E, so it gets the stop.
    EXPECT_EQ(platform::errorBoxText(QStringLiteral("Ошибка")), QStringLiteral("Ошибка."));
}
