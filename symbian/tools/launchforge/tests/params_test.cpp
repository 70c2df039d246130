/*
 * Checks the command-line value parsers with tables of cases. parseUid3 turns hex text into a
 * 32-bit uid. parseCapabilities and formatCapabilities convert between +-separated capability
 * names and a bit mask, and isValidPrefix and isValidName decide which texts are accepted.
 * parseCapabilities prints one line per item it reads, so its test captures stdout and compares
 * that as well. Each row names its test through caseName.
 */
#include "params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// gtest rejects empty names and any characters other than letters, digits and '_', so those
// characters become '_' and empty text is named empty.
std::string caseName(const std::string &description)
{
    std::string name = description;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name.empty() ? "empty" : name;
}

struct UidCase {
    const char *text;
    uint32_t uid;
};

void PrintTo(const UidCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class ParseUid3 : public testing::TestWithParam<UidCase> {};

TEST_P(ParseUid3, ReadsHexadecimalDigits)
{
    EXPECT_EQ(parseUid3(GetParam().text), GetParam().uid);
}

// Upper- and lower-case digits read the same, and the 0x prefix is optional in either case. ABC
// shows that fewer than eight digits are accepted.
INSTANTIATE_TEST_SUITE_P(Values, ParseUid3,
                         testing::Values(UidCase{ "0x2000ABCD", 0x2000ABCD }, UidCase{ "2000abcd", 0x2000ABCD },
                                         UidCase{ "0X2000abcd", 0x2000ABCD },
                                         // Any 10 characters lose the first two.
                                         UidCase{ "1234567890", 0x34567890 }, UidCase{ "10012003", 0x10012003 },
                                         UidCase{ "ABC", 0xABC },
                                         // Other characters count as the digit 0.
                                         UidCase{ "2000xbcd", 0x20000BCD },
                                         // Longer values keep their last 32 bits.
                                         UidCase{ "123456789ABC", 0x56789ABC }, UidCase{ "", 0 }),
                         [](const auto &info) { return caseName(info.param.text); });

struct CapabilityCase {
    const char *text;
    uint32_t mask;
    std::vector<std::string> printed;
};

void PrintTo(const CapabilityCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class ParseCapabilities : public testing::TestWithParam<CapabilityCase> {};

TEST_P(ParseCapabilities, SetsTheBitsOfKnownNames)
{
    testing::internal::CaptureStdout();
    // Output is read between the two capture calls, so only what parseCapabilities prints is
    // compared.
    uint32_t mask = parseCapabilities(GetParam().text);
    std::string output = testing::internal::GetCapturedStdout();

    std::string expected;
    for (const std::string &item : GetParam().printed)
        expected += "Adding capability: " + item + "\n";
    EXPECT_EQ(mask, GetParam().mask);
    EXPECT_EQ(output, expected);
}

// NONE stops the list and clears the mask, so WriteUserData after it is neither added nor printed.
// Unknown names such as Bogus, and names in the wrong case, are printed but add no bit. Empty
// items between or after + signs are skipped without a line.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCapabilities,
    testing::Values(CapabilityCase{ "ReadUserData+WriteUserData", 0x18000, { "ReadUserData", "WriteUserData" } },
                    CapabilityCase{ "ReadUserData+NONE+WriteUserData", 0, { "ReadUserData", "NONE" } },
                    CapabilityCase{ "TCB+UserEnvironment", 0x80001, { "TCB", "UserEnvironment" } },
                    CapabilityCase{ "Bogus+Location", 0x20000, { "Bogus", "Location" } },
                    CapabilityCase{ "readuserdata", 0, { "readuserdata" } },
                    CapabilityCase{ "AllFiles++DRM+", 0x840, { "AllFiles", "DRM" } }, CapabilityCase{ "", 0, {} }),
    [](const auto &info) { return caseName(info.param.text); });

struct FormatCase {
    uint32_t mask;
    const char *text;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class FormatCapabilities : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCapabilities, ListsTheKnownNames)
{
    char text[256];
    // 256 bytes is room enough for these lists; FormatCapabilitiesLimit uses smaller buffers.
    ASSERT_TRUE(formatCapabilities(GetParam().mask, text, sizeof text));
    EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Masks, FormatCapabilities,
                         testing::Values(FormatCase{ 0, "NONE" }, FormatCase{ 0x18000, "ReadUserData+WriteUserData" },
                                         FormatCase{ 0x80001, "TCB+UserEnvironment" }),
                         [](const auto &info) { return caseName(info.param.text); });

TEST(FormatCapabilitiesLimit, ReportsAListThatDoesNotFit)
{
    char text[16];
    // Buffer sizes count the terminating NUL: NONE fits in 5 bytes but not in 4, and
    // ReadUserData+WriteUserData, at 26 characters, does not fit in 16. A list that does not fit
    // returns false.
    EXPECT_FALSE(formatCapabilities(0x18000, text, sizeof text));
    EXPECT_TRUE(formatCapabilities(0, text, 5));
    EXPECT_FALSE(formatCapabilities(0, text, 4));
}

struct ValueCase {
    const char *text;
    bool validPrefix;
    bool validName;
};

void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class PlainValues : public testing::TestWithParam<ValueCase> {};

TEST_P(PlainValues, AreTakenAsPrefixOrName)
{
    EXPECT_EQ(isValidPrefix(GetParam().text), GetParam().validPrefix);
    EXPECT_EQ(isValidName(GetParam().text), GetParam().validName);
}

// A prefix may hold only letters, digits, '_' and '-', so spaces, '&', slashes and bytes above
// 0x7F are refused. A name refuses only double quotes and control characters, including tab and
// 0x7F. Both accept the empty text. The row index leads each test name because a"b, a\nb and a\tb
// would all become a_b.
INSTANTIATE_TEST_SUITE_P(Texts, PlainValues,
                         testing::Values(ValueCase{ "Tavo", true, true }, ValueCase{ "my_app-2", true, true },
                                         ValueCase{ "", true, true }, ValueCase{ "My App", false, true },
                                         ValueCase{ "a&b", false, true }, ValueCase{ "..\\x", false, true },
                                         ValueCase{ "a/b", false, true }, ValueCase{ "Zo\xC3\xAB", false, true },
                                         ValueCase{ "a\"b", false, false }, ValueCase{ "a\nb", false, false },
                                         ValueCase{ "a\tb", false, false }, ValueCase{ "a\x7F", false, false }),
                         [](const auto &info) { return caseName(std::to_string(info.index) + "_" + info.param.text); });

} // namespace
