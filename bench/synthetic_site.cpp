/*
 * Turns a page count and a seed into a folder of HTML pages and filler images. The page number
 * alone fixes a page's parent, children, folder and file name, so links can be written before
 * their targets exist. Generate_Synthetic_Site writes the images, works out the depth-first order
 * and its inverse, then runs one TPage_Writer per page in ascending number. The writer's methods
 * all append to one text buffer and draw their choices from one random generator seeded for that
 * page. An added or dropped draw therefore changes the rest of that page, but no other page.
 */
#include "synthetic_site.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace brindle {
namespace {

/// Children of each page in the tree; page i's parent is (i - 1) / Fan_Out.
constexpr int Fan_Out = 8;
/// Images in the shared images folder: pic0.gif, pic1.jpg, ...
constexpr int Image_Count = 60;
/// Pages are about this long on average (the last section overshoots a little).
constexpr int Shortest_Target = 5900;
// Targets run from 5900 to 11499 characters, since Below(5600) gives at most 5599. The footer and
// any CRLF conversion come on top.
constexpr int Target_Spread = 5600;

/// splitmix64: small, fast and the same everywhere.
class TRandom {
public:
    // Every seed works, 0 included, because Next adds an odd constant to the state before it
    // mixes.
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    // The state only steps by a constant; the shifts and multiplications scramble a copy of it, so
    // the mixing never feeds back into the sequence.
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// A number from 0 to limit - 1 (limit at least 1).
    int Below(int limit) { return static_cast<int>(Next() % static_cast<std::uint64_t>(limit)); }
    // True once in n on average, and uses up one draw whatever the answer.
    bool One_In(int n) { return Below(n) == 0; }
    template <typename TArray>
    auto Pick(const TArray& items) {
        // Returns a copy of the item. The array must not be empty, as Below would then divide by
        // zero.
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t State;
};

// Each word starts with a lower-case ASCII letter, which Title needs for its capital, and none
// holds a character that HTML would need escaped.
constexpr std::array<std::string_view, 64> Words = {
    "welcome", "home",     "page",    "family",   "garden",   "pictures", "vacation", "summer",
    "club",    "members",  "meeting", "news",     "updated",  "weekly",   "cool",     "links",
    "friends", "school",   "project", "computer", "modem",    "internet", "surfing",  "music",
    "band",    "guitar",   "tour",    "photos",   "recipes",  "cooking",  "chili",    "contest",
    "society", "history",  "village", "church",   "soccer",   "league",   "scores",   "season",
    "train",   "railway",  "model",   "layout",   "steam",    "engine",   "fishing",  "river",
    "weather", "forecast", "stamps",  "coins",    "rare",     "trading",  "guestbook", "sign",
    "under",   "construction", "please", "visit", "again",   "soon",     "the",      "and",
};

constexpr std::array<std::string_view, 8> Fonts = {
    "Arial", "Arial,Helvetica", "Verdana", "Times New Roman", "Comic Sans MS", "Courier", "Geneva", "Tahoma",
};
constexpr std::array<std::string_view, 8> Colours = {
    "#FF0000", "#000080", "#008000", "#800080", "#FFFF00", "#C0C0C0", "navy", "red",
};
// A mix of schemes, with a query holding a bare "&" and an address with a fragment among them, so
// that link parsing meets more than plain http addresses.
constexpr std::array<std::string_view, 8> Remote_Links = {
    "http://www.geocities.com/SiliconValley/Heights/1234/",
    "http://members.aol.com/homepage/index.htm",
    "http://www.yahoo.com/",
    "http://www.altavista.digital.com/cgi-bin/query?pg=q&what=web",
    "ftp://ftp.cdrom.com/pub/",
    "news:alt.fan.trains",
    "http://www.netscape.com/comprod/mirror/index.html",
    "https://secure.example.com/order.htm#form",
};
/// Tags no browser of the time agreed on, or that never existed.
constexpr std::array<std::string_view, 6> Unknown_Tags = {
    "<BLINKY>", "<SPACER TYPE=horizontal SIZE=10>", "<O:P></O:P>", "<LAYER SRC=\"news.htm\"></LAYER>",
    "<ILAYER>", "<MULTICOL COLS=2>",
};
/// Attributes with values their attribute does not take.
constexpr std::array<std::string_view, 6> Bad_Values = {
    "<P ALIGN=middel>", "<FONT SIZE=+9>", "<TABLE BORDER=yes WIDTH=wide>", "<HR SIZE=thick>",
    "<IMG SRC=\"../dot.gif\" WIDTH=abc HEIGHT=1>", "<BR CLEAR=both>",
};

/// Where a page lives: its folders from the site's root and its file name.
struct TPlace {
    // Outermost folder first; empty for a page that lies in the root.
    std::vector<std::string> Folder;
    std::string File;
};

// Counts the steps up to page 0. Page 73 goes to 9, 1 and 0, so its depth is 3. Pages 1 to 8 have
// depth 1, and 9 to 72 have depth 2.
int Depth_Of(int page) {
    int depth = 0;
    for (; page > 0; page = (page - 1) / Fan_Out) ++depth;
    return depth;
}

/// The ancestor of page at the given depth (0 is index.html).
int Ancestor_At(int page, int depth) {
    // A page at or above the wanted depth comes back unchanged. Page 100 has depth 3 and the
    // parents 12 and 1, so depth 2 gives 12 and depth 1 gives 1.
    for (int d = Depth_Of(page); d > depth; --d) page = (page - 1) / Fan_Out;
    return page;
}

/// index.html at the root; each child of the root is a folder with its own
/// index.html; every page below those lives in the folder of its ancestor
/// at depth 2, and one in six has the long extension.
TPlace Place_Of(int page) {
    const int depth = Depth_Of(page);
    if (depth == 0) return {{}, "index.html"};
    const std::string area = "area" + std::to_string(Ancestor_At(page, 1));
    if (depth == 1) return {{area}, "index.html"};
    // Page 100 becomes area1/part12/page100.htm, and page 102, divisible by 6, becomes
    // area1/part12/page102.html. A page at depth 2 is its own ancestor there, so page 12 lies in
    // part12 too.
    return {{area, "part" + std::to_string(Ancestor_At(page, 2))},
            "page" + std::to_string(page) + (page % 6 == 0 ? ".html" : ".htm")};
}

// Drops the folders both sides share, climbs out of what is left of from, then goes down into what
// is left of to_folder. From area1/part9 to page100.htm in area1/part12 this gives
// "../part12/page100.htm". An empty file within the same folder would give an empty path, which
// Link_To avoids.
std::string Relative_Path(const std::vector<std::string>& from, const std::vector<std::string>& to_folder,
                          std::string_view file) {
    std::size_t common = 0;
    while (common < from.size() && common < to_folder.size() && from[common] == to_folder[common]) ++common;
    std::string path;
    for (std::size_t i = common; i < from.size(); ++i) path += "../";
    for (std::size_t i = common; i < to_folder.size(); ++i) path.append(to_folder[i]).push_back('/');
    path += file;
    return path;
}

/// The order of a depth-first walk of the tree, children in order.
std::vector<int> Walk_Order(int pages) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(pages));
    std::vector<int> pending = {0};
    while (!pending.empty()) {
        const int page = pending.back();
        pending.pop_back();
        order.push_back(page);
        // The stack hands back the last page pushed, so children go on from highest to lowest and
        // come off in ascending order. Ten pages give 0, 1, 9, 2, 3 and so on to 8.
        for (int child = Fan_Out * page + Fan_Out; child > Fan_Out * page; --child)
            if (child < pages) pending.push_back(child);
    }
    return order;
}

