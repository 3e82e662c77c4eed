#include "core/extended_string_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace brindle {

namespace {

struct TFile_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// The whole file as bytes. C stdio is used because it reports the cause of a
/// failure in errno, which the exception passes on.
std::string Read_File(const std::filesystem::path& file_name) {
    std::unique_ptr<std::FILE, TFile_Closer> file(std::fopen(file_name.c_str(), "rb"));
    if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + file_name.string());
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, count);
        if (count < sizeof buffer) break;
    }
    if (std::ferror(file.get()))
        throw std::system_error(errno, std::generic_category(), "cannot read " + file_name.string());
    return text;
}

/// Calls on_line(first, last) for each line of text, in order: CR LF, a lone
/// LF and a lone CR each end a line; a last line without a line end is still
/// a line.
template <typename TOn_Line>
void Split_Lines(std::string_view text, TOn_Line on_line) {
    const char* const end = text.data() + text.size();
    // The next LF and the next CR at or after the start of the line, each
    // searched for again only once the line start has passed it, so that
    // every byte is looked at a bounded number of times whatever the mix of
    // line ends (a search for LF alone would scan the whole rest of a file
    // of CR line ends for each line). End means none is left.
    const auto next_of = [end](const char* from, char wanted) {
        const void* found = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    const char* line_start = text.data();
    const char* next_lf = next_of(line_start, '\n');
    const char* next_cr = next_of(line_start, '\r');
    while (line_start < end) {
        if (next_lf < line_start) next_lf = next_of(line_start, '\n');
        if (next_cr < line_start) next_cr = next_of(line_start, '\r');
        const char* line_end = std::min(next_lf, next_cr);
        if (line_end == end) break;
        on_line(line_start, line_end);
        if (*line_end == '\r' && line_end + 1 < end && line_end[1] == '\n')
            ++line_end;  // CR LF is one line end
        line_start = line_end + 1;
    }
    if (line_start < end) on_line(line_start, end);
}

/// Bytes 0x80 of a group of eight.
constexpr std::uint64_t High_Bits = 0x8080808080808080u;

std::uint64_t Eight_Bytes(const unsigned char* at) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

/// The number of bytes from `at` before the first one beyond ASCII.
std::size_t ASCII_Prefix(const unsigned char* at, std::size_t size) {
    std::size_t prefix = 0;
    while (size - prefix >= 8 && (Eight_Bytes(at + prefix) & High_Bits) == 0) prefix += 8;
    while (prefix < size && at[prefix] < 0x80) ++prefix;
    return prefix;
}

/// True when text is well-formed UTF-8: no stray or missing continuation
/// byte, no overlong form, no surrogate, nothing past U+10FFFF.
bool Is_Valid_UTF_8(std::string_view text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at < end) {
        while (end - at >= 8 && (Eight_Bytes(at) & High_Bits) == 0) at += 8;
        if (at == end) break;
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The number of continuation bytes, and the range of the first of them.
        std::ptrdiff_t count = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            if (lead == 0xF0) low = 0x90;   // overlong below U+10000
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (end - at <= count || at[1] < low || at[1] > high) return false;
        for (std::ptrdiff_t i = 2; i <= count; ++i)
            if ((at[i] & 0xC0) != 0x80) return false;
        at += count + 1;
    }
    return true;
}

