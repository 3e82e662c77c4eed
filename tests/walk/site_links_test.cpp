// Links as browsers read them, explored end to end on the small sites of
// tests/data/links: schemes the table does not list, escaped file names,
// folders named without their "/", ID anchors, names in other pages, depth
// counted as the shortest way from the root, and links from a site root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk/exploration_fixture.h"

namespace brindle {
namespace {

const std::string Sites = BRINDLE_TEST_DATA "/links/";

class Site_Links : public Site_Exploration {
protected:
    Site_Links() { Options.Set_Checked(TCheck_Box::ReportBrokenLinks, true); }

    /// Every message of every page read, as "name: text", pages in the order
    /// they were made, each page's messages in the order logged.
    Rows Messages() const {
        Rows rows;
        for (std::size_t i = 0; i < Site.Pages().Count(); ++i) {
            const THtml_Page& page = Site.Pages().Item(i);
            const std::string name = page.Path.substr(page.Path.rfind('/') + 1);
            for (const TMessage_Ptr& message : page.Log.Messages())
                rows.push_back(name + ": " + message->Text);
        }
        return rows;
    }
};

struct TLinks_Case {
    const char* Site;
    int Depth;
    Rows Nodes;  ///< after the root's own node
    Rows Messages;
};

TEST_F(Site_Links, Are_Read_As_Browsers_Read_Them) {
    const std::vector<TLinks_Case> cases = {
        {"schemes",
         0,
         {"      [remote] javascript:void(0)", "      [remote] tel:+441234567",
          "      [remote] data:text/plain,hello", "      [remote] about:blank",
          "      [remote] chrome://settings", "      [remote] irc://irc.example.org/site",
          "      [remote] //cdn.example.org/page.html", "      [remote] http://www.example.org/",
          "      [missing-page] c++/notes.html", "      [missing-page] 1st:page.html"},
         {"index.html: URL Not Found: URL \"c++/notes.html\"",
          "index.html: URL Not Found: URL \"1st:page.html\""}},
        {"escapes",
         0,
         {"      [page] my%20page.html (My page)", "      [anchor] caf%C3%A9.html#menu (Cafe)",
          "      [missing-page] a%2Fb.html", "      [missing-page] nul%00.html",
          "      [page] 100%.html (Per cent)"},
         {"index.html: URL Not Found: URL \"a%2Fb.html\"", "index.html: URL Not Found: URL \"nul%00.html\""}},
        {"folders",
         0,
         {"      [page] howto (Howto)", "      [repeated] howto/", "      [anchor] howto#steps",
          "      [missing-page] nothing"},
         {"index.html: URL Not Found: URL \"nothing\""}},
        {"ids",
         0,
         {"      [anchor] #intro", "      [anchor] #usage", "      [anchor] #",
          "      [missing-anchor] #gone"},
         {}},
        // At depth 0 the links of later.html are not followed, and other.html
        // is read after it: its name is looked up all the same, once read.
        // unread.html is never read, so its name is not judged.
        {"anchors",
         0,
         {"      [page] later.html (Later)", "      [anchor] other.html#there (Other)",
          "      [anchor] other.html#NAMED", "      [missing-anchor] other.html#gone",
          "      [anchor] other.html#"},
         {"index.html: Anchor name not found in page at URL \"other.html#gone\"",
          "later.html: Anchor name not found in page at URL \"other.html#missing\""}},
    };
    for (const TLinks_Case& test : cases) {
        SCOPED_TRACE(test.Site);
        Options.Set_Number(TNumber_Option::Depth, test.Depth);
        Site.Drop_All_Pages();
        const std::string root = Sites + test.Site + "/index.html";
        Rows nodes = Explore(root);
        ASSERT_FALSE(nodes.empty());
        nodes.erase(nodes.begin());
        EXPECT_EQ(nodes, test.Nodes);
        EXPECT_EQ(Messages(), test.Messages);
    }
}

TEST_F(Site_Links, A_Page_Met_First_Too_Deep_Is_Walked_Again_Where_It_Is_Nearer) {
    const std::string root = Sites + "depth/index.html";
    Options.Set_Number(TNumber_Option::Depth, 1);
    // c.html is one link from the root: its links are followed, so d.html is
    // read; the first c.html, three levels down, stays as it was.
    EXPECT_EQ(Explore(root), (Rows{"[page] " + root + " (Home)", "      [page] b.html (B)",
                                   "            [page] c.html (C)", "      [page] c.html (C)",
                                   "            [page] d.html (D)", "            [repeated] index.html"}));
    EXPECT_EQ(Site.Pages().Count(), 4u) << "every page is read once";
    EXPECT_EQ(Sink.Walked.size(), 5u);

    // With one level more, d.html is two links from the root; it was first
    // met at the last level, so it is walked again where it is nearer.
    Options.Set_Number(TNumber_Option::Depth, 2);
    Site.Drop_All_Pages();
    EXPECT_EQ(Explore(root),
              (Rows{"[page] " + root + " (Home)", "      [page] b.html (B)", "            [page] c.html (C)",
                    "                  [page] d.html (D)", "                  [repeated] index.html",
                    "      [page] c.html (C)", "            [page] d.html (D)",
                    "                  [page] e.html (E)", "            [repeated] index.html"}));
    EXPECT_EQ(Site.Pages().Count(), 5u);

    // Where the depth cuts nothing, a later link to a page walked deeper
    // down shows it as repeated, as before.
    Options.Set_Number(TNumber_Option::Depth, 9);
    EXPECT_EQ(Explore_Again(),
              (Rows{"[page] " + root + " (Home)", "      [page] b.html (B)", "            [page] c.html (C)",
                    "                  [page] d.html (D)", "                        [page] e.html (E)",
                    "                  [repeated] index.html", "      [repeated] c.html"}));
}

TEST_F(Site_Links, The_Depth_Rule_Holds_With_And_Without_Read_Ahead_And_Kept_Links) {
    const std::string root = Sites + "depth/index.html";
    Options.Set_Number(TNumber_Option::Depth, 2);
    const Rows expected = Explore(root);
    for (const bool read_ahead : {false, true})
        for (const bool keep_links : {false, true}) {
            SCOPED_TRACE(std::to_string(read_ahead) + std::to_string(keep_links));
            Site.Drop_All_Pages();
            Site.Set_Read_Ahead(read_ahead);
            Site.Set_Keep_Links(keep_links);
            EXPECT_EQ(Explore_Again(), expected);
            EXPECT_EQ(Site.Pages().Count(), 5u);
        }
}

TEST_F(Site_Links, Links_From_The_Site_Root) {
    const std::string root = Sites + "site_root/docs/index.html";
    // By default "/" is the root of the file system.
    EXPECT_EQ(Explore(root), (Rows{"[page] " + root + " (Docs)", "      [missing-image] /img/logo.gif",
                                   "      [missing-page] /license.html", "      [missing-page] /docs/"}));
    Options.Set_Site_Root(Sites + "site_root");
    Site.Drop_All_Pages();
    EXPECT_EQ(Explore_Again(), (Rows{"[page] " + root + " (Docs)", "      [image] /img/logo.gif",
                                     "      [page] /license.html (Licence)",
                                     "            [repeated] /docs/index.html", "      [repeated] /docs/"}));
    EXPECT_EQ(Messages(), Rows{});
}

}  // namespace
}  // namespace brindle
