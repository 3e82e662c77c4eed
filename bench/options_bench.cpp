// Reading a large options file: the entries of the options sections, a long
// list of common links and many lines besides in the same section (kept by
// the reader, never read). Each read of an entry must take the same short time however long the
// file is, so that loading grows with the file, not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "options/ini_file.h"
#include "options/options.h"

namespace brindle {
namespace {

/// An options file of `lines` lines in all, with 1,000 common links and the
/// other lines in their section after them (entries nobody reads).
std::string Large_Options_File(std::int64_t lines) {
    std::string text = "[Exploration]\nDepth=3\n[Links]\nHide=1\nCount=1000\n";
    for (int i = 0; i < 1000; ++i)
        text += "F" + std::to_string(i) + "=/site/common/link" + std::to_string(i) + ".html\n";
    for (std::int64_t i = 1007; i < lines; ++i) text += "note" + std::to_string(i) + "=kept as it is\n";
    return text;
}

void BM_Load_Large_Options_File(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("brindle-options-bench-" + std::to_string(::getpid()) + ".ini"))
                                 .string();
    const std::string text = Large_Options_File(state.range(0));
    std::ofstream(path, std::ios::binary) << text;
    TOptions options({path, "/home/bench", [](std::string_view) { return std::string(); }});
    for (auto _ : state) options.Load_Options();
    std::filesystem::remove(path);
    if (options.Common_Links().size() != 1000) state.SkipWithError("the common links were not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Load_Large_Options_File)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

BENCHMARK_MAIN();
