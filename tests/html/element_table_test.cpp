/*
 * Checks what is known of each HTML element: its id, its defining standard, its end tag rule, and
 * which browser versions understand it. Names are turned into ids by Tag_Id_Of, on which nearly
 * all the other tests rely. Several tests run over the whole id range and compare it with a short
 * list of exceptions, so a new element may need an entry in those lists.
 */
#include "html/element_table.h"
#include "html/standards.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(Tag_Id_Of, Looks_Names_Up_Without_Regard_To_Case) {
    // Comments are known by their start alone: both !-- and !-- x -- give 2, but !- gives 0. Other
    // names must match in full, so BLOCKQUOTES and IMAGE are unknown.
    const struct {
        std::string_view name;
        TTag_Id id;
    } cases[] = {
        {"IMG", 58},    {"img", 58},     {"iMg", 58},       {"!DOCTYPE", 38}, {"!doctype", 38},
        {"!--", 2},     {"!-- x --", 2}, {"?", 0},          {"", 0},          {"H7", 0},
        {"IMAGE", 0},   {"A", 3},        {"XMP", 116},      {" P", 0},        {"P ", 0},
        {"BLOCKQUOTE", 20}, {"BLOCKQUOTES", 0}, {"DOCTYPE", 0}, {"!-", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Tag_Id_Of(c.name), c.id);
    }
}

TEST(Tag_Id_Of, Gives_Every_Element_Its_Own_Id) {
    for (unsigned id = First_Element_Id; id <= Last_Element_Id; ++id)
        EXPECT_EQ(Tag_Id_Of(Tag_Name_Of(static_cast<TTag_Id>(id))), id);
}

TEST(Element_Table, Names_The_Lowest_Defining_Standard) {
    EXPECT_EQ(Standard_Name_Of(Tag_Id_Of("APPLET")), "HTML 3.2");
    EXPECT_EQ(Standard_Name_Of(Tag_Id_Of("B")), "HTML 1");
    EXPECT_EQ(Standard_Name_Of(Tag_Id_Of("P")), "HTML 2");
    EXPECT_EQ(Standard_Name_Of(Tag_Id_Of("ALIAS")), "MS Internet Explorer 3 Extension");
    // XMP has an id but no defining standard, so its standard name is empty. It is also missing
    // from the union of all standards tested below.
    EXPECT_EQ(Standard_Name_Of(Tag_Xmp), "");
}

TEST(Element_Table, Optional_End_Tags_Are_Exactly_These) {
    TElement_Set expected;
    for (auto name : {"COLGROUP", "DD", "DT", "FONT", "LI", "OPTION", "P", "TD", "TFOOT", "TH", "THEAD", "TR"})
        expected.Include(Tag_Id_Of(name));
    // Takes in the ids that are no elements, which must not claim an optional end tag either.
    for (unsigned id = 0; id < Tag_Id_Count; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Has_Optional_End_Tag(static_cast<TTag_Id>(id)), expected.Contains(id));
    }
}

TEST(Element_Table, Knows_Rules_And_Deprecated_Elements) {
    EXPECT_EQ(End_Tag_Rule_Of(Tag_Id_Of("A")), TEnd_Tag_Rule::Unreported);
    EXPECT_EQ(End_Tag_Rule_Of(Tag_Id_Of("BR")), TEnd_Tag_Rule::None);
    EXPECT_EQ(End_Tag_Rule_Of(Tag_Id_Of("TITLE")), TEnd_Tag_Rule::Required);
    EXPECT_EQ(End_Tag_Rule_Of(Tag_Text), TEnd_Tag_Rule::None);
    for (unsigned id = 0; id < Tag_Id_Count; ++id) {
        const auto name = Tag_Name_Of(static_cast<TTag_Id>(id));
        const bool deprecated = name == "LISTING" || name == "PLAINTEXT" || name == "STRIKE" || name == "XMP";
        EXPECT_EQ(Is_Deprecated(static_cast<TTag_Id>(id)), deprecated) << name;
    }
}

