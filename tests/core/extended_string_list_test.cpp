/*
 * Drives a list of text lines, built from a string or a file, through splitting, walking,
 * searching, cutting and editing, mostly by tables of input and expected result. A position is a
 * line counted from 0 and a byte column counted from 1, and a range includes both of its ends.
 * Offsets count two characters for a line end, whichever form the text used. Edits change what a
 * line holds but not where the loaded lines begin, so several tests load, edit and then ask for
 * positions again.
 */
#include "core/extended_string_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace brindle {
namespace {

using TPos = TText_Position;
using std::string_view_literals::operator""sv;

// Copies each line into a string of its own, so the result stays as it was when the list is edited
// or cleared afterwards.
std::vector<std::string> All_Lines(const TExtended_String_List& list) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Line(i));
    return lines;
}

// A line's offset is that of the place just before its first character, so adding a column, which
// counts from 1, gives the offset of a character. In "ab\r\ncd" the second line has offset 3, and
// its "c" in column 1 lies at 3 + 1 = 4. The first line therefore has offset -1.
std::vector<std::int32_t> All_Offsets(const TExtended_String_List& list) {
    std::vector<std::int32_t> offsets;
    for (std::int32_t i = 0; i < list.Count(); ++i) offsets.push_back(list.Line_Offset(i));
    return offsets;
}

/// A file in a fresh temporary folder, removed with the fixture.
class Extended_String_List_File : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = std::filesystem::temp_directory_path() /
                 ("brindle_lines_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again in time, so a folder of the same name may be left from a run
        // that was cut short; its files must not mix with the new ones.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    // Binary mode keeps the line ends as given, and the length comes from the view, so a NUL would
    // be written too. The stream is a temporary that closes at the end of its statement, so the
    // bytes are in the file before the path is returned.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) {
        const auto path = Folder / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path Folder;
};

