/*
 * Checks the printable site listing by writing small HTML sites into a temporary folder, exploring
 * them and comparing the listing with expected lines or with the explored tree. Pages are written
 * and options set first, then the exploration runs into a sink, and the listing is built
 * afterwards from the finished exploration and the options as they stand at that moment. One
 * options object serves both steps, so a test can change it in between. Notices gathers what the
 * listings report and is not cleared within a test.
 */
#include "reports/site_listing.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "options/options.h"
#include "options/options_file.h"
#include "walk/site_exploration.h"

namespace brindle {
namespace {

using Lines = std::vector<TPrint_Line>;

// The flags after the text are bold, italic and struck, in that order; these four helpers set at
// most one each.
TPrint_Run Plain(std::string text) { return TPrint_Run{std::move(text)}; }
TPrint_Run Bold(std::string text) { return TPrint_Run{std::move(text), true}; }
TPrint_Run Italic(std::string text) { return TPrint_Run{std::move(text), false, true}; }
TPrint_Run Struck(std::string text) { return TPrint_Run{std::move(text), false, false, true}; }

/// Keeps the text of each node with six spaces per level, as the listing
/// indents its lines.
class TText_Sink : public TNode_Text_Sink {
public:
    void Exploration_Started() override {
        // Both lists must be emptied together: handles restart at 1, and a stale level would
        // otherwise be read for a new node's parent.
        Nodes.clear();
        Levels.clear();
    }

    std::vector<std::string> Nodes;

private:
    // Handles are one-based positions in Levels, which leaves 0 free to mean no parent. The third
    // node added gets handle 3; a child of it reads Levels[2], and if that is 1 the child stands
    // at level 2, behind twelve spaces.
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon, bool) override {
        const std::size_t level = parent == 0 ? 0 : Levels[parent - 1] + 1;
        Levels.push_back(level);
        Nodes.push_back(std::string(level * 6, ' ') + text);
        return Levels.size();
    }
    std::vector<std::size_t> Levels;
};

class Site_Listing_Test : public testing::Test {
protected:
    Site_Listing_Test()
        : Options(TOptions_Environment{Folder.Path("Brindle.Ini"), Folder.Path(),
                                       [](std::string_view) { return std::string(); }}) {
        // Deep enough for the small sites here; tests about the depth limit set their own.
        Options.Set_Number(TNumber_Option::Depth, 9);
    }

    // Returns the absolute path of the written file, which serves both as root and as the text
    // expected on the root's line.
    std::string Page(std::string_view name, std::string_view title, std::string_view body) {
        return Folder.Write(name, "<HTML><HEAD><TITLE>" + std::string(title) + "</TITLE></HEAD><BODY>" +
                                      std::string(body) + "</BODY></HTML>\n");
    }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper, not the
    // test that called it.
    void Explore(std::string_view root) {
        Site.Set_Root(root);
        ASSERT_TRUE(Site.Begin_Scan());
        Site.Execute(Sink, Options);
    }

    // Two bold lines and an empty one, so the root is at index 3 of a full listing.
    Lines Header(const std::string& root) {
        return {{Bold("Site View listing, produced by Brindle " + std::string(Version_Text))},
                {Bold("for Page " + root)},
                {}};
    }

    // Declared before Options, whose initializer already asks it for paths.
    test_support::TTemp_Folder Folder;
    /// What the listings made had to tell the user.
    std::vector<TNotice> Notices;
    TOptions Options;
    TSite_Exploration Site;
    TText_Sink Sink;
};

TEST_F(Site_Listing_Test, Indents_Six_Spaces_Per_Level_Strikes_Missing_And_Italicises_Repeated) {
    const std::string a = Page("a.html", "A",
                               "<A HREF=b.html>b</A> <A HREF=gone.html>x</A> <IMG SRC=pic.gif> <IMG SRC=no.gif>"
                               " <A HREF=\"http://example.com/\">r</A> <A HREF=#top>t</A> <A NAME=top></A>");
    Page("b.html", "B", "<A HREF=a.html>a</A> <A HREF=gone.html>x</A> <A HREF=\"mailto:x@y.z\">m</A>");
    Folder.Write("pic.gif");
    Explore(a);

    Lines expected = Header(a);
    // The order is depth first: the links of b.html come before the rest of the root's. Where a
    // name is styled, its indent is a separate plain run, so the blanks are not struck or italic.
    // The second gone.html is struck rather than italic, and the named anchor gets no line.
    const Lines body = {
        {Plain(a + " (A)")},
        {Plain("      b.html (B)")},
        {Plain("            "), Italic("a.html")},
        {Plain("            "), Struck("gone.html")},
        {Plain("            mailto:x@y.z")},
        {Plain("      "), Struck("gone.html")},
        {Plain("      pic.gif")},
        {Plain("      "), Struck("no.gif")},
        {Plain("      http://example.com/")},
        {Plain("      #top")},
    };
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(Site_Listing(Site, Options, Notices), expected);
    EXPECT_TRUE(Notices.empty());
}

TEST_F(Site_Listing_Test, Right_After_An_Exploration_Lists_Exactly_The_Tree) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A> <A HREF=c.html>c</A> <A HREF=b.html>again</A>");
    Page("b.html", "B", "<A HREF=c.html>c</A> <A HREF=d.html>d</A> <IMG SRC=pic.gif>");
    Page("c.html", "", "<A HREF=#x>x</A> <A HREF=common.html>c</A>");
    Page("d.html", "D", "<A HREF=e.html>e</A>");
    Page("e.html", "E", "");
    Page("common.html", "Common", "");
    Options.Set_Checked(TCheck_Box::HideCommonLinks, true);
    Options.Add_Common_Link(Folder.Path("common.html"));
    // With this limit d.html at level 2 still shows its link, so e.html appears at level 3.
    Options.Set_Number(TNumber_Option::Depth, 2);
    Explore(a);

