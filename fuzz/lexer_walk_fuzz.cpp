// The tokenizer and the attribute scan, fast against one character at a
// time, on arbitrary bytes: any difference in tokens, attributes or messages
// aborts with the first differing row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "support/lexer_walks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string difference = brindle::test::Lexer_Walk_Difference(text);
    if (!difference.empty()) {
        std::fprintf(stderr, "the lexer's walks differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
