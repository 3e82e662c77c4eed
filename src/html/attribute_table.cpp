/*
 * Decides whether a value written in a page is one its attribute accepts. Value_Is_Valid goes
 * through the attribute's classes until Value_In_Class passes one; that function picks the test by
 * the kind in the class's row, and the integer, percentage and font size tests all rest on
 * Parse_Integer. No state is kept: an answer depends on the arguments and the constant tables
 * alone.
 */
#include "html/attribute_table.h"

#include <limits>

namespace brindle {

namespace {
constexpr bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

constexpr int Hex_Digit_Value(char c) {
    if (Is_Digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when the value, converted to lower case, equals the keyword. A keyword
/// holding upper-case letters ("A", "I") therefore never matches.
constexpr bool Equals_In_Lower_Case(std::string_view value, std::string_view keyword) {
    // Must come first: the loop indexes keyword by positions in value.
    if (value.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (Lower(value[i]) != keyword[i]) return false;
    return true;
}
}  // namespace

std::optional<std::int32_t> Parse_Integer(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    // Empty or all-blank text ends here, so front() below has a character to read.
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);

    if (text.front() == '$') {
        text.remove_prefix(1);
        // Eight hexadecimal digits fill the 32 bits of value; a ninth would push the first one
        // out.
        if (text.empty() || text.size() > 8) return std::nullopt;
        std::uint32_t value = 0;
        for (char c : text) {
            const int digit = Hex_Digit_Value(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // Eight digits may set the sign bit: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The magnitude is kept in 64 bits and checked after every digit, so that
    // any number of digits is read without overflow.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (!Is_Digit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

bool Value_In_Class(TValue_Class value_class, std::string_view value) {
    // Value_Class_Row answers a class past the table with the row of class 0, which would let the
    // empty value pass.
    if (value_class >= Value_Class_Count) return false;
    const TValue_Class_Row& row = Value_Class_Row(value_class);
    switch (row.Kind) {
        case TValue_Kind::No_Value:
            return value.empty();
        case TValue_Kind::Character_Value:
        case TValue_Kind::Text_Value:
        case TValue_Kind::Url_Value:
        case TValue_Kind::Cgi_Url_Value:
        case TValue_Kind::Relative_Url_Value:
        case TValue_Kind::Absolute_Url_Value:
        case TValue_Kind::Coordinates_Value:
        case TValue_Kind::Colour_Value:
            return true;
        case TValue_Kind::Integer_Value:
            return Parse_Integer(value).has_value();
        case TValue_Kind::Rgb_Colour_Value:
            return value.starts_with('#');
        case TValue_Kind::Percentage_Value: {
            // Text after the first "%" is ignored: "50%x" passes through 50, while "%" fails
            // because the text before it is empty.
            const std::size_t percent = value.find('%');
            return percent != std::string_view::npos && Parse_Integer(value.substr(0, percent)).has_value();
        }
        case TValue_Kind::Font_Size_Value: {
            const auto size = Parse_Integer(value);
            return size && *size >= -7 && *size <= 7;
        }
        case TValue_Kind::Keyword:
            return Equals_In_Lower_Case(value, row.Text);
    }
    return false;
}

bool Value_Is_Valid(TAttribute_Id id, std::string_view value) {
    // WIDTH accepts classes 7 and 11: "50%" fails the integer test, then passes as a percentage.
    // An id past the table gets the row of id 0, so only the empty value is valid for it.
    return Value_Classes_Of(id).Any_Member(
        [value](unsigned value_class) { return Value_In_Class(static_cast<TValue_Class>(value_class), value); });
}

}  // namespace brindle
