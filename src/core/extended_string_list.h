// A text file held in memory as a list of lines, addressed by (line, column)
// positions. Positions walk forwards and backwards across line ends, never
// landing on an empty line; substrings are cut between two positions, and a
// position converts to a location that also carries its offset in the file.
// Every inspected page is held in one such list, and the tokenizer walks it
// one character at a time, so the walking members are inline and constant time.
//
// Text is bytes: positions count bytes, and no character set is decoded.
// Locations, which users see, count characters (code points) when the text is
// valid UTF-8, and bytes when it is not.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "core/text_position.h"

namespace brindle {

/// Raised when a loaded file holds no text.
class ENull_List : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// An ordered list of 32-bit integers, appended at the end and read by index.
class TInteger_List {
public:
    /// Appends value at the end.
    void Add(std::int32_t value) { Items.push_back(value); }
    /// The value at index (0-based); throws std::out_of_range past the end.
    std::int32_t Item(std::int32_t index) const { return Items.at(static_cast<std::size_t>(index)); }
    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    void Clear() { Items.clear(); }

private:
    std::vector<std::int32_t> Items;
};

/// A piece of text located by its first and last character.
struct TSubstring_Bounds {
    TText_Position Start;
    TText_Position Finish;  ///< (-1, -1) until set

    TSubstring_Bounds() = default;
    explicit TSubstring_Bounds(TText_Position start) : Start(start) {}

    /// Sets the last character of the piece.
    void Set_End(TText_Position finish) { Finish = finish; }

    friend bool operator==(const TSubstring_Bounds&, const TSubstring_Bounds&) = default;
};

/// What Find_Char and Skip_Blanks found: the character and where it stands.
struct TFound_Char {
    bool Found = false;
    char Char = '\0';
    TText_Position At;
};

/// The lines of a text file, with the first and last character of its text and
/// the offset of every line in the file.
///
/// First_Position, Last_Position and the offsets are computed once, when the
/// text is loaded. Replacing lines later does not change them: the page loader
/// appends a blank to every line so that a line end separates words, while
/// offsets keep counting the file on disk and the walk still ends at the last
/// character loaded.
class TExtended_String_List {
public:
    /// An empty list: no lines, positions unset. Used for a page whose file is
    /// missing and after Clear.
    TExtended_String_List() = default;

    /// Reads the file as bytes and splits it as From_Text does. Throws
    /// std::system_error naming the file when it cannot be opened or read, and
    /// ENull_List when it holds no text.
    explicit TExtended_String_List(const std::filesystem::path& file_name);

    /// Splits text into lines: CR LF, a lone LF and a lone CR each end a line;
    /// a last line without a line end is still a line, and a line end at the
    /// very end starts no further line. The text stops at its first NUL.
    /// Throws ENull_List "Zero lines in file" when no line results and
    /// "No text in file" when every line is empty.
    static TExtended_String_List From_Text(std::string_view text);

    // The list of lines.

    std::int32_t Count() const { return static_cast<std::int32_t>(Lines.size()); }
    /// The line at index, valid until a line of the list changes; throws
    /// std::out_of_range past the end.
    std::string_view Line(std::int32_t index) const {
        return View(Lines.at(static_cast<std::size_t>(index)));
    }
    /// Replaces the line at index; positions and offsets stay as loaded.
    void Set_Line(std::int32_t index, std::string text);
    /// Appends text to the line at index; positions and offsets stay as loaded.
    void Append_To_Line(std::int32_t index, std::string_view text) {
        TLine& line = Lines.at(static_cast<std::size_t>(index));
        // The loader leaves a spare character after every line, which takes
        // the blank the page loader appends without moving the line.
        if (text.size() == 1 && Has_Spare(line)) {
            Text[End_Of(line)] = text[0];
            ++line.Size;
            Note_NUL(text);
        } else {
            Append_Elsewhere(line, std::string(text));
        }
    }
    /// Drops every line and the offsets; positions become unset.
    void Clear();

    // Positions.