/// Builds the text of one page.
class TPage_Writer {
public:
    // Order and rank are kept as references and must outlive the writer. Mixing the page number
    // into the seed gives each page its own sequence, whatever the other pages draw. Using page +
    // 1 keeps page 0 off the plain seed, which the image sizes use.
    TPage_Writer(int page, int pages, const std::vector<int>& order, const std::vector<int>& rank,
                 std::uint64_t seed)
        : Page(page),
          Pages(pages),
          Order(order),
          Rank(rank),
          Random(seed ^ (0xD1B54A32D192ED03ULL * static_cast<std::uint64_t>(page + 1))),
          Here(Place_Of(page)) {}

    // Call it once for each writer, since the text is moved out at the end. The head and
    // navigation count towards the target length, and sections are added whole until it is
    // reached.
    std::string Write() {
        Head();
        Body_Start();
        Navigation();
        const int target = Shortest_Target + Random.Below(Target_Spread);
        while (static_cast<int>(Text.size()) < target) Section();
        Footer();
        // This has to come last: it converts the finished text, and the length test above counts
        // line feeds as single characters.
        if (Random.One_In(5)) To_Crlf();
        return std::move(Text);
    }

    // Read this after Write. Link_To counts the link it makes; code that writes an HREF by other
    // means adds to the count itself. Image counts its picture as well.
    std::int64_t Links = 0;

private:
    // A quarter of the pages get no document type, and one in 25 has no title, so both gaps turn
    // up in a larger site.
    void Head() {
        switch (Random.Below(4)) {
            case 0: Text += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"; break;
            case 1: Text += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"; break;
            case 2: Text += "<!doctype html public \"-//IETF//DTD HTML//EN\">\n"; break;
            default: break;
        }
        Text += Random.One_In(3) ? "<html>\n<head>\n" : "<HTML>\n<HEAD>\n";
        if (!Random.One_In(25)) Text += "<TITLE>" + Title() + "</TITLE>\n";
        Text += "<META NAME=\"keywords\" CONTENT=\"";
        Words_Of(5);
        Text += "\">\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\n";
        if (Random.One_In(3)) Script();
        Text += "</HEAD>\n";
    }