    const Lines listing = Site_Listing(Site, Options, Notices);
    // Stops here on a mismatch, since the loop indexes the listing by the sink's count. Only text
    // is compared there, as the sink keeps no icon or style.
    ASSERT_EQ(listing.size(), Sink.Nodes.size() + 3);
    for (std::size_t i = 0; i < Sink.Nodes.size(); ++i) EXPECT_EQ(Print_Line_Text(listing[i + 3]), Sink.Nodes[i]);
}

TEST_F(Site_Listing_Test, A_Missing_Root_Prints_The_Header_And_The_Root_Struck_Out) {
    const std::string root = Folder.Path("nothing.html");
    Explore(root);
    Lines expected = Header(root);
    expected.push_back({Struck(root)});
    EXPECT_EQ(Site_Listing(Site, Options, Notices), expected);
}

TEST_F(Site_Listing_Test, A_Page_The_Exploration_Did_Not_Reach_Ends_The_Listing_With_A_Report) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A> <IMG SRC=pic.gif>");
    Page("b.html", "B", "<A HREF=c.html>c</A>");
    Page("c.html", "C", "");
    Options.Set_Number(TNumber_Option::Depth, 0);
    Explore(a);
    // Raised after the walk, so the listing wants the links of b.html, which was read but not
    // followed, and finds c.html unread. It breaks off there: pic.gif, which comes later in the
    // root, is not listed.
    Options.Set_Number(TNumber_Option::Depth, 2);

    Lines expected = Header(a);
    expected.push_back({Plain(a + " (A)")});
    expected.push_back({Plain("      b.html (B)")});
    EXPECT_EQ(Site_Listing(Site, Options, Notices), expected);
    const auto messages = Notices;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Continuing after Exception");
    EXPECT_EQ(messages[0].Text, "Exception handled at 3/900: Aborting Print. Site Print Failure");

    // The whole listing is not to be had, and saying so reports nothing.
    EXPECT_EQ(Whole_Site_Listing(Site, Options), std::nullopt);
    EXPECT_EQ(Notices.size(), 1u);
    // Explored again with the new depth, it is the listing itself.
    ASSERT_TRUE(Site.Begin_Scan());
    Site.Execute(Sink, Options);
    const std::optional<Lines> whole = Whole_Site_Listing(Site, Options);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, Site_Listing(Site, Options, Notices));
    // Still the one notice from the first attempt; the listing just made added none.
    EXPECT_EQ(Notices.size(), 1u);
}

TEST_F(Site_Listing_Test, A_Repeated_Missing_Page_Is_Struck_Out) {
    // Both links resolve to the same missing file, yet each line keeps the link as it was written.
    const std::string a = Page("a.html", "A", "<A HREF=gone.html>1</A> <A HREF=sub/../gone.html>2</A>");
    Explore(a);
    const Lines listing = Site_Listing(Site, Options, Notices);
    ASSERT_EQ(listing.size(), 6u);
    EXPECT_EQ(listing[4], (TPrint_Line{Plain("      "), Struck("gone.html")}));
    EXPECT_EQ(listing[5], (TPrint_Line{Plain("      "), Struck("sub/../gone.html")}));
}

TEST_F(Site_Listing_Test, Pages_That_Let_Their_Links_Go_List_As_Pages_That_Kept_Them) {
    // b.html is met first at the last level and walked again deeper; common.html is hidden.
    const std::string a =
        Page("a.html", "A",
             "<A HREF=c.html>c</A> <A HREF=b.html>b</A> <IMG SRC=pic.gif> <A HREF=#top>t</A>"
             " <A HREF=gone.html>x</A> <A HREF=common.html>c</A> <A NAME=top></A>");
    Page("b.html", "B", "<A HREF=d.html#x>d</A> <A HREF=\"mailto:x@y.z\">m</A> <A HREF=a.html>a</A>");
    Page("c.html", "C", "<A HREF=d.html>d</A>");
    Page("d.html", "D", "<A HREF=b.html>b</A> <A NAME=x></A> <IMG SRC=no.gif>");
    Page("common.html", "Common", "");
    Folder.Write("pic.gif");
    Options.Set_Checked(TCheck_Box::HideCommonLinks, true);
    Options.Add_Common_Link(Folder.Path("common.html"));

    // Depth 2 gives the case described above: b.html is met at level 3 through c.html and d.html,
    // where links are not followed, and then again at level 1 from the root.
    for (const int depth : {0, 1, 2, 9}) {
        SCOPED_TRACE(depth);
        Options.Set_Number(TNumber_Option::Depth, depth);
        TSite_Exploration kept;
        kept.Set_Root(a);
        ASSERT_TRUE(kept.Begin_Scan());
        kept.Execute(Sink, Options);
        Site.Set_Keep_Links(false);
        // Unlike kept, which is new in each round, Site is reused, so its pages are dropped before
        // the next depth is explored.
        Site.Drop_All_Pages();
        Explore(a);

        const Lines listing = Site_Listing(Site, Options, Notices);
        EXPECT_EQ(listing, Site_Listing(kept, Options, Notices));
        // An empty optional would fail this comparison too, so the whole listing must be available
        // although the links were let go.
        EXPECT_EQ(Whole_Site_Listing(Site, Options), std::optional<Lines>(listing));
    }
    EXPECT_TRUE(Notices.empty());
}

}  // namespace
}  // namespace brindle