    /// Number of characters of the line; 0 for a line outside the list.
    std::int32_t Line_Length(std::int32_t line) const {
        return Has_Line(line) ? static_cast<std::int32_t>(Lines[static_cast<std::size_t>(line)].Size) : 0;
    }

    /// The character at the position, or NUL when the position names no
    /// character (an unset position, an empty line, a column past the end).
    /// NUL never occurs in loaded text.
    char Char_At(TText_Position p) const {
        if (!Has_Line(p.Line)) return '\0';
        const TLine& line = Lines[static_cast<std::size_t>(p.Line)];
        if (p.Column < 1 || static_cast<std::uint32_t>(p.Column) > line.Size) return '\0';
        return Text[line.Begin + static_cast<std::size_t>(p.Column) - 1];
    }

    /// Moves p one character forward, skipping line ends and empty lines.
    /// p stays at Last_Position, and stays where it is when no character
    /// follows it in the list; p never moves backwards.
    void Next_Position(TText_Position& p) const {
        if (p == Last) return;
        if (p.Column < Line_Length(p.Line)) {
            ++p.Column;
            return;
        }
        Move_To_Next_Line(p);
    }

    /// Moves p one character back, skipping line ends and empty lines, onto
    /// the last character of the line reached. p stays at First_Position, and
    /// stays where it is when no character precedes it in the list.
    void Previous_Position(TText_Position& p) const {
        if (p == First) return;
        if (p.Column > 1) {
            --p.Column;
            return;
        }
        Move_To_Previous_Line(p);
    }

    /// Applies Next_Position n times (none when n is 0 or less).
    void Advance(TText_Position& p, std::int32_t n) const;

    /// A copy of p moved one character forward.
    TText_Position Position_After(TText_Position p) const {
        Next_Position(p);
        return p;
    }
    /// A copy of p moved one character back.
    TText_Position Position_Before(TText_Position p) const {
        Previous_Position(p);
        return p;
    }

    /// (first line with a character, 1) as loaded; unset for an empty list.
    TText_Position First_Position() const { return First; }
    /// (last line with a character, its length) as loaded; unset for an empty list.
    TText_Position Last_Position() const { return Last; }
    bool Is_Last_Position(TText_Position p) const { return p == Last; }
    /// True when p is on the last character of its line.
    bool Is_Line_End(TText_Position p) const { return p.Column == Line_Length(p.Line); }

    // Searching and cutting.

    /// Looks for ch from `from` up to and including `limit`, walking forwards.
    /// Not found when the walk passes limit or cannot move further.
    TFound_Char Find_Char(char ch, TText_Position from, TText_Position limit) const;

    /// Looks for the first character that is not a space (code 32; a tab is an
    /// ordinary character) from `from` up to and including `limit`.
    TFound_Char Skip_Blanks(TText_Position from, TText_Position limit) const;

    /// Looks for the first space or tab from `from` up to and including `limit`.
    TFound_Char Find_Blank(TText_Position from, TText_Position limit) const;

    /// The characters from `from` to `to`, both included; line ends contribute
    /// nothing. Empty when `to` is before `from`. The walk stops at the end of
    /// the text or once past `to`, so a `to` that names no character still
    /// ends the text.
    std::string Substring(TText_Position from, TText_Position to) const;

    /// What Substring(from, to) gives, as a view into the list's own text,
    /// when that text lies within one line (always the case for an empty
    /// text); nothing otherwise, and then the caller takes Substring. The view
    /// is valid until the line changes.
    std::optional<std::string_view> Substring_View(TText_Position from, TText_Position to) const {
        // Most texts asked for lie within one line other than the last, where
        // the walk's end at Last_Position cannot cut them short.
        if (from.Line == to.Line && from.Line != Last.Line && from.Column >= 1 && to.Column >= from.Column &&
            Has_Line(from.Line) && !Holds_NUL && Is_Character(Last)) {
            const TLine& line = Lines[static_cast<std::size_t>(from.Line)];
            // from and to lie between column 1 and the line's end.
            if (static_cast<std::uint32_t>(to.Column) <= line.Size)
                return std::string_view(Text.data() + line.Begin + static_cast<std::size_t>(from.Column) - 1,
                                        static_cast<std::size_t>(to.Column - from.Column + 1));
        }
        if (Position_Less(to, from)) return std::string_view();
        if (from.Line != to.Line && from.Line != Last.Line) return std::nullopt;
        if (!Is_Character(from) || !Is_Character(to) || !Is_Character(Last)) return std::nullopt;
        // A walk from `from` also ends at Last when it meets it.
        const TText_Position end = !Position_Less(Last, from) && Position_Less(Last, to) ? Last : to;
        if (end.Line != from.Line) return std::nullopt;
        return View_Of(from, end);
    }

