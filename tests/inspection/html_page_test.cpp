/*
 * Runs files from a temporary folder through the real loading of THtml_Page and checks what it
 * leaves behind: lines, tokens, title, links, sizes and log. Constructing a page already loads it,
 * so most tests write a file, call Open_Page with some Page_Settings and read the page's members.
 * The tree is seen through an observer instead: Walked_Tree loads the page once more with a
 * TTree_Recorder and compares the text it wrote. Later tests cover files that cannot be read,
 * unloading and reloading, renaming, and the page list, whose lookup by path has to follow renames
 * and removals.
 */
#include "inspection/html_page.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/child_process.h"

namespace brindle {
namespace {

using test_support::TTemp_Folder;
using K = TInspection_Kind;

// The defaults let a test name just the switch it changes, as in Page_Settings({.inspect =
// false}).
struct TSwitches {
    bool inspect = true, warnings = true, hints = true, load_times = false;
};

// Settings under which the usual findings are reported, so that a test can compare the whole log.
// Of the eight level switches the third and fourth follow warnings and hints; the first two stay
// on and the last four off. The time limit of 10 matters once load times are on: 76800 bytes at
// 28800 count as 12 seconds and so exceed it.
TInspection_Settings Page_Settings(TSwitches switches = {}) {
    TInspection_Settings settings;
    settings.Inspect = switches.inspect;
    settings.Broken_Links = true;
    settings.Log_Settings.Level_Switches = {true,  true, switches.warnings, switches.hints, false, false,
                                            false, false};
    settings.Log_Settings.Message_Limit = 1000;
    settings.Load_Times = switches.load_times;
    settings.Bits_Per_Second = 28800;
    settings.Time_Limit = 10;
    return settings;
}

// The page comes back already loaded, since the constructor does the loading. It is held by a
// unique_ptr because that is what THTML_Page_List::Add takes over.
std::unique_ptr<THtml_Page> Open_Page(const std::string& path,
                                      const TInspection_Settings& settings = Page_Settings()) {
    return std::make_unique<THtml_Page>(TURL_File(path), settings);
}

// Keeps the log's own order, which many tests compare in full, so a message too many or out of
// place fails them as well.
std::vector<std::string> Texts(const TError_Log& log) {
    std::vector<std::string> texts;
    for (const TMessage_Ptr& message : log.Messages()) texts.push_back(message->Text);
    return texts;
}

// Takes the wording from the catalogue, so that a changed message text does not break tests that
// are about when a message appears. The copy into a string lets callers append to it, as in
// Text_Of(K::Open_Without_Close) + ":<b>".
std::string Text_Of(K kind) { return std::string(Catalogue_Row(kind).Text); }

/// The elements a page's walk meets, as text: free text in quotes, an element
/// by its name, a compound element's content in brackets, siblings joined by
/// blanks; and how deep the elements nest at most.
class TTree_Recorder : public TElement_Observer {
public:
    // A compound element opens a bracket that a later End must close. Blank_Due is cleared after
    // the bracket so that the first child follows it directly: a list of two items becomes
    // UL(LI('one') LI('two')), with a blank just between the siblings. Depth rises for compound
    // elements alone, because the others get no End to lower it again.
    void Element(TTag_Id /*id*/, std::string_view name, bool compound) override {
        Next();
        Text_So_Far.append(name);
        if (compound) {
            Text_So_Far += '(';
            Blank_Due = false;
            Deepest = std::max(Deepest, ++Depth);
        }
    }
    void Text(std::string_view text) override {
        Next();
        Text_So_Far.append("'").append(text).append("'");
    }
    // The blank is due even after an empty element, so what follows the bracket is set off as a
    // sibling, as in SCRIPT() I('y').
    void End() override {
        Text_So_Far += ')';
        Blank_Due = true;
        --Depth;
    }
    const std::string& Tree() const { return Text_So_Far; }
    int Deepest_Level() const { return Deepest; }

private:
    // Has to run before an item is written: it puts the blank owed by the item before and notes
    // that this one will owe a blank too.
    void Next() {
        if (Blank_Due) Text_So_Far += ' ';
        Blank_Due = true;
    }
    std::string Text_So_Far;
    bool Blank_Due = false;
    int Depth = 0;
    int Deepest = 0;
};

/// Loads the page again with a recorder and gives the tree its walk met.
std::string Walked_Tree(THtml_Page& page, const TInspection_Settings& settings = Page_Settings()) {
    TTree_Recorder recorder;
    // The load in the constructor had no observer, so the walk has to be made again. This replaces
    // the page's earlier results, which is why tests that compare a log or links read them without
    // calling this first, or expect the same result from a second load.
    page.Load(settings, &recorder);
    return recorder.Tree();
}

// Loading

TEST(Html_Page, A_Missing_File_Gives_An_Empty_Page) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Path("Missing.htm"));
    EXPECT_EQ(page->Path, temp.Path("Missing.htm"));
    // Loaded tells that loading has run, not that there was a file to read. Exists is what sets a
    // missing file apart from an empty one, which also has no lines but does get a system message.
    EXPECT_FALSE(page->Exists);
    EXPECT_TRUE(page->Loaded);
    EXPECT_EQ(page->Log.Count(), 0u);  // not even the page-wide hints
    EXPECT_EQ(page->Lines.Count(), 0);
    EXPECT_EQ(page->Structure.Tokens.Count(), 0);
    EXPECT_EQ(page->Total_Size, 0);
    EXPECT_EQ(page->Links.Count(), 0u);
}

TEST(Html_Page, A_Remote_Address_Gives_An_Empty_Page) {
    const auto page = Open_Page("http://www.example.com/index.htm");
    EXPECT_EQ(page->Path, "http://www.example.com/index.htm");
    EXPECT_FALSE(page->Exists);
    EXPECT_EQ(page->Log.Count(), 0u);
}

