/*
 * Checks that an attribute keeps its name and value as given while its id is looked up without
 * regard to case. A list is filled in written order and then read by index, by id and by
 * iteration. The last test separates attributes that own their text, which outlive the one they
 * were copied from, from viewing ones, which point into the caller's text.
 */
#include "html/tag_attribute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace brindle {
namespace {

TEST(Tag_Attribute_Value, Keeps_The_Text_As_Written_And_Looks_The_Id_Up) {
    const struct {
        std::string name;
        std::string value;
        TAttribute_Id id;
    } cases[] = {
        // clang-format off
        {"href", "Page.htm", Attribute_Id_Of("HREF")},
        {"NoWrap", "", Attribute_Id_Of("NOWRAP")},
        {"colour", "red", Attribute_Unknown},
        {"", "", Attribute_Unknown},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTag_Attribute_Value attribute(c.name, c.value);
        EXPECT_EQ(attribute.Name(), c.name);
        EXPECT_EQ(attribute.Value(), c.value);
        EXPECT_EQ(attribute.Attribute_Id(), c.id);
    }
}

// GoogleTest builds a new fixture object for each test, so list starts empty in each of them.
class Tag_Attribute_List_Test : public ::testing::Test {
protected:
    TTag_Attribute_List list;

    void Add(std::string name, std::string value = {}) { list.Add(TTag_Attribute_Value(name, value)); }
};

TEST_F(Tag_Attribute_List_Test, Starts_Empty) {
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.Item(0), std::out_of_range);
    // A missing id is an ordinary answer, nullptr, whereas an index past the end throws.
    EXPECT_EQ(list.Locate(Attribute_Id_Of("SRC")), nullptr);
}

TEST_F(Tag_Attribute_List_Test, Keeps_Attributes_In_The_Order_Written) {
    Add("ALT", "John's logo");
    Add("src", "x.gif");
    Add("ismap");
    Add("SRC", "y.gif");
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Item(0).Name(), "ALT");
    EXPECT_EQ(list.Item(0).Value(), "John's logo");
    EXPECT_EQ(list.Item(1).Name(), "src");
    EXPECT_EQ(list.Item(2).Value(), "");
    EXPECT_EQ(list.Item(3).Value(), "y.gif");
    EXPECT_THROW(list.Item(4), std::out_of_range);

    // Locate finds the first of two attributes with the same id.
    const TTag_Attribute_Value* src = list.Locate(Attribute_Id_Of("SRC"));
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src, &list.Item(1));

    std::size_t seen = 0;
    // Addresses are compared, so iteration has to hand out the stored elements themselves and not
    // copies of them.
    for (const TTag_Attribute_Value& attribute : list) EXPECT_EQ(&attribute, &list.Item(seen++));
    EXPECT_EQ(seen, 4u);
}

TEST(Tag_Attribute_Value, An_Own_Copy_Goes_With_Every_Copy_And_Move_And_A_View_Refers_To_The_Text) {
    // Short texts live inside the string object itself, so they move with it.
    std::vector<TTag_Attribute_Value> attributes;
    // Even numbers get a short value such as "v4", odd ones 40 characters, which common string
    // implementations store on the heap.
    for (int i = 0; i < 40; ++i)
        attributes.emplace_back("n" + std::to_string(i), i % 2 == 0 ? "v" + std::to_string(i) : std::string(40, 'x'));
    std::vector<TTag_Attribute_Value> copies = attributes;
    TTag_Attribute_Value assigned("a", "b");
    assigned = attributes[3];
    TTag_Attribute_Value moved = std::move(attributes[4]);
    // Destroys the originals, so a copy still pointing into them would fail the checks below.
    attributes.clear();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(copies[static_cast<std::size_t>(i)].Name(), "n" + std::to_string(i));
        EXPECT_EQ(copies[static_cast<std::size_t>(i)].Value(),
                  i % 2 == 0 ? "v" + std::to_string(i) : std::string(40, 'x'));
    }
    EXPECT_EQ(assigned.Name(), "n3");
    EXPECT_EQ(moved.Name(), "n4");
    EXPECT_EQ(moved.Value(), "v4");

    const std::string line = "<IMG SRC=x.gif>";
    const std::string_view text = line;
    // Counted from 0, "SRC" starts at 5 and "x.gif" at 9. The pointer checks below prove that
    // neither text was copied.
    const TTag_Attribute_Value viewing = TTag_Attribute_Value::Viewing(text.substr(5, 3), text.substr(9, 5));
    EXPECT_EQ(viewing.Attribute_Id(), Attribute_Id_Of("SRC"));
    EXPECT_EQ(viewing.Value().data(), line.data() + 9);
    const TTag_Attribute_Value viewing_copy = viewing;
    EXPECT_EQ(viewing_copy.Name().data(), line.data() + 5);
}

}  // namespace
}  // namespace brindle
