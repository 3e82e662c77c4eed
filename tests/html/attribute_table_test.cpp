/*
 * Checks the attribute tables: turning names into ids, testing values against numbered value
 * classes, and deciding which element accepts which attribute. Most tests are a table of cases run
 * by one loop, where SCOPED_TRACE names the case that failed. Later tests get their ids from
 * Attribute_Id_Of and Tag_Id_Of, so a broken lookup makes them fail too; look at the lookup tests
 * first.
 */
#include "html/attribute_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brindle {
namespace {

TEST(Attribute_Id_Of, Looks_Names_Up_Without_Regard_To_Case) {
    // Id 0 is the answer for a name that is not known. Only letter case is forgiven: a space
    // before or after HREF gives 0, and so does a name one letter too long or too short, as
    // SCROLLAMOUNTS and ALIGNMEN show.
    const struct {
        std::string_view name;
        TAttribute_Id id;
    } cases[] = {
        // clang-format off
        {"href", 106},         {"HREF", 106},        {"hReF", 106},        {"ACCEPT", 1},
        {"COLOUR", 0},         {"", 0},              {" HREF", 0},         {"HREF ", 0},
        {"http-equiv", 42},    {"HTTP-EQUIV", 42},   {"HSPACE", 43},       {"URL", 109},
        {"BACKGROUND", 104},   {"N", 61},            {"Y", 103},           {"Z", 0},
        {"SCROLLAMOUNT", 76},  {"SCROLLAMOUNTS", 0}, {"ALIGNMENT", 4},     {"ALIGNMEN", 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Attribute_Id_Of(c.name), c.id);
    }
}

TEST(Attribute_Id_Of, Gives_Every_Attribute_Its_Own_Id) {
    // Starts at 1 because 0 means unknown. Going from id to name and back also shows that names
    // are unique: if two ids shared a name, the lookup could return only one of them and the other
    // would fail here.
    for (unsigned id = 1; id < Attribute_Id_Count; ++id)
        EXPECT_EQ(Attribute_Id_Of(Attribute_Name_Of(static_cast<TAttribute_Id>(id))), id);
}

TEST(Takes_Value, Is_False_Only_For_Attributes_That_Accept_Nothing_But_The_Empty_Value) {
    EXPECT_FALSE(Takes_Value(Attribute_Id_Of("NOWRAP")));
    EXPECT_FALSE(Takes_Value(Attribute_Id_Of("ISMAP")));
    // The unknown attribute counts as taking no value, which agrees with Value_Is_Valid accepting
    // nothing but the empty value for it.
    EXPECT_FALSE(Takes_Value(Attribute_Unknown));
    EXPECT_TRUE(Takes_Value(Attribute_Id_Of("BORDER")));  // no value or an integer
    EXPECT_TRUE(Takes_Value(Attribute_Id_Of("ALIGN")));
    EXPECT_TRUE(Takes_Value(Attribute_Id_Of("HREF")));
}

TEST(Parse_Integer, Reads_Signed_Decimal_And_Dollar_Hexadecimal) {
    // An empty optional marks text that is not an integer, which keeps it apart from a real 0.
    // Leading spaces are skipped, but a tab, or anything after the last digit, spoils the whole
    // text. Decimal values must fit 32 signed bits, however many leading zeros they have.
    // Hexadecimal is taken as a 32-bit pattern, so $FFFFFFFF gives -1 while decimal 2147483648
    // fails. A sign and a dollar cannot be combined in either order.
    const struct {
        std::string_view text;
        std::optional<std::int32_t> value;
    } cases[] = {
        // clang-format off
        {"0", 0},
        {"123", 123},
        {"+7", 7},
        {"-7", -7},
        {"   42", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"00000000000000000000000012", 12},
        {"$1F", 31},
        {"$1f", 31},
        {"  $a", 10},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"42 ", std::nullopt},
        {"4 2", std::nullopt},
        {"- 4", std::nullopt},
        {"\t4", std::nullopt},
        {"1.5", std::nullopt},
        {"100px", std::nullopt},
        {"0x1F", std::nullopt},
        {"$", std::nullopt},
        {"$123456789", std::nullopt},
        {"$1G", std::nullopt},
        {"-$1", std::nullopt},
        {"+$1", std::nullopt},
        {"$-1", std::nullopt},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + std::string(c.text) + "\"");
        EXPECT_EQ(Parse_Integer(c.text), c.value);
    }
}

