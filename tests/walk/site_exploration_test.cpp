/*
 * Runs whole explorations over small sites written to a temporary folder and compares the tree,
 * the status, the page list and the notices with expected rows. A run has a fixed order: set the
 * root, claim the site with Begin_Scan, then call Execute, which leaves the site idle again even
 * after a stop or an exception. Pages stay in the site's list between runs, so a later run walks
 * the same objects unless a drop or a rename run removed them. Sinks derived from the recording
 * one act from inside the walk, which ties a stop, a slow-down or a failure to a known node
 * instead of to timing.
 */
#include "walk/site_exploration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "walk/exploration_fixture.h"

namespace brindle {
namespace {

// c.html is linked from both a.html and b.html. The walk goes down through b.html before it takes
// the second link of a.html, so c.html unfolds below b.html and the link in a.html gives only a
// repeated node. The link of a.html to itself is repeated too, which is what ends the cycle.
TEST_F(Site_Exploration, Walks_Depth_First_In_Document_Order) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A> <A HREF=c.html>c</A> <A HREF=a.html>me</A>");
    Page("b.html", "B", "<A HREF=c.html>c</A> <IMG SRC=pic.gif> <A HREF=\"mailto:x@y.z\">m</A>");
    Page("c.html", "C", "<A HREF=#top>top</A> <A HREF=#nowhere>no</A> <A NAME=TOP></A>");
    Folder.Write("pic.gif");
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)",
                                "      [page] b.html (B)",
                                "            [page] c.html (C)",
                                "                  [anchor] #top",
                                "                  [missing-anchor] #nowhere",
                                "            [image] pic.gif",
                                "            [mail] mailto:x@y.z",
                                "      [repeated] c.html",
                                "      [repeated] a.html"}));
    EXPECT_EQ(Site.Pages().Count(), 3u);
    // The status counts pages, not nodes: a, b and c make 3, while the image, mail and anchor rows
    // add nothing.
    EXPECT_EQ(Site.Status(), "Site Exploration Complete; 3 files with No Inspection comments.");
    EXPECT_FALSE(Site.Exploring());
    // One entry means the sink was told of the page list once in the whole run, with the final
    // count.
    EXPECT_EQ(Sink.Page_List_Updates, (std::vector<std::size_t>{3}));
}

// The title in the row of b.html proves that it was read. Its link to c.html yields neither a node
// nor a page list entry, although the file exists.
TEST_F(Site_Exploration, Depth_Zero_Reads_The_Linked_Pages_But_Follows_None_Of_Their_Links) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A>");
    Page("b.html", "B", "<A HREF=c.html>c</A>");
    Page("c.html", "C", "");
    Options.Set_Number(TNumber_Option::Depth, 0);
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)"}));
    EXPECT_EQ(Site.Pages().Count(), 2u);
}

// Nodes too deep to be shown are still added, only with visible set to false. With Expand at 0 the
// root and its direct children show; c.html and x.gif, both children of b.html, are two levels
// below the root and hidden, and so is y.gif below them.
TEST_F(Site_Exploration, Expand_Decides_Which_Levels_Are_Visible) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A>");
    Page("b.html", "B", "<A HREF=c.html>c</A><IMG SRC=x.gif>");
    Page("c.html", "C", "<IMG SRC=y.gif>");
    Options.Set_Number(TNumber_Option::Expand, 0);
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)",
                                "            [page] c.html (C) (hidden)", "                  [missing-image] y.gif (hidden)",
                                "            [missing-image] x.gif (hidden)"}));
}

// Links of one page are merged by their text, not by their target: the two "b.html" links share a
// node, while "./b.html" reaches the same file under another spelling and gets a node of its own,
// marked repeated.
TEST_F(Site_Exploration, Same_Text_Gives_One_Node_And_Another_Spelling_A_Repeated_One) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>1</A><A HREF=b.html>2</A><A HREF=./b.html>3</A>");
    Page("b.html", "B", "");
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)", "      [repeated] ./b.html"}));
    // With this box cleared the repeated row disappears, but the row for the first visit to b.html
    // stays.
    Options.Set_Checked(TCheck_Box::FilesHTML, false);
    EXPECT_EQ(Explore_Again(), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)"}));
}

