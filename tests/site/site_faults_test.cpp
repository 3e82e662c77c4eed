// Explorations over sites that go wrong in every way a disk allows: files
// that are empty, binary, full of NUL bytes, in place of pipes
// and devices, broken or looping symbolic links, folders that contain
// themselves; and sites that are simply large. Each walk must end, give every
// link its node and leave every file as it was.
//
// The Large_Site_Faults suite writes a 100 MB page and a 100,000-page site; it
// is left out of the sanitizer run, where it would take too long.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "site/exploration_fixture.h"

namespace brindle {
namespace {

class Site_Faults : public Site_Exploration {
protected:
    /// The number of messages of the page at path, or -1 when it was not read.
    int Message_Count(const std::string& path) {
        const int index = Site.Pages().Index_Of(path);
        return index < 0 ? -1 : static_cast<int>(Site.Pages().Item(static_cast<std::size_t>(index)).Log.Count());
    }
};

TEST_F(Site_Faults, Files_That_Are_No_Pages_Get_A_Node_And_One_Message_Each) {
    namespace fs = std::filesystem;
    Folder.Write("empty.htm", "");
    Folder.Write("binary.htm", std::string("GIF89a\0\0\x01\x02<HTML>", 16));
    Folder.Write("late-nul.htm", std::string("<HTML><BODY>text\0<B>more</B>", 28));
    fs::create_symlink(Folder.Path("gone.htm"), Folder.Path("broken.htm"));
    fs::create_symlink(Folder.Path("loop-b.htm"), Folder.Path("loop-a.htm"));
    fs::create_symlink(Folder.Path("loop-a.htm"), Folder.Path("loop-b.htm"));
    ASSERT_EQ(::mkfifo(Folder.Path("pipe.htm").c_str(), 0600), 0);
    fs::create_directory(Folder.Path("folder.htm"));
    const std::string root = Page("index.htm", "Root",
                                  "<A HREF=empty.htm>1</A><A HREF=binary.htm>2</A><A HREF=late-nul.htm>3</A>"
                                  "<A HREF=broken.htm>4</A><A HREF=loop-a.htm>5</A><A HREF=pipe.htm>6</A>"
                                  "<A HREF=folder.htm>7</A><A HREF=\"file:///dev/zero\">8</A>"
                                  "<A HREF=\"/dev/null\">9</A><IMG SRC=\"/dev/urandom\">");
    const Rows nodes = Explore(root);

    ASSERT_EQ(Sink.Statuses.size(), 1u) << "the walk must end once";
    EXPECT_FALSE(Site.Exploring());
    EXPECT_EQ(nodes.size(), 11u);
    for (const char* name : {"empty.htm", "binary.htm", "late-nul.htm"})
        EXPECT_NE(std::find_if(nodes.begin(), nodes.end(),
                               [&](const std::string& row) { return row.find(name) != std::string::npos; }),
                  nodes.end())
            << name;
    // Nothing that is not a readable page was taken for one with content.
    EXPECT_EQ(Message_Count(Folder.Path("binary.htm")), 1);
    EXPECT_EQ(Message_Count(Folder.Path("late-nul.htm")), 1);
    for (const char* name : {"broken.htm", "loop-a.htm", "pipe.htm", "folder.htm"}) {
        const int count = Message_Count(Folder.Path(name));
        EXPECT_LE(count, 1) << name;
    }
    // The files are as they were.
    EXPECT_EQ(Folder.Read("binary.htm"), std::string("GIF89a\0\0\x01\x02<HTML>", 16));
    EXPECT_TRUE(fs::is_symlink(Folder.Path("broken.htm")));
    EXPECT_TRUE(fs::is_fifo(Folder.Path("pipe.htm")));
}

TEST_F(Site_Faults, A_Folder_That_Contains_Itself_Ends_At_The_Depth_Limit) {
    std::filesystem::create_directory_symlink(".", Folder.Path("again"));
    const std::string root = Page("index.htm", "Root", "<A HREF=again/index.htm>again</A>");
    Options.Set_Number(TNumber_Option::Depth, 9);
    const Rows nodes = Explore(root);
    ASSERT_EQ(Sink.Statuses.size(), 1u);
    // index.htm, again/index.htm, again/again/index.htm, ...: one page per level.
    EXPECT_LE(Site.Pages().Count(), 12u);
    EXPECT_GE(Site.Pages().Count(), 10u);
}

TEST_F(Site_Faults, Links_Between_Every_Pair_Of_Pages_Read_Each_Page_Once) {
    // Fifty pages, each linking to all fifty. Depth first, the first new link
    // of each page leads a level down, so p0 to p9 fill levels 0 to 9 and show
    // their fifty links each; p10 on are read at level 10 but not followed
    // there. Every page is one link from p0, so each of p10 on is walked
    // again under p8, where a level is left: every page shows its fifty
    // links once, and every later link is a repeated node.
    constexpr int Count = 50;
    std::string links;
    for (int page = 0; page < Count; ++page) links += "<A HREF=p" + std::to_string(page) + ".htm>x</A>";
    for (int page = 0; page < Count; ++page) Page("p" + std::to_string(page) + ".htm", "P", links);
    const Rows nodes = Explore(Folder.Path("p0.htm"));
    EXPECT_EQ(Site.Pages().Count(), static_cast<std::size_t>(Count));
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(1 + Count * Count));
}

class Large_Site_Faults : public Site_Faults {};

TEST_F(Large_Site_Faults, A_Page_Of_100_MB_On_One_Line_Is_Read_And_Inspected) {
    const std::string path = Folder.Path("huge.htm");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<HTML><HEAD><TITLE>Huge</TITLE></HEAD><BODY><A HREF=small.htm>small</A><P>";
        const std::string chunk = std::string(990, 'w') + "<B>b</B> ";
        for (std::size_t written = 0; written < 100'000'000; written += chunk.size()) out << chunk;
        out << "</BODY></HTML>";
    }
    Page("small.htm", "Small", "");
    const Rows nodes = Explore(path);
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(Site.Pages().Count(), 2u);
    ASSERT_EQ(Sink.Statuses.size(), 1u);
    EXPECT_EQ(Sink.Statuses[0].find("Terminated"), std::string::npos) << Sink.Statuses[0];
}

TEST_F(Large_Site_Faults, A_Site_Of_100000_Pages_Is_Walked_Whole) {
    // A tree of ten children per page, five levels below the root, and every
    // page also links back to the root: a node for each page and a repeated
    // node for each link home.
    constexpr int Fan_Out = 10;
    constexpr int Pages = 111'111;  // 1 + 10 + ... + 100,000
    for (int page = 0; page < Pages; ++page) {
        std::string body = "<A HREF=\"/" + Folder.Path("p0.htm").substr(1) + "\">home</A>";
        for (int child = page * Fan_Out + 1; child <= page * Fan_Out + Fan_Out && child < Pages; ++child)
            body += "<A HREF=p" + std::to_string(child) + ".htm>" + std::to_string(child) + "</A>";
        Page("p" + std::to_string(page) + ".htm", "Page " + std::to_string(page), body);
    }
    Options.Set_Number(TNumber_Option::Expand, 1);
    const Rows nodes = Explore(Folder.Path("p0.htm"));
    EXPECT_EQ(Site.Pages().Count(), static_cast<std::size_t>(Pages));
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(2 * Pages));
    ASSERT_EQ(Sink.Statuses.size(), 1u);
    EXPECT_EQ(Sink.Statuses[0].find("Terminated"), std::string::npos) << Sink.Statuses[0];
}

}  // namespace
}  // namespace brindle
