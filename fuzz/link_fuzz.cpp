// Link construction from arbitrary link texts and base paths. The input is
// the base path, a line feed, then the link text.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "links/expanded_url.h"
#include "links/url_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    fuzz::Scratch_Folder();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string_view base = line_end == std::string_view::npos ? std::string_view{} : input.substr(0, line_end);
    const std::string_view text = line_end == std::string_view::npos ? input : input.substr(line_end + 1);
    TURL_List links;
    links.Add(TExpanded_URL(base, text));
    links.Add(TExpanded_URL("/" + std::string(base), text));
    links.Add(TExpanded_URL::Create_Root(text));
    if (links.IndexOf(links.Item(0).HRef()) != 0) __builtin_trap();
    return 0;
}
