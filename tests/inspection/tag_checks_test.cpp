#include "inspection/tag_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"
#include "html/lexer_test_support.h"
#include "html/tokenizer.h"

namespace brindle {
namespace {

using test::Describe;
using test_support::TTemp_Folder;

using TAdjust = void (*)(TInspection_Settings&);

/// Inspection on, every level reported, hints repeated; links to missing files
/// and the browser and standards checks off unless a case turns them on.
TInspection_Settings Check_Settings(TAdjust adjust = nullptr) {
    TInspection_Settings settings = test::Lexer_Settings(true);
    if (adjust != nullptr) adjust(settings);
    return settings;
}

/// A fragment of HTML in a page of a temporary folder, loaded as the page
/// loader loads it and tokenized with a log of its own, so that the log the
/// checks write holds only their findings. Check_Start_Tags makes an element
/// object for every start tag and scans or analyses it, as the page walk does.
struct TChecked_Fragment {
    TTemp_Folder Folder;
    std::string Path = Folder.Path("page.htm");
    TInspection_Settings Settings;
    TExtended_String_List Lines;
    THTML_Error_Log Lexer_Log{Settings};
    TToken_List Tokens;
    THTML_Error_Log Log{Settings};
    TURL_List Links;
    TAnchor_List Anchors;
    std::vector<THtml_Object> Objects;
    TPage_Analysis Analysis{Lines, Log, Links, Anchors, Path, Settings};

    TChecked_Fragment(std::string_view html, const TInspection_Settings& settings)
        : Settings(settings), Lines(test::Loaded_Lines(html)), Tokens(Tokenize(Lines, Lexer_Log)) {}

    void Check_Start_Tags() {
        for (std::int32_t i = 0; i < Tokens.Count(); ++i) {
            const TToken& token = Tokens.Item(i);
            if (token.Token_Type() != TToken_Type::Start_Tag) continue;
            THtml_Object& element = Objects.emplace_back(token.Tag_Id(), Tokens.Name(i));
            if (token.Has_Attributes())
                Parse_Attributes(Analysis, element, token.Start, Tokens.Finish(i));
            else
                Analyse_Tag(Analysis, element, token.Start, Tokens.Finish(i));
        }
    }