    void Body_Start() {
        Text += "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\"";
        if (Random.One_In(3)) Text += " BACKGROUND=\"" + Image_Link() + "\"";
        Text += ">\n<A NAME=\"top\"></A>\n<CENTER>";
        Image(true);
        // Title draws new words at each call, so this heading normally differs from the TITLE
        // element; only the page number at the end is the same.
        Text += "</CENTER>\n<H1><FONT FACE=\"" + std::string(Random.Pick(Fonts)) + "\" COLOR=\"" +
                std::string(Random.Pick(Colours)) + "\">" + Title() + "</FONT></H1>\n";
    }

    /// A table of links: home, up, the page's children in the tree.
    void Navigation() {
        Text += "<TABLE BORDER=0 CELLPADDING=4 WIDTH=\"100%\">\n<TR>\n";
        if (Page != 0) {
            Text += "<TD><A HREF=\"" + Link_To(0) + "\">Home</A>\n";
            Text += "<TD><A HREF=\"" + Link_To((Page - 1) / Fan_Out) + "\">Up</A>\n";
        }
        // The numbers run from 8 * Page + 1 to 8 * Page + 8 and stop at the end of the site. With
        // 10000 pages, page 1249 links to 9993 up to 9999, and pages from 1250 on have no
        // children.
        for (int child = Fan_Out * Page + 1; child <= Fan_Out * Page + Fan_Out && child < Pages; ++child) {
            Text += "<TD BGCOLOR=\"" + std::string(Random.Pick(Colours)) + "\"><FONT SIZE=2><A HREF=\"" +
                    Link_To(child) + "\">";
            Words_Of(2);
            Text += "</A></FONT>\n";
        }
        Text += "</TABLE>\n";
    }

    void Section() {
        // Counted before use, so the first anchor is "s1", the name that In_Page_Anchor and
        // Earlier_Page_Link build on.
        ++Sections;
        Text += "<!-- section " + std::to_string(Sections) + " -->\n";
        Text += "<H2><A NAME=\"s" + std::to_string(Sections) + "\">";
        Words_Of(3);
        Text += "</A></H2>\n";
        // Eight of the nine values add a block; the ninth leaves the section with paragraphs only.
        switch (Random.Below(9)) {
            case 0: Table(); break;
            case 1: List(); break;
            case 2: Definitions(); break;
            case 3: Script(); break;
            case 4: Form(); break;
            case 5: Gallery(); break;
            case 6: Favourites(); break;
            case 7: Preformatted(); break;
            default: break;
        }
        Paragraphs();
    }

