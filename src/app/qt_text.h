// Text between the core and Qt. The core's texts (messages, captions) are
// UTF-8 and its paths the file system's bytes; Qt's are QString.
#pragma once

#include <QByteArray>
#include <QFile>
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

/// A file path of the core (bytes, as the file system names the file) as Qt
/// shows it, and back: the local 8-bit encoding, so that every name survives
/// the round trip.
inline QString Path_To_QString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
inline std::string Path_To_Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace brindle
