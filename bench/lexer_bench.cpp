// Tokenizing and pairing pages full of tags whose end tags were left out.
// Pairing must stay linear: a FONT start tag is never closed implicitly, so a
// naive closer search would walk to the end of the page for every one of them.
// And splitting pages into lines, whatever their line ends: "x" and a line end
// repeated, with LF, CR, CR LF or the three in turn. Each must take time in
// proportion to the page.
#include <benchmark/benchmark.h>

#include <string>

#include "core/extended_string_list.h"
#include "html/tokenizer.h"
#include "inspection/html_error_log.h"

namespace brindle {
namespace {

std::string Unclosed_Tags_Page(int tags) {
    static constexpr const char* Pattern[] = {"<FONT SIZE=2>word ", "<LI>item ", "<P>text "};
    std::string page = "<HTML><BODY><UL>\n";
    for (int i = 0; i < tags; ++i) {
        page += Pattern[i % 3];
        if (i % 8 == 7) page += '\n';
    }
    page += "</UL></BODY></HTML>\n";
    return page;
}

TInspection_Settings Bench_Settings() {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 100;
    return settings;
}

void BM_Tokenize_Unclosed_Tags(benchmark::State& state) {
    const std::string text = Unclosed_Tags_Page(static_cast<int>(state.range(0)));
    TExtended_String_List lines = TExtended_String_List::From_Text(text);
    for (std::int32_t i = 0; i < lines.Count(); ++i) lines.Append_To_Line(i, " ");
    const TInspection_Settings settings = Bench_Settings();
    std::int64_t tokens = 0;
    for (auto _ : state) {
        THTML_Error_Log log(settings);
        TToken_List list = Tokenize(lines, log);
        tokens = list.Count();
        benchmark::DoNotOptimize(list);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Tokenize_Unclosed_Tags)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The line end of each shape of BM_Split_Lines; "mixed" takes the three in turn.
constexpr const char* Line_End_Shapes[] = {"\n", "\r", "\r\n", "mixed"};

void BM_Split_Lines(benchmark::State& state) {
    const std::string shape = Line_End_Shapes[state.range(0)];
    const auto lines = static_cast<std::size_t>(state.range(1));
    std::string text;
    text.reserve(lines * 3);
    for (std::size_t i = 0; i < lines; ++i) {
        text += 'x';
        text += shape != "mixed" ? shape : i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n";
    }
    for (auto _ : state) {
        TExtended_String_List list = TExtended_String_List::From_Text(text);
        benchmark::DoNotOptimize(list);
    }
    state.SetLabel(shape == "\n" ? "LF" : shape == "\r" ? "CR" : shape == "\r\n" ? "CRLF" : "mixed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Split_Lines)
    ->ArgsProduct({{0, 1, 2, 3}, {200'000, 400'000, 800'000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

BENCHMARK_MAIN();
