/*
 * Checks how a link text is split into scheme, location, file kind, path and anchor, and whether
 * the file it names is found. The first tests pass plain texts to free functions and need no
 * files. The later ones use a fixture that writes a small site to disk and builds TExpanded_URL
 * objects from a page path and a link text, so path rules and file lookup are tested together.
 * GoogleTest makes a new fixture object for every test, so a test may add or rename files without
 * disturbing the next one.
 */
#include "links/expanded_url.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace brindle {
namespace {

using test_support::TTemp_Folder;
using enum TURL_Scheme;
using enum TURL_Location;
using enum TFile_Kind;
using enum TURL_State;

TEST(Scheme_Of, Recognises_Prefixes_In_Any_Case) {
    const struct {
        std::string_view text;
        TURL_Scheme scheme;
    } cases[] = {
        {"http://a", HTTP},
        {"HTTPS:", HTTPS},
        {"Https://a", HTTPS},
        {"gopher://a", GOPHER},
        {"ftp://a", FTP},
        {"wais://a", WAIS},
        {"news:comp", NEWS},
        {"NEWSRC:x", NEWSRC},
        {"snews:x", SNEWS},
        {"telnet://a", TELNET},
        {"MailTo:me@a", MAILTO},
        {"file:///a", No_Scheme},
        {"https", No_Scheme},
        {"http", No_Scheme},
        {"httpx://a", No_Scheme},
        {" http://a", No_Scheme},
        {"", No_Scheme},
        {"page.htm", No_Scheme},
        {"javascript:x()", No_Scheme},
    };
    for (const auto& c : cases) {
        // Failures in the loop all report the same line, so the trace names the text that caused
        // them.
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Scheme_Of(c.text), c.scheme);
    }
}

TEST(Location_Of, Classifies_By_The_First_Characters) {
    const struct {
        std::string_view text;
        TURL_Location location;
    } cases[] = {
        {"http://a/b.htm", Scheme_URL},
        {"mailto:me@a", Scheme_URL},
        {"file:///a", File_URL},
        {"FiLe:a", File_URL},
        {"file", Relative},
        {"#top", In_Page},
        {"#", In_Page},
        {"/a.htm", Root_Relative},
        {"a.htm", Relative},
        {"", Relative},
        {" #top", Relative},
        {"../a.htm", Relative},
        // A scheme the table does not list, and another host, are remote too.
        {"javascript:void(0)", Scheme_URL},
        {"Tel:+44", Scheme_URL},
        {"svn+ssh://h/r", Scheme_URL},
        {"x-my.app:open", Scheme_URL},
        {"//host/a.htm", Scheme_URL},
        {"c++/a.htm", Relative},
        {"1st:a.htm", Relative},
        {"a b:c", Relative},
        {"a.htm?x=y:z", Relative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Location_Of(c.text), c.location);
    }
}

// Only the last part of the path counts, and in it only the last extension. "v1.2/page" is
// HTML_File because its dot belongs to a folder, while "a.htm.bak" is Other_File. A name with no
// extension, a folder and ".." all count as pages, but "a." with its bare dot does not. Letter
// case is ignored.
TEST(File_Kind_Of, Goes_By_The_Extension) {
    const struct {
        std::string_view text;
        TFile_Kind kind;
    } cases[] = {
        {"a.htm", HTML_File},   {"a.HTML", HTML_File},     {"a", HTML_File},      {"docs/", HTML_File},
        {"..", HTML_File},      {"v1.2/page", HTML_File},  {"a.gif", Image_File}, {"a.JPG", Image_File},
        {"a.jpeg", Other_File}, {"a.png", Other_File},     {"a.exe", Other_File}, {"a.cgi", Other_File},
        {"a.", Other_File},     {"a.htm.bak", Other_File},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(File_Kind_Of(c.text), c.kind);
    }
}