TEST(Html_Page, Loads_Lines_Tokens_And_Tree_Keeping_The_Letter_Case_Of_The_Path) {
    TTemp_Folder temp;
    const std::string path =
        temp.Write("Site/Index.HTM", "<HTML><TITLE>Home</TITLE>\r\n<BODY>Hello\n</BODY></HTML>");
    const auto page = Open_Page(path);
    EXPECT_EQ(page->Path, path);
    EXPECT_TRUE(page->Exists);
    EXPECT_TRUE(page->Loaded);
    // Both "\r\n" and "\n" end a line, and the last line counts although no line end follows it.
    ASSERT_EQ(page->Lines.Count(), 3);
    EXPECT_EQ(page->Lines.Line(0), "<HTML><TITLE>Home</TITLE> ");
    EXPECT_EQ(page->Lines.Line(1), "<BODY>Hello ");
    EXPECT_EQ(page->Lines.Line(2), "</BODY></HTML> ");
    // The eight are four start and end tags before the BODY content (HTML, TITLE, its text,
    // /TITLE), then BODY, its text, /BODY and /HTML. The blanks appended after </TITLE> and
    // </HTML> make no text token of their own.
    EXPECT_EQ(page->Structure.Tokens.Count(), 8);
    // The blank appended to a line joins the text before the line end.
    EXPECT_EQ(Walked_Tree(*page), "HTML(TITLE('Home') BODY('Hello '))");
    EXPECT_EQ(page->Title, "Home");
    for (std::string_view name : {"HTML", "TITLE", "BODY"})
        EXPECT_TRUE(page->Element_Present[Tag_Id_Of(name)]);
    EXPECT_FALSE(page->Element_Present[Tag_Id_Of("HEAD")]);
    // The walk did meet free text, but text does not mark its own tag number as present.
    EXPECT_FALSE(page->Element_Present[Tag_Text]);
    // No image is linked, so nothing is added to the size of the page itself.
    EXPECT_EQ(page->Total_Size, page->Size);
}

// The title is the text standing directly in the TITLE element: text inside a nested B does not
// count, so "<B>bold</B>plain" gives "plain". A later TITLE replaces an earlier one even when it
// is empty, which a loader that skips empty titles would get wrong.
TEST(Html_Page, Takes_The_Title_From_The_Last_Title_Element) {
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"<TITLE>Home</TITLE>", "Home"},
        {"<TITLE><B>Home</B></TITLE>", ""},
        {"<TITLE>First</TITLE><TITLE>Second</TITLE>", "Second"},
        {"<TITLE>First</TITLE><TITLE></TITLE>", ""},
        {"<TITLE><B>bold</B>plain</TITLE>", "plain"},
        {"<title>Home", ""},  // never closed: no content
        {"<P>No title", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTemp_Folder temp;
        EXPECT_EQ(Open_Page(temp.Write("a.htm", c.text))->Title, c.title);
    }
}

// SCRIPT and EMBED still appear as compound elements, hence their empty brackets, but the walk
// goes on behind their end tags. META shows no brackets because it is not compound, and a comment
// leaves no trace in the tree.
TEST(Html_Page, Skips_The_Content_Of_Script_Embed_And_Meta) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"<SCRIPT>if (a) <B>x</B></SCRIPT><I>y</I>", "SCRIPT() I('y')"},
        {"<EMBED SRC=a.mid><B>x</B></EMBED>after", "EMBED() 'after'"},
        {"<!DOCTYPE html><!-- note --><META NAME=a>text", "!DOCTYPE META 'text'"},
        // Without its end tag a SCRIPT has no content, and the walk goes on.
        {"<SCRIPT>x<B>y</B>", "SCRIPT() 'x' B('y')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTemp_Folder temp;
        const auto page = Open_Page(temp.Write("a.htm", c.text));
        EXPECT_EQ(Walked_Tree(*page), c.tree);
    }
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<SCRIPT><B>x</B></SCRIPT>"));
    EXPECT_TRUE(page->Element_Present[Tag_Script]);
    EXPECT_FALSE(page->Element_Present[Tag_B]);  // not met by the walk
}

TEST(Html_Page, Walks_Tags_Closed_Out_Of_Order_Once) {
    // B holds tokens 1-3 and I tokens 2-5: I holds what stands up to its own
    // end tag, B ends with it, and nothing is walked twice.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"<B><I>text</B>more</I>", "B(I('text' 'more'))"},
        {"<B><I>text</B>more</I>after", "B(I('text' 'more')) 'after'"},
        {"<U><B><I>x</B>y</U>z</I>w", "U(B(I('x' 'y' 'z'))) 'w'"},
        {"<B><SCRIPT>x</B></SCRIPT>y", "B(SCRIPT()) 'y'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTemp_Folder temp;
        const auto page = Open_Page(temp.Write("a.htm", c.text));
        EXPECT_EQ(Walked_Tree(*page), c.tree);
    }
}

TEST(Html_Page, Checks_A_Tag_In_Elements_Closed_Out_Of_Order_Once) {
    // The link stands inside I, past the end tag of the B around it: one
    // link, one message, one permitted-content finding for the TR in I.
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<B><I>x</B><A HREF=\"missing.htm\">y</A><TR></TR></I>");
    const auto page = Open_Page(path);
    EXPECT_EQ(page->Links.Count(), 1u);
    const std::vector<std::string> texts = Texts(page->Log);
    // Compares the start of a message alone, because what follows it differs with the URL or the
    // kind of finding.
    const auto count = [&](std::string_view start) {
        return std::ranges::count_if(texts, [&](const std::string& text) { return text.starts_with(start); });
    };
    EXPECT_EQ(count("URL Not Found"), 1);
    EXPECT_EQ(count("Element <I> enclosing <TR>"), 1);
    // TR stands directly in I, so B, which merely stretches around both, must not be blamed for it
    // as well.
    EXPECT_EQ(count("Element <B>"), 0);
    EXPECT_EQ(page->Log.Missing_References().size(), 1u);
}

