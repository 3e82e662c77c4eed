#include "html/html_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace brindle {
namespace {

constexpr std::string_view Text = "text";  // stands for free text (id 1) in the tables below

TTag_Id Id_Of(std::string_view name) { return name == Text ? Tag_Text : Tag_Id_Of(name); }

TEST(Permits, Follows_The_Containers_Groups) {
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

TEST(Create_Html_Object, Is_Compound_Exactly_When_The_Element_Takes_An_End_Tag) {
    const struct {
        TTag_Id id;
        std::string name;
        bool compound;
    } cases[] = {
        // clang-format off
        {Tag_Id_Of("BR"), "br", false},     {Tag_Id_Of("A"), "a", true},        {Tag_Id_Of("P"), "P", true},
        {Tag_Id_Of("FONT"), "Font", true},  {Tag_Id_Of("IMG"), "IMG", false},   {Tag_Id_Of("TBODY"), "TBODY", true},
        {Tag_Text, "", false},              {Tag_Comment, "!--", false},        {Tag_Unknown, "blah", false},
        {Tag_Doctype, "!doctype", false},   {TTag_Id{200}, "x", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = Create_Html_Object(c.id, c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Tag_Id(), c.id);
        EXPECT_EQ(object->Name(), c.name);
        EXPECT_EQ(object->As_Compound() != nullptr, c.compound);
        EXPECT_EQ(object->As_Simple() != nullptr, !c.compound);
        EXPECT_TRUE(object->Attributes().Is_Empty());
        for (unsigned id = 0; id < Attribute_Id_Count; ++id)
            EXPECT_FALSE(object->Attribute_Present(static_cast<TAttribute_Id>(id)));
        if (c.compound) {
            EXPECT_TRUE(object->As_Compound()->Children().Is_Empty());
        } else {
            EXPECT_EQ(object->As_Simple()->Text(), "");
        }

        // The same object made to refer to its name: no copy is taken.
        const auto viewing = Create_Viewing_Html_Object(c.id, c.name);
        EXPECT_EQ(viewing->Tag_Id(), c.id);
        EXPECT_EQ(viewing->As_Compound() != nullptr, c.compound);
        EXPECT_EQ(viewing->Name().data(), c.name.data());
        if (!c.name.empty()) {
            EXPECT_NE(object->Name().data(), c.name.data());
        }
    }
}

TEST(Html_Object, Records_Attributes_And_Their_Presence) {
    const auto img = Create_Html_Object(Tag_Id_Of("IMG"), "img");
    img->Attributes().Add(TTag_Attribute_Value("src", "a.gif"));
    img->Set_Attribute_Present(Attribute_Id_Of("SRC"));
    EXPECT_TRUE(img->Attribute_Present(Attribute_Id_Of("SRC")));
    EXPECT_FALSE(img->Attribute_Present(Attribute_Alt));
    ASSERT_EQ(img->Attributes().Count(), 1u);
    EXPECT_EQ(img->Attributes().Item(0).Value(), "a.gif");
}

TEST(Html_Object, Text_Over_Several_Lines_Is_Put_Together_When_Read) {
    const TExtended_String_List lines = TExtended_String_List::From_Text("<b>one\ntwo\nthree</b>");
    const auto text = TSimple_Tag_Object::Spanning_Text(lines, {0, 4}, {2, 5});
    EXPECT_EQ(text->Tag_Id(), Tag_Text);
    EXPECT_EQ(text->Text(), lines.Substring({0, 4}, {2, 5}));
    EXPECT_TRUE(text->Text().starts_with("one") && text->Text().ends_with("three"));
    EXPECT_EQ(text->Text(), lines.Substring({0, 4}, {2, 5}));  // the second read gives the same

    // Text set afterwards replaces it, also when it was never read.
    auto replaced = TSimple_Tag_Object::Spanning_Text(lines, {0, 4}, {1, 3});
    replaced->Set_Text("new");
    EXPECT_EQ(replaced->Text(), "new");
}

class Html_Object_List_Test : public ::testing::Test {
protected:
    THtml_Object_List list;

    THtml_Object& Add(std::string_view name) {
        return list.Add(Create_Html_Object(Id_Of(name), std::string(name)));
    }
    TSimple_Tag_Object& Add_Text(std::string text) {
        return *list.Add(std::make_unique<TSimple_Tag_Object>(Tag_Text, "", std::move(text))).As_Simple();
    }
};

TEST_F(Html_Object_List_Test, Locate_Tag_Finds_The_First_Object_Of_An_Id) {
    Add("B");
    EXPECT_EQ(list.Locate_Tag(Tag_Text), nullptr);  // a TITLE holding only a B element has no title text

    const TSimple_Tag_Object& home = Add_Text("Home");
    Add_Text("Later");
    EXPECT_EQ(list.Locate_Tag(Tag_Text), &home);
    EXPECT_EQ(list.Locate_Tag(Tag_Id_Of("B")), &list.Item(0));
    EXPECT_EQ(list.Locate_Tag(Tag_Id_Of("I")), nullptr);
    EXPECT_EQ(std::as_const(list).Locate_Tag(Tag_Text), &home);
}

TEST_F(Html_Object_List_Test, Keeps_Order_And_Refuses_Misuse) {
    Add("P");
    Add_Text("x");
    Add("BR");
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Item(0).Tag_Id(), Tag_Id_Of("P"));
    EXPECT_EQ(list.Item(1).Tag_Id(), Tag_Text);
    EXPECT_EQ(list.Item(2).Tag_Id(), Tag_Id_Of("BR"));
    EXPECT_THROW(list.Item(3), std::out_of_range);
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
    EXPECT_EQ(list.Count(), 3u);

    list.Clear();
    EXPECT_TRUE(list.Is_Empty());
}

TEST_F(Html_Object_List_Test, Owns_A_Tree_However_Deep) {
    // Deeper than the stack would allow if the tree were destroyed recursively.
    THtml_Object* parent = &Add("DIV");
    for (int depth = 0; depth < 200000; ++depth) {
        THtml_Object_List& children = parent->As_Compound()->Children();
        Add_Text("x");  // a sibling at the top, so that the list holds more than one tree
        children.Add(std::make_unique<TSimple_Tag_Object>(Tag_Text, "", "leaf"));
        parent = &children.Add(Create_Html_Object(Tag_Id_Of("DIV"), "div"));
    }
    THtml_Object_List moved = std::move(list);
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(moved.Count(), 200001u);
    moved = THtml_Object_List{};  // releases the old tree
    EXPECT_TRUE(moved.Is_Empty());
}

}  // namespace
}  // namespace brindle