// No file d.html is written, so following common.html would add a missing-page row for it. The
// count of 2 shows that common.html itself was not read either.
TEST_F(Site_Exploration, Hidden_Common_Links_Get_No_Node_And_Are_Not_Followed) {
    const std::string a = Page("a.html", "A", "<A HREF=common.html>c</A><A HREF=b.html>b</A>");
    Page("common.html", "Common", "<A HREF=d.html>d</A>");
    Page("b.html", "B", "");
    Options.Add_Common_Link(Folder.Path("common.html"));
    Options.Set_Checked(TCheck_Box::HideCommonLinks, true);
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)"}));
    EXPECT_EQ(Site.Pages().Count(), 2u);
}

TEST_F(Site_Exploration, Remote_Pages_Are_Followed_Only_While_Shown) {
    const std::string a = Page("a.html", "A", "<A HREF=\"http://example.org/x.html\">x</A>");
    EXPECT_EQ(Explore(a), (Rows{"[page] " + a + " (A)", "      [remote] http://example.org/x.html"}));
    // The remote page counts as a file here: a.html and the remote one make 2.
    EXPECT_EQ(Site.Status(), "Site Exploration Complete; 2 files with No Inspection comments.");
    Options.Set_Checked(TCheck_Box::ShowRemoteFiles, false);
    EXPECT_EQ(Explore_Again(), (Rows{"[page] " + a + " (A)"}));
}

TEST_F(Site_Exploration, Missing_Root_Gives_One_Missing_Node) {
    const std::string root = Folder.Path("nothing.html");
    EXPECT_EQ(Explore(root), (Rows{"[missing-page] " + root}));
    // A root without a file still takes a place in the page list, hence a count of 1, and the walk
    // ends as complete rather than terminated.
    EXPECT_EQ(Site.Status(), "Site Exploration Complete; 1 files with No Inspection comments.");
}

TEST_F(Site_Exploration, No_Root_Means_No_Scan) {
    Site.Set_Root("");
    EXPECT_FALSE(Site.Begin_Scan());
    EXPECT_EQ(Site.Caption(), "Brindle - No Site open");
    Site.Set_Root(Folder.Path("a.html"));
    EXPECT_EQ(Site.Caption(), "Site View from " + Folder.Path("a.html"));
    // Begin_Scan succeeds although a.html was never written. It needs a root path, not an existing
    // file; a missing file only shows up during the walk.
    EXPECT_TRUE(Site.Begin_Scan());
    EXPECT_FALSE(Site.Begin_Scan()) << "a second scan must not start while one runs";
}

/// Runs a step of the test's own before each node is added, with the node's text.
class THooked_Sink : public TRecording_Sink {
public:
    explicit THooked_Sink(std::function<void(const std::string&)> before_node) : Before_Node(std::move(before_node)) {}

protected:
    // The hook runs inside Execute, before the base class records the node, so a flag it sets on
    // the site takes effect while this very node is being added. The base's handle is passed on so
    // that nodes added later can still name their parent.
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool visible) override {
        Before_Node(text);
        return TRecording_Sink::Add_Node(parent, text, icon, visible);
    }

private:
    // Called for every node without a test for emptiness, so a sink must be given a real function:
    // calling an empty std::function throws. Captured references must stay valid until Execute
    // returns.
    std::function<void(const std::string&)> Before_Node;
};