TEST(Html_Page, Keeps_Each_Of_Many_Broken_Links_Once_In_Page_Order_After_Its_Links_Go) {
    // Enough links that the page's lists fill many chunks; every third link
    // leads to a page that is there, and some to a missing name in the page.
    TTemp_Folder temp;
    temp.Write("here.htm", "<P>here</P>");
    // Gives here.htm for 0, gone1.htm for 1, #no2 for 2, here.htm for 3 and so on. The branches
    // that build a string make the return type std::string, so the literal is converted too.
    const auto target_of = [](int i) {
        return i % 3 == 0   ? "here.htm"
               : i % 3 == 1 ? "gone" + std::to_string(i) + ".htm"
                            : "#no" + std::to_string(i);
    };
    std::string text;
    std::vector<std::string> expected;
    // Of 2500 links 834 lead to here.htm, 833 to missing files and 833 to missing names, so 1666
    // missing references are expected. That is more than the Message_Limit of 1000 in the
    // settings, which must not shorten the list of references.
    constexpr int Count = 2500;
    for (int i = 0; i < Count; ++i) {
        text += "<A HREF=\"" + target_of(i) + "\">x</A>\n";
        if (i % 3 != 0) expected.push_back(target_of(i));
    }
    const auto page = Open_Page(temp.Write("a.htm", text));
    ASSERT_EQ(page->Links.Count(), static_cast<std::size_t>(Count));
    for (const int i : {0, 1, 1000, Count - 1})
        EXPECT_EQ(page->Links.Item(static_cast<std::size_t>(i)).HRef(), target_of(i));
    // Run both before and after the links are released, so the references must not lean on the
    // storage of the links they came from. A failing ASSERT inside leaves just this lambda, so the
    // second run still takes place.
    const auto check = [&] {
        const auto& missing = page->Log.Missing_References();
        ASSERT_EQ(missing.size(), expected.size());
        std::vector<std::string> targets;
        std::vector<std::string> anchors;
        for (const TMissing_Reference& reference : missing)
            (reference.Kind == TMissing_Kind::Anchor ? anchors : targets).emplace_back(reference.Reference());
        // The links to missing files come in page order as the walk meets them;
        // the links to missing names follow, once the page's names are known.
        std::vector<std::string> in_order = targets;
        in_order.insert(in_order.end(), anchors.begin(), anchors.end());
        std::vector<std::string> expected_order;
        for (const std::string& target : expected)
            if (target[0] != '#') expected_order.push_back(target);
        for (const std::string& target : expected)
            if (target[0] == '#') expected_order.push_back(target);
        EXPECT_EQ(in_order, expected_order);
        EXPECT_EQ(missing[1].Start.Line, 4) << "the second link to a missing file, on line 5";
    };
    check();
    page->Release_Links();
    EXPECT_EQ(page->Links.Count(), 0u);
    check();
}

TEST(Html_Page, Closes_Elements_Whose_End_Tag_Was_Left_Out) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<UL><LI>one<LI>two</UL><P>a<P>b"));
    // A new LI closes the one before it and </UL> closes the last, just as the second P closes the
    // first. Nothing closes the second P, so it has no content and "b" follows it as a sibling.
    EXPECT_EQ(Walked_Tree(*page), "UL(LI('one') LI('two')) P('a') P() 'b'");
}

TEST(Html_Page, Reports_A_Missing_Required_End_Tag_On_Its_Start_Tag) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<TITLE>t</TITLE>\n<b>bold");
    const std::string open_without_close = Text_Of(K::Open_Without_Close) + ":<b>";
    const auto page = Open_Page(path);
    std::vector<const TLocated_Logged_Message*> found;
    for (const TMessage_Ptr& message : page->Log.Messages())
        if (message->Text == open_without_close) found.push_back(message->As_Located());
    // Both checks have to stop the test: found[0] needs an entry, and As_Located gives null for a
    // message that has no position.
    ASSERT_EQ(found.size(), 1u);
    ASSERT_NE(found[0], nullptr);
    // Lines count from 0 and columns from 1, with the last column included, so "<b>" on the second
    // line runs from column 1 to 3. The third number runs on across lines: the 16 characters of
    // the first line and one more come before the tag, which puts it at 18 to 20.
    EXPECT_EQ(found[0]->Start, (TText_Location{1, 1, 18}));
    EXPECT_EQ(found[0]->Finish, (TText_Location{1, 3, 20}));
    EXPECT_EQ(found[0]->Level, TMessage_Level::Warning);

    // Either switch alone must silence the message: inspection off with warnings on, or warnings
    // off with inspection on.
    for (const TSwitches switches : {TSwitches{.inspect = false}, TSwitches{.warnings = false}}) {
        const auto quiet = Open_Page(path, Page_Settings(switches));
        for (const std::string& text : Texts(quiet->Log)) EXPECT_NE(text, open_without_close);
    }
}

TEST(Html_Page, Builds_A_Deeply_Nested_Tree_Without_Exhausting_The_Stack) {
    // Deep enough that building, walking or releasing the tree with one nested call per level
    // would be likely to run out of stack.
    constexpr int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<B>\n";
    // The first end tag follows on the same line, so no appended blank gets into the text and the
    // innermost element reads B('core').
    text += "core";
    for (int i = 0; i < depth; ++i) text += "</B>\n";
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("deep.htm", text), Page_Settings({.inspect = false}));
    TTree_Recorder recorder;
    page->Load(Page_Settings({.inspect = false}), &recorder);
    EXPECT_EQ(recorder.Deepest_Level(), depth);
    EXPECT_NE(recorder.Tree().find("B('core')"), std::string::npos);
    // Releases the tokens and the tree within the test itself, so that letting go of the deep
    // nesting is covered as well as building it.
    page->Unload();
}

TEST(Html_Page, Logs_The_Time_After_Located_Messages_And_Before_The_Hints) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<b>" + std::string(76800, 'x'));
    const auto page = Open_Page(path, Page_Settings({.load_times = true}));
    // Three bytes of tag and 76800 of text. At 28800 this counts as 12 seconds, over the limit of
    // 10, so the time message is due.
    EXPECT_EQ(page->Total_Size, 76803);
    EXPECT_EQ(
        Texts(page->Log),
        (std::vector<std::string>{
            Text_Of(K::Open_Without_Close) + ":<b>",
            "Typical download time (at 28800) will be 12 seconds. Total download size (including images) "
            "is 76803 bytes",
            Text_Of(K::No_Outbound_Links), Text_Of(K::No_Title), Text_Of(K::Physical_Elements)}));
}