    /// Each element as its name followed by its attributes, "NAME=[value]".
    std::vector<std::string> Element_Rows() const {
        std::vector<std::string> rows;
        for (const THtml_Object& element : Objects) {
            std::string row(element.Name());
            for (const TTag_Attribute_Value& attribute : element.Attributes())
                row.append(" ").append(attribute.Name()).append("=[").append(attribute.Value()).append("]");
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Link_Rows() const {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < Links.Count(); ++i) rows.emplace_back(Links.Item(i).HRef());
        return rows;
    }
    std::vector<std::string> Anchor_Rows() const { return {Anchors.begin(), Anchors.end()}; }
    std::vector<std::string> Log_Rows() const {
        std::vector<std::string> rows;
        for (const auto& message : Log.Messages()) rows.push_back(Describe(*message));
        return rows;
    }
};

using TRows = std::vector<std::string>;

struct TFragment_Case {
    const char* html;
    TRows elements;
    TRows links;
    TRows log;
    TAdjust adjust = nullptr;
    TRows anchors = {};
};

void Expect_Fragment(const TFragment_Case& c) {
    SCOPED_TRACE(c.html);
    TChecked_Fragment fragment(c.html, Check_Settings(c.adjust));
    fragment.Check_Start_Tags();
    EXPECT_EQ(fragment.Element_Rows(), c.elements);
    EXPECT_EQ(fragment.Link_Rows(), c.links);
    EXPECT_EQ(fragment.Anchor_Rows(), c.anchors);
    EXPECT_EQ(fragment.Log_Rows(), c.log);
}

constexpr const char* No_Alt = "Consider using the ALT attribute with Image";
constexpr const char* No_Size = "Use HEIGHT and WIDTH attributes with Image to speed page render";

std::string At(std::string_view where, std::string_view text) {
    return std::string(where) + " " + std::string(text);
}

TEST(Parse_Attributes, Splits_Names_And_Values) {
    const TFragment_Case cases[] = {
        {"<IMG SRC=a.gif>",
         {"IMG SRC=[a.gif]"},
         {"a.gif"},
         {At("[0:1-0:15]", No_Alt), At("[0:1-0:15]", No_Size)}},
        {"<A HREF='page.htm'>x</A>", {"A HREF=[page.htm]"}, {"page.htm"}, {}},
        {"<A HREF=\"\">x</A>", {"A HREF=[]"}, {}, {}},
        // A single quote inside double quotes is ordinary text.
        {"<IMG ALT=\"John's logo\" SRC=x.gif WIDTH=1 HEIGHT=2>",
         {"IMG ALT=[John's logo] SRC=[x.gif] WIDTH=[1] HEIGHT=[2]"},
         {"x.gif"},
         {}},
        // A quoted value holds blanks and "="; the next name may follow its
        // closing quote at once.
        {"<IMG SRC=\"a b=c.gif\"ALT=x WIDTH=1 HEIGHT=2>",
         {"IMG SRC=[a b=c.gif] ALT=[x] WIDTH=[1] HEIGHT=[2]"},
         {"a b=c.gif"},
         {}},
        {"<TD NOWRAP ALIGN=left>", {"TD NOWRAP=[] ALIGN=[left]"}, {}, {}},
        {"<TD NOWRAP>", {"TD NOWRAP=[]"}, {}, {}},
        {"<TD ALIGN = left>", {"TD ALIGN=[left]"}, {}, {}},
        // The blank before ">" ends the name; the tag is still analysed.
        {"<IMG ISMAP >", {"IMG ISMAP=[]"}, {}, {At("[0:1-0:12]", No_Alt), At("[0:1-0:12]", No_Size)}},
        {"<HR NOSHADE >", {"HR NOSHADE=[]"}, {}, {}},
        {"<IMG >", {"IMG"}, {}, {At("[0:1-0:6]", No_Alt), At("[0:1-0:6]", No_Size)}},
        // A tab after the name starts the scan as a space does.
        {"<A\tHREF=x.htm>", {"A HREF=[x.htm]"}, {"x.htm"}, {}},
        {"<A\tNAME=top\tHREF=#top>", {"A NAME=[top] HREF=[#top]"}, {"#top"}, {}, nullptr, {"top"}},
        // Attributes may continue on the next line: the line end reads as a blank.
        {"<IMG SRC=a.gif\nALT=x WIDTH=1\nHEIGHT=2>",
         {"IMG SRC=[a.gif] ALT=[x] WIDTH=[1] HEIGHT=[2]"},
         {"a.gif"},
         {}},
        {"<P ALIGN=\"a>b\">", {"P ALIGN=[a>b]"}, {}, {"[0:1-0:15] Invalid value for attribute:ALIGN=a>b"}},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Parse_Attributes, Reports_Syntax_Faults_At_The_Character) {
    const TFragment_Case cases[] = {
        // The second "=" is out of place but stays in the value.
        {"<A HREF=a=b>", {"A HREF=[a=b]"}, {"a=b"}, {"[0:10-0:10] Unexpected Character:="}},
        {"<A HREF==b>", {"A HREF=[b]"}, {"b"}, {"[0:9-0:9] Unexpected Character:="}},
        {"<A =b>",
         {"A b=[]"},
         {},
         {"[0:4-0:4] Unexpected Character:=", "[0:5-0:5] Attribute B for <A> is non-standard HTML"}},
        // A quote that opens no value is reported; its partner is quoted text.
        {"<P \"x\">", {"P"}, {}, {"[0:4-0:4] Unexpected Character:\""}},
        {"<P ALIGN=le'ft'>",
         {"P ALIGN=[le'ft']"},
         {},
         {"[0:12-0:12] Unexpected Character:'", "[0:1-0:16] Invalid value for attribute:ALIGN=le'ft'"}},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Parse_Attributes, A_Name_And_Equals_Before_The_End_Make_The_Tag_Faulty) {
    const TFragment_Case cases[] = {
        // No attribute is made from it, no link is collected, and no per-tag check runs.
        {"<A HREF=>", {"A"}, {}, {"[0:1-0:9] Bad combination of attributes and values:<A HREF=>"}},
        {"<IMG SRC=>", {"IMG"}, {}, {"[0:1-0:10] Bad combination of attributes and values:<IMG SRC=>"}},
        // What was read before it stays on the element.
        {"<IMG ALT=x SRC=>",
         {"IMG ALT=[x]"},
         {},
         {"[0:1-0:16] Bad combination of attributes and values:<IMG ALT=x SRC=>"}},
        {"<A NAME=top HREF= >",
         {"A NAME=[top]"},
         {},
         {"[0:1-0:19] Bad combination of attributes and values:<A NAME=top HREF= >"}},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Parse_Attributes, A_Quoted_Value_Ends_With_Its_Line) {
    const TFragment_Case cases[] = {
        // The value is cut at the line end; the closing quote on the next line
        // then stands where no quote belongs.
        {"<IMG ALT=\"a\n\">",
         {"IMG ALT=[a]"},
         {},
         {"[0:12-0:12] String without closing quote: ", "[1:1-1:1] Unexpected Character:\"",
          At("[0:1-1:2]", No_Size)}},
        // A quote left open between attributes makes no attribute at the line
        // end: the attribute before it is not made twice.
        {"<IMG SRC=a.gif \"x\n\">",
         {"IMG SRC=[a.gif]"},
         {"a.gif"},
         {"[0:16-0:16] Unexpected Character:\"", "[0:18-0:18] String without closing quote: ",
          "[1:1-1:1] Unexpected Character:\"", At("[0:1-1:2]", No_Alt), At("[0:1-1:2]", No_Size)}},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Parse_Attributes, Reports_Attributes_The_Element_Does_Not_Accept) {
    const TFragment_Case cases[] = {
        // Located on the name, named in upper case.
        {"<p foo=1 align=center>",
         {"p foo=[1] align=[center]"},
         {},
         {"[0:4-0:6] Attribute FOO for <P> is non-standard HTML"}},
        {"<BR Clear=all Src=x.gif>",
         {"BR Clear=[all] Src=[x.gif]"},
         {"x.gif"},
         {"[0:15-0:17] Attribute SRC for <BR> is non-standard HTML"}},
        // With inspection off the attributes are still made and links collected,
        // but only the attribute syntax is reported.
        {"<IMG SRC=a.gif FOO WIDTH=x>",
         {"IMG SRC=[a.gif] FOO=[] WIDTH=[x]"},
         {"a.gif"},
         {},
         [](TInspection_Settings& s) { s.Inspect = false; }},
        {"<A HREF=a=b>",
         {"A HREF=[a=b]"},
         {"a=b"},
         {"[0:10-0:10] Unexpected Character:="},
         [](TInspection_Settings& s) { s.Inspect = false; }},
        // Syntax faults follow the error level switch.
        {"<A HREF=a=b>",
         {"A HREF=[a=b]"},
         {"a=b"},
         {},
         [](TInspection_Settings& s) { s.Log_Settings.Level_Switches[1] = false; }},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Analyse_Tag, Checks_Values_Images_And_Deprecated_Elements) {
    const TFragment_Case cases[] = {
        {"<IMG SRC=a.gif ALT=x WIDTH=abc HEIGHT=10>",
         {"IMG SRC=[a.gif] ALT=[x] WIDTH=[abc] HEIGHT=[10]"},
         {"a.gif"},
         {"[0:1-0:41] Invalid value for attribute:WIDTH=abc"}},
        // A value-less use of an attribute that needs a value is a bad value.
        {"<TD COLSPAN>", {"TD COLSPAN=[]"}, {}, {"[0:1-0:12] Invalid value for attribute:COLSPAN="}},
        {"<IMG SRC=a.gif WIDTH=1>",
         {"IMG SRC=[a.gif] WIDTH=[1]"},
         {"a.gif"},
         {At("[0:1-0:23]", No_Alt), At("[0:1-0:23]", No_Size)}},
        {"<IMG ALT=x HEIGHT=1 WIDTH=50%>", {"IMG ALT=[x] HEIGHT=[1] WIDTH=[50%]"}, {}, {}},
        {"<IMG>", {"IMG"}, {}, {At("[0:1-0:5]", No_Alt), At("[0:1-0:5]", No_Size)}},
        // A hint is given once per page unless hints repeat.
        {"<IMG><IMG>",
         {"IMG", "IMG"},
         {},
         {At("[0:1-0:5]", No_Alt), At("[0:1-0:5]", No_Size)},
         [](TInspection_Settings& s) { s.Log_Settings.Repeat_Hints = false; }},
        {"<xmp>x</xmp>", {"xmp"}, {}, {"[0:1-0:5] Tag deprecated (use <PRE> instead):<xmp>"}},
        {"<Strike>x</Strike>", {"Strike"}, {}, {"[0:1-0:8] Tag deprecated (use <PRE> instead):<Strike>"}},
        {"<IMG><XMP>", {"IMG", "XMP"}, {}, {}, [](TInspection_Settings& s) { s.Inspect = false; }},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Analyse_Tag, Reports_Elements_That_Browser_Versions_Ignore) {
    const TFragment_Case cases[] = {
        {"<FRAME SRC=a.htm>",
         {"FRAME SRC=[a.htm]"},
         {"a.htm"},
         {"[0:1-0:17] <FRAME> tag will be ignored by Netscape Navigator 1.1 and earlier versions",
          "[0:1-0:17] <FRAME> tag will be ignored by MS Internet Explorer 1.0 and earlier versions"},
         [](TInspection_Settings& s) {
             s.Browser_Compatibility = true;
             s.Browser_Versions = {1, 0};
         }},
        {"<embed>",
         {"embed"},
         {},
         {"[0:1-0:7] <EMBED> tag will be ignored by MS Internet Explorer 2.0 and earlier versions"},
         [](TInspection_Settings& s) {
             s.Browser_Compatibility = true;
             s.Browser_Versions = {3, 3};
         }},
        {"<FRAME><P>",
         {"FRAME", "P"},
         {},
         {},
         [](TInspection_Settings& s) {
             s.Browser_Compatibility = true;
             s.Browser_Versions = {4, 4};
         }},
        {"<FRAME>",
         {"FRAME"},
         {},
         {},
         [](TInspection_Settings& s) {
             s.Browser_Versions = {0, 0};
         }},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

void Only_Html_2(TInspection_Settings& s) {
    s.Standards = true;
    s.Permitted = Standard_Elements(TStandard::Html_0) | Standard_Elements(TStandard::Html_2);
}

TEST(Analyse_Tag, Reports_Elements_Outside_The_Permitted_Standards) {
    const TFragment_Case cases[] = {
        {"<font size=2>x</font>",
         {"font size=[2]"},
         {},
         {"[0:1-0:13] Tag outside permitted standards:<FONT> is an HTML 3.2 Element"},
         Only_Html_2},
        {"<P><FORM><I>",
         {"P", "FORM", "I"},
         {},
         {"[0:10-0:12] Tag outside permitted standards:<I> is an HTML 1 Element"},
         Only_Html_2},
        // A tag that names no element is reported by the tokenizer, not here.
        {"<BLOKQUOTE>", {"BLOKQUOTE"}, {}, {}, Only_Html_2},
        {"<FONT>",
         {"FONT"},
         {},
         {},
         [](TInspection_Settings& s) {
             Only_Html_2(s);
             s.Standards = false;
         }},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Analyse_Tag, Collects_Anchor_Names) {
    const TFragment_Case cases[] = {
        {"<A NAME=top>x</A> <A HREF=#TOP>y</A>",
         {"A NAME=[top]", "A HREF=[#TOP]"},
         {"#TOP"},
         {},
         nullptr,
         {"top"}},
        {"<A NAME=\"\">x</A> <a name=Two>", {"A NAME=[]", "a name=[Two]"}, {}, {}, nullptr, {"Two"}},
        // Names and links are collected whatever the settings say.
        {"<IMG NAME=i SRC=x.gif>",
         {"IMG NAME=[i] SRC=[x.gif]"},
         {"x.gif"},
         {},
         [](TInspection_Settings& s) { s.Inspect = false; },
         {"i"}},
    };
    for (const TFragment_Case& c : cases) Expect_Fragment(c);
}

TEST(Analyse_Tag, Leaves_Comments_The_Document_Type_And_Meta_Alone) {
    Expect_Fragment({"<!DOCTYPE HTML PUBLIC \"x\"><META NAME=x CONTENT=y><!-- <A NAME=c> -->",
                     {"!DOCTYPE", "META"},
                     {},
                     {}});
}

TEST(Analyse_Tag, Reports_Missing_Link_Targets_Only_When_Asked) {
    const auto broken_links = [](TInspection_Settings& s) { s.Broken_Links = true; };
    for (const bool broken_links_on : {true, false}) {
        SCOPED_TRACE(broken_links_on);
        TChecked_Fragment fragment(
            "<A HREF=there.htm>a</A>\n<A HREF=nofile.htm>b</A>\n<A HREF=mailto:x@y>c</A>\n<A HREF=#top>d</A>",
            Check_Settings(broken_links_on ? +broken_links : nullptr));
        fragment.Folder.Write("there.htm");
        fragment.Check_Start_Tags();
        EXPECT_EQ(fragment.Link_Rows(), (TRows{"there.htm", "nofile.htm", "mailto:x@y", "#top"}));
        EXPECT_EQ(fragment.Links.Item(0).State, TURL_State::Found);
        EXPECT_EQ(fragment.Links.Item(1).Path(), fragment.Folder.Path("nofile.htm"));
        if (broken_links_on)
            EXPECT_EQ(fragment.Log_Rows(), (TRows{"[1:1-1:19] URL Not Found: URL \"nofile.htm\""}));
        else
            EXPECT_EQ(fragment.Log_Rows(), TRows{});
    }
}

TEST(Analyse_Tag, Locates_Findings_By_Offset_In_The_File) {
    TChecked_Fragment fragment("<P>\n <IMG SRC=a.gif>", Check_Settings());
    fragment.Check_Start_Tags();
    ASSERT_EQ(fragment.Log.Count(), 2u);
    const TLocated_Logged_Message* message = fragment.Log.Messages()[0]->As_Located();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Start, (TText_Location{1, 2, 6}));
    EXPECT_EQ(message->Finish, (TText_Location{1, 16, 20}));
}

/// A compound element's children as the walk meets them, checked as the walk
/// checks them once its partner is known.
TEST(Check_Content, Reports_Each_Child_The_Element_May_Not_Hold) {
    TChecked_Fragment fragment("<ol>text<li>one<p>two<table></table></ol>", Check_Settings());
    const TContent_Child children[] = {
        {Tag_Text, ""}, {Tag_Id_Of("LI"), "li"}, {Tag_Id_Of("P"), "p"}, {Tag_Id_Of("TABLE"), "Table"}};
    Check_Content(fragment.Analysis, Tag_Id_Of("OL"), "ol", children, {0, 1}, {0, 41});
    EXPECT_EQ(fragment.Log_Rows(), (TRows{
                                       "[0:1-0:41] Element <OL> enclosing free text is non-standard HTML",
                                       "[0:1-0:41] Element <OL> enclosing <P> is non-standard HTML",
                                       "[0:1-0:41] Element <OL> enclosing <TABLE> is non-standard HTML",
                                   }));
}

TEST(Check_Content, Is_Silent_For_Permitted_Content_And_Without_Inspection) {
    for (const bool inspect : {true, false}) {
        SCOPED_TRACE(inspect);
        TChecked_Fragment fragment(
            "<p>x<b>y</b></p><head>z</head>",
            Check_Settings(inspect ? nullptr : +[](TInspection_Settings& s) { s.Inspect = false; }));
        const TContent_Child in_paragraph[] = {{Tag_Text, ""}, {Tag_Id_Of("B"), "b"}};
        Check_Content(fragment.Analysis, Tag_Id_Of("P"), "p", in_paragraph, {0, 1}, {0, 16});
        const TContent_Child in_head[] = {{Tag_Text, ""}};
        Check_Content(fragment.Analysis, Tag_Id_Of("HEAD"), "head", in_head, {0, 17}, {0, 30});
        EXPECT_EQ(
            fragment.Log_Rows(),
            inspect ? TRows{"[0:17-0:30] Element <HEAD> enclosing free text is non-standard HTML"} : TRows{});
    }
}

}  // namespace
}  // namespace brindle
