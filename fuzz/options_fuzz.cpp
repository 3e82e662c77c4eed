// The options file reader from arbitrary bytes. Whatever it reads, a file
// written by Brindle must read back to the same options.
#include <cstdint>

#include "fuzz_support.h"
#include "options/ini_file.h"
#include "options/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)TIni_File::Parse(text).Text();

    const std::string path = fuzz::Write_Scratch_File("Brindle.Ini", data, size);
    const auto no_program = [](std::string_view) { return std::string(); };
    TOptions options(TOptions_Environment{path, fuzz::Scratch_Folder(), no_program});
    options.Load_Options();
    options.Save_Options();
    TOptions again(TOptions_Environment{path, fuzz::Scratch_Folder(), no_program});
    again.Load_Options();
    if (!(again.Values() == options.Values())) __builtin_trap();
    return 0;
}