// The page has 16 bytes of title and 100000 of text, more than the 76803 bytes that draw a time
// message elsewhere. The message can therefore be absent just because of the settings.
TEST(Html_Page, Skips_The_Time_Without_A_Speed_Or_With_Load_Times_Off) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<TITLE>t</TITLE>" + std::string(100000, 'x'));
    TInspection_Settings no_speed = Page_Settings({.load_times = true});
    // A speed of 1 counts as none being set. Taken as a real speed it would give an enormous time
    // and certainly a message.
    no_speed.Bits_Per_Second = 1;
    TInspection_Settings off = Page_Settings();
    for (const TInspection_Settings& settings : {no_speed, off}) {
        const auto page = Open_Page(path, settings);
        EXPECT_EQ(page->Total_Size, 100016);
        for (const TMessage_Ptr& message : page->Log.Messages()) EXPECT_NE(message->Severity, "Time");
    }
}

// The page has no title and holds a B, which both draw hints in other tests when inspection is on.
TEST(Html_Page, Gives_No_Page_Wide_Hints_Without_Inspect) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<FRAMESET><FRAME></FRAMESET><B>x</B>"),
                                Page_Settings({.inspect = false}));
    EXPECT_EQ(page->Log.Count(), 0u);
}

// Links, anchors and sizes through the real loading path

TEST(Html_Page, Collects_Links_And_Runs_The_Links_Pass) {
    TTemp_Folder temp;
    temp.Write("site/logo.gif", std::string(1000, 'g'));
    temp.Write("site/page.html", std::string(5000, 'p'));
    temp.Write("site/setup.exe", std::string(7000, 'e'));
    const std::string path =
        temp.Write("site/index.htm",
                   "<TITLE>Home</TITLE><A NAME=top>Top</A>\n"
                   "<IMG SRC=logo.gif ALT=logo WIDTH=1 HEIGHT=1>"
                   "<IMG SRC=logo.gif ALT=again WIDTH=1 HEIGHT=1>\n"
                   "<IMG SRC=missing.gif ALT=gone WIDTH=1 HEIGHT=1>\n"
                   "<A HREF=page.htm>page</A> <A HREF=\"#TOP\">up</A> <A HREF=#nowhere>x</A>\n"
                   "<A HREF=\"search.cgi?q=1#r\">find</A> <A HREF=mailto:me@example.com>me</A>\n"
                   "<A HREF=nofile.htm>none</A> <A HREF=setup.exe>get</A>\n"
                   "<A HREF=http://www.example.com/x.gif>far</A>\n");
    const auto page = Open_Page(path);
    // One row for each link in page order. <A NAME=top> has no row because it is an anchor and not
    // a link.
    struct TExpected {
        const char* href;
        TURL_State state;
        std::uint8_t anchor_state;
    };
    // The query and the fragment are cut from HRef, so "search.cgi?q=1#r" is listed as search.cgi.
    // Links that consist of a fragment alone point into this page: their file is found, and the
    // name is then looked up among the page's anchors. For #nowhere that lookup fails, which shows
    // in Anchor_State but adds no message to the log compared at the end.
    const TExpected expected[] = {
        {"logo.gif", TURL_State::Found, Anchor_Unchecked},
        {"logo.gif", TURL_State::Found, Anchor_Unchecked},
        {"missing.gif", TURL_State::Missing, Anchor_Unchecked},
        {"page.htm", TURL_State::Found, Anchor_Unchecked},
        {"#TOP", TURL_State::Found, Anchor_Found},  // NAME=top, compared without regard to case
        {"#nowhere", TURL_State::Found, Anchor_Missing},
        {"search.cgi", TURL_State::Missing, Anchor_Unchecked},
        {"mailto:me@example.com", TURL_State::Remote, Anchor_Unchecked},
        {"nofile.htm", TURL_State::Missing, Anchor_Unchecked},
        {"setup.exe", TURL_State::Found, Anchor_Unchecked},
        {"http://www.example.com/x.gif", TURL_State::Remote, Anchor_Unchecked},
    };
    // Has to stop the test on a wrong count, since the loop reads the links by the index of the
    // expected rows.
    ASSERT_EQ(page->Links.Count(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].href);
        const TExpanded_URL& link = page->Links.Item(i);
        EXPECT_EQ(link.HRef(), expected[i].href);
        EXPECT_EQ(link.State, expected[i].state);
        EXPECT_EQ(link.Anchor_State, expected[i].anchor_state);
    }
    EXPECT_EQ(page->Links.Item(3).Path(), temp.Path("site/page.html"));  // the other extension was found
    EXPECT_EQ(page->Links.Item(6).File_Kind, TFile_Kind::Other_File);
    // The link #TOP names no file, so its path is that of the page it stands in.
    EXPECT_EQ(page->Links.Item(4).Path(), path);
    ASSERT_EQ(page->Anchors.Count(), 1u);
    EXPECT_EQ(page->Anchors.Item(0), "top");

    // The page and each image link, the one linked twice counted twice; the
    // missing image, the pages, the program and the remote image add nothing.
    EXPECT_EQ(page->Total_Size, page->Size + 2 * 1000);

    // Missing targets are reported, mail addresses never; no page-wide hint is due.
    EXPECT_EQ(Texts(page->Log), (std::vector<std::string>{"URL Not Found: URL \"missing.gif\"",
                                                          "URL Not Found: URL \"search.cgi\"",
                                                          "URL Not Found: URL \"nofile.htm\""}));
}

