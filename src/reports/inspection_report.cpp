#include "reports/inspection_report.h"

#include "core/text_position.h"

namespace brindle {

std::string Message_Position_Text(const TLogged_Message& message) {
    const TLocated_Logged_Message* located = message.As_Located();
    if (located == nullptr) return {};
    return Position_Text(TText_Position{located->Start.Line, located->Start.Column});
}

std::string Report_Row_Line(const TLogged_Message& message) {
    return Message_Position_Text(message) + " : " + " " + message.Severity + " " + message.Text;
}

std::string Printed_Report_Row_Line(const TLogged_Message& message) {
    const std::string position = Message_Position_Text(message);
    return (position.empty() ? std::string() : position + " : ") + " " + message.Severity + " " + message.Text;
}

}  // namespace brindle
