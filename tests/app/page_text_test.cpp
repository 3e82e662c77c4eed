/*
 * Checks the conversion between the bytes of a page and the lines shown in the editor. Decode_Page
 * picks an encoding, splits the lines and records a format, with which Encode_Page turns lines
 * back into bytes. Char_Range maps columns as counted in messages to positions in a decoded line.
 * That only works if inspection and editor agree on which pages are UTF-8, so their decisions are
 * compared too.
 */
#include "app/page_text.h"

#include <gtest/gtest.h>

#include "core/extended_string_list.h"

namespace brindle {
namespace {

// A line end closes a line and does not open another, so four line ends in the empty lines case
// give four lines. A page without a line end gets LF as its format.
TEST(Page_Text, Splits_At_Every_Kind_Of_Line_End_And_Keeps_The_First) {
    const struct {
        const char* name;
        std::string bytes;
        QStringList lines;
        QByteArray line_end;
        bool final_line_end;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, "\r\n", true},
        {"LF", "a\nb", {"a", "b"}, "\n", false},
        {"CR", "a\rb\r", {"a", "b"}, "\r", true},
        {"mixed, first wins", "a\rb\r\nc\n", {"a", "b", "c"}, "\r", true},
        {"empty lines", "\n\na\n\n", {"", "", "a", ""}, "\n", true},
        {"no line end", "abc", {"abc"}, "\n", false},
        {"empty file", "", {}, "\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPage_Text page = Decode_Page(c.bytes);
        EXPECT_EQ(page.Lines, c.lines);
        EXPECT_EQ(page.Format.Line_End, c.line_end);
        EXPECT_EQ(page.Format.Final_Line_End, c.final_line_end);
        EXPECT_FALSE(page.Cut_At_NUL);
        // The format holds a single line end, so a mixed page cannot come back byte for byte: this
        // one would be written with CR throughout.
        if (std::string_view(c.name) != "mixed, first wins") {
            EXPECT_EQ(Encode_Page(page.Lines, page.Format), QByteArray::fromStdString(c.bytes));
        }
    }
}

TEST(Page_Text, Valid_UTF_8_Is_Decoded_And_Anything_Else_Is_Latin_1) {
    // The byte order mark stays in the text as U+FEFF, so that encoding writes it again. The
    // literal is split before the e because a hex escape would take it as another digit.
    const TPage_Text utf8 = Decode_Page("\xEF\xBB\xBF<P>Gr\xC3\xBC\xC3\x9F" "e\n");
    EXPECT_EQ(utf8.Format.Encoding, TText_Encoding::UTF_8);
    EXPECT_EQ(utf8.Lines, QStringList{QStringLiteral(u"\uFEFF<P>Grüße")});
    EXPECT_EQ(Encode_Page(utf8.Lines, utf8.Format), QByteArray("\xEF\xBB\xBF<P>Gr\xC3\xBC\xC3\x9F" "e\n"));

    const TPage_Text latin1 = Decode_Page("<P>Gr\xFC\xDF" "e\xA0!\r\n");
    EXPECT_EQ(latin1.Format.Encoding, TText_Encoding::Latin_1);
    EXPECT_EQ(latin1.Lines, QStringList{QStringLiteral(u"<P>Grüße\u00A0!")});
    EXPECT_EQ(Encode_Page(latin1.Lines, latin1.Format), QByteArray("<P>Gr\xFC\xDF" "e\xA0!\r\n"));
    // Latin-1 has no euro sign. The result is then empty as a whole, so no character is replaced
    // silently.
    EXPECT_EQ(Encode_Page({QStringLiteral(u"€")}, latin1.Format), std::nullopt);

    // A file that ends in the first bytes of a UTF-8 sequence is not UTF-8:
    // its last character is kept.
    const TPage_Text cut = Decode_Page("caf\xE9");
    EXPECT_EQ(cut.Format.Encoding, TText_Encoding::Latin_1);
    EXPECT_EQ(cut.Lines, QStringList{QStringLiteral(u"café")});
}

TEST(Page_Text, Text_Stops_At_The_First_NUL) {
    // The length is given because the constructor would otherwise stop at the NUL itself. The c
    // and d after it must not appear in the lines.
    const TPage_Text page = Decode_Page(std::string("<P>a\nb\0c\nd", 10));
    EXPECT_TRUE(page.Cut_At_NUL);
    EXPECT_EQ(page.Lines, (QStringList{"<P>a", "b"}));
}

// Columns of UTF-8 count characters, of which one outside the Basic
// Multilingual Plane takes two UTF-16 units; columns of Latin-1 count bytes.
TEST(Page_Text, Columns_Select_Whole_Characters) {
    // Ten characters but eleven UTF-16 units: the emoji is column 7 and takes units 6 and 7, so
    // column 8, the <, starts at unit 8.
    const QString line = QStringLiteral(u"Grüße 😀<B>");
    const struct {
        const char* name;
        TText_Encoding encoding;
        int first_column;
        int last_column;
        QString text;
    } cases[] = {
        {"ASCII", TText_Encoding::UTF_8, 1, 2, "Gr"},
        {"characters of two bytes", TText_Encoding::UTF_8, 3, 4, QStringLiteral(u"üß")},
        {"after them", TText_Encoding::UTF_8, 5, 5, "e"},
        {"a character of two UTF-16 units", TText_Encoding::UTF_8, 7, 7, QStringLiteral(u"😀")},
        {"after it", TText_Encoding::UTF_8, 8, 10, "<B>"},
        {"up to it", TText_Encoding::UTF_8, 6, 7, QStringLiteral(u" 😀")},
        {"past the end", TText_Encoding::UTF_8, 9, 40, "B>"},
        {"wholly past the end", TText_Encoding::UTF_8, 11, 12, ""},
        {"Latin-1", TText_Encoding::Latin_1, 3, 5, QStringLiteral(u"üße")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TChar_Range range = Char_Range(line, c.encoding, c.first_column, c.last_column);
        // Columns count from 1 and include the last one, while the range counts from 0 and
        // excludes its end: columns 3 to 4 become units 2 up to 4. Columns past the end are cut to
        // the line.
        EXPECT_EQ(line.mid(range.First, range.Last - range.First), c.text);
    }
}

// Inspection counts characters on exactly the pages that the editor decodes
// as UTF-8, or the highlights would miss what the messages name.
TEST(Page_Text, Inspection_Counts_Characters_Where_The_Editor_Decodes_UTF_8) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"two bytes", "\xC3\xA9"},
        {"three bytes", "\xE2\x82\xAC"},
        {"four bytes", "\xF0\x9F\x98\x80"},
        {"byte order mark", "\xEF\xBB\xBF<P>"},
        {"noncharacter U+FFFF", "\xEF\xBF\xBF"},
        {"noncharacter U+10FFFF", "\xF4\x8F\xBF\xBF"},
        {"U+FDD0", "\xEF\xB7\x90"},
        {"Latin-1", "caf\xE9"},
        {"truncated at the end", "\xE2\x82"},
        {"cut by a line end", "\xE2\x82\n\xAC"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"overlong four bytes", "\xF0\x80\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"five bytes", "\xF8\x88\x80\x80\x80"},
        {"stray continuation", "a\x80"},
        {"invalid after a NUL", std::string("\xC3\xA9\0\xFF", 4)},
    };
    // The table holds no verdicts. The decoder's choice is the expected value, so a change to
    // either side alone shows up here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool editor_utf_8 = Decode_Page(c.bytes).Format.Encoding == TText_Encoding::UTF_8;
        EXPECT_EQ(TExtended_String_List::From_Text(c.bytes).Counts_Characters(), editor_utf_8);
    }
}

// Both spellings must give the same text: the first is valid UTF-8, the second is not and is read
// byte by byte.
TEST(Page_Text, Texts_Of_The_Program_Fall_Back_To_Latin_1) {
    EXPECT_EQ(Text_Of_Bytes("Gr\xC3\xBC\xC3\x9F" "e"), QStringLiteral(u"Grüße"));
    EXPECT_EQ(Text_Of_Bytes("Gr\xFC\xDF" "e"), QStringLiteral(u"Grüße"));
}

}  // namespace
}  // namespace brindle