// The link and the anchor are gathered even with inspection and the broken-link check both off.
// The settings decide what is reported: nofile.htm does not exist, yet the log stays empty.
TEST(Html_Page, Collects_Links_Whatever_The_Settings) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<A HREF=nofile.htm>x</A><A NAME=here>y</A>");
    TInspection_Settings settings = Page_Settings({.inspect = false});
    settings.Broken_Links = false;
    const auto page = Open_Page(path, settings);
    EXPECT_EQ(page->Links.Count(), 1u);
    EXPECT_EQ(page->Anchors.Count(), 1u);
    EXPECT_EQ(page->Log.Count(), 0u);
}

TEST(Html_Page, Estimates_The_Download_Time_Of_The_Page_And_Its_Images) {
    TTemp_Folder temp;
    temp.Write("a.gif", std::string(32000, 'a'));
    temp.Write("b.gif", std::string(32000, 'b'));
    std::string text =
        "<TITLE>t</TITLE><IMG SRC=a.gif ALT=a WIDTH=1 HEIGHT=1><IMG SRC=b.gif ALT=b WIDTH=1 HEIGHT=1>";
    // Fills the page up to exactly 12800 bytes whatever the length of the markup, so that with two
    // images of 32000 bytes the total is 76800.
    text += std::string(12800 - text.size(), 'x');
    const std::string path = temp.Write("a.htm", text);
    TInspection_Settings settings = Page_Settings({.load_times = true});
    const auto page = Open_Page(path, settings);
    EXPECT_EQ(page->Total_Size, 76800);
    // The time message stands alone: the page has a title, and its image links are enough to keep
    // away the hint about missing outbound links.
    EXPECT_EQ(Texts(page->Log),
              std::vector<std::string>{"Typical download time (at 28800) will be 12 seconds. Total "
                                       "download size (including images) is 76800 bytes"});
    // The time is now equal to the limit, and the message is due just for times above it.
    settings.Time_Limit = 12;
    EXPECT_EQ(Open_Page(path, settings)->Log.Count(), 0u);
}

