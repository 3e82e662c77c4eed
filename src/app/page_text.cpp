#include "app/page_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace brindle {

namespace {

bool Is_Valid_UTF_8(QByteArrayView bytes, QString* text) {
    // A byte order mark is a character of the file and is kept. Stateless:
    // a sequence cut short by the end of the bytes is an error, not the
    // start of more bytes to come.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    if (text) *text = std::move(decoded);
    return true;
}

/// The UTF-16 units of the character that starts at `at`: two for a
/// character outside the Basic Multilingual Plane, one for any other.
int Units_At(const QString& line, int at) {
    return line.at(at).isHighSurrogate() && at + 1 < line.size() && line.at(at + 1).isLowSurrogate() ? 2 : 1;
}

}  // namespace

TPage_Text Decode_Page(std::string_view bytes) {
    TPage_Text page;
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        page.Cut_At_NUL = true;
        bytes = bytes.substr(0, nul);
    }
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    if (Is_Valid_UTF_8(view, &text)) {
        page.Format.Encoding = TText_Encoding::UTF_8;
    } else {
        page.Format.Encoding = TText_Encoding::Latin_1;
        text = QString::fromLatin1(view);
    }

    bool line_end_seen = false;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        const qsizetype end_length = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
        if (!line_end_seen) {
            page.Format.Line_End = end_length == 2 ? QByteArray("\r\n") : c == u'\r' ? QByteArray("\r") : QByteArray("\n");
            line_end_seen = true;
        }
        page.Lines.push_back(text.mid(start, i - start));
        i += end_length;
        start = i;
    }
    // A line end at the very end starts no further line.
    page.Format.Final_Line_End = start == text.size() && !page.Lines.isEmpty();
    if (start < text.size()) page.Lines.push_back(text.mid(start));
    return page;
}

std::optional<QByteArray> Encode_Page(const QStringList& lines, const TText_Format& format) {
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (format.Encoding == TText_Encoding::UTF_8) {
            bytes += line.toUtf8();
        } else {
            for (const QChar c : line)
                if (c.unicode() > 0xFF) return std::nullopt;
            bytes += line.toLatin1();
        }
        if (i + 1 < lines.size() || format.Final_Line_End) bytes += format.Line_End;
    }
    return bytes;
}

QString Text_Of_Bytes(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    if (Is_Valid_UTF_8(view, &text)) return text;
    return QString::fromLatin1(view);
}

TChar_Range Char_Range(const QString& line, TText_Encoding encoding, int first_column, int last_column) {
    const int length = static_cast<int>(line.size());
    if (encoding == TText_Encoding::Latin_1) {
        const int first = std::clamp(first_column - 1, 0, length);
        return {first, std::clamp(last_column, first, length)};
    }
    // Walk the characters; one of them may take two UTF-16 units.
    int at = 0;
    int column = 1;
    for (; at < length && column < first_column; ++column) at += Units_At(line, at);
    const int first = at;
    for (; at < length && column <= last_column; ++column) at += Units_At(line, at);
    return {first, std::max(first, at)};
}

}  // namespace brindle
