// The tokenizer and the attribute scan skip characters their tables say can
// change nothing; walked one character at a time they must agree with that.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/lexer_walks.h"

namespace brindle {
namespace {

// Texts where a skip set or a whole-attribute read could go wrong: a
// character that matters only in some states, at a line end, or inside
// quotes of one kind or the other.
TEST(Lexer_Walks, Agree_On_Texts_Where_Skipping_Is_Subtle) {
    static constexpr const char* Texts[] = {
        "<A HREF = \n \"x>y\">t</A>",
        "<IMG SRC=a.gif ALT=\"a quote left open>\n<A HREF=\"p.html\">x</A>",
        "<P ALIGN=le'ft' CLASS=\"a'b\">",
        "<A TITLE='x\"y' HREF=\"z\">",
        "<SCRIPT>if (a < b && c == \"</SCRIPT\n>\") x</SCRIPT>",
        "<SCRIPT>s = '<B>'; t = \"x</script><B>y</B>",
        "<!-- \" -- x -- \n\n >after<B",
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
        "x < y\n<B>z</B> \"x <= z\" P<=X <&nbsp;>",
        "<TD WIDTH=>\n<TD WIDTH= >x",
        "<IMG\tSRC=a\tALT=b\t>",
        "<A HREF=\"x\"TITLE=y NAME='n'>",
        "<P\r\nALIGN=center\r>x\ry",
        "<A HREF=x=y ==\"z\">",
    };
    for (const char* text : Texts) EXPECT_EQ(test::Lexer_Walk_Difference(text), "") << text;
}

// Random texts from the pieces that matter to the lexer, with a fixed seed so
// that a failure comes back on every run.
TEST(Lexer_Walks, Agree_On_Random_Texts) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> length(1, 80);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = test::Random_Lexer_Text(random, length(random));
        const std::string difference = test::Lexer_Walk_Difference(text);
        ASSERT_EQ(difference, "") << "text " << i;
    }
}

}  // namespace
}  // namespace brindle