// The stop arrives while the node of b.html is being added. That node still appears, but no
// further page link is followed, so d.html and c.html get no row. The images of the two pages
// already open, y.gif and x.gif, still do.
TEST_F(Site_Exploration, A_Stop_Ends_The_Descent_But_Finishes_The_Open_Pages) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A><A HREF=c.html>c</A><IMG SRC=x.gif>");
    Page("b.html", "B", "<A HREF=d.html>d</A><IMG SRC=y.gif>");
    THooked_Sink sink([this](const std::string& text) {
        // A prefix is compared because the text also carries the title, as in "b.html (B)". The
        // root's text is its full path and cannot match.
        if (text.starts_with("b.html")) Site.Set_Stop_Requested(true);
    });
    Site.Set_Root(a);
    // The fixture's Explore records into its own Sink, so a test with another sink has to spell
    // out the three steps.
    ASSERT_TRUE(Site.Begin_Scan());
    Site.Execute(sink, Options);
    EXPECT_EQ(sink.Nodes, (Rows{"[page] " + a + " (A)", "      [page] b.html (B)",
                                "            [missing-image] y.gif", "      [missing-image] x.gif"}));
    EXPECT_EQ(Site.Status(), "Site Exploration was Terminated early; 2 files with No Inspection comments.");
    // The end of the run takes the request back, so the next exploration does not begin stopped.
    EXPECT_FALSE(Site.Stop_Requested());
    EXPECT_FALSE(Site.Exploring());
}

TEST_F(Site_Exploration, A_Stop_Or_Slow_Down_Asked_For_After_The_End_Does_Not_Carry_Into_The_Next) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A>");
    Page("b.html", "B", "text");
    Site.Set_Root(a);
    TRecording_Sink first;
    ASSERT_TRUE(Site.Begin_Scan());
    Site.Execute(first, Options);
    // As a window may, before it has heard that the exploration ended.
    Site.Set_Slowed(true);
    Site.Set_Stop_Requested(true);
    // Begin_Scan clears both flags. A flag meant for a run therefore has to be set after
    // Begin_Scan, as the held and slowed tests do; set earlier, it would be lost.
    ASSERT_TRUE(Site.Begin_Scan());
    EXPECT_FALSE(Site.Slowed());
    EXPECT_FALSE(Site.Stop_Requested());
    TRecording_Sink second;
    Site.Execute(second, Options);
    EXPECT_EQ(second.Nodes, first.Nodes);
    EXPECT_EQ(Site.Status(), first.Statuses.back());
}

TEST_F(Site_Exploration, A_Held_Walk_Reads_No_Page_Until_Released_And_A_Stop_Then_Ends_It_Early) {
    /// Counts the pages walked, as seen from another thread.
    class TCounting_Sink final : public TRecording_Sink {
    public:
        void Page_Walked(const THtml_Page& page) override {
            ++Pages;
            TRecording_Sink::Page_Walked(page);
        }
        // Atomic because the test thread loads it while the walking thread increments it.
        std::atomic<int> Pages{0};
    };
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A>");
    Page("b.html", "B", "text");
    Site.Set_Root(a);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        TCounting_Sink sink;
        ASSERT_TRUE(Site.Begin_Scan());
        // Set after the scan is claimed and before the thread starts, so the walk has no chance to
        // read the root first.
        Site.Set_Held(true);
        std::thread walker([&] { Site.Execute(sink, Options); });
        // Gives a walk that ignored the hold time to count a page. A thread that is slow to start
        // cannot make the check below fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(sink.Pages.load(), 0);
        EXPECT_TRUE(Site.Exploring());
        // The stop has to come before the release; the other way round, this two-page walk could
        // finish before it saw the request.
        if (stop) Site.Set_Stop_Requested(true);
        Site.Set_Held(false);
        walker.join();
        // rfind with position 0 looks at the start of the string alone, so this is a prefix test;
        // the file count that follows the prefix is left open.
        EXPECT_EQ(Site.Status().rfind(stop ? Terminated_Status : Complete_Status, 0), 0u) << Site.Status();
        // Even with a stop pending, the released walk still handles the root, which gives 1;
        // without the stop b.html follows, which gives 2.
        EXPECT_EQ(sink.Pages.load(), stop ? 1 : 2);
        // Empties the page list so that the second round has to read its pages afresh like the
        // first.
        Site.Drop_All_Pages();
    }
}