    void Paragraphs() {
        const int count = 1 + Random.Below(3);
        for (int i = 0; i < count; ++i) {
            // The end tag of P is left out more often than not.
            Text += Random.One_In(4) ? "<P ALIGN=center>" : "<P>";
            Sentence();
            Text += " <FONT SIZE=\"2\" FACE=\"" + std::string(Random.Pick(Fonts)) + "\">";
            Sentence();
            Text += "</FONT>";
            if (Random.One_In(2)) {
                Text += " See <A HREF=\"" + Earlier_Page_Link() + "\">";
                Words_Of(2);
                Text += "</A>.";
            }
            Text += " <B>";
            Words_Of(2);
            Text += "</B> <I>";
            Words_Of(2);
            Text += "</I>&nbsp;&amp; ";
            Sentence();
            Text += Random.One_In(3) ? "</P>\n" : "\n";
            Oddity();
        }
        // The target can be "s1" as well as "top", whatever the link text says.
        if (Random.One_In(3)) {
            Text += "<P><A HREF=\"#" + In_Page_Anchor() + "\">Back to top</A>\n";
            ++Links;
        }
        if (Random.One_In(2)) Image(Random.One_In(2));
    }

    void Table() {
        Text += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=2 WIDTH=\"90%\" BGCOLOR=\"#EEEEEE\">\n";
        // Two to five rows of three cells; a quarter of the cells hold a link instead of coloured
        // text.
        const int rows = 2 + Random.Below(4);
        for (int row = 0; row < rows; ++row) {
            // Cells and rows are not always closed.
            Text += "<TR ALIGN=left VALIGN=top>";
            for (int cell = 0; cell < 3; ++cell) {
                Text += cell == 0 ? "<TD WIDTH=\"30%\">" : "<TD>";
                if (Random.One_In(4)) {
                    Text += "<A HREF=\"" + Earlier_Page_Link() + "\">";
                    Words_Of(1);
                    Text += "</A>";
                } else {
                    Text += "<FONT COLOR=\"" + std::string(Random.Pick(Colours)) + "\">";
                    Words_Of(2);
                    Text += "</FONT>";
                }
                if (Random.One_In(2)) Text += "</TD>";
            }
            Text += Random.One_In(2) ? "</TR>\n" : "\n";
        }
        Text += "</TABLE>\n";
    }

    void List() {
        // Drawn once and kept, because the end tag must match the start tag. The items have no end
        // tags.
        const bool ordered = Random.One_In(3);
        Text += ordered ? "<OL>\n" : "<UL TYPE=square>\n";
        const int items = 3 + Random.Below(5);
        for (int item = 0; item < items; ++item) {
            Text += "<LI>";
            if (Random.One_In(2)) {
                Text += "<A HREF=\"" + Earlier_Page_Link() + "\">";
                Words_Of(2);
                Text += "</A> ";
            }
            Words_Of(4);
            Text += "\n";
        }
        Text += ordered ? "</OL>\n" : "</UL>\n";
    }

    void Definitions() {
        Text += "<DL>\n";
        for (int term = 0; term < 3; ++term) {
            Text += "<DT><B>";
            Words_Of(1);
            Text += "</B>\n<DD>";
            Sentence();
            Text += "\n";
        }
        Text += "</DL>\n";
    }

    // The body holds "<", ">" and a quoted tag inside an HTML comment, so a reader that takes
    // script text for markup would find tags that are not there.
    void Script() {
        Text += "<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- hide from old browsers\n";
        Text += "var visits = " + std::to_string(Random.Below(9999)) + ";\n";
        Text += "if (visits < 100 && document.images) { document.write(\"<B>New visitor!</B>\"); }\n";
        Text += "function swap(a, b) { if (a > b) return b; else return a; }\n";
        Text += "// stop hiding -->\n</SCRIPT>\n";
    }

    // Draws nothing from Random, so each form is the same text. The options have no end tags, and
    // the last one has no VALUE.
    void Form() {
        Text += "<FORM METHOD=POST ACTION=\"/cgi-bin/guestbook.pl\">\n";
        Text += "Name: <INPUT TYPE=text NAME=\"name\" SIZE=30><BR>\n";
        Text += "<SELECT NAME=\"rating\"><OPTION VALUE=1>great<OPTION VALUE=2 SELECTED>good<OPTION>bad</SELECT>\n";
        Text += "<TEXTAREA NAME=\"comments\" ROWS=4 COLS=40></TEXTAREA>\n";
        Text += "<INPUT TYPE=submit VALUE=\"Sign it\"> <INPUT TYPE=reset>\n</FORM>\n";
    }