// A mail address or a link to a missing file counts as outbound, while links to names in the page
// itself do not. Several file URLs together give a single hint, and the scheme is recognised in
// upper, lower or mixed case.
TEST(Html_Page, Hints_About_Pages_That_Link_Nowhere_Or_Through_File_URLs) {
    const struct {
        const char* name;
        const char* links;
        std::vector<K> kinds;
    } cases[] = {
        {"only links to its own anchors",
         "<A NAME=a>a</A><A HREF=#a>a</A><A HREF=#b>b</A>",
         {K::No_Outbound_Links}},
        {"no link at all", "text", {K::No_Outbound_Links}},
        {"only a mail address", "<A HREF=mailto:me@example.com>me</A>", {}},
        {"only a missing file", "<A HREF=nofile.htm>x</A>", {}},
        {"three file URLs",
         "<A HREF=file:///a.htm>a</A><A HREF=FILE:///b.htm>b</A><A HREF=File:/c.htm>c</A>",
         {K::Absolute_File_URL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTemp_Folder temp;
        TInspection_Settings settings = Page_Settings();
        // Some of the cases link to files that do not exist. With the check for broken links off,
        // the log holds the page-wide hints alone and can be compared whole.
        settings.Broken_Links = false;
        const auto page = Open_Page(temp.Write("a.htm", std::string("<TITLE>t</TITLE>") + c.links), settings);
        std::vector<std::string> expected;
        for (K kind : c.kinds) expected.push_back(Text_Of(kind));
        EXPECT_EQ(Texts(page->Log), expected);
    }
}

TEST(Html_Page, Checks_Inner_Elements_Before_The_Elements_That_Hold_Them) {
    TTemp_Folder temp;
    const auto page = Open_Page(
        temp.Write("a.htm", "<TITLE>t</TITLE><A HREF=b.htm><SELECT><B><TABLE>x</TABLE></B></SELECT></A>"));
    // The link of A is reported before anything about its content. The findings on content then
    // run outwards from TABLE, the innermost element, to A, and the page-wide hint comes last.
    EXPECT_EQ(Texts(page->Log), (std::vector<std::string>{
                                    "URL Not Found: URL \"b.htm\"",
                                    "Element <TABLE> enclosing free text is non-standard HTML",
                                    "Element <B> enclosing <TABLE> is non-standard HTML",
                                    "Element <SELECT> enclosing <B> is non-standard HTML",
                                    "Element <A> enclosing <SELECT> is non-standard HTML",
                                    Text_Of(K::Physical_Elements),
                                }));
}

TEST(Html_Page, Neither_Walks_Nor_Checks_Script_Content) {
    TTemp_Folder temp;
    const auto page =
        Open_Page(temp.Write("a.htm", "<TITLE>t</TITLE><SCRIPT><IMG SRC=a.gif><TABLE>x</TABLE></SCRIPT>"));
    EXPECT_EQ(page->Links.Count(), 0u);
    EXPECT_FALSE(page->Element_Present[Tag_Img]);
    // The hint about outbound links is due because the image inside SCRIPT adds no link. The TABLE
    // around free text, a finding elsewhere, is not reported either.
    EXPECT_EQ(Texts(page->Log), std::vector<std::string>{Text_Of(K::No_Outbound_Links)});
}

TEST(Html_Page, Load_Again_Collects_Links_Afresh) {
    TTemp_Folder temp;
    temp.Write("a.gif", std::string(100, 'a'));
    const auto page = Open_Page(temp.Write("a.htm", "<A NAME=top><IMG SRC=a.gif></A>"));
    EXPECT_EQ(page->Total_Size, page->Size + 100);
    // The page is still loaded at this point. Load has to drop the links, anchors and total of the
    // first run, or there would be two links and a size of page->Size + 200.
    page->Load(Page_Settings());
    EXPECT_EQ(page->Links.Count(), 1u);
    EXPECT_EQ(page->Anchors.Count(), 1u);
    EXPECT_EQ(page->Total_Size, page->Size + 100);
}

TEST(Html_Page, Unload_Keeps_Links_And_Anchors) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<A NAME=top HREF=b.htm>b</A>"));
    // The address is kept to show that Unload leaves the link objects where they are, so pointers
    // to them stay good. The one A element, with both NAME and HREF, gives a link and an anchor.
    const TExpanded_URL* link = &page->Links.Item(0);
    page->Unload();
    ASSERT_EQ(page->Links.Count(), 1u);
    EXPECT_EQ(&page->Links.Item(0), link);
    EXPECT_EQ(link->HRef(), "b.htm");
    EXPECT_EQ(page->Anchors.Count(), 1u);
}

// Files that cannot be analysed

struct TUnreadable_Case {
    const char* name;
    std::function<std::string(const TTemp_Folder&)> make;  ///< gives the page's path
    // Takes the path because the expected text may contain it, and the path is not known until the
    // folder of the case has been made.
    std::function<std::string(const std::string&)> message;
};

// Shared by the cases of unreadable files: the page counts as loaded, keeps no lines, tokens or
// links, and its log holds one system message without a position. The count is asserted first
// because the next step reads message 0; the helper returns void, as ASSERT requires.
void Expect_One_System_Message(const THtml_Page& page, const std::string& text) {
    EXPECT_TRUE(page.Loaded);
    ASSERT_EQ(page.Log.Count(), 1u);
    const TLogged_Message& message = *page.Log.Messages()[0];
    EXPECT_EQ(message.As_Located(), nullptr);
    EXPECT_EQ(message.Level, TMessage_Level::System);
    EXPECT_EQ(message.Severity, "SYSTEM");
    EXPECT_EQ(message.Text, text);
    EXPECT_EQ(page.Links.Count(), 0u);
    EXPECT_EQ(page.Lines.Count(), 0);
    EXPECT_EQ(page.Structure.Tokens.Count(), 0);
    EXPECT_EQ(page.Log.Counts().Count_Of(TMessage_Level::System), 1);
}

TEST(Html_Page, A_File_That_Cannot_Be_Analysed_Stays_A_Page_With_One_System_Message) {
    // Gives a function that puts the path and the reason together when the case runs. The inner
    // lambda copies just the pointer, which holds because the reasons are string literals.
    const auto unable = [](const char* reason) {
        return [reason](const std::string& path) { return "Unable to read " + path + ": " + reason; };
    };
    // For messages that do not name the file; the path is taken and ignored so that both kinds fit
    // the same member.
    const auto fixed = [](const char* text) {
        return [text](const std::string&) { return std::string(text); };
    };
    // Each case makes its own kind of file under the name a.htm, so the name gives no clue to the
    // loader. The binary content is passed with its length of 9, because a NUL stands inside it
    // and would otherwise end the text early.
    const TUnreadable_Case cases[] = {
        {"empty file", [](const TTemp_Folder& t) { return t.Write("a.htm", ""); },
         fixed("Zero lines in file")},
        {"only line ends", [](const TTemp_Folder& t) { return t.Write("a.htm", "\r\n\n\r"); },
         fixed("No text in file")},
        {"binary file",
         [](const TTemp_Folder& t) { return t.Write("a.htm", std::string("GIF89a\x01\x00\x02", 9)); },
         unable("not a text file (it holds a NUL byte)")},
        {"NUL late in a page",
         [](const TTemp_Folder& t) {
             // The NUL comes after a complete link and 100000 blanks. The link must not be kept
             // from the part before it, since the shared check expects no links at all.
             return t.Write("a.htm", "<A HREF=b.htm>b</A>" + std::string(100000, ' ') + std::string(1, '\0'));
         },
         unable("not a text file (it holds a NUL byte)")},
        {"folder named like a page", [](const TTemp_Folder& t) { return t.Make_Folder("a.htm"); },
         unable("Is a directory")},
        {"broken symbolic link",
         [](const TTemp_Folder& t) {
             // The target comes first and the link second. Nothing is ever made at gone.htm, yet
             // this must give a message, unlike a page whose path does not exist at all.
             std::filesystem::create_symlink(t.Path("gone.htm"), t.Path("a.htm"));
             return t.Path("a.htm");
         },
         unable("broken symbolic link")},
        {"loop of symbolic links",
         [](const TTemp_Folder& t) {
             // Each link leads to the other, so following them does not reach a file.
             std::filesystem::create_symlink(t.Path("b.htm"), t.Path("a.htm"));
             std::filesystem::create_symlink(t.Path("a.htm"), t.Path("b.htm"));
             return t.Path("a.htm");
         },
         unable("a loop of symbolic links")},
        {"named pipe",
         [](const TTemp_Folder& t) {
             ::mkfifo(t.Path("a.htm").c_str(), 0644);
             // A plain open of a pipe for reading waits until something opens it for writing. The
             // loader has to notice the kind of file before that, or this case would hang.
             return t.Path("a.htm");
         },
         unable("not a regular file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTemp_Folder temp;
        const std::string path = c.make(temp);
        // Declared ahead of the assertion because the statement inside ASSERT_NO_THROW has a scope
        // of its own, and the page is needed after it.
        std::unique_ptr<THtml_Page> page;
        // Load times are on, so the check for a single message also shows that no time is logged
        // for such a file.
        ASSERT_NO_THROW(page = Open_Page(path, Page_Settings({.load_times = true})));
        Expect_One_System_Message(*page, c.message(path));
        EXPECT_EQ(page->Total_Size, page->Size);
        EXPECT_EQ(page->Title, "");
    }
}

TEST(Html_Page, A_File_Without_Read_Permission_Stays_A_Page) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<TITLE>secret</TITLE>");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // The temporary folder is open to its owner alone when made. Letting others pass through it
    // makes the file itself the one obstacle, and the path can still be looked up.
    std::filesystem::permissions(temp.Path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    // Root may read a file whatever its permissions, so the check is made without those rights. It
    // is folded into one bool, the answer that Holds_Unprivileged hands back.
    const bool kept = test::Holds_Unprivileged([&path] {
        const auto page = Open_Page(path);
        // The file can be seen but not opened: it exists, the failure is in the log, and there is
        // no notice because its facts could be read.
        return page->Exists && page->Log.Count() == 1 && page->Log.Notices().empty() &&
               page->Log.Messages()[0]->Text == "Unable to read " + path + ": Permission denied" &&
               page->Log.Messages()[0]->Level == TMessage_Level::System && page->Total_Size == page->Size;
    });
    EXPECT_TRUE(kept);
}

TEST(Html_Page, Keeps_A_Notice_When_The_Facts_Of_Its_File_Cannot_Be_Read) {
    TTemp_Folder temp;
    const std::string path = temp.Write("locked/a.htm", "<TITLE>locked</TITLE>");
    // Without the right to pass through the folder even the facts of the file are out of reach.
    // This differs from an unreadable file in an open folder, where Exists is still true.
    std::filesystem::permissions(temp.Path("locked"), std::filesystem::perms::none);
    std::filesystem::permissions(temp.Path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    const bool warned = test::Holds_Unprivileged([&path] {
        const auto page = Open_Page(path);
        const std::vector<TNotice>& notices = page->Log.Notices();
        // The failure is told twice: as a notice with a caption, and as the usual message in the
        // log. Access_Failed tells this page apart from one whose file is just missing, as Exists
        // is false for both.
        return page->Access_Failed && !page->Exists && notices.size() == 1 &&
               notices[0].Caption == "Error opening file" &&
               notices[0].Text == "Brindle trapped an exception accessing " + path +
                                    " possibly due to competing Explore processes." &&
               page->Log.Count() == 1 &&
               page->Log.Messages()[0]->Text == "Unable to read " + path + ": Permission denied";
    });
    // Comes before the expectation and the end of the test because TTemp_Folder ignores errors
    // while removing: a folder still locked could be left behind without a word.
    std::filesystem::permissions(temp.Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(warned);
}

TEST(Html_Page, Keeps_No_Notice_For_A_File_Whose_Facts_Were_Read) {
    TTemp_Folder temp;
    EXPECT_TRUE(Open_Page(temp.Write("a.htm", "<P>x"))->Log.Notices().empty());
    // Finding that there is no file is an answer and not a failure, so it gives no notice.
    EXPECT_TRUE(Open_Page(temp.Path("missing.htm"))->Log.Notices().empty());
}

// Unloading and loading again

TEST(Html_Page, Unload_Keeps_The_Summary_And_Releases_The_Rest) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<TITLE>Home</TITLE><b>bold"));
    const std::vector<std::string> texts = Texts(page->Log);
    // The stamp is compared after unloading in addition to the texts, so Unload must leave the log
    // untouched and not build an equal one again.
    const TLog_Stamp stamp = page->Log.Stamp();
    page->Unload();
    EXPECT_FALSE(page->Loaded);
    EXPECT_EQ(page->Lines.Count(), 0);
    EXPECT_EQ(page->Structure.Tokens.Count(), 0);
    EXPECT_EQ(page->Title, "Home");
    EXPECT_EQ(Texts(page->Log), texts);
    EXPECT_EQ(page->Log.Stamp(), stamp);
    EXPECT_TRUE(page->Element_Present[Tag_B]);
}

TEST(Html_Page, Unload_Gives_Back_The_Memory_Of_Text_And_Tokens) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<P>word <B>bold</B> text\n";
    TTemp_Folder temp;
    const std::string path = temp.Write("big.htm", text);
    // The log outlives Unload, so its messages would count as memory held. With inspection off
    // they stay out of the measure.
    const TInspection_Settings settings = Page_Settings({.inspect = false});
    // Blocks this large are mapped on their own, outside the ordinary count.
    const auto in_use = [] {
        // The first figure is what is in use in the ordinary heap and the second what sits in
        // blocks mapped on their own; text and tokens may be in either.
        const struct mallinfo2 info = ::mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Taken after the text, path and settings have been made, so the differences come from the
    // page alone.
    const std::size_t before = in_use();
    const auto page = Open_Page(path, settings);
    const std::size_t loaded = in_use();
    page->Unload();
    const std::size_t after = in_use();
    // Some allocators keep no statistics (the sanitizers' among them).
    if (loaded == before) GTEST_SKIP() << "the allocator keeps no statistics";
    // The text is 20000 lines of 25 bytes, 500000 in all. A loaded page must hold more than that,
    // which also proves that the figures react to it; after unloading, less than 16384 bytes may
    // remain for the page and its summary.
    EXPECT_GT(loaded - before, text.size());
    EXPECT_LT(after - before, 16384u) << "held after unloading";
}

TEST(Html_Page, Load_Again_Starts_Afresh) {
    TTemp_Folder temp;
    const std::string path = temp.Write("a.htm", "<TITLE>Home</TITLE><b>bold");
    const auto page = Open_Page(path);
    const std::vector<std::string> texts = Texts(page->Log);
    page->Unload();
    temp.Write("a.htm", "<I>x</I>");
    page->Load(Page_Settings());
    EXPECT_TRUE(page->Loaded);
    EXPECT_EQ(page->Title, "");
    EXPECT_FALSE(page->Element_Present[Tag_B]);
    EXPECT_TRUE(page->Element_Present[Tag_I]);
    EXPECT_EQ(Texts(page->Log), (std::vector<std::string>{Text_Of(K::No_Outbound_Links), Text_Of(K::No_Title),
                                                          Text_Of(K::Physical_Elements)}));
    page->Load(Page_Settings());  // loaded: unloads first
    EXPECT_EQ(Walked_Tree(*page), "I('x')");
}

// Renaming

TEST(Html_Page, Change_Extension_Renames_The_File) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<P>x"));
    TNotice failure;
    // The number picks the extension: 0 gives .html and 1 gives .htm. With 2 the name stays as it
    // is, and that counts as success.
    EXPECT_TRUE(page->Change_Extension(2, failure));
    EXPECT_EQ(page->Path, temp.Path("a.htm"));
    EXPECT_TRUE(page->Change_Extension(0, failure));
    EXPECT_EQ(page->Path, temp.Path("a.html"));
    EXPECT_TRUE(std::filesystem::exists(temp.Path("a.html")));
    EXPECT_TRUE(page->Change_Extension(1, failure));
    EXPECT_EQ(page->Path, temp.Path("a.htm"));
    // None of the successful calls may write to the notice, so it still equals a fresh one.
    EXPECT_EQ(failure, TNotice{});
}

TEST(Html_Page, A_Failed_Rename_Gives_A_Notice_And_Keeps_The_Path) {
    TTemp_Folder temp;
    const auto page = Open_Page(temp.Write("a.htm", "<P>x"));
    // The new name is already in use. A plain rename on this platform would replace that file
    // silently, so the page has to refuse, and the content "taken" read back afterwards shows that
    // the other file survived.
    temp.Write("a.html", "taken");
    TNotice failure;
    EXPECT_FALSE(page->Change_Extension(0, failure));
    EXPECT_EQ(page->Path, temp.Path("a.htm"));
    EXPECT_EQ(temp.Read("a.html"), "taken");
    EXPECT_EQ(failure.Caption, "Extension not changed");
    EXPECT_EQ(failure.Text, "Could not change file extension of " + temp.Path("a.htm") + " to .html");
}

// The page list

TEST(HTML_Page_List, Finds_Pages_By_Exact_Path) {
    TTemp_Folder temp;
    THTML_Page_List pages;
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), -1);
    pages.Add(Open_Page(temp.Write("a.htm", "<P>a")));
    pages.Add(Open_Page(temp.Write("B.htm", "<P>b")));
    pages.Add(Open_Page(temp.Path("missing.htm")));
    // A second page with a path already listed is accepted and counted, but a lookup goes on
    // giving the first one's position, 0.
    pages.Add(Open_Page(temp.Path("a.htm")));  // the same path again
    EXPECT_EQ(pages.Count(), 4u);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), 0);
    EXPECT_EQ(pages.Index_Of(temp.Path("B.htm")), 1);
    EXPECT_EQ(pages.Index_Of(temp.Path("missing.htm")), 2);
    // Paths are compared exactly: neither another letter case nor a blank at the end finds a page.
    EXPECT_EQ(pages.Index_Of(temp.Path("b.htm")), -1);
    EXPECT_EQ(pages.Index_Of(temp.Path("A.htm")), -1);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm ")), -1);
    EXPECT_EQ(pages.Item(1).Path, temp.Path("B.htm"));
    // With four pages the last index is 3, so 4 is the first one out of range. It throws, as does
    // adding a null page, which the list would otherwise have to guard against at each use.
    EXPECT_THROW(pages.Item(4), std::out_of_range);
    EXPECT_THROW(pages.Add(nullptr), std::invalid_argument);
    pages.Clear();
    EXPECT_EQ(pages.Count(), 0u);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), -1);
}

