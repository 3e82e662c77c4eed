// Hints of menu items and tool buttons. A hint of a short and a long part
// separated by "|" shows its short part as the tool tip and its long part in
// the frame's status line; a hint without "|" serves for both.
#pragma once

#include <QString>
#include <string_view>

class QAction;
class QWidget;

namespace brindle {

/// The two parts of a hint.
struct THint_Parts {
    QString Tool_Tip;
    QString Status;
};

/// Splits a hint at its first "|".
THint_Parts Split_Hint(std::string_view hint);

/// Gives an action the tool tip and status tip of a hint; an empty hint
/// leaves them as they are.
void Set_Hint(QAction& action, std::string_view hint);
/// Gives a widget the tool tip and status tip of a hint; an empty hint
/// leaves them as they are.
void Set_Hint(QWidget& widget, std::string_view hint);

/// Shows that a command is not available yet: a warning captioned "Feature
/// not available in current version" naming the command.
void Show_Not_Available(std::string_view command);

/// A caption for a menu item that shows text as it is ("&" doubled).
QString Literal_Caption(const QString& text);

}  // namespace brindle
