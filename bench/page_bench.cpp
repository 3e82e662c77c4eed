// Loading, inspecting and unloading every page of a generated site, as an
// exploration does: 10,000 pages in 100 folders, with tables, FONT, images
// with and without ALT, lists whose end tags are left out, comments, scripts,
// anchors, links to other pages and links to missing files. Prints pages per
// second, megabytes per second and the peak memory of the process; the pages'
// summaries stay in a page list to the end, so the peak shows what they keep.
//
// Usage: page_bench [pages]   (default 10000)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "html/standards.h"
#include "inspection/html_page.h"

namespace brindle {
namespace {

constexpr int Pages_Per_Folder = 100;
constexpr int Image_Count = 40;

/// A small deterministic generator, so that every run inspects the same site.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    /// A number from 0 to limit - 1.
    int Below(int limit) {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((State >> 33) % static_cast<std::uint64_t>(limit));
    }

private:
    std::uint64_t State;
};

std::string Page_Name(int page) {
    return "dir" + std::to_string(page / Pages_Per_Folder) + "/page" + std::to_string(page) + ".htm";
}

/// The text of one page, linking to others of a site of `pages` pages.
std::string Page_Text(int page, int pages, TRandom& random) {
    std::string text;
    text += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<HTML>\n<HEAD>\n";
    text += "<TITLE>Page " + std::to_string(page) + "</TITLE>\n";
    text += "<META NAME=\"keywords\" CONTENT=\"bench, page\">\n</HEAD>\n<BODY BGCOLOR=\"#FFFFFF\">\n";
    text += "<A NAME=\"top\"></A><H1>Page " + std::to_string(page) + "</H1>\n";
    const int sections = 3 + random.Below(4);
    for (int section = 0; section < sections; ++section) {
        text += "<!-- section " + std::to_string(section) + " -->\n";
        text += "<H2><A NAME=\"s" + std::to_string(section) + "\">Section " + std::to_string(section) +
                "</A></H2>\n";
        text += "<P><FONT SIZE=2 FACE=\"Arial\">Some <B>bold</B> and <I>italic</I> words about the section, ";
        text += "long enough to make a realistic paragraph of text on a home page.</FONT>\n";
        text +=
            "<P>A second paragraph whose end tag is left out, with a <A HREF=\"#top\">link to the top</A>.\n";
        switch (random.Below(4)) {
            case 0:
                text += "<TABLE BORDER=1 WIDTH=\"100%\" CELLPADDING=2>\n";
                for (int row = 0; row < 4; ++row) {
                    text += "<TR><TD ALIGN=left>cell " + std::to_string(row);
                    text +=
                        "<TD><FONT COLOR=\"#FF0000\">red</FONT><TD NOWRAP>" + std::to_string(row * 7) + "\n";
                }
                text += "</TABLE>\n";
                break;
            case 1:
                text += "<UL>\n";
                for (int item = 0; item < 5; ++item) text += "<LI>item " + std::to_string(item) + "\n";
                text += "</UL>\n<OL><LI>first<LI>second</OL>\n";
                break;
            case 2:
                text +=
                    "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nif (a < b) { document.write(\"<B>x</B>\"); }\n";
                text += "// -->\n</SCRIPT>\n";
                break;
            default:
                text += "<DL><DT>term<DD>definition<DT>other<DD>more</DL>\n";
                break;
        }
        const int image = random.Below(Image_Count);
        const std::string image_name =
            "../images/pic" + std::to_string(image) + (image % 2 ? ".gif" : ".jpg");
        if (random.Below(2) == 0)
            text += "<IMG SRC=\"" + image_name + "\" ALT=\"picture\" WIDTH=32 HEIGHT=32>\n";
        else
            text += "<IMG SRC=\"" + image_name + "\">\n";
        for (int link = 0; link < 3; ++link) {
            const int target = random.Below(pages);
            text += "<A HREF=\"../" + Page_Name(target) + "\">page " + std::to_string(target) + "</A>\n";
        }
        if (random.Below(3) == 0) text += "<A HREF=\"missing" + std::to_string(section) + ".htm\">gone</A>\n";
        if (random.Below(5) == 0) text += "<A HREF=\"mailto:webmaster@example.com\">mail</A>\n";
        if (random.Below(5) == 0) text += "<A HREF=\"http://www.example.com/\">elsewhere</A>\n";
    }
    text += "<HR NOSHADE>\n<ADDRESS>The webmaster</ADDRESS>\n</BODY>\n</HTML>\n";
    return text;
}

void Write_File(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TInspection_Settings Bench_Settings() {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Broken_Links = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 100;
    settings.Browser_Compatibility = true;
    settings.Browser_Versions = {3, 3};  // Navigator 2.0, Explorer 2.0
    settings.Load_Times = true;
    settings.Time_Limit = 1;
    settings.Bits_Per_Second = 28800;
    settings.Standards = true;
    for (TStandard standard : {TStandard::Html_0, TStandard::Html_1, TStandard::Html_2, TStandard::Html_3_2})
        settings.Permitted = settings.Permitted | Standard_Elements(standard);
    return settings;
}

double Peak_Memory_Megabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int Run(int pages) {
    std::string folder = (std::filesystem::temp_directory_path() / "brindle-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path root(folder);

    // The site.
    std::filesystem::create_directories(root / "images");
    for (int image = 0; image < Image_Count; ++image)
        Write_File(root / "images" / ("pic" + std::to_string(image) + (image % 2 ? ".gif" : ".jpg")),
                   std::string(static_cast<std::size_t>(500 + 100 * image), 'i'));
    TRandom random(20240601);
    for (int page = 0; page < pages; ++page) {
        if (page % Pages_Per_Folder == 0)
            std::filesystem::create_directories(root / ("dir" + std::to_string(page / Pages_Per_Folder)));
        Write_File(root / Page_Name(page), Page_Text(page, pages, random));
    }
    const double memory_before = Peak_Memory_Megabytes();

    // The inspection, as an exploration makes and keeps its pages.
    const TInspection_Settings settings = Bench_Settings();
    THTML_Page_List list;
    std::int64_t bytes = 0;
    std::int64_t links = 0;
    std::int64_t messages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int page = 0; page < pages; ++page) {
        auto loaded = std::make_unique<THtml_Page>(TURL_File((root / Page_Name(page)).string()), settings);
        loaded->Unload();
        bytes += loaded->Size;
        links += static_cast<std::int64_t>(loaded->Links.Count());
        messages += static_cast<std::int64_t>(loaded->Log.Count());
        list.Add(std::move(loaded));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);

    std::printf("pages:              %d (%.1f MB of HTML, %lld links, %lld messages)\n", pages, megabytes,
                static_cast<long long>(links), static_cast<long long>(messages));
    std::printf("time:               %.3f s\n", seconds);
    std::printf("pages per second:   %.0f\n", pages / seconds);
    std::printf("megabytes per second: %.1f\n", megabytes / seconds);
    std::printf("peak memory:        %.1f MB (%.1f MB before inspection)\n", Peak_Memory_Megabytes(),
                memory_before);

    std::filesystem::remove_all(root);
    return 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (pages <= 0) {
        std::fprintf(stderr, "usage: page_bench [pages]\n");
        return 2;
    }
    try {
        return brindle::Run(pages);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "page_bench: %s\n", error.what());
        return 1;
    }
}