TEST(HTML_Page_List, Extract_If_Keeps_The_Order_And_The_Index) {
    TTemp_Folder temp;
    THTML_Page_List pages;
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"})
        pages.Add(Open_Page(temp.Write(name, "<P>x")));
    // The pages that match are handed over in list order and leave the list. Those that stay move
    // up, b.htm from 1 to 0 and d.htm from 3 to 1, so the positions used for the lookup must be
    // worked out again.
    std::vector<std::unique_ptr<THtml_Page>> dropped = pages.Extract_If([&](const THtml_Page& page) {
        return page.Path == temp.Path("a.htm") || page.Path == temp.Path("c.htm");
    });
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0]->Path, temp.Path("a.htm"));
    EXPECT_EQ(pages.Count(), 2u);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), -1);
    EXPECT_EQ(pages.Index_Of(temp.Path("b.htm")), 0);
    EXPECT_EQ(pages.Index_Of(temp.Path("d.htm")), 1);
    // A page taken out may join another list.
    THTML_Page_List other;
    // The list takes the page over and leaves a null pointer in dropped[0], which must not be used
    // after this.
    other.Add(std::move(dropped[0]));
    EXPECT_EQ(other.Index_Of(temp.Path("a.htm")), 0);
}

TEST(HTML_Page_List, Finds_A_Renamed_Page_Under_Its_New_Path) {
    TTemp_Folder temp;
    THTML_Page_List pages;
    pages.Add(Open_Page(temp.Write("a.htm", "<P>x")));
    // Not on disk yet, so the rename of the first page to the same name can succeed. From then on
    // two pages in the list share that path.
    pages.Add(Open_Page(temp.Path("a.html")));  // missing when made
    pages.Add(Open_Page(temp.Write("b.htm", "<P>x")));
    TNotice failure;
    // The rename is made on the page, with no call to the list, and the lookups below must still
    // find it under the new path and no longer under the old one.
    ASSERT_TRUE(pages.Item(0).Change_Extension(0, failure));
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), -1);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.html")), 0);  // the first of the two
    ASSERT_TRUE(pages.Item(2).Change_Extension(0, failure));
    EXPECT_EQ(pages.Index_Of(temp.Path("b.html")), 2);
    // The first page gives the shared path up again, so a.html must now lead to the second page. A
    // lookup that remembers one page per path would have lost it.
    ASSERT_TRUE(pages.Item(0).Change_Extension(1, failure));
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), 0);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.html")), 1);

    // Telling the list again, or about a page it does not hold, changes nothing.
    pages.Path_Changed(pages.Item(0), temp.Path("a.html"));
    const auto stranger = Open_Page(temp.Path("b.html"));
    // This page has the same path as page 2 but is another object outside the list. The list has
    // to go by the page itself, or the entry for b.html would be lost or changed.
    pages.Path_Changed(*stranger, temp.Path("b.html"));
    EXPECT_EQ(pages.Index_Of(temp.Path("a.htm")), 0);
    EXPECT_EQ(pages.Index_Of(temp.Path("a.html")), 1);
    EXPECT_EQ(pages.Index_Of(temp.Path("b.html")), 2);
    EXPECT_EQ(pages.Index_Of(temp.Path("b.htm")), -1);
}

}  // namespace
}  // namespace brindle
