#include "platform/core/IntegerText.h"
#include "platform/core/Error.h"

#include <climits>
#include <gtest/gtest.h>

using namespace platform;

// The conversion accepts exactly: spaces, one sign, decimal digits in the signed 32-bit
// range or a "$", "x", "X" or "0x" marker and hexadecimal digits that fit in 32 bits, and
// nothing after the digits.
TEST(IntegerText, AcceptedAndRefusedTexts)
{
    // clang-format off
    const struct {
        const char *text;
        std::optional<qint32> value;
    } cases[] = {
        // the settings' own examples
        {"41", 41}, {"+7", 7}, {" 7", 7}, {"$10", 16}, {"0x10", 16}, {"15780518", 15780518},
        {"-16777187", -16777187}, {"$FF00001D", -16777187}, {"$0000FF", 255},
        // signs, blanks and markers
        {"   -12", -12}, {"-0", 0}, {"007", 7}, {"x10", 16}, {"X10", 16}, {"$ff", 255}, {"$Ff", 255},
        {"+$10", 16}, {"-$10", -16}, {"-0x10", -16}, {" 0x1F", 31}, {"$000000001", 1},
        // the 32-bit edges
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"$7FFFFFFF", INT_MAX}, {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1}, {"-$1", -1}, {"-$FFFFFFFF", 1}, {"00000000002147483647", INT_MAX},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // bare signs and markers, and anything else
        {"", std::nullopt}, {" ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt},
        {"0x", std::nullopt}, {"x", std::nullopt}, {"-$", std::nullopt}, {"+-1", std::nullopt},
        {"--1", std::nullopt}, {"- 7", std::nullopt}, {"$ 1", std::nullopt}, {"$-1", std::nullopt},
        {"0x-1", std::nullopt}, {"$$1", std::nullopt}, {"0xx1", std::nullopt}, {"00x1", std::nullopt},
        {"0X10", std::nullopt}, {"7 ", std::nullopt}, {"7a", std::nullopt}, {"a7", std::nullopt},
        {"\t7", std::nullopt}, {"7\n", std::nullopt}, {"1e3", std::nullopt}, {"1.0", std::nullopt},
        {"$G", std::nullopt}, {"red", std::nullopt}, {"\xEF\xBC\x91", std::nullopt} /* full-width 1 */,
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(tryParseInteger(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

// A refused text raises an error that names the text as it was given.
TEST(IntegerText, ErrorNamesTheText)
{
    for (const char *text : {"", "red", " 12x", "%1"}) {
        try {
            parseInteger(QString::fromUtf8(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        }
    }
    EXPECT_EQ(parseInteger(QStringLiteral("$10")), 16);
}

// Writing is plain signed decimal, and reads back as the same value.
TEST(IntegerText, SignedDecimalWriting)
{
    // clang-format off
    const struct {
        qint32 value;
        const char *text;
    } cases[] = {{0, "0"}, {1, "1"}, {-1, "-1"}, {15780518, "15780518"}, {-16777187, "-16777187"},
                 {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    // clang-format on
    for (const auto &c : cases) {
        EXPECT_EQ(integerText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(tryParseInteger(integerText(c.value)), c.value);
    }
}
