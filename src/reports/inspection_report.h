// The text of inspection reports: one line per logged message, as the report
// file and the printed report write them.
#pragma once

#include <string>

#include "inspection/error_log.h"

namespace brindle {

/// The position text of a message: "[Row:L,Col:C]" of its start, or empty for
/// a message without location.
std::string Message_Position_Text(const TLogged_Message& message);

/// The report file's line for a message: the position text, " : ", then a
/// blank and the severity, a blank and the text.
std::string Report_Row_Line(const TLogged_Message& message);

/// The printed report's line for a message: as the file's, but the position
/// text and " : " appear only for a located message.
std::string Printed_Report_Row_Line(const TLogged_Message& message);

}  // namespace brindle
