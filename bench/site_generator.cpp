// site_generator: writes a synthetic late-1990s site for the benchmarks (see
// synthetic_site.h for what its pages hold) and prints what it wrote.
//
// Usage: site_generator [--pages N] [--seed S] --out DIR
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "synthetic_site.h"

namespace {

constexpr const char* Usage = "usage: site_generator [--pages N] [--seed S] --out DIR\n";

// Succeeds only when the whole text is a number that fits TNumber: "12" passes, while "12x", "
// 12", "+12" and an empty text fail. The caller's number may already have changed on failure, as
// "12x" stores 12 first.
template <typename TNumber>
bool Parse_Number(std::string_view text, TNumber& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    int pages = 10000;
    std::uint64_t seed = 1;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        // A missing, malformed or out-of-range value makes this condition false and falls through
        // to the last branch, so "--pages 0" is reported as a bad argument '--pages'. The extra
        // ++i skips the value just read.
        if (arg == "--pages" && has_value && Parse_Number(argv[i + 1], pages) && pages > 0) {
            ++i;
        } else if (arg == "--seed" && has_value && Parse_Number(argv[i + 1], seed)) {
            ++i;
        } else if (arg == "--out" && has_value) {
            // Whatever follows is taken as the folder, even text that starts with "--".
            out = argv[++i];
        } else {
            std::fprintf(stderr, "site_generator: bad argument '%s'\n%s", argv[i], Usage);
            // Status 2 means a wrong command line; status 1, below, means that generating the site
            // failed.
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "site_generator: no output folder given\n%s", Usage);
        return 2;
    }
    try {
        const brindle::TSynthetic_Site site = brindle::Generate_Synthetic_Site(out, pages, seed);
        std::printf("%zu pages, %lld bytes of HTML, %lld links, %lld other files; root %s\n", site.Pages.size(),
                    static_cast<long long>(site.Html_Bytes), static_cast<long long>(site.Links),
                    static_cast<long long>(site.Other_Files), site.Root.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "site_generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
