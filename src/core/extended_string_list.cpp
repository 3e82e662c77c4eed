#include "core/extended_string_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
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
    text = text.substr(0, text.find('\0'));

    // Each line gets room for one more character: the page loader appends a
    // blank to every line, which would otherwise reallocate every one of them.
    std::vector<std::string> lines;
    const auto add_line = [&lines](std::string_view line) {
        std::string& added = lines.emplace_back();
        added.reserve(line.size() + 1);
        added.assign(line);
    };
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        add_line(text.substr(line_start, i - line_start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one line end
        line_start = i + 1;
    }
    if (line_start < text.size()) add_line(text.substr(line_start));

    if (lines.empty()) throw ENull_List("Zero lines in file");

    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    if (first == lines.size()) throw ENull_List("No text in file");
    std::size_t last = lines.size() - 1;
    while (lines[last].empty()) --last;

    // Offsets count two characters for every line end, whatever the file used,
    // so that they agree with the lines as the editor saves them.
    TInteger_List offsets;
    offsets.Add(-1);
    for (std::size_t i = 1; i < lines.size(); ++i)
        offsets.Add(offsets.Item(static_cast<std::int32_t>(i - 1)) +
                    static_cast<std::int32_t>(lines[i - 1].size()) + 2);

    Lines = std::move(lines);
    First = {static_cast<std::int32_t>(first), 1};
    Last = {static_cast<std::int32_t>(last), static_cast<std::int32_t>(Lines[last].size())};
    Offsets = std::move(offsets);
}

void TExtended_String_List::Clear() {
    Lines.clear();
    Offsets.Clear();
    Clear_Position(First);
    Clear_Position(Last);
}

void TExtended_String_List::Move_To_Next_Line(TText_Position& p) const {
    for (std::int32_t line = std::max(p.Line + 1, 0); line < Count(); ++line) {
        if (!Lines[static_cast<std::size_t>(line)].empty()) {
            p = {line, 1};
            return;
        }
    }
}

void TExtended_String_List::Move_To_Previous_Line(TText_Position& p) const {
    for (std::int32_t line = std::min(p.Line - 1, Count() - 1); line >= 0; --line) {
        if (!Lines[static_cast<std::size_t>(line)].empty()) {
            p = {line, Line_Length(line)};
            return;
        }
    }
}

void TExtended_String_List::Advance(TText_Position& p, std::int32_t n) const {
    for (; n > 0 && p != Last; --n) Next_Position(p);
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
    return Walk_Until(*this, from, limit, [ch](char c) { return c == ch; });
}

TFound_Char TExtended_String_List::Skip_Blanks(TText_Position from, TText_Position limit) const {
    return Walk_Until(*this, from, limit, [](char c) { return c != ' ' && c != '\0'; });
}

std::string TExtended_String_List::Substring(TText_Position from, TText_Position to) const {
    std::string text;
    if (Position_Less(to, from)) return text;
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