// The classes whose test is more than "always", and keywords whose class
// number or letter case matters.
TEST(Value_In_Class, Applies_The_Test_Of_Each_Class) {
    // Some tests are looser than they seem. Class 9 accepts #zz, so the digits after the # are not
    // checked, and class 11 accepts 50%x%, so text may follow the first percent sign. Yet 50 %
    // fails, because the number may not be followed by a space. Class 12 runs from -7 to 7 and
    // takes the integer forms, $7 included. Numbers past the table match nothing, not even the
    // empty value that class 0 accepts.
    const struct {
        TValue_Class value_class;
        std::string_view value;
        bool belongs;
    } cases[] = {
        // clang-format off
        {0, "", true},       {0, "x", false},                                              // no value
        {2, "", true},       {2, "any text", true},                                        // text
        {7, "-3", true},     {7, "3%", false},                                             // integer
        {9, "#", true},      {9, "#zz", true},    {9, "", false},       {9, "red", false},   // #-colour
        {11, "50%", true},   {11, "50%x%", true}, {11, "%", false},     {11, "50", false},   // percentage
        {11, "50 %", false}, {11, " 5%", true},
        {12, "7", true},     {12, "-7", true},    {12, "+7", true},     {12, "$7", true},    // font size
        {12, "8", false},    {12, "-8", false},   {12, "", false},
        {13, "ltr", true},   {13, "LTR", true},   {13, "ltr ", false},                       // keywords
        {47, "A", false},    {47, "a", false},    {48, "A", true},      {48, "a", true},
        {49, "I", false},    {50, "I", true},     {51, "1", true},
        {17, "ALL", true},   {70, "all", true},   {33, "Circle", true}, {78, "circle", true},
        {85, "auto", true},  {86, "", false},     {255, "", false},                          // past the table
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value_class) + " \"" + std::string(c.value) + "\"");
        EXPECT_EQ(Value_In_Class(c.value_class, c.value), c.belongs);
    }
}

TEST(Value_Is_Valid, Accepts_A_Value_Of_Any_Class_Of_The_Attribute) {
    // An attribute can have several classes and one match is enough: WIDTH takes 100 as an integer
    // and 50% as a percentage. SIZE accepts -9 although class 12 already refuses -8, so another of
    // its classes must let it in. The same keyword can be valid for one attribute and not for the
    // next: all suits CLEAR but not VALIGN. The empty value is valid only where a class allows it,
    // as for BORDER but not for WIDTH.
    const struct {
        std::string_view attribute;
        std::string_view value;
        bool valid;
    } cases[] = {
        // clang-format off
        {"WIDTH", "100", true},     {"WIDTH", "-3", true},       {"WIDTH", "50%", true},
        {"WIDTH", "$1F", true},     {"WIDTH", "50 %", false},    {"WIDTH", "100px", false},
        {"WIDTH", "", false},       {"SIZE", "+3", true},        {"SIZE", "12", true},
        {"SIZE", "-9", true},       {"SIZE", "big", false},      {"ALIGN", "Center", true},
        {"ALIGN", "LEFT", true},    {"ALIGN", "centre", false},  {"ALIGN", "", false},
        {"ALINK", "#ff00cc", true}, {"ALINK", "#red", true},     {"ALINK", "red", false},
        {"ALINK", "", false},       {"BGCOLOR", "red", true},    {"BGCOLOR", "", true},
        {"CLEAR", "all", true},     {"VALIGN", "all", false},    {"VALIGN", "Middle", true},
        {"RULES", "ALL", true},     {"SHAPE", "circle", true},   {"SHAPE", "square", false},
        {"BORDER", "", true},       {"BORDER", "2", true},       {"BORDER", "thick", false},
        {"NOWRAP", "", true},       {"NOWRAP", "nowrap", false}, {"HREF", "", true},
        {"METHOD", "POST", true},   {"METHOD", "put", false},    {"WRAP", "Virtual", true},
        {"COLSPAN", " 2", true},    {"COLSPAN", "2 ", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=\"" + std::string(c.value) + "\"");
        EXPECT_EQ(Value_Is_Valid(Attribute_Id_Of(c.attribute), c.value), c.valid);
    }
}

