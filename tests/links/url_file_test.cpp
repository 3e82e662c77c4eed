/*
 * Checks a record of a file's path, size, time and existence against real files on disk. Building
 * a TURL_File looks the path up once; Is_Stale later compares those stored facts with the disk,
 * and Set_Extension renames the file and carries the record along. Tests that touch the disk make
 * a temporary folder of their own, so no files pass from one test to the next.
 */
#include "links/url_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace brindle {
namespace {

using test_support::TTemp_Folder;

TEST(URL_File, Records_The_Facts_Of_An_Existing_File) {
    TTemp_Folder temp;
    const std::string path = temp.Write("site/Page.htm", "<p>hello</p>");
    const TURL_File file(path);
    EXPECT_EQ(file.Path, path);
    EXPECT_TRUE(file.Exists);
    EXPECT_FALSE(file.Access_Failed);
    // The text is 3 + 5 + 4 = 12 bytes: opening tag, word and closing tag.
    EXPECT_EQ(file.Size, 12);
    EXPECT_EQ(file.Date, Read_File_Facts(path).Modified);
    // A default time is what a failed lookup leaves, so the comparison above would also pass if
    // both lookups had failed.
    EXPECT_NE(file.Date, TFile_Time{});
}

TEST(URL_File, Keeps_Letter_Case_And_Normalises_The_Path) {
    TTemp_Folder temp;
    temp.Write("site/Page.htm");
    // The folder sub is not created, so the two dots must be resolved in the text; the file system
    // could not step through it.
    const TURL_File upper(temp.Path("site/sub/..//./Page.htm"));
    EXPECT_EQ(upper.Path, temp.Path("site/Page.htm"));
    EXPECT_TRUE(upper.Exists);
    const TURL_File lower(temp.Path("site/page.htm"));
    EXPECT_EQ(lower.Path, temp.Path("site/page.htm"));
    EXPECT_FALSE(lower.Exists);
}

TEST(URL_File, Looks_Up_Only_Absolute_Paths) {
    for (std::string_view text : {"", "http://www.example.com/a.htm", "mailto:me@example.com", "a.htm"}) {
        SCOPED_TRACE(std::string(text));
        const TURL_File file(text);
        EXPECT_EQ(file.Path, text);
        EXPECT_FALSE(file.Exists);
        EXPECT_EQ(file.Size, 0);
        EXPECT_EQ(file.Date, TFile_Time{});
    }
}

TEST(URL_File, Words_The_Access_Warning) {
    TURL_File file;
    file.Path = "/site/a.htm";
    EXPECT_EQ(File_Access_Caption, "Error opening file");
    EXPECT_EQ(
        File_Access_Warning(file),
        "Brindle trapped an exception accessing /site/a.htm possibly due to competing Explore processes.");
}

// The suffix is found and replaced even in capitals, and a name without one, such as index, simply
// gains it.
TEST(Set_Extension, Renames_The_File_And_Follows_It) {
    const struct {
        std::string_view name, extension, renamed;
    } cases[] = {
        {"a.htm", ".html", "a.html"},
        {"b.html", ".htm", "b.htm"},
        {"C.HTM", ".html", "C.html"},
        {"index", ".html", "index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        TTemp_Folder temp;
        temp.Write(c.name, "text");
        TURL_File file(temp.Path(c.name));
        EXPECT_TRUE(file.Set_Extension(c.extension));
        EXPECT_EQ(file.Path, temp.Path(c.renamed));
        EXPECT_FALSE(std::filesystem::exists(temp.Path(c.name)));
        EXPECT_EQ(temp.Read(c.renamed), "text");
        // Holds only if the stored facts describe the file under its new name.
        EXPECT_FALSE(file.Is_Stale());
    }
}

TEST(Set_Extension, Leaves_A_File_With_That_Extension_Alone) {
    TTemp_Folder temp;
    temp.Write("a.HTML");
    TURL_File file(temp.Path("a.HTML"));
    // Extensions match without regard to case, so .HTML already counts as .html: success, with no
    // rename.
    EXPECT_TRUE(file.Set_Extension(".html"));
    EXPECT_EQ(file.Path, temp.Path("a.HTML"));
    EXPECT_TRUE(std::filesystem::exists(temp.Path("a.HTML")));
}

TEST(Set_Extension, Refuses_To_Replace_An_Existing_File) {
    TTemp_Folder temp;
    temp.Write("a.htm", "short name");
    // Different contents show that neither file was overwritten or moved.
    temp.Write("a.html", "long name");
    TURL_File file(temp.Path("a.htm"));
    EXPECT_FALSE(file.Set_Extension(".html"));
    EXPECT_EQ(file.Path, temp.Path("a.htm"));
    EXPECT_EQ(temp.Read("a.htm"), "short name");
    EXPECT_EQ(temp.Read("a.html"), "long name");
}

TEST(Set_Extension, Fails_For_A_Missing_File_Or_A_Remote_Address) {
    TTemp_Folder temp;
    TURL_File missing(temp.Path("none.htm"));
    EXPECT_FALSE(missing.Set_Extension(".html"));
    EXPECT_EQ(missing.Path, temp.Path("none.htm"));
    TURL_File remote("http://www.example.com/a.htm");
    EXPECT_FALSE(remote.Set_Extension(".html"));
    EXPECT_EQ(remote.Path, "http://www.example.com/a.htm");
}

TEST(Is_Stale, Notices_A_File_That_Appeared_Changed_Or_Vanished) {
    TTemp_Folder temp;
    const std::string path = temp.Path("a.htm");

    const TURL_File absent(path);
    EXPECT_FALSE(absent.Is_Stale());
    temp.Write("a.htm", "first");
    EXPECT_TRUE(absent.Is_Stale());

    const TURL_File present(path);
    EXPECT_FALSE(present.Is_Stale());
    const auto written = std::filesystem::last_write_time(path);
    // Even one nanosecond must count, so times are compared exactly rather than in whole seconds.
    std::filesystem::last_write_time(path, written + std::chrono::nanoseconds(1));
    EXPECT_TRUE(present.Is_Stale());
    std::filesystem::last_write_time(path, written);
    // With the old time back the record is current again: the answer comes from the disk at the
    // moment of the call.
    EXPECT_FALSE(present.Is_Stale());

    // A change that leaves the time as it was still shows in the size.
    std::ofstream(path, std::ios::app) << "more";
    // The temporary stream has closed by now, and its write moved the time. Putting the time back
    // leaves the size, grown from 5 to 9 bytes, as the difference to notice.
    std::filesystem::last_write_time(path, written);
    EXPECT_TRUE(present.Is_Stale());

    std::filesystem::remove(path);
    EXPECT_TRUE(present.Is_Stale());
}

}  // namespace
}  // namespace brindle