// The pause is the reading time multiplied by Slowed_Pause_Factor, but at least Slowed_Pause. A
// page read in 250 ms gives 250 times the factor in milliseconds, while 0 ms and 100 microseconds
// fall back to the least. The third case sits on the boundary, where the product just reaches the
// least; should the division round down, the least still applies.
TEST(Slowed_Pause, Is_A_Multiple_Of_The_Time_Of_The_Page_Before_And_Never_Below_The_Least) {
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    const struct {
        std::chrono::nanoseconds reading;
        std::chrono::nanoseconds pause;
    } cases[] = {
        {milliseconds(0), Slowed_Pause},
        {microseconds(100), Slowed_Pause},
        {Slowed_Pause / Slowed_Pause_Factor, Slowed_Pause},
        {milliseconds(1), milliseconds(Slowed_Pause_Factor)},
        {milliseconds(250), milliseconds(250 * Slowed_Pause_Factor)},
    };
    for (const auto& c : cases) EXPECT_EQ(Slowed_Pause_After(c.reading), c.pause) << c.reading.count() << " ns";
}

TEST_F(Site_Exploration, A_Slowed_Exploration_Gives_The_Same_Tree_And_Runs_On_At_Full_Speed_Once_Cleared) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A><A HREF=c.html>c</A><IMG SRC=x.gif>");
    Page("b.html", "B", "<A HREF=d.html>d</A>");
    Page("c.html", "C", "<A HREF=a.html>a</A>");
    Page("d.html", "D", "");
    const Rows full_speed = Explore(a);

    // Slowed while the first two nodes are added, then cleared.
    std::vector<bool> slowed_while_adding;
    // The flag is stored before it is cleared, so the second entry is still true and the third is
    // the first that can be false.
    THooked_Sink sink([&](const std::string&) {
        slowed_while_adding.push_back(Site.Slowed());
        if (slowed_while_adding.size() == 2) Site.Set_Slowed(false);
    });
    ASSERT_TRUE(Site.Begin_Scan());
    Site.Set_Slowed(true);
    Site.Execute(sink, Options);
    EXPECT_EQ(sink.Nodes, full_speed);
    // Must be an ASSERT: the lines below index the vector, and a shorter one would be read out of
    // bounds.
    ASSERT_GE(slowed_while_adding.size(), 3U);
    EXPECT_TRUE(slowed_while_adding[1]);
    EXPECT_FALSE(slowed_while_adding[2]);
    EXPECT_FALSE(Site.Slowed());
    EXPECT_FALSE(Site.Exploring());
}

/// Each page's log as text, in page list order.
Rows Page_Logs(const TSite_Exploration& site) {
    Rows logs;
    for (std::size_t i = 0; i < site.Pages().Count(); ++i) {
        const THtml_Page& page = site.Pages().Item(i);
        // One heading row per page, then its messages indented by two spaces. Comparing two such
        // lists catches a change in page order, title, total size, message counts or message text,
        // but not in the position of a message.
        logs.push_back(page.Path + " (" + page.Title + ") " + std::to_string(page.Total_Size) + " " +
                       page.Log.Counts().Summary());
        for (const TMessage_Ptr& message : page.Log.Messages()) logs.push_back("  " + message->Text);
    }
    return logs;
}

