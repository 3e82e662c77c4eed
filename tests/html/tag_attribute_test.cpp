#include "html/tag_attribute.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

class Tag_Attribute_List_Test : public ::testing::Test {
protected:
    TTag_Attribute_List list;

    void Add(std::string name, std::string value = {}) { list.Add(TTag_Attribute_Value(name, value)); }
};

TEST_F(Tag_Attribute_List_Test, Starts_Empty) {
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.Item(0), std::out_of_range);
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
    for (const TTag_Attribute_Value& attribute : list) EXPECT_EQ(&attribute, &list.Item(seen++));
    EXPECT_EQ(seen, 4u);
}

}  // namespace
}  // namespace brindle
