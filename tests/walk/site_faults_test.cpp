// Explorations over sites that go wrong in every way a disk allows: files
// that are empty, binary, full of NUL bytes, in place of pipes
// and devices, broken or looping symbolic links, folders that contain
// themselves, pages with carriage returns alone for line ends, pages over the
// size limit or too large for the memory left, options files that are a pipe
// or a device, a rename run among files outside the site, a walk ended by an
// exception; and sites that are simply large. Each walk must end, give every
// link its node and leave every file as it was.
//
// The Large_Site_Faults suite writes a 100 MB page and a 100,000-page site; it
// is left out of the sanitizer run, where it would take too long.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "walk/exploration_fixture.h"
#include "support/child_process.h"

// g++ takes the malloc below and the free of the deletes for a mismatch once
// it has inlined both into the same caller; they are one pair by design.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Allocations larger than this many bytes fail with std::bad_alloc while it is
// not 0, as they would in a process short of memory. Replacing the global
// allocation functions reaches every allocation of this test program, the
// engine's included. The array and non-throwing forms are replaced as well:
// a sanitizer's own would hand out memory that these deletes cannot free.
namespace {
std::atomic<std::size_t> Largest_Allocation{0};
}  // namespace

void* operator new(std::size_t size) {
    const std::size_t largest = Largest_Allocation.load(std::memory_order_relaxed);
    if (largest != 0 && size > largest) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace brindle {
namespace {

/// Makes allocations above `bytes` fail while it lives.
class TScoped_Allocation_Limit {
public:
    explicit TScoped_Allocation_Limit(std::size_t bytes) { Largest_Allocation.store(bytes); }
    ~TScoped_Allocation_Limit() { Largest_Allocation.store(0); }
    TScoped_Allocation_Limit(const TScoped_Allocation_Limit&) = delete;
    TScoped_Allocation_Limit& operator=(const TScoped_Allocation_Limit&) = delete;
};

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

TEST_F(Site_Faults, A_Page_Whose_File_Cannot_Be_Looked_At_Is_Told_To_The_Sink_When_Walked) {
    // The engine shows no box: the page keeps a notice, and the walk hands it
    // to the sink as it comes to the page, after the page before it.
    const std::string locked = Page("locked/a.htm", "A", "");
    const std::string root = Page("index.htm", "Home", "<A HREF=b.htm>b</A><A HREF=locked/a.htm>a</A>");
    Page("b.htm", "B", "");
    std::filesystem::permissions(Folder.Path("locked"), std::filesystem::perms::none);
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    // Permissions do not bind the superuser: under root this looks as nobody.
    const bool told = test::Holds_Unprivileged([&] {
        Explore(root);
        const std::string warning =
            "Brindle trapped an exception accessing " + locked + " possibly due to competing Explore processes.";
        return Sink.Notices == std::vector<TNotice>{{"Error opening file", warning}} && Sink.Walked.size() == 3 &&
               Sink.Walked[2]->Path == locked && Sink.Walked[2]->Log.Notices() == Sink.Notices;
    });
    std::filesystem::permissions(Folder.Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(told);
}

TEST_F(Site_Faults, A_Page_Too_Large_For_The_Memory_Left_Is_That_Pages_Problem) {
    // The large page fails at its first large allocation; the pages after it
    // are read as ever.
    const std::string large =
        Folder.Write("large.htm", "<HTML><BODY>" + std::string(4'000'000, 'x') + "</BODY></HTML>\n");
    Page("after.htm", "After", "<A HREF=last.htm>last</A>");
    Page("last.htm", "Last", "");
    const std::string root =
        Page("index.htm", "Root", "<A HREF=large.htm>large</A><A HREF=after.htm>after</A>");
    Rows nodes;
    {
        const TScoped_Allocation_Limit limit(1'000'000);
        nodes = Explore(root);
    }
    EXPECT_TRUE(Site.Completed());
    ASSERT_EQ(Sink.Statuses.size(), 1u);
    EXPECT_EQ(Sink.Statuses[0], std::string(Complete_Status) + "4 files with 1 System message.");
    EXPECT_EQ(nodes.size(), 4u);
    const int index = Site.Pages().Index_Of(large);
    ASSERT_GE(index, 0);
    const THtml_Page& page = Site.Pages().Item(static_cast<std::size_t>(index));
    ASSERT_EQ(page.Log.Count(), 1u);
    EXPECT_EQ(page.Log.Messages()[0]->Level, TMessage_Level::System);
    EXPECT_EQ(page.Log.Messages()[0]->Text, "Unable to inspect " + large + ": not enough memory");
    EXPECT_EQ(page.Total_Size, page.Size);
    EXPECT_TRUE(Sink.Notices.empty()) << "nothing to report beyond the page's own log";

    // With the memory back, the same page is read again in full.
    Site.Drop_All_Pages();
    Explore_Again();
    const int again = Site.Pages().Index_Of(large);
    ASSERT_GE(again, 0);
    EXPECT_EQ(
        Site.Pages().Item(static_cast<std::size_t>(again)).Log.Counts().Count_Of(TMessage_Level::System), 0);
}

TEST_F(Site_Faults, A_Walk_That_Cannot_Start_Its_Read_Ahead_Thread_Reads_The_Pages_Itself) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: the walk reads no page ahead";
    Page("b.htm", "B", "");
    const std::string root = Page("index.htm", "Root", "<A HREF=b.htm>b</A><A HREF=c.htm>c</A>");
    Page("c.htm", "C", "<A HREF=b.htm>b</A>");
    const Rows expected = Explore(root);
    Site.Drop_All_Pages();
    // A process limit of one lets no thread start (the limit does not bind
    // root, so the child runs as an ordinary user).
    EXPECT_EQ(test::Run_Unprivileged([&] {
                  const rlimit one{1, 1};
                  if (::setrlimit(RLIMIT_NPROC, &one) != 0) return 10;
                  try {
                      std::thread([] {}).join();
                      return 11;  // the limit did not hold
                  } catch (const std::system_error&) {
                  }
                  const Rows nodes = Explore_Again();
                  if (!Site.Completed()) return 1;
                  return nodes == expected && Site.Pages().Count() == 3u ? 0 : 2;
              }),
              0);
}

TEST_F(Site_Faults, A_Page_With_Carriage_Returns_Alone_Is_Read_Line_By_Line) {
    // Line ends of old Macintosh files: each CR ends a line, and the line
    // numbers of the messages count them.
    std::string text = "<HTML><BODY>\r";
    for (int line = 0; line < 200'000; ++line) text += "x\r";
    text += "<A HREF=after.htm>after</A><BLINKY>\r</BODY></HTML>\r";
    const std::string root = Folder.Write("index.htm", text);
    Page("after.htm", "After", "");
    const Rows nodes = Explore(root);
    EXPECT_EQ(nodes, (Rows{"[page] " + root, "      [page] after.htm (After)"}));
    const THtml_Page& page = Site.Pages().Item(0);
    const auto located =
        std::find_if(page.Log.Messages().begin(), page.Log.Messages().end(),
                     [](const TMessage_Ptr& message) { return message->As_Located() != nullptr; });
    ASSERT_NE(located, page.Log.Messages().end());
    EXPECT_EQ((*located)->As_Located()->Start.Line, 200'001) << (*located)->Text;
}

TEST_F(Site_Faults, A_Page_Over_The_Size_Limit_Is_Not_Read_And_Says_So) {
    // Two megabytes and a byte, with a link at the very end that is never seen.
    const std::string large =
        Folder.Write("large.htm", std::string(2 * 1024 * 1024 - 20, ' ') + "<A HREF=beyond.htm>b</A>");
    Page("beyond.htm", "Beyond", "");
    Page("after.htm", "After", "");
    const std::string root =
        Page("index.htm", "Root", "<A HREF=large.htm>large</A><A HREF=after.htm>after</A>");
    Options.Set_Page_Size_Limit(2);
    const Rows nodes = Explore(root);

    EXPECT_TRUE(Site.Completed());
    EXPECT_EQ(nodes, (Rows{"[page] " + root + " (Root)", "      [page] large.htm",
                           "      [page] after.htm (After)"}));
    const int index = Site.Pages().Index_Of(large);
    ASSERT_GE(index, 0);
    const THtml_Page& page = Site.Pages().Item(static_cast<std::size_t>(index));
    ASSERT_EQ(page.Log.Count(), 1u);
    EXPECT_EQ(page.Log.Messages()[0]->Level, TMessage_Level::System);
    EXPECT_EQ(page.Log.Messages()[0]->Text,
              "Unable to read " + large + ": larger than the page size limit of 2 MB");
    EXPECT_EQ(page.Total_Size, 2 * 1024 * 1024 + 4);

    // A page of exactly the limit is read.
    Folder.Write("large.htm", std::string(2 * 1024 * 1024 - 24, ' ') + "<A HREF=beyond.htm>b</A>");
    Site.Drop_All_Pages();
    Explore_Again();
    EXPECT_EQ(Site.Pages().Count(), 4u) << "beyond.htm is reached";
}

TEST_F(Site_Faults, An_Exploration_Ended_By_An_Exception_Is_Not_Complete) {
    // A tree that cannot take a fourth node, as a tree short of memory would.
    class TFailing_Sink : public TRecording_Sink {
        TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon,
                              bool visible) override {
            if (Nodes.size() == 3) throw std::length_error("tree full");
            return TRecording_Sink::Add_Node(parent, text, icon, visible);
        }
    } sink;
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"}) Page(name, name, "");
    const std::string root = Page(
        "index.htm", "Root", "<A HREF=a.htm>a</A><A HREF=b.htm>b</A><A HREF=c.htm>c</A><A HREF=d.htm>d</A>");
    Site.Set_Root(root);
    ASSERT_TRUE(Site.Begin_Scan());
    Site.Execute(sink, Options);

    EXPECT_FALSE(Site.Completed());
    EXPECT_FALSE(Site.Exploring());
    ASSERT_EQ(sink.Statuses.size(), 1u);
    EXPECT_EQ(sink.Statuses[0].rfind(Terminated_Status, 0), 0u) << sink.Statuses[0];
    ASSERT_EQ(sink.Notices.size(), 1u);
    EXPECT_EQ(sink.Notices[0].Caption, "Continuing after Exception");
    EXPECT_NE(sink.Notices[0].Text.find("tree full"), std::string::npos);

    // The next exploration runs to its end and says so.
    const Rows nodes = Explore_Again();
    EXPECT_TRUE(Site.Completed());
    EXPECT_EQ(nodes.size(), 5u);
}

TEST_F(Site_Faults, A_Rename_Run_Leaves_Files_Outside_The_Root_Folder_And_Other_Extensions) {
    namespace fs = std::filesystem;
    const std::string outside = Folder.Path("outside");
    // Pages and files outside the site's folder, linked by a relative path
    // that leaves it, by an absolute path and through a folder link that
    // points out of it; inside it, files with no or another extension.
    for (const char* name : {"outside/README", "outside/LICENSE", "outside/noext", "outside/Makefile",
                             "outside/other.htm", "outside/linked/away.htm"})
        Page(name, "Out", "");
    Page("site/keep.php", "Php", "");
    Page("site/keep.shtml", "Shtml", "");
    Page("site/noext", "Noext", "");
    Page("site/UPPER.HTM", "Upper", "");
    Page("site/deeper/page.htm", "Deeper", "");
    fs::create_directory_symlink(Folder.Path("outside/linked"), Folder.Path("site/inward"));
    const std::string root = Page("site/index.htm", "Home",
                                  "<A HREF=../outside/README>1</A><A HREF=\"" + outside +
                                      "/LICENSE\">2</A>"
                                      "<A HREF=\"" +
                                      outside + "/noext\">3</A><A HREF=\"" + outside +
                                      "/Makefile\">4</A>"
                                      "<A HREF=../outside/other.htm>5</A><A HREF=inward/away.htm>6</A>"
                                      "<A HREF=keep.php>7</A><A HREF=keep.shtml>8</A><A HREF=noext>9</A>"
                                      "<A HREF=UPPER.HTM>10</A><A HREF=deeper/page.htm>11</A>");
    Explore(root);
    ASSERT_EQ(Site.Pages().Count(), 10u) << "keep.php and keep.shtml are other files, not pages";

    const std::vector<std::string> planned = {root, Folder.Path("site/UPPER.HTM"),
                                              Folder.Path("site/deeper/page.htm")};
    EXPECT_EQ(Site.Rename_Candidates(0), planned);
    ASSERT_TRUE(Site.Begin_Rename(0));
    Explore_Again();
    EXPECT_TRUE(Sink.Notices.empty());
    for (const char* name : {"site/index.html", "site/UPPER.html", "site/deeper/page.html"})
        EXPECT_TRUE(fs::exists(Folder.Path(name))) << name;
    for (const char* name :
         {"outside/README", "outside/LICENSE", "outside/noext", "outside/Makefile", "outside/other.htm",
          "outside/linked/away.htm", "site/keep.php", "site/keep.shtml", "site/noext"})
        EXPECT_TRUE(fs::exists(Folder.Path(name))) << name << " is left as it was";
    EXPECT_EQ(Site.Rename_Candidates(0), std::vector<std::string>{}) << "nothing is left to rename";

    // And back: only what ends in ".html" inside the site.
    EXPECT_EQ(Site.Rename_Candidates(1),
              (std::vector<std::string>{Folder.Path("site/index.html"), Folder.Path("site/UPPER.html"),
                                        Folder.Path("site/deeper/page.html")}));
}

TEST_F(Site_Faults, An_Options_File_That_Is_A_Pipe_Or_A_Device_Gives_The_Defaults) {
    namespace fs = std::filesystem;
    const std::string root = Page("index.htm", "Root", "<A HREF=a.htm>a</A>");
    Page("a.htm", "A", "");
    ASSERT_EQ(::mkfifo(Folder.Path("pipe.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Folder.Path("zero.ini"));
    for (const char* name : {"pipe.ini", "zero.ini"}) {
        // In a child, so that a load that waits or reads without end fails
        // instead of holding the tests up.
        const int result = test::Run_In_Child(
            [&] {
                TOptions options(
                    {Folder.Path(name), Folder.Path(), [](std::string_view) { return std::string(); }});
                options.Load_Options();
                TSite_Exploration site;
                TRecording_Sink sink;
                site.Set_Root(root);
                if (!site.Begin_Scan()) return 1;
                site.Execute(sink, options);
                return site.Completed() && sink.Nodes.size() == 2 ? 0 : 2;
            },
            [] { ::alarm(20); });
        EXPECT_EQ(result, 0) << name;
    }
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
    Options.Set_Page_Size_Limit(128);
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
