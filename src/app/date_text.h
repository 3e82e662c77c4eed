// Dates and times as the windows, reports and printouts show them: one
// format throughout, the user's locale's.
#pragma once

#include <QDate>
#include <QDateTime>
#include <string>

namespace brindle {

/// A date and time as reports and printouts show them: the locale's short
/// date (as the page list shows dates), a blank and the locale's long time;
/// at exactly midnight the date alone.
std::string Report_Date_Time_Text(const QDateTime& when);

}  // namespace brindle
