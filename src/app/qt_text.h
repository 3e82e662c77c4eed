// Text between the core and Qt. The core's texts (messages, captions, paths
// as shown) are UTF-8; Qt's are QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace brindle {

/// A UTF-8 text of the core as a QString.
inline QString To_QString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A QString as UTF-8 for the core.
inline std::string To_Std(const QString& text) { return text.toStdString(); }

}  // namespace brindle
