// Loading, inspecting and unloading every page of a generated site, as an
// exploration does, on the synthetic site of site_generator (10,000 pages of
// about 10 KB by default). Prints pages per second, megabytes per second and
// the peak memory of the process; the pages' summaries stay in a page list to
// the end, so the peak shows what they keep.
//
// Usage: page_bench [pages]   (default 10000)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_settings.h"
#include "inspection/html_page.h"
#include "synthetic_site.h"

namespace brindle {
namespace {

constexpr std::uint64_t Site_Seed = 1;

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
    const TSynthetic_Site site = Generate_Synthetic_Site(root, pages, Site_Seed);
    const double memory_before = Peak_Memory_Megabytes();

    // The inspection, as an exploration makes and keeps its pages.
    const TInspection_Settings settings = bench::Every_Check_Settings();
    THTML_Page_List list;
    std::int64_t bytes = 0;
    std::int64_t links = 0;
    std::int64_t messages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int page = 0; page < pages; ++page) {
        const std::string path = (root / site.Pages[static_cast<std::size_t>(page)]).string();
        auto loaded = std::make_unique<THtml_Page>(TURL_File(path), settings);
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
