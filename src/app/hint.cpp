/*
 * Turns hint texts into the tool tips and status tips of Qt actions and widgets, and words the
 * captions and the warning that menu commands show.
 */
#include "app/hint.h"

#include <QAction>
#include <QWidget>
#include <string>

#include "messages/message_boxes.h"

namespace brindle {

THint_Parts Split_Hint(std::string_view hint) {
    const std::size_t bar = hint.find('|');
    if (bar == std::string_view::npos) {
        const QString both = QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size()));
        return {both, both};
    }
    // Only the first bar splits the hint: "Open|a|b" gives "Open" and "a|b", while "Open|" gives
    // an empty status text.
    const std::string_view tip = hint.substr(0, bar);
    const std::string_view status = hint.substr(bar + 1);
    return {QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())),
            QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size()))};
}

void Set_Hint(QAction& action, std::string_view hint) {
    if (hint.empty()) return;
    const THint_Parts parts = Split_Hint(hint);
    action.setToolTip(parts.Tool_Tip);
    action.setStatusTip(parts.Status);
}

void Set_Hint(QWidget& widget, std::string_view hint) {
    if (hint.empty()) return;
    const THint_Parts parts = Split_Hint(hint);
    widget.setToolTip(parts.Tool_Tip);
    widget.setStatusTip(parts.Status);
}

void Show_Not_Available(std::string_view command) {
    Show_Warning("Feature not available in current version",
                 "\"" + std::string(command) + "\" is not available in this version of Brindle.");
}

QString Literal_Caption(const QString& text) {
    QString caption = text;
    // Qt reads a single "&" in a caption as the mark of a shortcut letter, so "R&D" must become
    // "R&&D" to show as R&D.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

}  // namespace brindle