    void Gallery() {
        Text += "<CENTER>\n";
        const int images = 2 + Random.Below(4);
        for (int i = 0; i < images; ++i) {
            // The linked picture and the one shown are drawn separately and usually differ. A
            // linked picture adds two to Links: one here for the anchor and one in Image.
            if (Random.One_In(2)) {
                Text += "<A HREF=\"" + Image_Link() + "\">";
                ++Links;
                Image(Random.One_In(2));
                Text += "</A>";
            } else {
                Image(Random.One_In(2));
            }
        }
        Text += "</CENTER>\n";
    }

    void Favourites() {
        Text += "<UL>\n";
        for (int i = 0; i < 4; ++i) {
            Text += "<LI><A HREF=\"" + std::string(Random.Pick(Remote_Links)) + "\" TARGET=\"_top\">";
            Words_Of(2);
            Text += "</A>\n";
            ++Links;
        }
        // The remainder keeps the site to at most 97 different addresses, webmaster0 to
        // webmaster96, so larger sites repeat them.
        Text += "<LI><A HREF=\"mailto:webmaster" + std::to_string(Page % 97) + "@aol.example.com\">Mail me</A>\n";
        ++Links;
        if (Random.One_In(2)) Broken_Link();
        Text += "</UL>\n";
    }

    void Preformatted() {
        Text += "<PRE>\n";
        for (int line = 0; line < 3; ++line) {
            Words_Of(3);
            Text += "    " + std::to_string(Random.Below(1000)) + "\n";
        }
        Text += "</PRE>\n<BLOCKQUOTE>";
        Sentence();
        Text += "</BLOCKQUOTE>\n";
    }

    /// Now and then one of the faults pages of the time were full of.
    void Oddity() {
        // A quote left open runs on to the next quote, inside the next tag:
        // that tag is lost to browsers and to Brindle alike, so it stays rare.
        if (Random.One_In(200)) {
            // Returns at once, so the usual choice of oddities below is skipped for this
            // paragraph.
            Text += "<IMG SRC=\"" + Image_Link() + "\" ALT=\"a quote left open>\n";
            return;
        }
        // Nine of the fourteen values write something; the other five leave the paragraph as it
        // is.
        switch (Random.Below(14)) {
            case 0: Text += std::string(Random.Pick(Unknown_Tags)) + "\n"; break;
            case 1: Text += std::string(Random.Pick(Bad_Values)) + "\n"; break;
            case 2: Text += "</FONT>\n"; break;  // an end tag without a start
            case 3: Text += "<BLINK>New!</BLINK> <MARQUEE>Under construction</MARQUEE>\n"; break;
            case 4: Text += "<IMG SRC=\"" + Image_Link() + "\" ALT=\"a quote closed on the next line\n\">\n"; break;
            case 5: Text += "<TD WIDTH=>\n"; break;  // a name and "=" with no value
            case 6: Broken_Link(); break;
            case 7: Text += "<A HREF=\"#nowhere\">a missing anchor</A>\n"; ++Links; break;
            case 8: Text += "<CENTER><FONT SIZE=4 COLOR=\"red\"><B>Hot!</B></CENTER>\n"; break;
            default: break;
        }
    }

    // The generator writes no file under any of these names: there is no "old" or "docs" folder,
    // the pictures are called pic and a number, and no page ends in ".bak".
    void Broken_Link() {
        switch (Random.Below(4)) {
            case 0: Text += "<A HREF=\"old/page" + std::to_string(Random.Below(50)) + ".htm\">old page</A>\n"; break;
            case 1: Text += "<A HREF=\"../docs/manual.pdf\">manual</A>\n"; break;
            case 2: Text += "<IMG SRC=\"../images/missing" + std::to_string(Random.Below(9)) + ".gif\">\n"; break;
            default: Text += "<A HREF=\"page" + std::to_string(Random.Below(Pages)) + ".bak\">backup</A>\n"; break;
        }
        ++Links;
    }

