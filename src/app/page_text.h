// The text of a page file as the editor shows it, and back. A file that is
// valid UTF-8 is shown as UTF-8; any other file one byte per character
// (Latin-1), so that every byte keeps its place. Lines end at CR LF, a lone
// LF or a lone CR, as the inspection splits them; the text stops at the first
// NUL byte. What is needed to write the text back as it came is kept: the
// encoding, the first line end of the file and whether the file ended with a
// line end.
//
// Inspection counts columns in characters (code points) on a page of valid
// UTF-8 and in bytes on any other, just as the page is decoded here.
// Char_Range turns such columns into the UTF-16 units of the decoded line, so
// that a highlight lands on the characters the message names whatever the
// encoding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

/// How the bytes of a page map to characters.
enum class TText_Encoding : std::uint8_t {
    UTF_8,    ///< the file is valid UTF-8 (plain ASCII included)
    Latin_1,  ///< one byte per character
};

/// How a page's text is written back to its file.
struct TText_Format {
    TText_Encoding Encoding = TText_Encoding::UTF_8;
    /// The file's first line end; LF for a file with none.
    QByteArray Line_End = "\n";
    /// The last line was followed by a line end.
    bool Final_Line_End = true;

    friend bool operator==(const TText_Format&, const TText_Format&) = default;
};

/// A page's bytes as lines of characters.
struct TPage_Text {
    QStringList Lines;
    TText_Format Format;
    /// The file holds a NUL byte; the text stops before it and what follows
    /// it is not among the lines.
    bool Cut_At_NUL = false;
};

/// Splits and decodes the bytes of a page file.
TPage_Text Decode_Page(std::string_view bytes);

/// The bytes of `lines` in `format`: every line but the last followed by the
/// format's line end, the last one too when the format says so. Nullopt when
/// a character cannot be written in the format's encoding.
std::optional<QByteArray> Encode_Page(const QStringList& lines, const TText_Format& format);

/// Decodes bytes of the program's own texts (messages, file names): as UTF-8
/// when they are valid UTF-8, else one byte per character.
QString Text_Of_Bytes(std::string_view bytes);

/// The UTF-16 units [first, last) of `line` that hold columns `first_column`
/// to `last_column` (counted from 1, both included) of a line written in
/// `encoding`: characters (code points, of one or two units) for UTF-8, bytes
/// for Latin-1. Columns past the end of the line stop at its end.
struct TChar_Range {
    int First = 0;
    int Last = 0;
};
TChar_Range Char_Range(const QString& line, TText_Encoding encoding, int first_column, int last_column);

}  // namespace brindle
