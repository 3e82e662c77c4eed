// The peak memory of reading and inspecting one large page, for pages of
// several shapes and sizes. Each page is read in a child process of its own,
// so that the peak resident memory of that child is the page's alone; a child
// that reads nothing gives the constant to take off. Prints, per page, the
// peak above that constant and its ratio to the page's size; then, for the
// first size, where the memory goes: the bytes the allocator holds once the
// page is split into lines, once those are tokenized, and once the page is
// loaded (its links, anchor names and log besides), each per byte of the page.
//
// Usage: page_memory_bench [MB ...]   (default 10 20 40)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "html/tokenizer.h"
#include "inspection/html_page.h"
#include "synthetic_site.h"

namespace brindle {
namespace {

constexpr std::int64_t Megabyte = 1024 * 1024;

/// A shape of page: a piece written again and again (the number of the
/// repetition given, so that links can differ) until the page has its size.
struct TShape {
    const char* Name;
    std::function<std::string(std::int64_t)> Piece;
};

/// The pages of a synthetic site one after the other, as one file.
std::vector<std::string> Ordinary_Pages(const std::filesystem::path& folder) {
    const TSynthetic_Site site = Generate_Synthetic_Site(folder / "synthetic", 400, 1);
    std::vector<std::string> pages;
    for (const std::string& page : site.Pages) {
        std::ifstream in(folder / "synthetic" / page, std::ios::binary);
        pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder / "synthetic");
    return pages;
}

void Write_Page(const std::string& path, const TShape& shape, std::int64_t size) {
    std::ofstream out(path, std::ios::binary);
    std::int64_t written = 0;
    for (std::int64_t i = 0; written < size; ++i) {
        const std::string piece = shape.Piece(i);
        out << piece;
        written += static_cast<std::int64_t>(piece.size());
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

struct TMeasure {
    double Peak_MB = 0;
    double Seconds = 0;
    std::size_t Messages = 0;
    std::size_t Links = 0;
    // Bytes the allocator holds at each stage (the breakdown only).
    double Lines = 0;
    double Tokens = 0;
    double Rest = 0;
};

/// The bytes the C library's allocator has handed out and not had back.
double Bytes_In_Use() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// Runs `work` in a child and gives the child's peak resident memory.
TMeasure In_Child(const std::function<TMeasure()>& work) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        ::close(pipe_ends[0]);
        const TMeasure measure = work();
        if (::write(pipe_ends[1], &measure, sizeof measure) != sizeof measure) ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    TMeasure measure;
    if (::read(pipe_ends[0], &measure, sizeof measure) != sizeof measure) measure = {};
    ::close(pipe_ends[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    measure.Peak_MB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return measure;
}

int Run(const std::vector<std::int64_t>& sizes) {
    std::string folder_name = (std::filesystem::temp_directory_path() / "brindle-memory-XXXXXX").string();
    if (::mkdtemp(folder_name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path folder(folder_name);
    const std::vector<std::string> ordinary = Ordinary_Pages(folder);

    const std::vector<TShape> shapes = {
        {"ordinary pages",
         [&](std::int64_t i) { return ordinary[static_cast<std::size_t>(i) % ordinary.size()]; }},
        {"<P> lines", [](std::int64_t) { return std::string("<P>\n"); }},
        {"text lines",
         [](std::int64_t) { return std::string("a line of plain text without any tag in it\n"); }},
        {"links", [](std::int64_t i) { return "<A HREF=\"page" + std::to_string(i) + ".html\">link</A>\n"; }},
        {"attributes",
         [](std::int64_t) {
             return std::string(
                 "<IMG SRC=\"pic.gif\" ALT=\"a picture\" WIDTH=10 HEIGHT=10 BORDER=0 ALIGN=left>\n");
         }},
        {"one line", [](std::int64_t) { return std::string(990, 'w') + "<B>b</B> "; }},
    };

    const TInspection_Settings settings = bench::Every_Check_Settings();
    const std::string page_path = (folder / "page.html").string();
    Write_Page(page_path, shapes[1], 1);
    const double base = In_Child([&] {
                            const TURL_File file(page_path);
                            return TMeasure{0, 0, 0, static_cast<std::size_t>(file.Size)};
                        }).Peak_MB;
    std::printf("peak memory of a child that reads no page: %.1f MB (taken off below)\n\n", base);
    std::printf("%-16s %8s %12s %10s %9s %10s %8s\n", "shape", "page MB", "peak MB", "peak/page", "seconds",
                "links", "messages");
    for (const TShape& shape : shapes) {
        for (const std::int64_t size : sizes) {
            Write_Page(page_path, shape, size * Megabyte);
            const TMeasure measure = In_Child([&] {
                const auto start = std::chrono::steady_clock::now();
                THtml_Page page{TURL_File(page_path), settings};
                page.Unload();
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                return TMeasure{0, seconds, page.Log.Count(), page.Links.Count()};
            });
            const double page_mb = static_cast<double>(std::filesystem::file_size(page_path)) / Megabyte;
            const double above = measure.Peak_MB - base;
            std::printf("%-16s %8.1f %12.1f %10.2f %9.2f %10zu %8zu\n", shape.Name, page_mb, above,
                        above / page_mb, measure.Seconds, measure.Links, measure.Messages);
            std::fflush(stdout);
        }
    }

    // Where the memory goes, stage by stage, as a page's loading makes them.
    std::printf(
        "\nbytes held per byte of a %lld MB page: by its lines, by its tokens besides, by the\n"
        "rest of the loaded page besides (links, anchor names, log); the allocator's own count\n",
        static_cast<long long>(sizes.front()));
    std::printf("%-16s %8s %8s %8s %8s\n", "shape", "lines", "tokens", "rest", "total");
    for (const TShape& shape : shapes) {
        Write_Page(page_path, shape, sizes.front() * Megabyte);
        const auto page_bytes = static_cast<double>(std::filesystem::file_size(page_path));
        const TMeasure measure = In_Child([&] {
            TMeasure stages;
            const double before = Bytes_In_Use();
            std::ifstream in(page_path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const double text_bytes = Bytes_In_Use() - before;
            TExtended_String_List lines = TExtended_String_List::From_Text(text);
            text = std::string();
            for (std::int32_t i = 0; i < lines.Count(); ++i) lines.Append_To_Line(i, " ");
            stages.Lines = Bytes_In_Use() - before - text_bytes + static_cast<double>(text.capacity());
            THTML_Error_Log log(settings);
            TToken_List tokens = Tokenize(lines, log);
            stages.Tokens = Bytes_In_Use() - before - stages.Lines;
            // The rest: the whole page as loading leaves it, less its lines and tokens.
            const double before_page = Bytes_In_Use();
            THtml_Page page{TURL_File(page_path), settings};
            stages.Rest = Bytes_In_Use() - before_page - stages.Lines - stages.Tokens;
            return stages;
        });
        std::printf("%-16s %8.1f %8.1f %8.1f %8.1f\n", shape.Name, measure.Lines / page_bytes,
                    measure.Tokens / page_bytes, measure.Rest / page_bytes,
                    (measure.Lines + measure.Tokens + measure.Rest) / page_bytes);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    std::vector<std::int64_t> sizes;
    for (int i = 1; i < argc; ++i) {
        const long long size = std::atoll(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "usage: page_memory_bench [MB ...]\n");
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = {10, 20, 40};
    try {
        return brindle::Run(sizes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "page_memory_bench: %s\n", error.what());
        return 1;
    }
}
