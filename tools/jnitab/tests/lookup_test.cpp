// jni_lookup as JNITAB writes it: on the toolkit's table of all natives of
// the two OS classes, and on tables of one, two and three rows, each linked
// against stand-ins of its natives.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "standins.h"

typedef void (*TFunc)();

extern "C" {
// The C linkage matches the extern "C" block that the generated source opens. The other three
// declarations are the lookups of the one-, two- and three-row tables.
TFunc jni_lookup(const char *aName);
TFunc jni_lookup_one(const char *aName);
TFunc jni_lookup_two(const char *aName);
TFunc jni_lookup_three(const char *aName);
}

namespace {

std::vector<KnownNative> ToolkitNatives()
{
    return { kToolkitNatives, kToolkitNatives + kToolkitNativesCount };
}

// std::string orders characters as unsigned bytes, as strcmp does, so the set's first and last
// names are the table's first and last rows.
std::set<std::string> ToolkitNames()
{
    std::set<std::string> names;
    for (const auto &native : ToolkitNatives())
        names.insert(native.name);
    return names;
}

TEST(ToolkitLookup, FindsEveryNative)
{
    // Guards the fixture, because the tests below assume this many natives.
    ASSERT_EQ(kToolkitNativesCount, 278u);
    for (const auto &native : ToolkitNatives())
        EXPECT_EQ(jni_lookup(native.name), native.function) << native.name;
}

// The first and the last row are reached only after the halving loop.
TEST(ToolkitLookup, FirstAndLastRows)
{
    const std::set<std::string> names = ToolkitNames();
    ASSERT_EQ(names.size(), 278u);
    // eswt sorts before r7kt, so the first row belongs to one OS class and the last row to the
    // other.
    EXPECT_EQ(*names.begin(), "Java_com_vyx_kiv_eswt_OS_AbstractMenuItem_1SetEnabled");
    EXPECT_EQ(*names.rbegin(), "Java_com_vyx_kiv_r7kt_OS_Widget_1SetData");
    for (const auto &native : ToolkitNatives()) {
        if (native.name == *names.begin() || native.name == *names.rbegin()) {
            EXPECT_EQ(jni_lookup(native.name), native.function) << native.name;
        }
    }
}

// Names of which another name is an extension: each finds its own row.
TEST(ToolkitLookup, PrefixPairs)
{
    // strcmp ranks each shorter name just before its extension, so a search that compared only a
    // prefix would return the wrong row.
    const char *const kPairs[][2] = {
        { "AbstractTextComponent_1GetSelection", "AbstractTextComponent_1GetSelectionText" },
        { "AbstractTextComponent_1SetText", "AbstractTextComponent_1SetTextLimit" },
        { "Combo_1GetText", "Combo_1GetTextHeight" },
        { "Combo_1GetText", "Combo_1GetTextSelection" },
        { "Combo_1SetText", "Combo_1SetTextLimit" },
        { "Combo_1SetText", "Combo_1SetTextSelection" },
        { "List_1Deselect", "List_1DeselectAll" },
        { "List_1Remove", "List_1RemoveAll" },
        { "List_1Select", "List_1SelectIndices" },
    };
    int pairs = 0;
    for (const auto &pair : kPairs) {
        const std::string shorter = std::string("Java_com_vyx_kiv_eswt_OS_") + pair[0];
        const std::string longer = std::string("Java_com_vyx_kiv_eswt_OS_") + pair[1];
        const TFunc shortFunction = jni_lookup(shorter.c_str());
        const TFunc longFunction = jni_lookup(longer.c_str());
        EXPECT_NE(shortFunction, nullptr) << shorter;
        EXPECT_NE(longFunction, nullptr) << longer;
        EXPECT_NE(shortFunction, longFunction) << shorter;
    }
    const std::set<std::string> names = ToolkitNames();
    // Counts ordered pairs in which a is a proper prefix of b. A count of 9 shows that kPairs
    // lists every such pair; Combo_1GetText and Combo_1SetText each take part twice.
    for (const auto &a : names)
        for (const auto &b : names)
            pairs += a != b && b.compare(0, a.size(), a) == 0;
    EXPECT_EQ(pairs, 9);
}

TEST(ToolkitLookup, Misses)
{
    // The empty name ranks below every row and \xff ranks above every row, because strcmp compares
    // bytes as unsigned.
    const char *const kMisses[] = {
        "",
        "A",
        "Java_com_vyx_kiv_eswt_OS_AbstractMenuItem_1SetEnable", // before the first row
        "Java_com_vyx_kiv_eswt_OS_AbstractMenuItem_1SetEnabledX",
        "Java_com_vyx_kiv_eswt_OS_Button_1SetLabelX", // between two rows
        "Java_com_vyx_kiv_eswt_OS_Button_1SetLabel_1",
        "Java_com_vyx_kiv_eswt_OS_Button_SetLabel", // without the underscore escape
        "Java_com_vyx_kiv_eswt_OS_Display_1New",    // a native of the other class
        "Java_com_vyx_kiv_r7kt_OS_Display_1Beep",
        "Java_com_vyx_kiv_r7kt_OS_Widget_1SetDatb", // after the last row
        "Java_com_vyx_kiv_r7kt_OS_Widget_1SetData ",
        "Java_com_vyx_kiv_zzzz",
        "\xff",
    };
    for (const char *name : kMisses)
        EXPECT_EQ(jni_lookup(name), nullptr) << name;
}

// A name cut by its last character finds nothing, unless the cut name is a
// native itself.
TEST(ToolkitLookup, NameWithoutItsLastCharacter)
{
    const std::set<std::string> names = ToolkitNames();
    for (const auto &native : ToolkitNatives()) {
        // Drops the last character. A cut name that is itself a native is skipped, because it
        // would be found.
        const std::string cut(native.name, std::strlen(native.name) - 1);
        if (names.count(cut) == 0) {
            EXPECT_EQ(jni_lookup(cut.c_str()), nullptr) << cut;
        }
    }
}

TEST(ToolkitLookup, LetterInTheWrongCase)
{
    for (const auto &native : ToolkitNatives()) {
        std::string name = native.name;
        // Flips each letter after Java_ with XOR 0x20, which swaps the case of an ASCII letter:
        // 'S' (0x53) becomes 's' (0x73). Every flipped name must miss, so matching is
        // case-sensitive.
        for (std::size_t at = std::strlen("Java_"); at < name.size(); ++at) {
            if (!std::isalpha(static_cast<unsigned char>(name[at])))
                continue;
            std::string flipped = name;
            flipped[at] ^= 0x20;
            EXPECT_EQ(jni_lookup(flipped.c_str()), nullptr) << flipped;
        }
    }
}

TFunc FixtureFunction(const char *name)
{
    for (std::size_t i = 0; i < kFixtureNativesCount; ++i)
        if (std::strcmp(kFixtureNatives[i].name, name) == 0)
            return kFixtureNatives[i].function;
    ADD_FAILURE() << "no stand-in for " << name;
    return nullptr;
}

// Describes one small table: its lookup, the names it holds, and nearby names that must miss.
struct SmallTable {
    const char *label;
    TFunc (*lookup)(const char *);
    std::vector<const char *> rows;
    std::vector<const char *> misses;
};

void PrintTo(const SmallTable &table, std::ostream *os)
{
    *os << table.label;
}

class SmallTableLookup : public testing::TestWithParam<SmallTable> {};

TEST_P(SmallTableLookup, FindsEveryRowAndNothingElse)
{
    const SmallTable &table = GetParam();
    for (const char *name : table.rows)
        EXPECT_EQ(table.lookup(name), FixtureFunction(name)) << name;
    for (const char *name : table.misses)
        EXPECT_EQ(table.lookup(name), nullptr) << name;
}

// With one row the search compares only top. With two rows the halving loop is skipped and bottom
// is checked before top. With three rows the loop runs once, at mid 1. The misses sit below,
// between and above the rows, and include rows cut short, extended or in another case.
INSTANTIATE_TEST_SUITE_P(
    Tables, SmallTableLookup,
    testing::Values(SmallTable{ "one",
                                jni_lookup_one,
                                { "Java_fixture_One_only" },
                                { "", "Java_fixture_One_onl", "Java_fixture_One_onlz", "Java_fixture_One_Only" } },
                    SmallTable{ "two",
                                jni_lookup_two,
                                { "Java_fixture_Two_first", "Java_fixture_Two_second" },
                                { "Java_fixture_Two_a", "Java_fixture_Two_g", "Java_fixture_Two_z",
                                  "Java_fixture_Two_secon" } },
                    SmallTable{ "three",
                                jni_lookup_three,
                                { "Java_fixture_Three_a", "Java_fixture_Three_b", "Java_fixture_Three_c" },
                                { "Java_fixture_Three_", "Java_fixture_Three_aa", "Java_fixture_Three_bb",
                                  "Java_fixture_Three_d", "Java_fixture_Three_B" } }),
    [](const testing::TestParamInfo<SmallTable> &info) { return std::string(info.param.label); });

} // namespace