TEST_F(Site_Exploration, Pages_That_Keep_No_Links_Give_The_Same_Tree_Logs_And_Status) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A><A HREF=c.html#x>c</A><A HREF=#top>t</A>");
    Page("b.html", "B", "<A HREF=a.html>a</A><A HREF=gone.html>g</A><IMG SRC=pic.gif><FONT SIZE=9>x");
    Page("c.html", "C", "<A NAME=x></A><A HREF=d.html>d</A>");
    Page("d.html", "D", "<A HREF=b.html>b</A>");
    Options.Set_Number(TNumber_Option::Depth, 1);  // d.html is read at the depth limit
    const Rows tree = Explore(a);
    const Rows logs = Page_Logs(Site);
    const std::string status = Site.Status();

    // The setting is changed before the pages are dropped and read again, so that every page of
    // the next run is handled under it.
    Site.Set_Keep_Links(false);
    Site.Drop_All_Pages();
    EXPECT_EQ(Explore_Again(), tree);
    EXPECT_EQ(Page_Logs(Site), logs);
    EXPECT_EQ(Site.Status(), status);
    ASSERT_EQ(Site.Pages().Count(), 5u);  // gone.html too
    // The links of d.html were not followed, so d.html, c.html and a.html
    // keep theirs, in case a later link leads there with more levels left;
    // every page keeps its anchor names, for links from pages walked later.
    for (std::size_t i = 0; i < Site.Pages().Count(); ++i) {
        const THtml_Page& page = Site.Pages().Item(i);
        // Takes the name after the last slash. Without a slash rfind gives npos, and adding 1
        // wraps to 0, which keeps the whole path.
        const std::string name = page.Path.substr(page.Path.rfind('/') + 1);
        // The other two are expected to hold no links: those of b.html were followed, and
        // gone.html has no file to take links from.
        const bool cut_short = name == "a.html" || name == "c.html" || name == "d.html";
        EXPECT_EQ(page.Links.Count() > 0, cut_short) << page.Path;
        EXPECT_EQ(page.Anchors.Count(), name == "c.html" ? 1u : 0u) << page.Path;
    }

    // The pages stay in the list between explorations; one that kept no links
    // is read again rather than walked as a page without links.
    Site.Drop_Stale_Pages();
    EXPECT_EQ(Explore_Again(), tree);
    EXPECT_EQ(Page_Logs(Site), logs);
    Site.Set_Keep_Links(true);
    EXPECT_EQ(Explore_Again(), tree);
    // The three are b.html, c.html#x and #top, so a link within the page counts as well.
    EXPECT_EQ(Site.Pages().Item(0).Links.Count(), 3u);
}

/// Fails when the page of the given text is added.
class TFailing_Sink : public TRecording_Sink {
protected:
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool visible) override {
        // Thrown before the base class is called, so the failing node is never recorded. The
        // root's text is its full path, which lets the walk get as far as b.html.
        if (text.starts_with("b.html")) throw std::runtime_error("the tree is gone");
        return TRecording_Sink::Add_Node(parent, text, icon, visible);
    }
};

TEST_F(Site_Exploration, An_Exception_Ends_The_Walk_And_Returns_To_Idle) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A>");
    Page("b.html", "B", "");
    TFailing_Sink sink;
    Site.Set_Root(a);
    ASSERT_TRUE(Site.Begin_Scan());
    // Execute does not let the exception out; it turns it into a notice for the sink and an early
    // end.
    Site.Execute(sink, Options);
    EXPECT_FALSE(Site.Exploring());
    // b.html counts although its node failed: it was in the page list before the sink was asked to
    // add the node.
    EXPECT_EQ(Site.Status(), "Site Exploration was Terminated early; 2 files with No Inspection comments.");
    ASSERT_EQ(sink.Notices.size(), 1u);
    EXPECT_EQ(sink.Notices[0].Caption, "Continuing after Exception");
    EXPECT_TRUE(Site.Begin_Scan()) << "the site must accept a new scan";
}