/// The characters of valid UTF-8 text: the bytes that begin one.
std::uint32_t Characters_In(const unsigned char* at, std::size_t size) {
    std::uint32_t characters = 0;
    for (; size >= 8; size -= 8, at += 8) {
        const std::uint64_t bytes = Eight_Bytes(at);
        characters += 8;
        if ((bytes & High_Bits) == 0) continue;
        // A continuation byte has its top bit set and the next one clear;
        // one bit for each, summed by the multiplication into the top byte.
        const std::uint64_t continuations = (bytes & ~(bytes << 1) & High_Bits) >> 7;
        characters -= static_cast<std::uint32_t>((continuations * 0x0101010101010101u) >> 56);
    }
    for (; size > 0; --size, ++at) characters += (*at & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

/// Columns are counted from the nearest multiple of this many bytes.
constexpr std::size_t Block_Size = 64;

}  // namespace

TExtended_String_List::TExtended_String_List(const std::filesystem::path& file_name) {
    Load_Text(Read_File(file_name));
}

TExtended_String_List TExtended_String_List::From_Text(std::string_view text) {
    TExtended_String_List list;
    list.Load_Text(text);
    return list;
}

void TExtended_String_List::Load_Text(std::string_view text) {
    const char* const data = text.data();
    if (const void* nul = std::memchr(data, '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - data));

    // The lines' characters are laid end to end in one block, each line
    // followed by a NUL as room for one more character: the page loader
    // appends a blank to every line, which then moves none of them. Offsets count two
    // characters for every line end, whatever the file used, so that they
    // agree with the lines as the editor saves them.
    std::vector<TLine> lines;
    std::vector<char> characters;
    const auto add_line = [&](const char* first, const char* last) {
        const auto size = static_cast<std::uint32_t>(last - first);
        lines.push_back({static_cast<std::uint32_t>(characters.size()), size});
        characters.insert(characters.end(), first, last);
        characters.push_back('\0');
    };
    // Counted first, so that every block is made at its size once: growing
    // them by doubling would hold up to three times their size at a time.
    std::size_t count = 0;
    Split_Lines(text, [&count](const char*, const char*) { ++count; });
    // Lines are placed by 32-bit offsets: a text that does not fit cannot be held.
    if (text.size() + count >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    lines.reserve(count);
    characters.reserve(text.size() + count);
    Split_Lines(text, add_line);

    if (lines.empty()) throw ENull_List("Zero lines in file");

    std::size_t first = 0;
    while (first < lines.size() && lines[first].Size == 0) ++first;
    if (first == lines.size()) throw ENull_List("No text in file");
    std::size_t last = lines.size() - 1;
    while (lines[last].Size == 0) --last;

    Lines = std::move(lines);
    Text = std::move(characters);
    Holds_NUL = false;
    First = {static_cast<std::int32_t>(first), 1};
    Last = {static_cast<std::int32_t>(last), static_cast<std::int32_t>(Lines[last].Size)};
    Offsets.Clear();
    Count_Characters();
}

void TExtended_String_List::Count_Characters() {
    Line_Characters = {};
    Block_Characters = {};
    // Text holds the lines and a NUL after each, which changes nothing here;
    // a sequence cut by a line end is not valid as a whole nor line by line.
    const std::string_view text(Text.data(), Text.size());
    const auto* const all = reinterpret_cast<const unsigned char*>(text.data());
    if (ASCII_Prefix(all, text.size()) == text.size() || !Is_Valid_UTF_8(text)) return;
    Line_Characters.reserve(Lines.size());
    TInteger_List offsets;
    std::int32_t offset = -1;
    for (const TLine& line : Lines) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(Text.data() + line.Begin);
        TLine_Characters counts;
        counts.ASCII_Prefix = static_cast<std::uint32_t>(ASCII_Prefix(bytes, line.Size));
        counts.First_Block = static_cast<std::uint32_t>(Block_Characters.size());
        std::uint32_t characters = 0;
        if (counts.ASCII_Prefix == line.Size) {
            characters = line.Size;
        } else {
            std::size_t done = 0;
            for (; line.Size - done >= Block_Size; done += Block_Size) {
                characters += done + Block_Size <= counts.ASCII_Prefix
                                  ? static_cast<std::uint32_t>(Block_Size)
                                  : Characters_In(bytes + done, Block_Size);
                Block_Characters.push_back(characters);
            }
            characters += Characters_In(bytes + done, line.Size - done);
            counts.Block_Count = static_cast<std::uint32_t>(Block_Characters.size()) - counts.First_Block;
        }
        Line_Characters.push_back(counts);
        offsets.Add(offset);
        offset += static_cast<std::int32_t>(characters) + 2;
    }
    Offsets = std::move(offsets);
}

std::int32_t TExtended_String_List::Character_Column(TText_Position p) const {
    const TLine_Characters& counts = Line_Characters[static_cast<std::size_t>(p.Line)];
    const std::string_view line = View(Lines[static_cast<std::size_t>(p.Line)]);
    const auto column = static_cast<std::size_t>(p.Column);
    // The blocks counted when loading that lie before the column and still
    // within the line.
    const std::size_t blocks =
        std::min({(column - 1) / Block_Size, std::size_t{counts.Block_Count}, line.size() / Block_Size});
    std::size_t characters = blocks == 0 ? 0 : Block_Characters[counts.First_Block + blocks - 1];
    const std::size_t counted = blocks * Block_Size;
    const std::size_t end = std::min(column, line.size());
    characters += Characters_In(reinterpret_cast<const unsigned char*>(line.data()) + counted, end - counted);
    // Past the end of the line every column is one character.
    if (column > line.size()) characters += column - line.size();
    return static_cast<std::int32_t>(characters);
}

void TExtended_String_List::Set_Line(std::int32_t index, std::string text) {
    TLine& line = Lines.at(static_cast<std::size_t>(index));
    // Its columns are counted afresh from the start of the line.
    if (Counts_Characters()) Line_Characters[static_cast<std::size_t>(index)] = {};
    // The spare is judged before the new text can put a NUL in a line.
    if (text.size() <= line.Size || (text.size() == std::size_t{line.Size} + 1 && Has_Spare(line))) {
        std::memcpy(Text.data() + line.Begin, text.data(), text.size());
        line.Size = static_cast<std::uint32_t>(text.size());
    } else {
        // The last line of Text gives its place back and grows from there.
        if (End_Of(line) == Text.size()) Text.resize(line.Begin);
        line.Size = 0;
        Append_Elsewhere(line, text);
    }
    Note_NUL(text);
}

void TExtended_String_List::Append_Elsewhere(TLine& line, const std::string& text) {
    constexpr std::size_t Limit = std::numeric_limits<std::uint32_t>::max();
    Note_NUL(text);
    const std::size_t size = line.Size + text.size();
    if (size > Limit) throw std::length_error("line too long");
    if (End_Of(line) == Text.size()) {
        // The last line of Text grows where it stands.
        if (Text.size() + text.size() > Limit) throw std::length_error("text too long");
        Text.insert(Text.end(), text.begin(), text.end());
        line.Size = static_cast<std::uint32_t>(size);
        return;
    }
    const std::size_t begin = Text.size();
    if (begin + size > Limit) throw std::length_error("text too long");
    // The offsets no longer follow from where the lines stand once one moves.
    if (Offsets.Count() == 0)
        for (std::size_t i = 0; i < Lines.size(); ++i)
            Offsets.Add(static_cast<std::int32_t>(Lines[i].Begin + i) - 1);
    // Its old place is left unused.
    Text.resize(begin + size);
    std::memcpy(Text.data() + begin, Text.data() + line.Begin, line.Size);
    std::memcpy(Text.data() + begin + line.Size, text.data(), text.size());
    line = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(size)};
}

void TExtended_String_List::Clear() {
    Lines.clear();
    Text = std::vector<char>();
    Holds_NUL = false;
    Offsets.Clear();
    Line_Characters = {};
    Block_Characters = {};
    Clear_Position(First);
    Clear_Position(Last);
}

void TExtended_String_List::Move_To_Next_Line(TText_Position& p) const {
    for (std::int32_t line = std::max(p.Line + 1, 0); line < Count(); ++line) {
        if (Lines[static_cast<std::size_t>(line)].Size != 0) {
            p = {line, 1};
            return;
        }
    }
}

void TExtended_String_List::Move_To_Previous_Line(TText_Position& p) const {
    for (std::int32_t line = std::min(p.Line - 1, Count() - 1); line >= 0; --line) {
        if (Lines[static_cast<std::size_t>(line)].Size != 0) {
            p = {line, Line_Length(line)};
            return;
        }
    }
}

void TExtended_String_List::Advance(TText_Position& p, std::int32_t n) const {
    for (; n > 0 && p != Last; --n) Next_Position(p);
}

template <typename TVisit>
bool TExtended_String_List::Visit_Runs(TText_Position from, TText_Position to, TVisit visit) const {
    if (!Is_Character(from) || !Is_Character(to) || !Is_Character(Last) || Position_Less(to, from)) return false;
    // The walk stops at Last when it meets it, that is when Last lies between.
    const TText_Position end = !Position_Less(Last, from) && Position_Less(Last, to) ? Last : to;
    for (std::int32_t line = from.Line; line <= end.Line; ++line) {
        const std::int32_t first = line == from.Line ? from.Column : 1;
        const std::int32_t last = line == end.Line ? end.Column : Line_Length(line);
        if (first <= last && !visit(line, View(Lines[static_cast<std::size_t>(line)]), first, last)) break;
    }
    return true;
}

namespace {

/// Walks from `from` up to and including `limit` and returns the first
/// position whose character satisfies wanted. The walk also ends once it
/// passes limit or can move no further, so a limit that names no character,
/// or that lies before `from`, cannot make it run past the end of the text.
template <typename TWanted>
TFound_Char Walk_Until(const TExtended_String_List& lines, TText_Position from, TText_Position limit,
                       TWanted wanted) {
    TText_Position p = from;
    for (;;) {
        const char c = lines.Char_At(p);
        if (wanted(c)) return {true, c, p};
        if (p == limit) return {};
        const TText_Position next = lines.Position_After(p);
        if (next == p || Position_Less(limit, next)) return {};
        p = next;
    }
}

}  // namespace

TFound_Char TExtended_String_List::Find_Char(char ch, TText_Position from, TText_Position limit) const {
    TFound_Char found;
    const auto search = [&](std::int32_t line_index, std::string_view line, std::int32_t first,
                            std::int32_t last) {
        const char* const start = line.data() + first - 1;
        const void* at = std::memchr(start, ch, static_cast<std::size_t>(last - first + 1));
        if (at == nullptr) return true;
        found = {true, ch, {line_index, static_cast<std::int32_t>(static_cast<const char*>(at) - line.data()) + 1}};
        return false;
    };
    if (Visit_Runs(from, limit, search)) return found;
    return Walk_Until(*this, from, limit, [ch](char c) { return c == ch; });
}

template <typename TWanted>
TFound_Char TExtended_String_List::Find_Wanted(TText_Position from, TText_Position limit, TWanted wanted) const {
    TFound_Char found;
    const auto search = [&](std::int32_t line_index, std::string_view line, std::int32_t first,
                            std::int32_t last) {
        for (std::int32_t column = first; column <= last; ++column) {
            const char c = line[static_cast<std::size_t>(column) - 1];
            if (!wanted(c)) continue;
            found = {true, c, {line_index, column}};
            return false;
        }
        return true;
    };
    if (Visit_Runs(from, limit, search)) return found;
    return Walk_Until(*this, from, limit, wanted);
}

TFound_Char TExtended_String_List::Skip_Blanks(TText_Position from, TText_Position limit) const {
    return Find_Wanted(from, limit, [](char c) { return c != ' ' && c != '\0'; });
}

TFound_Char TExtended_String_List::Find_Blank(TText_Position from, TText_Position limit) const {
    return Find_Wanted(from, limit, [](char c) { return c == ' ' || c == '\t'; });
}

std::string TExtended_String_List::Substring(TText_Position from, TText_Position to) const {
    if (const std::optional<std::string_view> view = Substring_View(from, to)) return std::string(*view);
    std::string text;
    std::size_t size = 0;
    if (Visit_Runs(from, to, [&size](std::int32_t, std::string_view, std::int32_t first, std::int32_t last) {
            size += static_cast<std::size_t>(last - first + 1);
            return true;
        })) {
        text.reserve(size);
        Visit_Runs(from, to,
                   [&text](std::int32_t, std::string_view line, std::int32_t first, std::int32_t last) {
                       text.append(line, static_cast<std::size_t>(first) - 1,
                                   static_cast<std::size_t>(last - first + 1));
                       return true;
                   });
        // The walk drops NUL characters, which only a replaced line can hold.
        if (std::memchr(text.data(), '\0', text.size()) != nullptr) std::erase(text, '\0');
        return text;
    }
    TText_Position p = from;
    for (;;) {
        const char c = Char_At(p);
        if (c != '\0') text += c;
        if (p == to) break;
        const TText_Position next = Position_After(p);
        if (next == p || Position_Less(to, next)) break;
        p = next;
    }
    return text;
}

std::string TExtended_String_List::Substring_Of_Length(TText_Position from, std::int32_t n) const {
    TText_Position to = from;
    Advance(to, n - 1);
    return Substring(from, to);
}

}  // namespace brindle