    void Footer() {
        Text += "<HR NOSHADE SIZE=1>\n<ADDRESS>";
        Text += "<A HREF=\"mailto:webmaster@home.example.com\">webmaster@home.example.com</A><BR>\n";
        // Days stop at 28 so that the date exists in every month; the years run from 96 to 99.
        Text += "Last updated " + std::to_string(1 + Random.Below(28)) + "/" + std::to_string(1 + Random.Below(12)) +
                "/9" + std::to_string(6 + Random.Below(4)) + "</ADDRESS>\n";
        Text += "<P><IMG SRC=\"http://counter.example.net/count.gif?id=" + std::to_string(Page) + "\"> visitors\n";
        Text += "<P><A HREF=\"#top\">Top</A> | <A HREF=\"" + Link_To(0) + "\">Home</A>\n";
        Text += Random.One_In(3) ? "</body>\n</html>\n" : "</BODY>\n</HTML>\n";
        // The three are the mail address, the counter picture and "#top".
        Links += 3;  // Link_To counted the fourth
    }

    void Image(bool described) {
        Text += "<IMG SRC=\"" + Image_Link() + "\"";
        if (described) Text += " ALT=\"" + std::string(Random.Pick(Words)) + "\"";
        // Sizes are multiples of 16, up to 320 wide and 160 high. They are made up, as the image
        // files hold only filler.
        if (Random.One_In(2)) Text += " WIDTH=" + std::to_string(16 * (1 + Random.Below(20))) + " HEIGHT=" +
                                      std::to_string(16 * (1 + Random.Below(10)));
        if (Random.One_In(3)) Text += " BORDER=0 ALIGN=" + std::string(Random.One_In(2) ? "left" : "right");
        Text += ">\n";
        ++Links;
    }

    // Leaves the counting to its callers, unlike Link_To.
    std::string Image_Link() {
        if (Random.One_In(30)) return "images/logo.gif";  // in no folder: broken
        const int image = Random.Below(Image_Count);
        // The extension follows the same even and odd rule as the files Generate_Synthetic_Site
        // writes; change both together or the links break.
        return Relative_Path(Here.Folder, {"images"},
                             "pic" + std::to_string(image) + (image % 2 == 0 ? ".gif" : ".jpg"));
    }

    /// A link to another page, with its extension now and then mixed up, as
    /// after a page was renamed.
    std::string Link_To(int page) {
        const TPlace there = Place_Of(page);
        std::string file = there.File;
        // Swaps the extension only in the link: "index.html" turns into "index.htm" and
        // "page100.htm" into "page100.html". Navigation links go through here too.
        if (Random.One_In(12)) {
            if (file.ends_with(".html"))
                file.pop_back();
            else
                file.push_back('l');
        }
        ++Links;
        // The folder test keeps a page from linking to its own folder, where the relative path
        // would be empty. From area1 to the root this gives "../", and any mixed-up file name is
        // dropped.
        if (there.File == "index.html" && there.Folder != Here.Folder && Random.One_In(2))
            return Relative_Path(Here.Folder, there.Folder, "");  // the folder itself
        return Relative_Path(Here.Folder, there.Folder, file);
    }

    /// A link to a page met before this one in a depth-first walk, now and
    /// then to one of its sections.
    std::string Earlier_Page_Link() {
        const int rank = Rank[static_cast<std::size_t>(Page)];
        // Only page 0 has rank 0. Nothing comes before it, and Below(0) would divide by zero, so
        // it links to itself.
        if (rank == 0) return Link_To(0);
        // Below(rank) stops one short of this page's own position. In a site of ten pages, page 9
        // has rank 2 and can link only to pages 0 and 1.
        std::string link = Link_To(Order[static_cast<std::size_t>(Random.Below(rank))]);
        if (Random.One_In(5)) link += "#s" + std::to_string(1 + Random.Below(3));
        return link;
    }

    // In the first section "s1" would be the heading just above, so it is offered only from the
    // second section on.
    std::string In_Page_Anchor() { return Sections > 1 && Random.One_In(2) ? "s1" : "top"; }

