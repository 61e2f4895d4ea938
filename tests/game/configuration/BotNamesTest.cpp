/*
 * Checks the table of bot names as data: its size, its uniqueness, the length of each name and how
 * many names of each kind it holds. Every name is decoded from UTF-8 into code points, sorted into
 * one kind by the characters it contains, and counted. The counts must equal a fixed list, so
 * adding, removing or respelling a name can mean changing that list too.
 */
#include "game/configuration/BotNames.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace Quorvane::Configuration {
namespace {

// Decodes UTF-8; an ill-formed sequence gives an empty result.
std::u32string CodePoints(const std::string& text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; a continuation byte such as
        // 0x80 fits no pattern and gets 0.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return {};
        // The mask keeps the payload bits: for C3 A9 it is 0x7F >> 2 = 0x1F, leaving 3, and the
        // next byte makes (3 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) return {};
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// The kind of handle, as the table's make-up counts them.
std::string KindOf(const std::u32string& name) {
    bool letter = false, digit = false, space = false, mark = false, accented = false, cjk = false, hangul = false,
         other = false;
    for (char32_t c : name) {
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) letter = true;
        else if (c >= U'0' && c <= U'9') digit = true;
        else if (c == U' ') space = true;
        else if (c == U'-' || c == U'_' || c == U'@' || c == U'.') mark = true;
        else if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) accented = true;
        else if (c >= 0x4E00 && c <= 0x9FFF) cjk = true;
        else if (c >= 0xAC00 && c <= 0xD7A3) hangul = true;
        else other = true;
    }
    // The order of these tests ranks the traits: an accent beats a mark, and a mark beats digits
    // and spaces, so a_1 is "mark".
    if (other) return "other";
    if (cjk) return letter || digit || space || mark || accented || hangul ? "mixed" : "cjk";
    if (hangul) return letter || digit || mark || accented ? "mixed" : space ? "hangul with space" : "hangul";
    if (accented) return "accented";
    if (mark) return "mark";
    if (digit && space) return "letters digits spaces";
    if (digit) return "letters digits";
    if (space) return "letters spaces";
    return "letters";
}

TEST(BotNamesTest, HasTheMakeUpOfTheTable) {
    const auto& names = BotNames::Values();
    ASSERT_EQ(names.size(), BotNames::Count);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names must be unique";

    std::map<std::string, int> kinds;
    for (const std::string& name : names) {
        const std::u32string points = CodePoints(name);
        // An empty name also decodes to nothing, and front() and back() below need at least one
        // element.
        ASSERT_FALSE(points.empty()) << name << " is not UTF-8";
        EXPECT_GE(points.size(), 3u) << name;
        EXPECT_LE(points.size(), 16u) << name;
        EXPECT_NE(points.front(), U' ') << name;
        EXPECT_NE(points.back(), U' ') << name;
        ++kinds[KindOf(points)];
    }
    // The counts add up to 158. "mixed" and "other" are absent, so one such name fails the
    // comparison.
    const std::map<std::string, int> expected = {
        {"letters", 99},          {"letters spaces", 25}, {"letters digits", 14}, {"letters digits spaces", 3},
        {"mark", 8},              {"accented", 6},        {"cjk", 1},             {"hangul", 1},
        {"hangul with space", 1},
    };
    EXPECT_EQ(kinds, expected);
}

}  // namespace
}  // namespace Quorvane::Configuration