TEST_F(Site_Exploration, Redraw_Rereads_Only_Changed_Pages) {
    const std::string a = Page("a.html", "A", "<A HREF=b.html>b</A><A HREF=c.html>c</A>");
    Page("b.html", "B", "");
    Page("c.html", "C", "");
    Explore(a);
    const Rows first = Sink.Nodes;
    // Page addresses serve as identity here: the same pointer in a later run means that the page
    // object was kept and not built anew.
    std::vector<const THtml_Page*> before(Sink.Walked);

    Site.Drop_Stale_Pages();
    // Cleared by hand so that only the pages of the next run are compared.
    Sink.Walked.clear();
    EXPECT_EQ(Explore_Again(), first);
    EXPECT_EQ(Sink.Walked, before) << "no page may be read again";

    // A file that has vanished makes its page stale. c.html then loses its title but keeps the
    // page icon, because the icon is chosen from the link, and a.html, which holds that link, is
    // not read again.
    std::filesystem::remove(Folder.Path("c.html"));
    Site.Drop_Stale_Pages();
    Sink.Walked.clear();
    EXPECT_EQ(Explore_Again(), (Rows{"[page] " + a + " (A)", "      [page] b.html (B)", "      [page] c.html"}));
    EXPECT_EQ(Sink.Walked[1], before[1]);
    EXPECT_NE(Sink.Walked[2], before[2]);

    // Unlike dropping the stale pages, this discards unchanged ones too, so even a.html comes back
    // as a new object.
    Site.Drop_All_Pages();
    Sink.Walked.clear();
    Explore_Again();
    EXPECT_NE(Sink.Walked[0], before[0]);
}

// Renaming the site's files

TEST_F(Site_Exploration, A_Rename_Run_Renames_The_Walked_Page_Files_Both_Ways) {
    const std::string root = Page("index.htm", "Home",
                                  "<A HREF=a.htm>a</A><A HREF=c.html>c</A><A HREF=sub/b>b</A>"
                                  "<IMG SRC=pic.gif ALT=p>");
    Page("a.htm", "A", "");
    // c links to a by the name it will have after the rename.
    Page("c.html", "C", "<A HREF=a.html>a again</A>");
    Page("sub/b", "B", "");  // a page all the same, but with no extension to replace
    Folder.Write("pic.gif", "GIF89a");
    Page("unlinked.htm", "U", "");
    Explore(root);

    // Argument 0 selects ".html" and 1 selects ".htm". Only walked pages that carry the other
    // extension are candidates: c.html already has the target, sub/b has no extension, pic.gif is
    // no page and unlinked.htm was never reached.
    EXPECT_EQ(Site.Rename_Candidates(0), (std::vector<std::string>{root, Folder.Path("a.htm")}));
    ASSERT_TRUE(Site.Begin_Rename(0));
    // The root is renamed at once; the pages are all read again.
    EXPECT_EQ(Site.Root().Path(), Folder.Path("index.html"));
    EXPECT_EQ(Site.Pages().Count(), 0u);
    const std::string new_root = Folder.Path("index.html");
    // The links keep their old names and are still found; a page met by its
    // old and its new name is walked once.
    EXPECT_EQ(Explore_Again(),
              (Rows{"[page] " + new_root + " (Home)", "      [page] a.htm (A)", "      [page] c.html (C)",
                    "            [repeated] a.html", "      [page] sub/b (B)", "      [image] pic.gif"}));
    // The sink is told that this run renamed files; the last run of this test expects the
    // opposite.
    EXPECT_TRUE(Sink.Renamed);
    EXPECT_TRUE(Sink.Notices.empty());
    for (const char* name : {"index.html", "a.html", "c.html", "sub/b", "pic.gif", "unlinked.htm"})
        EXPECT_TRUE(std::filesystem::exists(Folder.Path(name))) << name;
    for (const char* name : {"index.htm", "a.htm", "sub/b.html"})
        EXPECT_FALSE(std::filesystem::exists(Folder.Path(name))) << name;
    // The page list files the page under its new name only, although the link that led there says
    // a.htm.
    EXPECT_GE(Site.Pages().Index_Of(Folder.Path("a.html")), 0);
    EXPECT_EQ(Site.Pages().Index_Of(Folder.Path("a.htm")), -1);
    // Once the run has ended the links name the files as they are now.
    const THtml_Page& home = Site.Pages().Item(static_cast<std::size_t>(Site.Pages().Index_Of(new_root)));
    // Until Follow_Renamed_Files is called, the links of a page keep the paths they were read
    // with.
    EXPECT_EQ(home.Links.Item(0).Path(), Folder.Path("a.htm"));
    // Updates the links inside the existing page objects, so the reference taken above stays
    // usable. Paths that were not renamed, such as sub/b and pic.gif, come through unchanged.
    Site.Follow_Renamed_Files();
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < home.Links.Count(); ++k) paths.emplace_back(home.Links.Item(k).Path());
    EXPECT_EQ(paths, (std::vector<std::string>{Folder.Path("a.html"), Folder.Path("c.html"),
                                               Folder.Path("sub/b"), Folder.Path("pic.gif")}));

    // Back again: every walked page ends in ".htm", also the one that ended
    // in ".html" before the first run. The next exploration renames nothing.
    ASSERT_TRUE(Site.Begin_Rename(1));
    Explore_Again();
    for (const char* name : {"index.htm", "a.htm", "c.htm", "pic.gif", "unlinked.htm"})
        EXPECT_TRUE(std::filesystem::exists(Folder.Path(name))) << name;
    for (const char* name : {"index.html", "a.html", "c.html"})
        EXPECT_FALSE(std::filesystem::exists(Folder.Path(name))) << name;
    // A rename run covers a single exploration. Dropping the pages forces a full read, and the
    // files must still keep their ".htm" names.
    Site.Drop_All_Pages();
    Explore_Again();
    EXPECT_FALSE(Sink.Renamed);
    EXPECT_TRUE(std::filesystem::exists(Folder.Path("a.htm")));
    EXPECT_TRUE(Sink.Notices.empty());
}