// These cases work on the texts alone and make no files. A relative text that starts with "/" is
// still joined below the directory: "/site" and "/a.htm" give "/site/a.htm". A ".." at the root is
// dropped, so "../../../../a.htm" from "/site" ends at "/a.htm". When the result names a folder,
// through an empty text, a final "/" or "..", index.html is added.
TEST(Resolve_Relative, Joins_Normalises_And_Adds_The_Default_Page) {
    const struct {
        std::string_view directory, relative, expected;
    } cases[] = {
        {"/site/sub", "../img/logo.gif", "/site/img/logo.gif"},
        {"/site", "docs/", "/site/docs/index.html"},
        {"/site", "", "/site/index.html"},
        {"/site", "/a.htm", "/site/a.htm"},
        {"/", "/a.htm", "/a.htm"},
        {"/site/sub", "..", "/site/index.html"},
        {"/site", "../../../..", "/index.html"},
        {"/site", "../../../../a.htm", "/a.htm"},
        {"/site", "./x/./y/../z.htm", "/site/x/z.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.relative));
        EXPECT_EQ(Resolve_Relative(c.directory, c.relative), c.expected);
    }
}

// A small site in a temporary folder; "{T}" in texts below stands for its path.
class Expanded_URL : public ::testing::Test {
protected:
    // The names are chosen for what is absent as much as for what is there. Only a.html and b.htm
    // exist, so "a.htm" and "b.html" must be found through the other extension. The site folder
    // has index.htm but no index.html, so a link to the folder itself also needs that second try.
    // Adding a missing twin would change what the cases below prove.
    Expanded_URL() {
        for (const char* name :
             {"site/index.htm", "site/page.htm", "site/a.html", "site/b.htm", "site/Mixed.htm",
              "site/Upper.html", "site/img/logo.gif", "site/sub/page.htm", "site/docs/index.html",
              "site/search.cgi", "site/my page.htm", "site/c#/p.htm", "site/c#/q.htm", "site/what?/p.htm",
              "site/what?/q.htm"})
            Temp.Write(name);
        // A folder with a page's extension and no index page in it: a link to it must come out as
        // Missing, not as a found page.
        Temp.Make_Folder("site/folder.htm");
    }

    // The base is a page, not a folder, and is given relative to the temporary folder. The text is
    // resolved against the folder that holds the page: "../img/logo.gif" from site/sub/page.htm
    // gives site/img/logo.gif.
    TExpanded_URL Link(std::string_view base, std::string_view text) const {
        return TExpanded_URL(Temp.Path(base), Temp.Expand(text));
    }

    // As a member it is ready before the constructor body writes into it, and it lives until the
    // test is over.
    TTemp_Folder Temp;
};

// Whichever of "#" and "?" comes first decides how a text is cut. In "page.htm#part?x" the anchor
// takes the rest, "part?x". In "search.cgi?q=1#name" everything from the "?" is dropped, so no
// anchor is left. A query also turns a page into Other_File, as "page.htm?x=1" shows. The
// "PAGE.htm" case needs a file system that tells upper from lower case.
TEST_F(Expanded_URL, Classifies_Resolves_And_Checks_Links) {
    const struct {
        // The href expected is the text without outer blanks and without its query, but with its
        // anchor and escapes as written: "  page.htm  " gives "page.htm".
        std::string_view base, text, href;
        TURL_Scheme scheme;
        TURL_Location location;
        // The kind comes from the text even when nothing is looked up, so a remote logo.GIF is an
        // Image_File.
        TFile_Kind kind;
        TURL_State state;
        // A remote link has its own text, less the anchor, as path. A Missing one shows the name
        // first tried, with escapes left undecoded where they name no file, as in
        // "img%2Flogo.gif".
        std::string_view path;
        const char* anchor;  // nullptr: the link names no anchor
    } cases[] = {
        // Remote addresses are never looked up.
        {"site/index.htm", "HTTPS://www.example.com/logo.GIF", "HTTPS://www.example.com/logo.GIF", HTTPS,
         Scheme_URL, Image_File, Remote, "HTTPS://www.example.com/logo.GIF", nullptr},
        {"site/index.htm", "http://www.example.com/", "http://www.example.com/", HTTP, Scheme_URL, HTML_File,
         Remote, "http://www.example.com/", nullptr},
        {"site/index.htm", "http://www.example.com/a.htm#top", "http://www.example.com/a.htm#top", HTTP,
         Scheme_URL, HTML_File, Remote, "http://www.example.com/a.htm", "top"},
        {"site/index.htm", "news:comp.infosystems", "news:comp.infosystems", NEWS, Scheme_URL, Other_File,
         Remote, "news:comp.infosystems", nullptr},
        {"site/index.htm", "mailto:me@example.com", "mailto:me@example.com", MAILTO, Scheme_URL, Mail_Address,
         Remote, "mailto:me@example.com", nullptr},
        // A mail link with a subject is still a mail address.
        {"site/index.htm", "mailto:me@example.com?subject=Hi", "mailto:me@example.com", MAILTO, Scheme_URL,
         Mail_Address, Remote, "mailto:me@example.com", nullptr},
        // Anchors in the same page.
        {"site/index.htm", "#top", "#top", No_Scheme, In_Page, HTML_File, Found, "{T}/site/index.htm", "top"},
        {"site/index.htm", "#", "#", No_Scheme, In_Page, HTML_File, Found, "{T}/site/index.htm", ""},
        // Relative links.
        {"site/sub/page.htm", "../img/logo.gif", "../img/logo.gif", No_Scheme, Relative, Image_File, Found,
         "{T}/site/img/logo.gif", nullptr},
        {"site/index.htm", "docs/", "docs/", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/docs/index.html", nullptr},
        {"site/index.htm", "docs/#x", "docs/#x", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/docs/index.html", "x"},
        {"site/index.htm", "page.htm#part", "page.htm#part", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/page.htm", "part"},
        {"site/index.htm", "search.cgi?q=1#name", "search.cgi", No_Scheme, Relative, Other_File, Found,
         "{T}/site/search.cgi", nullptr},
        {"site/index.htm", "page.htm?x=1", "page.htm", No_Scheme, Relative, Other_File, Found,
         "{T}/site/page.htm", nullptr},
        // A "?" inside the anchor name belongs to it.
        {"site/index.htm", "page.htm#part?x", "page.htm#part?x", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/page.htm", "part?x"},
        {"site/index.htm", "  page.htm  ", "page.htm", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/page.htm", nullptr},
        {"site/index.htm", "   ", "", No_Scheme, Relative, HTML_File, Found, "{T}/site/index.htm", nullptr},
        {"site/sub/page.htm", "..", "..", No_Scheme, Relative, HTML_File, Found, "{T}/site/index.htm",
         nullptr},
        {"site/index.htm", "./img//logo.gif", "./img//logo.gif", No_Scheme, Relative, Image_File, Found,
         "{T}/site/img/logo.gif", nullptr},
        // The other HTML extension is tried, with the extension exactly as written.
        {"site/index.htm", "a.htm", "a.htm", No_Scheme, Relative, HTML_File, Found, "{T}/site/a.html",
         nullptr},
        {"site/index.htm", "b.html", "b.html", No_Scheme, Relative, HTML_File, Found, "{T}/site/b.htm",
         nullptr},
        {"site/index.htm", "Mixed.HTM", "Mixed.HTM", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/Mixed.htm", nullptr},
        {"site/index.htm", "Upper.HTM", "Upper.HTM", No_Scheme, Relative, HTML_File, Missing,
         "{T}/site/Upper.HTM", nullptr},
        {"site/index.htm", "img/logo.jpg", "img/logo.jpg", No_Scheme, Relative, Image_File, Missing,
         "{T}/site/img/logo.jpg", nullptr},
        // Letter case names another file; a folder stands for its index page,
        // with or without its "/".
        {"site/index.htm", "PAGE.htm", "PAGE.htm", No_Scheme, Relative, HTML_File, Missing,
         "{T}/site/PAGE.htm", nullptr},
        {"site/index.htm", "folder.htm", "folder.htm", No_Scheme, Relative, HTML_File, Missing,
         "{T}/site/folder.htm/index.html", nullptr},
        {"site/index.htm", "docs", "docs", No_Scheme, Relative, HTML_File, Found, "{T}/site/docs/index.html",
         nullptr},
        {"site/index.htm", "docs#x", "docs#x", No_Scheme, Relative, HTML_File, Found, "{T}/site/docs/index.html",
         "x"},
        {"site/index.htm", "{T}/site/docs?q", "{T}/site/docs", No_Scheme, Root_Relative, Other_File, Found,
         "{T}/site/docs/index.html", nullptr},
        // Escapes are decoded before the file is looked up; one for "/" or
        // NUL names no file.
        {"site/index.htm", "my%20page.htm", "my%20page.htm", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/my page.htm", nullptr},
        {"site/index.htm", "{T}/site/my%20page%2ehtm#a%20b", "{T}/site/my%20page%2ehtm#a%20b", No_Scheme,
         Root_Relative, HTML_File, Found, "{T}/site/my page.htm", "a%20b"},
        {"site/index.htm", "img%2Flogo.gif", "img%2Flogo.gif", No_Scheme, Relative, Image_File, Missing,
         "{T}/site/img%2Flogo.gif", nullptr},
        {"site/index.htm", "page%00.htm", "page%00.htm", No_Scheme, Relative, HTML_File, Missing,
         "{T}/site/page%00.htm", nullptr},
        // Any scheme, and another host, is remote.
        {"site/index.htm", "javascript:void(0)", "javascript:void(0)", No_Scheme, Scheme_URL, HTML_File, Remote,
         "javascript:void(0)", nullptr},
        {"site/index.htm", "svn+ssh://host/repo.gif", "svn+ssh://host/repo.gif", No_Scheme, Scheme_URL,
         Image_File, Remote, "svn+ssh://host/repo.gif", nullptr},
        {"site/index.htm", "//host/page.htm#x", "//host/page.htm#x", No_Scheme, Scheme_URL, HTML_File, Remote,
         "//host/page.htm", "x"},
        {"site/index.htm", "sub/page.htm:1", "sub/page.htm:1", No_Scheme, Relative, Other_File, Missing,
         "{T}/site/sub/page.htm:1", nullptr},
        // A "#" or "?" in the name of the page's own folder is not part of the link.
        {"site/c#/p.htm", "q.htm", "q.htm", No_Scheme, Relative, HTML_File, Found, "{T}/site/c#/q.htm",
         nullptr},
        {"site/what?/p.htm", "q.htm#top", "q.htm#top", No_Scheme, Relative, HTML_File, Found,
         "{T}/site/what?/q.htm", "top"},
        // From the root of the file system.
        {"site/index.htm", "{T}/site/a.htm", "{T}/site/a.htm", No_Scheme, Root_Relative, HTML_File, Found,
         "{T}/site/a.html", nullptr},
        {"site/index.htm", "{T}/site/none.gif", "{T}/site/none.gif", No_Scheme, Root_Relative, Image_File,
         Missing, "{T}/site/none.gif", nullptr},
        {"site/index.htm", "{T}/site/docs/", "{T}/site/docs/", No_Scheme, Root_Relative, HTML_File, Found,
         "{T}/site/docs/index.html", nullptr},
        // "file:" URLs name local files.
        {"site/index.htm", "file://{T}/site/page.htm", "file://{T}/site/page.htm", No_Scheme, File_URL,
         HTML_File, Found, "{T}/site/page.htm", nullptr},
        {"site/index.htm", "FILE://localhost{T}/site/b.html#x", "FILE://localhost{T}/site/b.html#x",
         No_Scheme, File_URL, HTML_File, Found, "{T}/site/b.htm", "x"},
        {"site/index.htm", "file:{T}/site/sub/../img/logo.gif", "file:{T}/site/sub/../img/logo.gif",
         No_Scheme, File_URL, Image_File, Found, "{T}/site/img/logo.gif", nullptr},
        {"site/index.htm", "file://{T}/site/my%20page.htm", "file://{T}/site/my%20page.htm", No_Scheme,
         File_URL, HTML_File, Found, "{T}/site/my page.htm", nullptr},
        {"site/index.htm", "file://server{T}/site/page.htm", "file://server{T}/site/page.htm", No_Scheme,
         File_URL, HTML_File, Missing, "file://server{T}/site/page.htm", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Temp.Expand(c.text));
        const TExpanded_URL link = Link(c.base, c.text);
        EXPECT_EQ(link.HRef(), Temp.Expand(c.href));
        EXPECT_EQ(link.Scheme, c.scheme);
        EXPECT_EQ(link.Location, c.location);
        EXPECT_EQ(link.File_Kind, c.kind);
        EXPECT_EQ(link.State, c.state);
        EXPECT_EQ(link.Path(), Temp.Expand(c.path));
        // Only this flag separates "#", which names an empty anchor, from a link without one;
        // Anchor() is empty for both.
        EXPECT_EQ(link.Has_Anchor, c.anchor != nullptr);
        EXPECT_EQ(link.Anchor(), c.anchor ? c.anchor : "");
        // A link starts out as Anchor_Missing whether or not it names an anchor, even when its
        // page is found. Making it does not search the page.
        EXPECT_EQ(link.Anchor_State, Anchor_Missing);
        // A remote link does not count as existing: both this and Is_Found() hold for Found alone.
        EXPECT_EQ(link.Exists, c.state == Found);
        EXPECT_EQ(link.Is_Found(), c.state == Found);
        // Being found is not enough. "page.htm?x=1" finds its file, but as Other_File it is not a
        // local page.
        EXPECT_EQ(link.Is_Local_Page(), c.state == Found && c.kind == HTML_File);
    }
}

TEST_F(Expanded_URL, Records_The_Facts_Of_The_Found_File) {
    // The file must be written before the link is made, because the size is recorded when the link
    // is built.
    Temp.Write("site/big.gif", std::string(1000, 'g'));
    const TExpanded_URL link = Link("site/index.htm", "big.gif");
    EXPECT_EQ(link.Size, 1000);
    EXPECT_TRUE(link.Exists);
    const TExpanded_URL missing = Link("site/index.htm", "none.gif");
    EXPECT_EQ(missing.Size, 0);
    EXPECT_FALSE(missing.Exists);
}

// Links to one file can be matched by comparing Path() only if every spelling leads to the same
// text. "sub//..//page.htm" reads its double slashes as single ones and then steps back out of
// sub. "page.html" gets there by the other extension, which works only while no page.html exists.
TEST_F(Expanded_URL, Gives_One_Path_To_Every_Spelling_Of_A_File) {
    for (std::string_view text :
         {"page.htm", "./page.htm", "sub/../page.htm", "sub//..//page.htm", "../site/page.htm",
          "{T}/site/page.htm", "{T}//site/./page.htm", "file://{T}/site/./page.htm", "page.html"}) {
        SCOPED_TRACE(std::string(text));
        const TExpanded_URL link = Link("site/index.htm", text);
        EXPECT_EQ(link.Path(), Temp.Path("site/page.htm"));
        EXPECT_EQ(link.State, Found);
    }
}

TEST_F(Expanded_URL, Handles_Long_Texts_And_Climbs_Above_The_Root) {
    // Built from the temporary folder's own name, so that a file of this name is unlikely to exist
    // at the root of the file system, where the climbing cases look for it.
    const std::string unique_name = std::filesystem::path(Temp.Path()).filename().string() + "-none.htm";
    // At 304 characters the name is longer than the 255 bytes common file systems allow, so the
    // lookup ends in an error rather than a plain "no such file".
    const std::string long_name = std::string(300, 'a') + ".htm";
    std::string deep_folders;
    // 2100 times "d/" makes 4200 characters, more than the 4096 that Linux accepts for a whole
    // path.
    for (int i = 0; i < 2100; ++i) deep_folders += "d/";
    std::string climb;
    // Sixty steps up must be more than the depth of the site folder. The surplus ones are dropped
    // at the root, so what follows the climb is read from there; substr(1) below removes the "/"
    // that would otherwise be doubled.
    for (int i = 0; i < 60; ++i) climb += "../";

    const struct {
        std::string text, path;
        TURL_State state;
    } cases[] = {
        {long_name, Temp.Path("site/" + long_name), Missing},
        {long_name + "#" + std::string(300, 'x'), Temp.Path("site/" + long_name), Missing},
        {deep_folders + "page.htm", Temp.Path("site/" + deep_folders + "page.htm"), Missing},
        {climb + unique_name, "/" + unique_name, Missing},
        {climb + Temp.Path("site/page.htm").substr(1), Temp.Path("site/page.htm"), Found},
        {"/" + climb + Temp.Path("site/page.htm").substr(1), Temp.Path("site/page.htm"), Found},
        {"file:///" + climb + unique_name, "/" + unique_name, Missing},
    };
    for (const auto& c : cases) {
        // The longest text has over 4200 characters, so the trace shows only its start.
        SCOPED_TRACE(c.text.substr(0, 100));
        const TExpanded_URL link = Link("site/index.htm", c.text);
        EXPECT_EQ(link.HRef(), c.text);
        EXPECT_EQ(link.Path(), c.path);
        EXPECT_EQ(link.State, c.state);
        // A name too long to look up counts as a missing file, not as a failure to access one.
        EXPECT_FALSE(link.Access_Failed);
    }
}

TEST_F(Expanded_URL, Finds_Nothing_Behind_A_NUL_Character) {
    // The length of 13 keeps the NUL and the ".gif" behind it. Without it the string would end at
    // the NUL and name page.htm, which exists. A lookup that passed the text on as a C string
    // would make the same mistake and report Found, while the kind is still read from the real end
    // of the text.
    const TExpanded_URL link(Temp.Path("site/index.htm"), std::string("page.htm\0.gif", 13));
    EXPECT_EQ(link.State, Missing);
    EXPECT_EQ(link.File_Kind, Image_File);
}

// A root is given as a file path, not as link text. "#intro" is still split off as an anchor,
// "sub/.." is still normalised, and an empty path stays empty and Missing instead of becoming an
// index page.
TEST_F(Expanded_URL, Makes_The_Root_Of_A_Site) {
    const std::string index = Temp.Path("site/index.htm");
    // Create_Root has to resolve this path against the current folder of the process, as a root
    // has no page to be relative to.
    const std::string relative = std::filesystem::relative(index, std::filesystem::current_path()).string();
    const struct {
        std::string path, expected_path;
        TURL_State state;
        const char* anchor;
        TFile_Kind kind;
    } cases[] = {
        {index, index, Found, nullptr, HTML_File},
        {index + "#intro", index, Found, "intro", HTML_File},
        {Temp.Path("site/sub/../page.htm"), Temp.Path("site/page.htm"), Found, nullptr, HTML_File},
        {relative, index, Found, nullptr, HTML_File},
        // No other extension is tried for a root.
        {Temp.Path("site/a.htm"), Temp.Path("site/a.htm"), Missing, nullptr, HTML_File},
        {Temp.Path("site/img/logo.gif"), Temp.Path("site/img/logo.gif"), Found, nullptr, Image_File},
        {"", "", Missing, nullptr, HTML_File},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TExpanded_URL root = TExpanded_URL::Create_Root(c.path);
        EXPECT_EQ(root.HRef(), c.path);
        EXPECT_EQ(root.Path(), c.expected_path);
        EXPECT_EQ(root.Scheme, No_Scheme);
        // A root is File_URL although its text has no "file:" prefix.
        EXPECT_EQ(root.Location, File_URL);
        EXPECT_EQ(root.File_Kind, c.kind);
        EXPECT_EQ(root.State, c.state);
        EXPECT_EQ(root.Has_Anchor, c.anchor != nullptr);
        EXPECT_EQ(root.Anchor(), c.anchor ? c.anchor : "");
        // Unlike a link, which starts as Anchor_Missing, a root starts as Anchor_Unchecked, with
        // or without an anchor.
        EXPECT_EQ(root.Anchor_State, Anchor_Unchecked);
    }
}

TEST_F(Expanded_URL, Follows_Its_File_When_The_Extension_Changes) {
    TExpanded_URL root = TExpanded_URL::Create_Root(Temp.Path("site/page.htm"));
    // The file on disk is renamed along with the path. That is why the link made next, still
    // written "page.htm", has to go through the other extension to reach page.html.
    EXPECT_TRUE(root.Set_Extension(".html"));
    EXPECT_EQ(root.Path(), Temp.Path("site/page.html"));
    // The old link text still finds the renamed page.
    EXPECT_EQ(Link("site/index.htm", "page.htm").Path(), Temp.Path("site/page.html"));
    // Back again is refused while another file holds the name.
    Temp.Write("site/page.htm", "newcomer");
    // A refusal must leave the object as it was, still pointing at page.html.
    EXPECT_FALSE(root.Set_Extension(".htm"));
    EXPECT_EQ(root.Path(), Temp.Path("site/page.html"));
    // A plain POSIX rename would silently replace the file that holds the name, so the content is
    // read back to show that the newcomer survived.
    EXPECT_EQ(Temp.Read("site/page.htm"), "newcomer");
}

TEST_F(Expanded_URL, Keeps_Its_Own_Texts_Through_Copies_And_New_Paths) {
    const TExpanded_URL original = Link("site/index.htm", "page.htm#top");
    TExpanded_URL copy = original;
    // No moved.html exists: Set_Path changes only the path held by the object and leaves the disk
    // alone.
    copy.Set_Path(Temp.Path("site/moved.html"));
    EXPECT_EQ(copy.Path(), Temp.Path("site/moved.html"));
    EXPECT_EQ(copy.HRef(), "page.htm#top") << "a new path keeps the text as written";
    EXPECT_EQ(copy.Anchor(), "top");
    EXPECT_EQ(original.Path(), Temp.Path("site/page.htm")) << "the copy has texts of its own";

    TExpanded_URL assigned;
    assigned = copy;
    // Through this reference the next line assigns the object to itself. Its texts must survive
    // that, which they would not if the assignment gave up its own texts before copying.
    const TExpanded_URL& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.Path(), copy.Path());
    EXPECT_EQ(assigned.HRef(), copy.HRef());

    // From here on copy is not read again, so nothing depends on what a move leaves behind.
    const TExpanded_URL moved = std::move(copy);
    EXPECT_EQ(moved.HRef(), "page.htm#top");
    const TExpanded_URL empty;
    EXPECT_EQ(empty.Path(), "");
    EXPECT_EQ(empty.HRef(), "");
    // Copying an object that never got any texts must work as well and give an empty path.
    EXPECT_EQ(TExpanded_URL(empty).Path(), "");
}

TEST_F(Expanded_URL, Keeps_Its_Text_As_Written_Through_Copies_And_New_Paths) {
    const TExpanded_URL original = Link("site/index.htm", "page.htm#top");
    TExpanded_URL copy = original;
    // The original is read again after this change; if both objects shared one text, it would show
    // moved.html too.
    copy.Set_Path(Temp.Path("site/moved.html"));
    EXPECT_EQ(copy.Path(), Temp.Path("site/moved.html"));
    EXPECT_EQ(copy.HRef(), "page.htm#top");
    EXPECT_EQ(copy.Anchor(), "top");
    EXPECT_EQ(original.Path(), Temp.Path("site/page.htm")) << "the copy has texts of its own";
    EXPECT_EQ(TExpanded_URL().Path(), "");
}

}  // namespace
}  // namespace brindle
