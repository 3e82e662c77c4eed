// Tokenizing and pairing pages full of tags whose end tags were left out.
// Pairing must stay linear: a FONT start tag is never closed implicitly, so a
// naive closer search would walk to the end of the page for every one of them.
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

}  // namespace
}  // namespace brindle

BENCHMARK_MAIN();