TEST(Value_Is_Valid, Unknown_Attribute_Accepts_Only_The_Empty_Value) {
    EXPECT_TRUE(Value_Is_Valid(Attribute_Unknown, ""));
    EXPECT_FALSE(Value_Is_Valid(Attribute_Unknown, "x"));
}

TEST(Accepts_Attribute, Follows_The_Element_Rows_And_Groups) {
    // The answer depends on the pair, not on the attribute alone: HREF is accepted by A but not by
    // H3, and ID by A but not by TITLE. Attributes shared through a group are tested beside those
    // of a single element.
    const struct {
        std::string_view element;
        std::string_view attribute;
        bool accepted;
    } cases[] = {
        // clang-format off
        {"IMG", "HSPACE", true},    {"META", "HTTP-EQUIV", true}, {"META", "HSPACE", false},
        {"AREA", "NOHREF", true},   {"A", "HREF", true},          {"A", "ID", true},       // core group
        {"TITLE", "LANG", true},    {"TITLE", "ID", false},       // language group only
        {"H3", "SEQNUM", true},     {"H3", "HREF", false},        // heading group
        {"HR", "CLASS", true},      {"HR", "LANG", false},        {"BR", "CLEAR", true},
        {"STRIKE", "ID", false},    {"FONT", "SIZE", true},       {"BASEFONT", "COLOR", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + std::string(c.attribute));
        EXPECT_EQ(Accepts_Attribute(Tag_Id_Of(c.element), Attribute_Id_Of(c.attribute)), c.accepted);
    }
}

TEST(Accepts_Attribute, Nothing_Accepts_Id_0_And_Non_Elements_Accept_Nothing) {
    // Runs to 255 so that ids with no element behind them are asked as well; they must answer
    // false.
    for (unsigned element = 0; element < 256; ++element)
        EXPECT_FALSE(Accepts_Attribute(static_cast<TTag_Id>(element), Attribute_Unknown)) << element;
    for (unsigned attribute = 0; attribute < Attribute_Id_Count; ++attribute) {
        // The opposite direction: these ids are no elements, so no attribute may be accepted for
        // them. 117 comes right after XMP, whose id is 116.
        for (TTag_Id element : {Tag_Unknown, Tag_Text, Tag_Comment, TTag_Id{117}, TTag_Id{255}})
            EXPECT_FALSE(Accepts_Attribute(element, static_cast<TAttribute_Id>(attribute)))
                << unsigned{element} << " " << attribute;
    }
}

TEST(Is_Url_Attribute, Holds_Exactly_The_Link_Valued_Attributes) {
    // The expected set is built from names, so the test does not depend on the numbers of the ids.
    TAttribute_Set links;
    for (auto name : {"BACKGROUND", "DYNSRC", "HREF", "LOWSRC", "SRC", "URL"})
        links.Include(Attribute_Id_Of(name));
    // Comparing each id with the set finds an extra link attribute as well as a missing one, and
    // covers ids past the table.
    for (unsigned id = 0; id < 256; ++id)
        EXPECT_EQ(Is_Url_Attribute(static_cast<TAttribute_Id>(id)), links.Contains(id)) << id;
}

}  // namespace
}  // namespace brindle
