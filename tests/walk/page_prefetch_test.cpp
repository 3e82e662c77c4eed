#include "walk/page_prefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "walk/exploration_fixture.h"
#include "support/child_process.h"

namespace brindle {
namespace {

/// Everything an exploration leaves behind, as text: the tree, and for every
/// page in list order its path, title, sizes and messages.
class TSummary_Sink : public TNode_Text_Sink {
public:
    Rows Lines;

private:
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool) override {
        Lines.push_back(std::to_string(parent) + " [" + std::string(Icon_Name(icon)) + "] " + text);
        return Lines.size();
    }
};

Rows Page_Rows(const THtml_Page& page) {
    Rows rows{page.Path + " (" + page.Title + ") " + std::to_string(page.Size) + "/" +
              std::to_string(page.Total_Size) + " " + page.Log.Counts().Summary()};
    for (const TMessage_Ptr& message : page.Log.Messages()) {
        std::string row = "  " + std::string(message->Severity) + ": " + message->Text;
        if (const TLocated_Logged_Message* located = message->As_Located())
            row += " @" + std::to_string(located->Start.Offset) + "-" + std::to_string(located->Finish.Offset);
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < page.Links.Count(); ++i) {
        const TExpanded_URL& link = page.Links.Item(i);
        rows.push_back("  -> " + std::string(link.HRef()) + " " + std::string(link.Path()) + " " + std::to_string(static_cast<int>(link.State)) +
                       std::to_string(static_cast<int>(link.Anchor_State)));
    }
    return rows;
}

class Page_Prefetch : public Site_Exploration {
protected:

    /// A site where pages are reached by several routes and spellings, some
    /// links miss, some pages are not readable as text, and the walk stops
    /// at the depth limit: page i links to pages 2i+1 and 2i+2, to its parent,
    /// to a missing page and to an anchor.
    std::string Write_Site(int pages) {
        for (int i = 0; i < pages; ++i) {
            std::string body = "<P>page " + std::to_string(i) + " <A NAME=top></A>";
            for (int child : {2 * i + 1, 2 * i + 2})
                body += "<A HREF=\"p" + std::to_string(child) + (child % 3 == 0 ? ".htm" : ".html") + "\">c</A>";
            body += "<A HREF=p" + std::to_string(i / 2) + ".html#top>up</A><A HREF=gone" + std::to_string(i % 4) +
                    ".html>x</A><A HREF=#top>t</A><IMG SRC=pic.gif><FONT SIZE=9>bad<BR>";
            // Every third page is written with the other HTML extension, found all the same.
            const std::string name = "p" + std::to_string(i) + (i % 3 == 0 ? ".html" : ".htm");
            Folder.Write(name, "<HTML><HEAD><TITLE>T" + std::to_string(i) + "</TITLE></HEAD><BODY>" + body +
                                   "</BODY></HTML>\n");
        }
        Folder.Write("p5.htm", std::string("binary\0data", 11));
        Folder.Write("pic.gif", "GIF89a");
        return Folder.Path("p0.html");
    }

    Rows Explore(const std::string& root, bool read_ahead) {
        TSite_Exploration site;
        site.Set_Read_Ahead(read_ahead);
        site.Set_Root(root);
        TSummary_Sink sink;
        EXPECT_TRUE(site.Begin_Scan());
        site.Execute(sink, Options);
        Rows rows = sink.Lines;
        for (std::size_t i = 0; i < site.Pages().Count(); ++i)
            for (std::string& row : Page_Rows(site.Pages().Item(i))) rows.push_back(std::move(row));
        rows.push_back(site.Status());
        return rows;
    }
};

TEST_F(Page_Prefetch, An_Exploration_Reading_Ahead_Ends_As_One_That_Does_Not) {
    const std::string root = Write_Site(60);
    for (const int depth : {0, 2, 9}) {
        Options.Set_Number(TNumber_Option::Depth, depth);
        const Rows alone = Explore(root, false);
        EXPECT_EQ(Explore(root, true), alone) << "depth " << depth;
    }
}

TEST_F(Page_Prefetch, Gives_Pages_As_Read_Directly_And_Only_Those_Asked_For) {
    Write_Site(8);
    const TInspection_Settings settings = Options.Make_Inspection_Settings();
    const std::atomic<bool> paused{false};
    TPage_Prefetch prefetch(settings, paused);
    const std::string wanted = Folder.Path("p1.htm");
    const std::string other = Folder.Path("p2.htm");
    prefetch.Request({wanted, other, wanted});

    EXPECT_EQ(prefetch.Take(Folder.Path("p3.html")), nullptr) << "never asked for";
    // Either read ahead or left to the caller; a page given is as read directly.
    for (const std::string& path : {wanted, other}) {
        const std::unique_ptr<THtml_Page> page = prefetch.Take(path);
        if (!page) continue;
        const THtml_Page direct(TURL_File(path), settings);
        EXPECT_EQ(Page_Rows(*page), Page_Rows(direct)) << path;
        EXPECT_FALSE(page->Loaded) << "a page read ahead keeps only its summary";
        EXPECT_EQ(prefetch.Take(path), nullptr) << "a page is given once";
    }
}

TEST_F(Page_Prefetch, Leaves_The_Warning_Of_A_File_It_May_Not_Look_At_To_The_Walk) {
    const std::string locked = Folder.Write("locked/a.html", "<TITLE>A</TITLE>");
    std::filesystem::permissions(Folder.Path("locked"), std::filesystem::perms::none);
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    const TInspection_Settings settings = Options.Make_Inspection_Settings();
    // Permissions do not bind the superuser: under root this looks as nobody.
    const bool left = test::Holds_Unprivileged([&] {
        const std::atomic<bool> paused{false};
        {
            TPage_Prefetch prefetch(settings, paused);
            prefetch.Request({locked});
            // Time enough for the reading thread to come to the page.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return prefetch.Take(locked) == nullptr;
        }
    });
    std::filesystem::permissions(Folder.Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(left) << "the walk reads such a page itself and tells of it when it comes to it";
}

TEST_F(Page_Prefetch, Reads_Nothing_Ahead_While_Paused) {
    Write_Site(4);
    const std::atomic<bool> paused{true};
    TPage_Prefetch prefetch(Options.Make_Inspection_Settings(), paused);
    prefetch.Request({Folder.Path("p1.htm")});
    // Not begun: the caller is told to read it itself.
    EXPECT_EQ(prefetch.Take(Folder.Path("p1.htm")), nullptr);
}

}  // namespace
}  // namespace brindle
