/*
 * Checks two things: which child elements a container permits, and how THtml_Object keeps the
 * attributes of one tag. Permits takes a child id and a container id and looks at that pair alone.
 * The object holds a list of attributes and, apart from it, a record of which attribute ids are
 * present; the tests fill both and check that both are emptied when the object is reused.
 */
#include "html/html_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace brindle {
namespace {

constexpr std::string_view Text = "text";  // stands for free text (id 1) in the tables below

// The marker is tested before the tag lookup, so that one table can mix free text with tag names.
TTag_Id Id_Of(std::string_view name) { return name == Text ? Tag_Text : Tag_Id_Of(name); }

TEST(Permits, Follows_The_Containers_Groups) {
    // The child comes first and the container second. Levels cannot be skipped: TABLE permits TR
    // and TR permits TD, but TABLE does not permit TD. A container may refuse its own kind, as P,
    // A and FORM do. Being allowed in one place says nothing of another: IMG is permitted in A but
    // not in PRE.
    const struct {
        std::string_view child;
        std::string_view container;
        bool permitted;
    } cases[] = {
        // clang-format off
        {Text, "P", true},          {"B", "P", true},            {"TABLE", "P", false},     {"P", "P", false},
        {"A", "A", false},          {"H1", "A", true},           {"IMG", "A", true},        {"P", "A", false},
        {"FORM", "FORM", false},    {"INPUT", "FORM", true},     {"TABLE", "FORM", true},   {"H2", "FORM", true},
        {"LI", "UL", true},         {"P", "UL", true},           {"P", "OL", false},        {"LI", "OL", true},
        {Text, "TITLE", true},      {"B", "TITLE", false},       {Text, "OPTION", true},    {"B", "XMP", false},
        {"TABLE", "DD", true},      {"H1", "DD", false},         {"DL", "DT", true},        {"H1", "DT", true},
        {"INPUT", "TD", true},      {"TD", "TABLE", false},      {"TR", "TABLE", true},     {"TD", "TR", true},
        {"BANNER", "BODY", true},   {"DIV", "BODY", true},       {"DIV", "BLOCKQUOTE", false},
        {"H1", "BODY", true},       {"ADDRESS", "BODY", true},   {"INPUT", "BODY", false},  {"HEAD", "HTML", true},
        {"B", "PRE", true},         {"A", "PRE", true},          {"IMG", "PRE", false},     {"HR", "PRE", true},
        {"WBR", "NOBR", true},      {"WBR", "P", false},         {"P", "ADDRESS", true},    {"H1", "ADDRESS", false},
        {"CENTER", "B", true},      {"CENTER", "LI", true},      {"PARAM", "APPLET", true}, {Text, "APPLET", false},
        {"P", "NOTE", true},        {Text, "BR", false},         {Text, "LISTING", false},  {"TITLE", "HEAD", true},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.child) + " in " + std::string(c.container));
        EXPECT_EQ(Permits(Id_Of(c.child), Id_Of(c.container)), c.permitted);
    }
}

TEST(Permits, Never_Permits_Comments_Unknown_Tags_Or_Ids_Past_The_Sets) {
    // Tries 256 container ids, real or not, because a child that belongs to no group must be
    // refused everywhere.
    for (unsigned container = 0; container < 256; ++container) {
        SCOPED_TRACE(container);
        EXPECT_FALSE(Permits(Tag_Comment, container));
        EXPECT_FALSE(Permits(Tag_Unknown, container));
        EXPECT_FALSE(Permits(120, container));
        EXPECT_FALSE(Permits(255, container));
    }
    // Ids that are no container permit nothing, free text included.
    for (unsigned container : {unsigned{Tag_Unknown}, unsigned{Tag_Text}, unsigned{Tag_Comment}, 117u, 255u})
        EXPECT_TRUE(Permitted_Content(container).Is_Empty()) << container;
}

TEST(Element_Groups, Non_Text_Elements_Is_Everything_Outside_The_Text_Group) {
    // The set is a complement, so it also holds ids that are no elements, such as the unknown tag
    // and comments. Free text is outside it.
    const struct {
        TTag_Id id;
        bool non_text;
    } cases[] = {
        // clang-format off
        {Tag_Unknown, true},          {Tag_Comment, true},        {Tag_Text, false},
        {Tag_Id_Of("P"), true},       {Tag_Id_Of("TABLE"), true}, {Tag_Id_Of("B"), false},
        {Tag_Id_Of("CENTER"), false}, {Tag_Id_Of("A"), false},    {Tag_Id_Of("HR"), true},
        {Tag_Id_Of("XMP"), true},     {Tag_Id_Of("SUP"), false},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(Non_Text_Elements.Contains(c.id), c.non_text) << unsigned{c.id};
    EXPECT_FALSE(Non_Text_Elements.Contains(Tag_Id_Count));  // ids past the table are in no group
}

TEST(Html_Object, Records_Attributes_And_Their_Presence_And_Refers_To_Its_Name) {
    const std::string_view name = "img";
    THtml_Object img(Tag_Id_Of("IMG"), name);
    // Compares the addresses, because equal text would also pass if a copy had been made. The
    // caller must therefore keep the name alive as long as the object uses it.
    EXPECT_EQ(img.Name().data(), name.data());  // no copy is taken
    img.Attributes().Add(TTag_Attribute_Value("src", "a.gif"));
    // Presence is marked in a step of its own, by id, after the attribute has been added to the
    // list by name.
    img.Set_Attribute_Present(Attribute_Id_Of("SRC"));
    EXPECT_TRUE(img.Attribute_Present(Attribute_Id_Of("SRC")));
    EXPECT_FALSE(img.Attribute_Present(Attribute_Alt));
    // Stops the test here if the list is empty, before Item(0) is read.
    ASSERT_EQ(img.Attributes().Count(), 1u);
    EXPECT_EQ(img.Attributes().Item(0).Value(), "a.gif");
}

TEST(Html_Object, Reused_For_Another_Tag_Forgets_The_Attributes_Of_The_Last) {
    THtml_Object element(Tag_Id_Of("IMG"), "img");
    element.Attributes().Add_Viewing("alt", "x");
    element.Set_Attribute_Present(Attribute_Alt);
    // Both the list and the presence record have to be cleared. If only the list were, the A
    // element would still report the ALT that was set for IMG.
    element.Reuse_For(Tag_Id_Of("A"), "a");
    EXPECT_EQ(element.Tag_Id(), Tag_Id_Of("A"));
    EXPECT_EQ(element.Name(), "a");
    EXPECT_TRUE(element.Attributes().Is_Empty());
    EXPECT_FALSE(element.Attribute_Present(Attribute_Alt));
}

}  // namespace
}  // namespace brindle