TEST_F(Site_Exploration, Renaming_To_The_Extension_The_Pages_Have_Renames_Nothing_But_Reads_Every_Page) {
    const std::string root = Page("index.html", "Home", "<A HREF=a.html>a</A>");
    Page("a.html", "A", "");
    Explore(root);
    const Rows first = Sink.Nodes;
    const std::vector<const THtml_Page*> before = Sink.Walked;

    // Begin_Rename succeeds although there is nothing to rename, and it drops the pages all the
    // same. That is why the tree below is equal while the page objects differ.
    ASSERT_TRUE(Site.Begin_Rename(0));
    Sink.Walked.clear();
    EXPECT_EQ(Explore_Again(), first);
    ASSERT_EQ(Sink.Walked.size(), 2u);
    EXPECT_NE(Sink.Walked[0], before[0]);
    EXPECT_NE(Sink.Walked[1], before[1]);
    EXPECT_EQ(Folder.Read("a.html"), "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY></BODY></HTML>\n");
    EXPECT_TRUE(Sink.Notices.empty());
}

TEST_F(Site_Exploration, A_Rename_Onto_A_Name_In_Use_Is_Refused_And_Both_Files_Stay) {
    const std::string root = Page("index.htm", "Home", "<A HREF=a.htm>a</A>");
    Page("a.htm", "A", "");
    // Both target names are taken by files with content of their own, so a rename that replaced
    // them would show in the reads at the end.
    Folder.Write("index.html", "other root");
    Folder.Write("a.html", "other a");
    Explore(root);

    ASSERT_TRUE(Site.Begin_Rename(0));
    // The root keeps its name without a word; the walk then says it could
    // not rename it, and the same for the other page.
    EXPECT_EQ(Site.Root().Path(), root);
    EXPECT_TRUE(Sink.Notices.empty());
    Explore_Again();
    const auto messages = Sink.Notices;
    ASSERT_EQ(messages.size(), 2u);
    // The notices follow the order of the walk: the root first, then a.htm.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string page = Folder.Path(i == 0 ? "index.htm" : "a.htm");
        EXPECT_EQ(messages[i].Caption, "Extension not changed");
        EXPECT_EQ(messages[i].Text, "Could not change file extension of " + page + " to .html");
    }
    EXPECT_EQ(Folder.Read("index.html"), "other root");
    EXPECT_EQ(Folder.Read("a.html"), "other a");
    EXPECT_EQ(Folder.Read("a.htm"), "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY></BODY></HTML>\n");
    // After the refusal the page is still listed under its old name, in step with the file on
    // disk.
    EXPECT_GE(Site.Pages().Index_Of(Folder.Path("a.htm")), 0);
}

