// The engine keeps what it has to tell the user as notices (see
// core/notice.h); the application shows each in a warning box, through the
// process's message presenter, on whichever thread meets it.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/notice.h"
#include "reports/launch.h"

namespace brindle {

class TOptions;

/// A warning box with the notice's caption and text.
void Show_Notice(const TNotice& notice);
/// A warning box for each notice, in order.
void Show_Notices(const std::vector<TNotice>& notices);
/// Shows the notice of an exception the application caught and carries on
/// after: "Exception handled at AREA/PLACE: CONTEXT MESSAGE".
void Report_Exception(const std::exception& error, int area, int place, std::string_view context = {});
/// Opens document with the programs of kind, as the options name them, and
/// shows a box for each program that could not be started.
void Open_Page_And_Tell(TLaunch_Kind kind, const std::string& document);
/// Opens document with the first browser alone, and shows a box when it
/// could not be started.
void Open_In_First_Browser_And_Tell(const std::string& document);
/// Loads the options from their file and shows what the loading has to say
/// (an options file that was not read).
void Load_Options_And_Tell(TOptions& options);

}  // namespace brindle
