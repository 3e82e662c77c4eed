/*
 * Checks path handling in two groups. The first works on the text of a path: splitting, joining,
 * normalising and turning file URLs into local paths, with tables of expected results. The second
 * works on real files in temporary folders, reading what is known of a file and renaming without
 * replacing another. Both rely on "/" being the only separator.
 */
#include "core/file_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "support/child_process.h"

namespace brindle {
namespace {

using test_support::TTemp_Folder;

TEST(File_Path, Splits_A_Path_Into_Folder_Name_And_Extension) {
    // The folder comes without its closing separator, except for the root, where that is all there
    // is. The extension starts at the last dot of the name, not of the path, so "/site/a.b/README"
    // has none. The names "." and ".." have none either, while ".htaccess" is extension from end
    // to end. A backslash is an ordinary character.
    const struct {
        std::string_view path, directory, name, extension;
    } cases[] = {
        {"/site/sub/page.htm", "/site/sub", "page.htm", ".htm"},
        {"/page.htm", "/", "page.htm", ".htm"},
        {"/site/docs/", "/site/docs", "", ""},
        {"/", "/", "", ""},
        {"page.HTML", "", "page.HTML", ".HTML"},
        {"", "", "", ""},
        {"/site/a.b/README", "/site/a.b", "README", ""},
        {"/site/archive.tar.gz", "/site", "archive.tar.gz", ".gz"},
        {"/site/name.", "/site", "name.", "."},
        {"/site/..", "/site", "..", ""},
        {"/site/.", "/site", ".", ""},
        {"/site/.htaccess", "/site", ".htaccess", ".htaccess"},
        {"C:\\site\\a.htm", "", "C:\\site\\a.htm", ".htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(Directory_Of(c.path), c.directory);
        EXPECT_EQ(File_Name_Of(c.path), c.name);
        EXPECT_EQ(Extension_Of(c.path), c.extension);
    }
}

TEST(File_Path, Changes_Or_Appends_An_Extension) {
    // Only the last extension is replaced, so "a.b.c" becomes "a.b.htm". A name without one gets
    // the new extension appended, even when its folder has a dot.
    const struct {
        std::string_view path, extension, expected;
    } cases[] = {
        {"/site/a.htm", ".html", "/site/a.html"},       {"/site/a.html", ".htm", "/site/a.htm"},
        {"/site/A.HTM", ".html", "/site/A.html"},       {"/site/index", ".html", "/site/index.html"},
        {"/site.d/index", ".htm", "/site.d/index.htm"}, {"/site/a.b.c", ".htm", "/site/a.b.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(Change_Extension(c.path, c.extension), c.expected);
    }
}

TEST(File_Path, Joins_With_One_Separator) {
    EXPECT_EQ(Join_Path("/site", "a.htm"), "/site/a.htm");
    EXPECT_EQ(Join_Path("/site/", "a.htm"), "/site/a.htm");
    EXPECT_EQ(Join_Path("/site/", "/a.htm"), "/site/a.htm");
    EXPECT_EQ(Join_Path("/site", "/a.htm"), "/site/a.htm");
    EXPECT_EQ(Join_Path("/", "a.htm"), "/a.htm");
    EXPECT_EQ(Join_Path("", "a.htm"), "a.htm");
    // An empty name still adds the separator, so the result names the folder with a slash at its
    // end; the root has one already.
    EXPECT_EQ(Join_Path("/site", ""), "/site/");
    EXPECT_EQ(Join_Path("/", ""), "/");
}

TEST(File_Path, Normalises_Dot_Segments_And_Repeated_Separators) {
    // A ".." removes the folder before it. At the root there is nothing to remove, so it is
    // dropped, but a relative path has to keep it: "a/../../b" becomes "../b". A path that ends in
    // "." or ".." names a folder and gets a closing slash, and a relative path that cancels out
    // becomes "./". Names such as "..a" or "..." are ordinary.
    const struct {
        std::string_view path, expected;
    } cases[] = {
        {"/site/a.htm", "/site/a.htm"},
        {"/site//sub///a.htm", "/site/sub/a.htm"},
        {"/site/./a.htm", "/site/a.htm"},
        {"/site/sub/../a.htm", "/site/a.htm"},
        {"/site/sub/../../a.htm", "/a.htm"},
        {"/site/../../../../a.htm", "/a.htm"},
        {"/..", "/"},
        {"//", "/"},
        {"/site/sub/..", "/site/"},
        {"/site/sub/.", "/site/sub/"},
        {"/site/sub/", "/site/sub/"},
        {"/site/..a/b..", "/site/..a/b.."},
        {"/site/.../a", "/site/.../a"},
        {"", ""},
        {"a/../../b", "../b"},
        {"a/..", "./"},
        {"./a//b", "a/b"},
        {"../..", "../../"},
        {"../a/", "../a/"},
        {".", "./"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        const std::string normal = Normalise_Path(c.path);
        EXPECT_EQ(normal, c.expected);
        // Is_Normal_Path must hold for exactly those inputs that normalising leaves unchanged, and
        // normalising a second time must change nothing.
        EXPECT_TRUE(Is_Normal_Path(normal));
        EXPECT_EQ(Is_Normal_Path(c.path), c.path == c.expected);
        EXPECT_EQ(Normalise_Path(normal), normal);
    }
}

TEST(File_Path, Normalises_Paths_Far_Longer_Than_Any_Old_Limit) {
    std::string deep = "/";
    for (int i = 0; i < 500; ++i) deep += "folder" + std::to_string(i) + "/./";
    std::string climbed = deep;
    // There are 600 climbs for 500 folders, so the last 100 meet the root and have no effect.
    for (int i = 0; i < 600; ++i) climbed += "../";
    EXPECT_EQ(Normalise_Path(climbed + "a.htm"), "/a.htm");
    const std::string normal = Normalise_Path(deep + "a.htm");
    EXPECT_GT(normal.size(), 4000u);
    EXPECT_TRUE(normal.ends_with("/folder499/a.htm"));
}

TEST(File_Path, Makes_A_Relative_Path_Absolute_Against_The_Working_Folder) {
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(Make_Absolute("sub/../a.htm"), Normalise_Path(current + "/a.htm"));
    EXPECT_EQ(Make_Absolute("/x//y/./z"), "/x/y/z");
    // An empty path stays empty and does not turn into the working folder.
    EXPECT_EQ(Make_Absolute(""), "");
}

TEST(File_Path, Finds_The_Local_Path_Of_A_File_URL) {
    // A local path needs an absolute path and a host that is absent, empty or "localhost" in any
    // case; another host gives no path. Escapes are decoded, but a malformed one such as "%zz" or
    // a cut "%4" stays as written, and so does "%00", since a NUL would end the path early for the
    // system. Repeated slashes are kept, as this step does not normalise.
    const struct {
        std::string_view url;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///site/a.htm", "/site/a.htm"},
        {"FILE:///site/a.htm", "/site/a.htm"},
        {"file://localhost/site/a.htm", "/site/a.htm"},
        {"file://LocalHost/site/a.htm", "/site/a.htm"},
        {"file:/site/a.htm", "/site/a.htm"},
        {"file:////site/a.htm", "//site/a.htm"},
        {"file://localhost", "/"},
        {"file:///my%20page.htm", "/my page.htm"},
        {"file:///100%.htm", "/100%.htm"},
        {"file:///a%zz%4", "/a%zz%4"},
        {"file:///a%00b", "/a%00b"},
        {"file://server/share/a.htm", std::nullopt},
        {"file:a.htm", std::nullopt},
        {"file:", std::nullopt},
        {"http://site/a.htm", std::nullopt},
        {"/site/a.htm", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        EXPECT_EQ(Local_Path_Of_File_URL(c.url), c.path);
    }
}

TEST(File_Path, Compares_Without_Regard_To_Ascii_Case) {
    EXPECT_TRUE(Equal_Ignoring_Case(".HTM", ".htm"));
    EXPECT_TRUE(Equal_Ignoring_Case("", ""));
    EXPECT_FALSE(Equal_Ignoring_Case(".htm", ".html"));
    EXPECT_FALSE(Equal_Ignoring_Case(".htm", ".hTn"));
}

TEST(File_Facts, Count_Only_Regular_Files_As_Existing) {
    TTemp_Folder temp;
    const std::string file = temp.Write("site/page.htm", "12345");
    temp.Make_Folder("site/folder.htm");
    std::filesystem::create_symlink(file, temp.Path("site/link.htm"));
    std::filesystem::create_symlink(temp.Path("site/none.htm"), temp.Path("site/dangling.htm"));
    std::filesystem::create_symlink(temp.Path("site/loop.htm"), temp.Path("site/loop.htm"));

    // Links are followed, so a link to a file counts and one that dangles or points to itself does
    // not. Names too long for the system and a path that goes on below a file are simply absent,
    // not access failures. The last path has a NUL after the name of a real file and must not be
    // cut down to that name.
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {file, true},
        {temp.Path("site/link.htm"), true},
        {temp.Path("site/folder.htm"), false},
        {temp.Path("site/dangling.htm"), false},
        {temp.Path("site/loop.htm"), false},
        {temp.Path("site/none.htm"), false},
        {temp.Path("site/page.htm/x"), false},
        {temp.Path(std::string(300, 'n') + ".htm"), false},
        {temp.Path(std::string(5000, 'n').replace(100, 1, "/")), false},
        {"/dev/null", false},
        {"", false},
        {"site/page.htm", false},
        {file + std::string(1, '\0') + "tail", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 200));
        const TFile_Facts facts = Read_File_Facts(c.path);
        EXPECT_EQ(facts.Exists, c.exists);
        EXPECT_FALSE(facts.Access_Failed);
        EXPECT_EQ(facts.Size, c.exists ? 5 : 0);
        if (!c.exists) {
            EXPECT_EQ(facts.Modified, TFile_Time{});
        }
    }
}

TEST(File_Facts, Keep_The_Full_Resolution_Of_The_Modification_Time) {
    TTemp_Folder temp;
    const std::string file = temp.Write("a.htm");
    // The time is cut to a whole second before the fraction is added, so the part below a second
    // is exactly 123456789 nanoseconds. Going back an hour keeps it apart from the time at which
    // the file was written.
    const auto written =
        std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) -
        std::chrono::hours(1) + std::chrono::nanoseconds(123456789);
    std::filesystem::last_write_time(file, written);
    const TFile_Facts facts = Read_File_Facts(file);
    EXPECT_EQ(facts.Modified.time_since_epoch().count() % 1000000000, 123456789);
    // The library's file clock may count from another epoch than the system clock, so its value is
    // converted before the two are compared.
    EXPECT_EQ(std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file)), facts.Modified);
}

TEST(File_Facts, Note_A_Folder_That_May_Not_Be_Searched) {
    TTemp_Folder temp;
    const std::string page = temp.Write("locked/page.htm");
    std::filesystem::permissions(temp.Path("locked"), std::filesystem::perms::none);
    const auto look = [&page] {
        const TFile_Facts facts = Read_File_Facts(page);
        return !facts.Exists && facts.Access_Failed && facts.Size == 0;
    };
    // Permission bits do not hold back a privileged user, so the look has to run without
    // privileges for the closed folder to matter.
    const bool noted = test::Holds_Unprivileged(look);
    // The rights come back before the result is checked, so that the folder can be entered and
    // removed whatever the outcome.
    std::filesystem::permissions(temp.Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(noted);
}

TEST(Rename_File_No_Replace, Renames_Onto_A_Free_Name) {
    TTemp_Folder temp;
    temp.Write("a.htm", "page a");
    EXPECT_TRUE(Rename_File_No_Replace(temp.Path("a.htm"), temp.Path("a.html")));
    EXPECT_FALSE(std::filesystem::exists(temp.Path("a.htm")));
    EXPECT_EQ(temp.Read("a.html"), "page a");
}

TEST(Rename_File_No_Replace, Never_Replaces_A_File) {
    using TRename = bool (*)(const std::string&, const std::string&);
    // Both ways of renaming must keep the same promises, so each goes through the same steps in a
    // folder of its own.
    const struct {
        const char* name;
        TRename rename;
    } ways[] = {{"atomic", &Rename_File_No_Replace}, {"by link", &detail::Rename_By_Link}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TTemp_Folder temp;
        temp.Write("a.htm", "page a");
        temp.Write("a.html", "page a long");
        // The two files differ in content, so reading both afterwards shows that neither was
        // replaced or moved.
        EXPECT_FALSE(way.rename(temp.Path("a.htm"), temp.Path("a.html")));
        EXPECT_EQ(temp.Read("a.htm"), "page a");
        EXPECT_EQ(temp.Read("a.html"), "page a long");
        // A missing source also yields false and must not leave an empty file under the new name.
        EXPECT_FALSE(way.rename(temp.Path("none.htm"), temp.Path("none.html")));
        EXPECT_FALSE(std::filesystem::exists(temp.Path("none.html")));
        EXPECT_TRUE(way.rename(temp.Path("a.html"), temp.Path("b.html")));
        // The old name has to go as well; adding a link alone would leave the file under both
        // names.
        EXPECT_FALSE(std::filesystem::exists(temp.Path("a.html")));
        EXPECT_EQ(temp.Read("b.html"), "page a long");
    }
}

}  // namespace
}  // namespace brindle
