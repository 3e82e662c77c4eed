// The program's version and title, as the start-up window, the about box and
// the site printout show them.
#pragma once

#include <string_view>

namespace brindle {

/// The version as major "." minor "." build.
inline constexpr std::string_view Version_Text = "1.0.4";
/// The application's title.
inline constexpr std::string_view Application_Title = "Brindle 1.0";

}  // namespace brindle