    /// Some line was given a NUL after loading. Until then every view cut
    /// straight from a line is what Substring_View gives.
    bool May_Hold_NUL() const { return Holds_NUL; }

    /// Substring(bounds.Start, bounds.Finish).
    std::string Bounds_Text(const TSubstring_Bounds& bounds) const {
        return Substring(bounds.Start, bounds.Finish);
    }

    /// The text of n characters from `from` (one character when n is 1 or
    /// less); shorter when the text ends first.
    std::string Substring_Of_Length(TText_Position from, std::int32_t n) const;

    // Locations: columns and offsets in the file as users count them, in
    // characters when the text as loaded is valid UTF-8 and in bytes when it
    // is not; every line end counts as two characters.

    /// The text as loaded is valid UTF-8 and holds characters of more than
    /// one byte: a location's column is not its position's.
    bool Counts_Characters() const { return !Line_Characters.empty(); }

    /// The offset of the line's first character minus one, as loaded; -1 for
    /// a line outside the list.
    std::int32_t Line_Offset(std::int32_t line) const {
        if (!Has_Line(line)) return -1;
        // Until a line moves, the offsets follow from where the lines stand:
        // each line as loaded is followed by one spare character, and each
        // line end counts two.
        if (Offsets.Count() == 0)
            return static_cast<std::int32_t>(Lines[static_cast<std::size_t>(line)].Begin) + line - 1;
        return Offsets.Item(line);
    }

    /// The column of p as users count it: the number of the character that
    /// holds byte p.Column. Every column past the end of the line is one
    /// character.
    std::int32_t Location_Column(TText_Position p) const {
        if (!Counts_Characters() || !Has_Line(p.Line) || p.Column < 1) return p.Column;
        // Up to the first byte beyond ASCII, bytes and characters are one.
        if (static_cast<std::uint32_t>(p.Column) <=
            Line_Characters[static_cast<std::size_t>(p.Line)].ASCII_Prefix)
            return p.Column;
        return Character_Column(p);
    }

    /// The offset of p in the file, counted from 0; -1 for a line outside the
    /// list (an unset position).
    std::int32_t Absolute_Offset(TText_Position p) const { return Locate(p).Offset; }

    /// p with its offset in the file, both as users count them.
    TText_Location Locate(TText_Position p) const {
        const std::int32_t column = Location_Column(p);
        return {p.Line, column, Has_Line(p.Line) ? Line_Offset(p.Line) + column : -1};
    }

private:
    /// Where a line's characters stand in Text: Size of them from Begin. A
    /// page holds one for every few bytes, so it is kept to two 32-bit
    /// numbers, and Text below 4 GB.
    struct TLine {
        std::uint32_t Begin = 0;
        std::uint32_t Size = 0;
    };
    static_assert(sizeof(TLine) == 8, "a line record is kept small");