    std::string Title() {
        std::string title(Random.Pick(Words));
        // Shifts a lower-case ASCII letter to its capital, so "garden" becomes "Garden"; it relies
        // on how Words is spelled.
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        return title + " " + std::string(Random.Pick(Words)) + " " + std::to_string(Page);
    }

    void Words_Of(int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) Text += ' ';
            Text += Random.Pick(Words);
        }
    }

    void Sentence() {
        const int count = 8 + Random.Below(10);
        for (int i = 0; i < count; ++i) {
            Text += Random.Pick(Words);
            // The eleventh word is followed by a line feed instead of a space. With 8 to 17 words
            // there is at most one such break.
            Text += i % 11 == 10 ? '\n' : ' ';
        }
        Text += "is " + std::string(Random.Pick(Words)) + ".";
    }

    void To_Crlf() {
        std::string converted;
        // Leaves room for one line feed in twenty characters; a text with more of them just makes
        // the string grow.
        converted.reserve(Text.size() + Text.size() / 20);
        for (char c : Text) {
            if (c == '\n') converted += '\r';
            converted += c;
        }
        Text = std::move(converted);
    }

    const int Page;
    const int Pages;
    const std::vector<int>& Order;
    const std::vector<int>& Rank;
    TRandom Random;
    // The starting point for the relative paths in this page's links and pictures.
    const TPlace Here;
    std::string Text;
    int Sections = 0;
};

// Closes the file when Write_File gives up early. The unique_ptr does not call it for a null
// handle.
struct TFile_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void Write_File(const std::filesystem::path& path, std::string_view text) {
    std::unique_ptr<std::FILE, TFile_Closer> file(std::fopen(path.c_str(), "wb"));
    // The close is checked too, because buffered bytes may reach the disk only then and fail
    // there. Calling release() first hands the handle over, so the deleter cannot close it a
    // second time. Mode "wb" keeps line ends as the page writer made them.
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Files written before a failure stay on disk, since nothing is removed when an exception leaves.
TSynthetic_Site Generate_Synthetic_Site(const std::filesystem::path& folder, int pages, std::uint64_t seed) {
    if (pages < 1) throw std::runtime_error("a site needs at least one page");
    TSynthetic_Site site;
    site.Root = folder / "index.html";

    std::filesystem::create_directories(folder / "images");
    TRandom random(seed);
    for (int image = 0; image < Image_Count; ++image) {
        const std::string name = "pic" + std::to_string(image) + (image % 2 == 0 ? ".gif" : ".jpg");
        // 300 to 20299 bytes of filler; only the name and the size resemble a picture.
        Write_File(folder / "images" / name, std::string(static_cast<std::size_t>(300 + random.Below(20000)), 'x'));
        ++site.Other_Files;
    }

    const std::vector<int> order = Walk_Order(pages);
    std::vector<int> rank(static_cast<std::size_t>(pages));
    // Turns the order around: order[2] == 9 becomes rank[9] == 2, so a page finds its place in the
    // walk without a search.
    for (std::size_t i = 0; i < order.size(); ++i) rank[static_cast<std::size_t>(order[i])] = static_cast<int>(i);

    // Ascending order matters twice: Pages[i] is page i, and a deeper page finds its folder
    // already made, because its ancestor at depth 2 has a lower number.
    for (int page = 0; page < pages; ++page) {
        const TPlace place = Place_Of(page);
        std::filesystem::path directory = folder;
        std::string relative;
        for (const std::string& part : place.Folder) {
            directory /= part;
            // Always "/", so the listed paths look the same on every platform.
            relative.append(part).push_back('/');
        }
        // A folder's first page is the one at depth 2 or less that names it.
        if (Depth_Of(page) <= 2) std::filesystem::create_directories(directory);
        TPage_Writer writer(page, pages, order, rank, seed);
        const std::string text = writer.Write();
        Write_File(directory / place.File, text);
        site.Pages.push_back(relative + place.File);
        // Measured on the finished text, so the added carriage returns count.
        site.Html_Bytes += static_cast<std::int64_t>(text.size());
        site.Links += writer.Links;
    }
    return site;
}

}  // namespace brindle