TEST_F(Site_Exploration, A_Rename_Run_Needs_A_Root_An_Idle_Site_And_A_Target_Extension) {
    EXPECT_FALSE(Site.Begin_Rename(0)) << "no root";
    const std::string root = Page("index.htm", "Home", "");
    Site.Set_Root(root);
    // Targets are 0 and 1, so 2 is out of range and refused, and the root file is not touched.
    EXPECT_FALSE(Site.Begin_Rename(2));
    EXPECT_TRUE(std::filesystem::exists(root));
    ASSERT_TRUE(Site.Begin_Scan());
    EXPECT_FALSE(Site.Begin_Rename(0)) << "while exploring";
    Site.Execute(Sink, Options);
    // The requests refused above leave nothing pending: the scan already under way runs as a plain
    // exploration.
    EXPECT_FALSE(Sink.Renamed);
    EXPECT_TRUE(std::filesystem::exists(root));
}

TEST(Node_Icons, Follow_Kind_State_And_Anchor) {
    test_support::TTemp_Folder folder;
    // Only these three files exist; every other local name in the table must come out as missing.
    // index.html is not written, since it serves only as the base that links are resolved against.
    folder.Write("page.html", "<A NAME=x>");
    folder.Write("pic.gif");
    folder.Write("run.cgi");
    const std::string base = folder.Path("index.html");
    // Each link is put to both functions, whichever would handle it in a walk. They differ where
    // it matters: "page.html#x" is an anchor as a page node but a plain page as a leaf, and
    // pic.gif is a file for one and an image for the other. "run.cgi?q=1" is found as run.cgi, so
    // the query plays no part in looking for the file.
    const struct {
        const char* link;
        TNode_Icon page;
        TNode_Icon leaf;  // leaves are made only for images, other files and mail
    } cases[] = {
        {"page.html", TNode_Icon::Page, TNode_Icon::Page},
        {"nopage.html", TNode_Icon::Missing_Page, TNode_Icon::Missing_Page},
        {"page.html#x", TNode_Icon::Anchor, TNode_Icon::Page},
        {"http://example.org/", TNode_Icon::Remote, TNode_Icon::Remote},
        {"pic.gif", TNode_Icon::File, TNode_Icon::Image},
        {"nopic.gif", TNode_Icon::Missing_File, TNode_Icon::Missing_Image},
        {"run.cgi?q=1", TNode_Icon::File, TNode_Icon::File},
        {"nothing.exe", TNode_Icon::Missing_File, TNode_Icon::Missing_File},
        {"mailto:x@y.z", TNode_Icon::Remote, TNode_Icon::Mail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TExpanded_URL link(base, c.link);
        link.Anchor_State = Anchor_Unchecked;  // as the links pass leaves links to other pages
        EXPECT_EQ(Page_Node_Icon(link, false), c.page);
        EXPECT_EQ(Leaf_Node_Icon(link), c.leaf);
    }
    // For a link within the page the icon follows Anchor_State alone, so the same link object
    // gives both icons as its state changes.
    TExpanded_URL in_page(base, "#x");
    in_page.Anchor_State = Anchor_Missing;
    EXPECT_EQ(Anchor_Node_Icon(in_page), TNode_Icon::Missing_Anchor);
    in_page.Anchor_State = Anchor_Found;
    EXPECT_EQ(Anchor_Node_Icon(in_page), TNode_Icon::Anchor);
    // The second argument marks a page already shown elsewhere, and it overrides the icon that the
    // existing file would give.
    EXPECT_EQ(Page_Node_Icon(TExpanded_URL(base, "page.html"), true), TNode_Icon::Repeated_Page);
    // Spaces around the link text are trimmed before the title is added in parentheses; with an
    // empty title the parentheses are left out too.
    EXPECT_EQ(Page_Node_Text(TExpanded_URL(base, " page.html "), "Home"), "page.html (Home)");
    EXPECT_EQ(Page_Node_Text(TExpanded_URL(base, "page.html"), ""), "page.html");
}

}  // namespace
}  // namespace brindle