    std::string_view View(const TLine& line) const { return {Text.data() + line.Begin, line.Size}; }
    static std::size_t End_Of(const TLine& line) { return std::size_t{line.Begin} + line.Size; }
    /// The character after the line is free for it to grow into. Every line
    /// as loaded is followed by a NUL, its spare; no line's own text holds a
    /// NUL until Holds_NUL, so until then a NUL after a line is a spare
    /// nobody uses (its own, or that of an empty line that never grows in
    /// place again once the byte is taken). Once some line holds a NUL,
    /// lines grow only elsewhere.
    bool Has_Spare(const TLine& line) const {
        const std::size_t end = End_Of(line);
        return !Holds_NUL && end < Text.size() && Text[end] == '\0';
    }
    bool Has_Line(std::int32_t line) const { return static_cast<std::size_t>(line) < Lines.size(); }
    /// Appends text (a copy, since it may have come from Text) to a line
    /// that has no spare for it: the line grows where it stands when it ends
    /// Text, and moves to the end of Text first otherwise. Text grows as a
    /// vector does, so a line grown again and again moves only now and then.
    void Append_Elsewhere(TLine& line, const std::string& text);
    /// The view of columns from..to of one line, both characters of it; none
    /// when it holds a NUL, which a walk drops and only a replaced line can hold.
    std::optional<std::string_view> View_Of(TText_Position from, TText_Position to) const {
        const std::string_view text = View(Lines[static_cast<std::size_t>(from.Line)])
                                          .substr(static_cast<std::size_t>(from.Column) - 1,
                                                  static_cast<std::size_t>(to.Column - from.Column + 1));
        if (Holds_NUL && text.find('\0') != std::string_view::npos) return std::nullopt;
        return text;
    }
    /// Remembers that a line now holds a NUL when text does.
    void Note_NUL(std::string_view text) {
        // Most texts are a single blank: a loop is cheaper than a search here.
        for (char c : text)
            if (c == '\0') Holds_NUL = true;
    }
    /// p names a character of the list.
    bool Is_Character(TText_Position p) const {
        return Has_Line(p.Line) && p.Column >= 1 &&
               static_cast<std::uint32_t>(p.Column) <= Lines[static_cast<std::size_t>(p.Line)].Size;
    }
    /// Calls visit(line, text, first, last) for each line's share, columns
    /// first to last of the line's text, of the characters that a walk from `from` to `to` passes, in text
    /// order, until visit answers false; such a walk also ends at
    /// Last_Position. Handles only the common
    /// case of three positions that name characters, `from` not after `to`,
    /// and answers false, having visited nothing, for any other; the callers
    /// then walk one position at a time.
    template <typename TVisit>
    bool Visit_Runs(TText_Position from, TText_Position to, TVisit visit) const;
    /// The first character from `from` up to and including `limit` for which
    /// wanted(c) holds, searched a run of a line at a time; wanted must not
    /// hold for NUL, which stands for no character.
    template <typename TWanted>
    TFound_Char Find_Wanted(TText_Position from, TText_Position limit, TWanted wanted) const;
    void Move_To_Next_Line(TText_Position& p) const;
    void Move_To_Previous_Line(TText_Position& p) const;
    void Load_Text(std::string_view text);
    /// When the loaded text is valid UTF-8 and not plain ASCII, counts the
    /// characters of its lines: fills Line_Characters and Block_Characters
    /// and turns Offsets into character offsets.
    void Count_Characters();
    std::int32_t Character_Column(TText_Position p) const;

    /// The lines in order, their characters all held in Text.
    std::vector<TLine> Lines;
    /// The characters of every line, one after another, each line followed by
    /// its spare room. A line that outgrows its room moves to the end. A
    /// vector, not a string: a string assigned an empty one keeps its memory,
    /// and every unloaded page would go on holding its text.
    std::vector<char> Text;
    TText_Position First;  ///< First_Position as loaded
    TText_Position Last;   ///< Last_Position as loaded
    /// Some line was given a NUL after loading (loaded text never holds one).
    bool Holds_NUL = false;
    /// The offset of every line, once they no longer follow from where the
    /// lines stand (a line moved, or a text that counts characters); empty
    /// until then.
    TInteger_List Offsets;
    /// How the bytes of a line as loaded count as characters: its leading
    /// bytes that are ASCII, and its entries in Block_Characters, which give
    /// the characters in its first 64, 128, ... bytes, so that a column is
    /// counted from at most 63 bytes.
    struct TLine_Characters {
        std::uint32_t ASCII_Prefix = 0;
        std::uint32_t First_Block = 0;
        std::uint32_t Block_Count = 0;
    };
    /// One for each line, only for text that counts characters.
    std::vector<TLine_Characters> Line_Characters;
    std::vector<std::uint32_t> Block_Characters;
};

}  // namespace brindle
