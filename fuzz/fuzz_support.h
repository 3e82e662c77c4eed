// Shared by the fuzz targets: a private scratch folder and the settings that
// turn every check on.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "inspection/inspection_settings.h"

namespace brindle::fuzz {

/// A folder of this process's own, made once and kept for the run.
inline const std::string& Scratch_Folder() {
    static const std::string folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "brindle-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return name;
    }();
    return folder;
}

inline std::string Write_Scratch_File(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Scratch_Folder() + "/" + std::string(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path;
}

inline TInspection_Settings Every_Check() {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Broken_Links = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 99;
    settings.Log_Settings.Repeat_Hints = true;
    settings.Browser_Compatibility = true;
    settings.Load_Times = true;
    settings.Bits_Per_Second = 9600;
    settings.Standards = true;
    return settings;
}

}  // namespace brindle::fuzz