TEST(Extended_String_List, Splits_Text_Into_Lines) {
    const struct {
        std::string_view text;
        std::vector<std::string> lines;
        TPos first, last;
        std::vector<std::int32_t> offsets;
    } cases[] = {
        {"ab\r\ncd", {"ab", "cd"}, {0, 1}, {1, 2}, {-1, 3}},
        {"ab\ncd\n", {"ab", "cd"}, {0, 1}, {1, 2}, {-1, 3}},
        {"ab\rcd\r", {"ab", "cd"}, {0, 1}, {1, 2}, {-1, 3}},
        {"x", {"x"}, {0, 1}, {0, 1}, {-1}},
        {"a\r\r\nb", {"a", "", "b"}, {0, 1}, {2, 1}, {-1, 2, 4}},
        {"a\n\rb", {"a", "", "b"}, {0, 1}, {2, 1}, {-1, 2, 4}},
        {"a\n\n", {"a", ""}, {0, 1}, {0, 1}, {-1, 2}},
        {"\n\n\nxy", {"", "", "", "xy"}, {3, 1}, {3, 2}, {-1, 1, 3, 5}},
        {"abc\n\n\n", {"abc", "", ""}, {0, 1}, {0, 3}, {-1, 4, 6}},
        {"ab\ncd\0ef\ngh"sv, {"ab", "cd"}, {0, 1}, {1, 2}, {-1, 3}},
        {"first\n\0second\n"sv, {"first"}, {0, 1}, {0, 5}, {-1}},
        {"a\tb ", {"a\tb "}, {0, 1}, {0, 4}, {-1}},
        {"\xC3\xA9t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}, {0, 1}, {0, 5}, {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const auto list = TExtended_String_List::From_Text(c.text);
        EXPECT_EQ(All_Lines(list), c.lines);
        EXPECT_EQ(list.First_Position(), c.first);
        EXPECT_EQ(list.Last_Position(), c.last);
        EXPECT_EQ(All_Offsets(list), c.offsets);
    }
}

TEST(Extended_String_List, Refuses_Text_Without_Characters) {
    // The message depends on whether a line was found before the text ended. An empty text, or one
    // that begins with a NUL, has zero lines; line ends alone make lines, but none with a
    // character a position could name.
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"", "Zero lines in file"}, {"\0abc\n"sv, "Zero lines in file"}, {"\n", "No text in file"},
        {"\r", "No text in file"},  {"\r\n\r\n\n", "No text in file"},   {"\n\n\0abc"sv, "No text in file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        try {
            (void)TExtended_String_List::From_Text(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const ENull_List& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(Extended_String_List, Null_List_Is_One_Of_Our_Errors) {
    EXPECT_THROW((void)TExtended_String_List::From_Text(""), EBrindle_Error);
}

TEST_F(Extended_String_List_File, Reads_A_File_As_Bytes) {
    const auto list = TExtended_String_List(Write("page.html", "<P>\r\n\r\nHello\rthere\n"));
    EXPECT_EQ(All_Lines(list), (std::vector<std::string>{"<P>", "", "Hello", "there"}));
    // The offset is not the byte's place in the file. The "t" of "there" is byte 13, but the lone
    // CR before it counts as two characters: 3 + 2 for the first line, 0 + 2 for the empty one and
    // 5 + 2 for "Hello" make 14.
    EXPECT_EQ(list.Locate({3, 1}), (TText_Location{3, 1, 14}));
}

TEST_F(Extended_String_List_File, Empty_File_Holds_Zero_Lines) {
    try {
        TExtended_String_List list(Write("empty.html", ""));
        ADD_FAILURE() << "no exception";
    } catch (const ENull_List& e) {
        EXPECT_STREQ(e.what(), "Zero lines in file");
    }
}

TEST_F(Extended_String_List_File, Unreadable_File_Names_The_File) {
    // The second path is the folder itself, which exists but cannot be read as a file. It has to
    // fail with a system error as the missing file does, not pass for a file with zero lines.
    for (const auto& path : {Folder / "missing.html", Folder}) {
        SCOPED_TRACE(path.string());
        try {
            TExtended_String_List list(path);
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(e.code().value(), 0);
        }
    }
}

/// The lines "", "", "", "ab", "", "cd", "": empty lines before, between and
/// after the text.
class Extended_String_List_Walk : public ::testing::Test {
protected:
    const TExtended_String_List List = TExtended_String_List::From_Text("\n\n\nab\n\ncd\n\n");
};

TEST_F(Extended_String_List_Walk, Steps_Over_Line_Ends_And_Empty_Lines) {
    ASSERT_EQ(List.First_Position(), (TPos{3, 1}));
    ASSERT_EQ(List.Last_Position(), (TPos{5, 2}));
    const struct {
        TPos at, next, previous;
    } cases[] = {
        {{3, 1}, {3, 2}, {3, 1}},  // the first character: no step back
        {{3, 2}, {5, 1}, {3, 1}},
        {{5, 1}, {5, 2}, {3, 2}},
        {{5, 2}, {5, 2}, {5, 1}},  // the last character: no step forward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Position_Text(c.at));
        TPos p = c.at;
        List.Next_Position(p);
        EXPECT_EQ(p, c.next);
        p = c.at;
        List.Previous_Position(p);
        EXPECT_EQ(p, c.previous);
        // The forms that return a new position must agree with the ones that change their argument
        // in place.
        EXPECT_EQ(List.Position_After(c.at), c.next);
        EXPECT_EQ(List.Position_Before(c.at), c.previous);
    }
}

TEST_F(Extended_String_List_Walk, Advances_N_Characters_Up_To_The_Last) {
    // The text has four characters, so three steps reach the last one and a larger count stays
    // there. A negative count moves nothing; it does not walk back.
    const struct {
        std::int32_t n;
        TPos reached;
    } cases[] = {{-1, {3, 1}}, {0, {3, 1}}, {1, {3, 2}}, {2, {5, 1}}, {3, {5, 2}}, {1000000, {5, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        TPos p = List.First_Position();
        List.Advance(p, c.n);
        EXPECT_EQ(p, c.reached);
    }
}

TEST_F(Extended_String_List_Walk, Reads_Characters_And_Line_Ends) {
    const struct {
        TPos at;
        char c;
        bool line_end, last;
    } cases[] = {
        {{3, 1}, 'a', false, false},    {{3, 2}, 'b', true, false},
        {{5, 2}, 'd', true, true},      {{4, 1}, '\0', false, false},  // an empty line names no character
        {{3, 3}, '\0', false, false},   {{3, 0}, '\0', false, false},
        {{-1, -1}, '\0', false, false}, {{7, 1}, '\0', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Position_Text(c.at));
        EXPECT_EQ(List.Char_At(c.at), c.c);
        EXPECT_EQ(List.Is_Line_End(c.at), c.line_end);
        EXPECT_EQ(List.Is_Last_Position(c.at), c.last);
    }
    EXPECT_EQ(List.Line_Length(3), 2);
    EXPECT_EQ(List.Line_Length(4), 0);
    // A line number past the list has length 0 and does not throw, unlike Set_Line, which does.
    EXPECT_EQ(List.Line_Length(99), 0);
}

TEST(Extended_String_List, Cuts_Substrings_Across_Lines) {
    const auto list = TExtended_String_List::From_Text("ab\n\ncd\nef");
    // Line ends add nothing to the text cut out, so the range from {0, 2} to {2, 1} is "b" and "c"
    // joined as "bc". The end is included, which is why a range from a character to itself holds
    // that one character.
    const struct {
        TPos from, to;
        std::string_view text;
    } cases[] = {
        {{0, 2}, {2, 1}, "bc"},   {{0, 1}, {3, 2}, "abcdef"},
        {{2, 2}, {2, 2}, "d"},    {{2, 2}, {2, 1}, ""},    // to before from
        {{3, 1}, {0, 1}, ""},     {{0, 1}, {1, 1}, "ab"},  // to on an empty line: the walk stops once past it
        {{2, 1}, {9, 9}, "cdef"},                          // to past the text: the walk stops at the end
        {{0, 3}, {2, 1}, "c"},  // from past a line's end starts at the next character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Position_Text(c.from) + " to " + Position_Text(c.to));
        EXPECT_EQ(list.Substring(c.from, c.to), c.text);
        // The same range given as bounds, with the start set first and the end later, must yield
        // the same text.
        TSubstring_Bounds bounds(c.from);
        bounds.Set_End(c.to);
        EXPECT_EQ(list.Bounds_Text(bounds), c.text);
    }
}

TEST(Extended_String_List, Cuts_Substrings_Of_A_Length) {
    const auto list = TExtended_String_List::From_Text("ab\n\ncd\nef");
    // The character at the start is taken before the count is looked at, so a length of 0 gives
    // one character, just as 1 does. A length beyond the text stops at its last character.
    const struct {
        TPos from;
        std::int32_t n;
        std::string_view text;
    } cases[] = {
        {{0, 1}, 0, "a"},  {{0, 1}, 1, "a"},        {{0, 1}, 3, "abc"},
        {{0, 2}, 2, "bc"}, {{0, 1}, 100, "abcdef"}, {{3, 2}, 5, "f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Position_Text(c.from) + " n=" + std::to_string(c.n));
        EXPECT_EQ(list.Substring_Of_Length(c.from, c.n), c.text);
    }
}

TEST(Extended_String_List, Finds_Characters_And_Skips_Blanks) {
    // "a  b", "", "  \tc", "  ", " >"
    const auto list = TExtended_String_List::From_Text("a  b\n\n  \tc\n  \n >");
    const TPos last = list.Last_Position();
    // The limit is included in the search. The character at the start is looked at before the
    // limit is, so a limit that lies before the start still finds a match at the start itself,
    // here the "c" at {2, 4}. A limit on an empty line ends the search once the walk has passed
    // that line. Only the space counts as a blank; a tab stops the skipping.
    const struct {
        const char* what;
        TFound_Char found;
        TFound_Char expected;
    } cases[] = {
        {"b anywhere", list.Find_Char('b', {0, 1}, last), {true, 'b', {0, 4}}},
        {"b at the limit", list.Find_Char('b', {0, 1}, {0, 4}), {true, 'b', {0, 4}}},
        {"b past the limit", list.Find_Char('b', {0, 1}, {0, 3}), {}},
        {"c on a later line", list.Find_Char('c', {0, 2}, last), {true, 'c', {2, 4}}},
        {"from itself", list.Find_Char('a', {0, 1}, {0, 1}), {true, 'a', {0, 1}}},
        {"missing", list.Find_Char('x', {0, 1}, last), {}},
        {"limit on an empty line", list.Find_Char('c', {0, 1}, {1, 1}), {}},
        {"limit before from", list.Find_Char('c', {2, 4}, {0, 1}), {true, 'c', {2, 4}}},
        {"blank run", list.Skip_Blanks({0, 2}, last), {true, 'b', {0, 4}}},
        {"a tab is no blank", list.Skip_Blanks({2, 1}, last), {true, '\t', {2, 3}}},
        {"over line ends", list.Skip_Blanks({3, 1}, last), {true, '>', {4, 2}}},
        {"only blanks to the limit", list.Skip_Blanks({0, 2}, {0, 3}), {}},
        {"first is no blank", list.Skip_Blanks({0, 1}, last), {true, 'a', {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.found.Found, c.expected.Found);
        // After a miss only the flag has a meaning the callers may use here; the character and the
        // place are compared for hits alone.
        if (c.expected.Found) {
            EXPECT_EQ(c.found.Char, c.expected.Char);
            EXPECT_EQ(c.found.At, c.expected.At);
        }
    }
}

TEST(Extended_String_List, Locates_With_Two_Characters_Per_Line_End) {
    // For "ab\n\ncd" the lines start at 0, at 2 + 2 = 4 and at 4 + 0 + 2 = 6, so the "d" in column
    // 2 of the third line has offset 7. The three forms of line end give the same offset 4 for the
    // "c".
    const struct {
        std::string_view text;
        TPos at;
        std::int32_t offset;
    } cases[] = {
        {"ab\r\ncd", {0, 1}, 0}, {"ab\r\ncd", {1, 1}, 4}, {"ab\ncd", {1, 1}, 4}, {"ab\rcd", {1, 1}, 4},
        {"ab\n\ncd", {2, 2}, 7}, {"\n\nx", {2, 1}, 4},    {"abc\nd", {0, 3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " " + Position_Text(c.at));
        const auto list = TExtended_String_List::From_Text(c.text);
        EXPECT_EQ(list.Absolute_Offset(c.at), c.offset);
        EXPECT_EQ(list.Locate(c.at), (TText_Location{c.at.Line, c.at.Column, c.offset}));
    }
    const auto list = TExtended_String_List::From_Text("ab\ncd");
    // The position {-1, -1} names no place, and its offset is -1 instead of a sum made from a line
    // that does not exist.
    EXPECT_EQ(list.Locate({-1, -1}), (TText_Location{-1, -1, -1}));
}

// On valid UTF-8 a location counts characters (code points): the column of
// every byte of a character is that character's; on any other text it counts
// bytes. Positions count bytes either way.
TEST(Extended_String_List, Locations_Count_Characters_Of_Valid_UTF_8) {
    // The "<" is at byte column 100 + 2 + 60 + 4 + 1 = 167, but at character column 100 + 1 + 60 +
    // 1 + 1 = 163, and so at offset 162.
    const std::string long_line =
        std::string(100, 'a') + "\xC3\xA9" + std::string(60, 'b') + "\xF0\x9F\x98\x80<";
    // Validity is judged for the text as a whole: in the last case a bad byte on the second line
    // makes the first line count bytes too, so column 3 stays 3. A sequence may not run over a
    // line end. Past the end of a line each further column counts as one character: a two-byte
    // character alone on its line turns byte column 4 into column 3.
    const struct {
        const char* name;
        std::string text;
        TPos at;
        TText_Location location;
    } cases[] = {
        {"ASCII", "ab\ncd", {1, 2}, {1, 2, 5}},
        {"after a two-byte character", "\xC3\xA9<B>", {0, 3}, {0, 2, 1}},
        {"second byte of a character", "x\xC3\xA9<B>", {0, 3}, {0, 2, 1}},
        {"after a three-byte character", "\xE2\x82\xAC<", {0, 4}, {0, 2, 1}},
        {"after a four-byte character", "\xF0\x9F\x98\x80<", {0, 5}, {0, 2, 1}},
        {"the next line counts characters before it", "\xC3\xA9\xC3\xA9\r\n<", {1, 1}, {1, 1, 4}},
        {"past the end of a line", "\xC3\xA9", {0, 4}, {0, 3, 2}},
        {"byte order mark", "\xEF\xBB\xBF<", {0, 4}, {0, 2, 1}},
        {"far into a long line", long_line, {0, 167}, {0, 163, 162}},
        {"early in a long line", long_line, {0, 100}, {0, 100, 99}},
        {"Latin-1", "\xE9<B>", {0, 2}, {0, 2, 1}},
        {"a truncated sequence", "\xC3<B>", {0, 2}, {0, 2, 1}},
        {"an overlong form", "\xC0\xAF\xC3\xA9<", {0, 5}, {0, 5, 4}},
        {"a surrogate", "\xED\xA0\x80\xC3\xA9<", {0, 6}, {0, 6, 5}},
        {"past U+10FFFF", "\xF4\x90\x80\x80\xC3\xA9<", {0, 7}, {0, 7, 6}},
        {"a sequence cut by a line end", "\xE2\x82\n\xAC\xC3\xA9<", {1, 4}, {1, 4, 7}},
        {"an invalid byte on a later line", "\xC3\xA9<\n\xFF", {0, 3}, {0, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = TExtended_String_List::From_Text(c.text);
        EXPECT_EQ(list.Locate(c.at), c.location);
        EXPECT_EQ(list.Absolute_Offset(c.at), c.location.Offset);
        // The blank the page loader appends changes no location before it.
        for (std::int32_t i = 0; i < list.Count(); ++i) list.Append_To_Line(i, " ");
        EXPECT_EQ(list.Locate(c.at), c.location);
    }
    EXPECT_EQ(TExtended_String_List::From_Text("\xC3\xA9").Locate({-1, -1}), (TText_Location{-1, -1, -1}));

    // A replaced line is counted as it now is.
    auto list = TExtended_String_List::From_Text("ab\n\xC3\xA9");
    list.Set_Line(0, "\xC3\xA9\xC3\xA9<");
    EXPECT_EQ(list.Locate({0, 5}), (TText_Location{0, 3, 2}));
}

// The page loader appends a blank to every line so that line ends separate
// words; offsets and the first and last positions keep describing the text as
// loaded.
TEST(Extended_String_List, Keeps_Loaded_Positions_When_Lines_Change) {
    auto list = TExtended_String_List::From_Text("\nab\ncd\n\n");
    for (std::int32_t i = 0; i < list.Count(); ++i) list.Append_To_Line(i, " ");
    EXPECT_EQ(All_Lines(list), (std::vector<std::string>{" ", "ab ", "cd ", " "}));
    EXPECT_EQ(list.First_Position(), (TPos{1, 1}));
    EXPECT_EQ(list.Last_Position(), (TPos{2, 2}));
    // The "c" stays at offset 6, which is 0 + 2 for the empty line and 2 + 2 for "ab"; the blanks
    // appended since are not counted.
    EXPECT_EQ(list.Locate({2, 1}), (TText_Location{2, 1, 6}));

    EXPECT_EQ(list.Char_At({1, 3}), ' ');
    // The walk does visit an appended blank when the text goes on after its line, which is what
    // keeps "ab" and "cd" apart in the substring below.
    EXPECT_EQ(list.Position_After({1, 2}), (TPos{1, 3}));
    EXPECT_EQ(list.Position_After({1, 3}), (TPos{2, 1}));
    EXPECT_EQ(list.Position_After({2, 2}), (TPos{2, 2}));  // the appended blank is never reached
    EXPECT_EQ(list.Substring({1, 1}, {2, 2}), "ab cd");
    EXPECT_EQ(list.Skip_Blanks({1, 3}, list.Last_Position()).At, (TPos{2, 1}));

    // Past the last loaded character the walk ends at the last line instead
    // of running off the list, and searches still end.
    EXPECT_EQ(list.Position_After({2, 3}), (TPos{3, 1}));
    EXPECT_EQ(list.Position_After({3, 1}), (TPos{3, 1}));
    EXPECT_FALSE(list.Find_Char('x', {2, 3}, {9, 9}).Found);
    EXPECT_EQ(list.Substring({2, 3}, {9, 9}), "  ");

    list.Set_Line(0, "new");
    EXPECT_EQ(list.Line(0), "new");
    EXPECT_EQ(list.First_Position(), (TPos{1, 1}));
    // The list has four lines, so 4 is the first number past its end.
    EXPECT_THROW(list.Set_Line(4, "x"), std::out_of_range);
}

// The lines share one block of characters. A line that outgrows its room
// moves, and no other line changes with it, even when it grows by its own
// text or by another line's.
TEST(Extended_String_List, A_Line_That_Outgrows_Its_Room_Leaves_The_Others_As_They_Were) {
    auto list = TExtended_String_List::From_Text("ab\ncd\nef");
    list.Append_To_Line(0, "xyz");
    // The text to append is a view into the same block of characters that may have to grow, so it
    // must still be read correctly if that block moves.
    list.Append_To_Line(1, list.Line(1));
    list.Append_To_Line(1, list.Line(0));
    list.Set_Line(2, "a line longer than the room it had");
    list.Append_To_Line(2, "!");
    EXPECT_EQ(All_Lines(list),
              (std::vector<std::string>{"abxyz", "cdcdabxyz", "a line longer than the room it had!"}));
    EXPECT_EQ(list.Substring({0, 4}, {1, 2}), "yzcd");

    // A copy has characters of its own: editing it must leave the lines of the original as they
    // are, which the last two checks confirm.
    TExtended_String_List copy = list;
    copy.Set_Line(0, "changed");
    copy.Append_To_Line(1, " and grown");
    EXPECT_EQ(All_Lines(copy), (std::vector<std::string>{"changed", "cdcdabxyz and grown",
                                                         "a line longer than the room it had!"}));
    EXPECT_EQ(All_Lines(list)[0], "abxyz");
    EXPECT_EQ(All_Lines(list)[1], "cdcdabxyz");
}

// Every line as loaded is followed by one spare character. A line that takes
// its own spare and then the spare of an empty line after it leaves that line
// to grow elsewhere; whichever grows first, no line's text shows in another.
TEST(Extended_String_List, Lines_Grow_Into_Spares_Without_Taking_Each_Others_Text) {
    struct TStep {
        std::int32_t Line;
        const char* Text;
    };
    const struct {
        const char* Name;
        const char* Text;
        std::vector<TStep> Steps;
        std::vector<std::string> Lines;
    } cases[] = {
        {"the line before takes the empty line's spare", "ab\n\ncd",
         {{0, " "}, {0, "x"}, {1, " "}, {1, "y"}, {2, " "}, {2, "z"}},
         {"ab x", " y", "cd z"}},
        {"the empty line grows first", "ab\n\ncd", {{1, " "}, {0, " "}, {0, "x"}, {1, "y"}}, {"ab x", " y", "cd"}},
        {"many texts on the last line", "ab\ncd", {{1, "1"}, {1, "23"}, {1, "4"}, {0, "5"}, {1, "6"}},
         {"ab5", "cd12346"}},
        {"a moved line grows where it went", "ab\ncd\nef", {{0, "123"}, {0, "4"}, {1, " "}, {0, "5"}},
         {"ab12345", "cd ", "ef"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto list = TExtended_String_List::From_Text(c.Text);
        for (const TStep& step : c.Steps) list.Append_To_Line(step.Line, step.Text);
        EXPECT_EQ(All_Lines(list), c.Lines);
    }

    // A replaced line keeps its place when the new text fits, and the last
    // line of the block gives its place back.
    auto list = TExtended_String_List::From_Text("abc\nde\n");
    list.Set_Line(0, "xy");
    list.Append_To_Line(0, "z");
    // The first longer text does not fit the room of "de", so the line moves to the end of the
    // block; the second is longer again and replaces it there.
    list.Set_Line(1, "a longer line");
    list.Set_Line(1, "a line longer still");
    list.Append_To_Line(1, "!");
    EXPECT_EQ(All_Lines(list), (std::vector<std::string>{"xyz", "a line longer still!"}));
    // The first line was loaded with three characters, so the second still starts at 3 + 2 = 5.
    EXPECT_EQ(list.Locate({1, 1}), (TText_Location{1, 1, 5}));
}

TEST(Extended_String_List, Views_Cover_One_Line_And_No_Text_That_Holds_A_NUL) {
    using namespace std::string_literals;
    TExtended_String_List list = TExtended_String_List::From_Text("abcd\nefgh\n");
    // A view can show only characters that lie side by side in one line. An end before the start
    // gives an empty view, while a range over two lines gives no view at all, and the caller has
    // to build the text with Substring.
    EXPECT_EQ(list.Substring_View({0, 2}, {0, 3}), "bc");
    EXPECT_EQ(list.Substring_View({0, 3}, {0, 2}), "");
    EXPECT_EQ(list.Substring_View({0, 3}, {1, 2}), std::nullopt);

    // A NUL given to a line afterwards is dropped by the walk, so no view shows it.
    list.Append_To_Line(0, "x\0y"s);
    // What counts is a NUL inside the range, not one elsewhere in the line: columns 1 to 3 come
    // before it and can be shown, while columns 4 to 7 hold "d", "x", the NUL and "y".
    EXPECT_EQ(list.Substring_View({0, 1}, {0, 3}), "abc");
    EXPECT_EQ(list.Substring_View({0, 4}, {0, 7}), std::nullopt);
    EXPECT_EQ(list.Substring({0, 4}, {0, 7}), "dxy");
    list.Set_Line(1, "e\0f"s);
    EXPECT_EQ(list.Substring_View({1, 1}, {1, 3}), std::nullopt);
    EXPECT_EQ(list.Substring({1, 1}, {1, 3}), "ef");

    list = TExtended_String_List::From_Text("a\0b");
    EXPECT_EQ(list.Substring_View({0, 1}, {0, 1}), "a");
}

TEST(Extended_String_List, Empty_List_Names_No_Character) {
    // A list that was never filled and one that was filled and cleared must answer alike, with no
    // trace of the earlier text in the offsets or the first and last positions.
    TExtended_String_List lists[2];
    lists[1] = TExtended_String_List::From_Text("ab\ncd");
    lists[1].Clear();
    for (const auto& list : lists) {
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Line_Offset(0), -1);
        EXPECT_EQ(list.First_Position(), TPos{});
        EXPECT_EQ(list.Last_Position(), TPos{});
        EXPECT_EQ(list.Char_At({0, 1}), '\0');
        EXPECT_EQ(list.Position_After({0, 1}), (TPos{0, 1}));
        EXPECT_EQ(list.Position_Before({0, 1}), (TPos{0, 1}));
        EXPECT_EQ(list.Substring({0, 1}, {0, 5}), "");
        EXPECT_EQ(list.Locate({0, 1}).Offset, -1);
    }
}

TEST(Integer_List, Appends_And_Reads_By_Index) {
    TInteger_List list;
    // The values include a negative one and the largest a 32-bit signed integer holds. Reading at
    // the index equal to the count throws.
    for (std::int32_t value : {-1, 7, 2147483647}) list.Add(value);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0), -1);
    EXPECT_EQ(list.Item(1), 7);
    EXPECT_EQ(list.Item(2), 2147483647);
    EXPECT_THROW((void)list.Item(3), std::out_of_range);
}

}  // namespace
}  // namespace brindle
