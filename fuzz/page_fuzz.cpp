// A page's whole inspection from arbitrary bytes: loading, tokenizing,
// pairing, the element walk, every check, the links pass and unloading.
#include <cstdint>

#include "fuzz_support.h"
#include "inspection/html_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    const std::string path = fuzz::Write_Scratch_File("page.html", data, size);
    THtml_Page page(TURL_File(path), fuzz::Every_Check());
    page.Unload();
    return 0;
}