TEST(Standards, Browser_Versions_Understand_Their_Sets) {
    using B = TBrowser;
    // The version is an index, not the number a user sees; Version_Name turns 2 into 1.22. A
    // higher index does not always understand more: Internet Explorer knows P at 0 but not at 1 or
    // 2.
    const struct {
        const char* tag;
        TBrowser browser;
        TBrowser_Version version;
        bool supported;
    } cases[] = {
        {"TABLE", B::Netscape_Navigator, 0, false},  {"TABLE", B::Netscape_Navigator, 1, true},
        {"MARQUEE", B::MS_Internet_Explorer, 3, true}, {"MARQUEE", B::Netscape_Navigator, 4, false},
        {"Q", B::Netscape_Navigator, 2, true},       {"Q", B::Netscape_Navigator, 1, false},
        {"P", B::MS_Internet_Explorer, 1, false},    {"P", B::MS_Internet_Explorer, 2, false},
        {"P", B::MS_Internet_Explorer, 0, true},     {"OBJECT", B::MS_Internet_Explorer, 4, true},
        {"OBJECT", B::MS_Internet_Explorer, 3, false}, {"SCRIPT", B::Netscape_Navigator, 4, false},
        {"EMBED", B::Netscape_Navigator, 3, true},   {"FONT", B::Netscape_Navigator, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Browser_Supports(Tag_Id_Of(c.tag), c.browser, c.version), c.supported);
    }
    // Ids past the element sets must give false even for the latest version.
    EXPECT_FALSE(Browser_Supports(120, B::Netscape_Navigator, 4));
    EXPECT_FALSE(Browser_Supports(255, B::Netscape_Navigator, 4));
}

TEST(Standards, Later_Versions_Contain_Earlier_Ones) {
    // Internet Explorer leaves out versions 1 and 2, since they lack P, which version 0 has, and
    // the check would fail. Each version is compared with the one before it in the list, which is
    // enough to prove the whole chain.
    const struct {
        TBrowser browser;
        std::vector<TBrowser_Version> versions;
    } scales[] = {{TBrowser::Netscape_Navigator, {0, 1, 2, 3, 4}}, {TBrowser::MS_Internet_Explorer, {0, 3, 4}}};
    for (const auto& scale : scales)
        for (std::size_t i = 1; i < scale.versions.size(); ++i)
            for (unsigned id = 0; id < 120; ++id)
                if (Browser_Supports(id, scale.browser, scale.versions[i - 1])) {
                    EXPECT_TRUE(Browser_Supports(id, scale.browser, scale.versions[i])) << id;
                }
}

TEST(Standards, Sets_And_Names) {
    const TElement_Set html_0 = Standard_Elements(TStandard::Html_0);
    EXPECT_TRUE(html_0.Contains(Tag_Comment));
    EXPECT_TRUE(html_0.Contains(Tag_Id_Of("P")));
    EXPECT_TRUE(html_0.Contains(Tag_Id_Of("IMG")));
    EXPECT_FALSE(html_0.Contains(Tag_Id_Of("B")));
    EXPECT_FALSE(html_0.Contains(Tag_Id_Of("FORM")));
    EXPECT_TRUE(Standard_Elements(TStandard::Html_2).Contains(Tag_Id_Of("P")));
    // The union of all standards shows that these five elements belong to none of them, which
    // testing the sets one at a time would say less directly.
    TElement_Set all;
    for (std::size_t s = 0; s < Standard_Count; ++s) all |= Standard_Elements(static_cast<TStandard>(s));
    for (auto name : {"SCRIPT", "FIG", "NOTE", "TBODY", "XMP"}) EXPECT_FALSE(all.Contains(Tag_Id_Of(name))) << name;
    EXPECT_EQ(Browser_Name(TBrowser::Netscape_Navigator), "Netscape Navigator");
    EXPECT_EQ(Browser_Name(TBrowser::MS_Internet_Explorer), "MS Internet Explorer");
    EXPECT_EQ(Version_Name(2), "1.22");
    EXPECT_EQ(Version_Name(4), "3.0");
    EXPECT_EQ(Standard_Name(TStandard::Netscape_1_1), "Netscape 1.1 Extension");
}

}  // namespace
}  // namespace brindle
