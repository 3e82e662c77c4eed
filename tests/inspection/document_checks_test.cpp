/*
 * Checks the hints that concern a page as a whole and not one place in it. Each test builds a log
 * from settings, passes Document_Hints the elements present and a summary of the links, and reads
 * back what was logged. The expected texts come from the message catalogue, so the tests fix which
 * hints appear, in what order and under which settings, but not their wording.
 */
#include "inspection/document_checks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {
namespace {

using K = TInspection_Kind;

// The defaults let hints through and leave room for all of them, so a test changes just the
// argument it is about.
TInspection_Settings Hint_Settings(bool hints = true, std::int32_t limit = 100) {
    TInspection_Settings settings;
    settings.Inspect = true;
    // The switches follow the order of the message levels, so the fourth one is for hints. The
    // three before it stay on, which lets the full-log test add an error first.
    settings.Log_Settings.Level_Switches = {true, true, true, hints, false, false, false, false};
    settings.Log_Settings.Message_Limit = limit;
    return settings;
}

TElement_Presence Present(std::initializer_list<std::string_view> names) {
    // The braces set every entry to false. Without them, elements that were not named would hold
    // indeterminate values.
    TElement_Presence present{};
    for (std::string_view name : names) present[Tag_Id_Of(name)] = true;
    return present;
}

// Keeps the order of the log, so comparing the result checks order and number as well as wording.
std::vector<std::string> Texts(const TError_Log& log) {
    std::vector<std::string> texts;
    for (const TMessage_Ptr& message : log.Messages()) texts.push_back(message->Text);
    return texts;
}

std::string Text_Of(K kind) { return std::string(Catalogue_Row(kind).Text); }

// The first flag stands for an absolute file URL, the second for an outbound link. This value
// gives no hint of its own, which leaves the elements to decide.
constexpr TLink_Summary Outbound{false, true};

TEST(Document_Hints, A_Sound_Page_Gets_None) {
    THTML_Error_Log log(Hint_Settings());
    // B alone would bring a hint; STRONG beside it prevents that.
    Document_Hints(log, Present({"TITLE", "B", "STRONG"}), Outbound);
    EXPECT_EQ(log.Count(), 0u);
}

// Most cases start from a page with a TITLE and an outbound link and change one fact, so the hint
// that appears can be traced to it. FRAME counts as using frames even without FRAMESET. Cases with
// an empty list show which element takes a hint away.
TEST(Document_Hints, Each_Fact_Gives_Its_Hint) {
    const struct {
        const char* name;
        TElement_Presence present;
        TLink_Summary links;
        std::vector<K> kinds;
    } cases[] = {
        {"frames without noframes", Present({"TITLE", "FRAMESET", "FRAME"}), Outbound, {K::No_Noframes}},
        {"a frame alone", Present({"TITLE", "FRAME"}), Outbound, {K::No_Noframes}},
        {"frames with noframes", Present({"TITLE", "FRAMESET", "FRAME", "NOFRAMES"}), Outbound, {}},
        {"I with EM", Present({"TITLE", "I", "EM"}), Outbound, {}},
        {"B only", Present({"TITLE", "B"}), Outbound, {K::Physical_Elements}},
        {"I only", Present({"TITLE", "I"}), Outbound, {K::Physical_Elements}},
        {"no title", Present({}), Outbound, {K::No_Title}},
        {"no outbound link", Present({"TITLE"}), {false, false}, {K::No_Outbound_Links}},
        {"file URL", Present({"TITLE"}), {true, true}, {K::Absolute_File_URL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THTML_Error_Log log(Hint_Settings());
        Document_Hints(log, c.present, c.links);
        std::vector<std::string> expected;
        for (K kind : c.kinds) expected.push_back(Text_Of(kind));
        EXPECT_EQ(Texts(log), expected);
    }
}

TEST(Document_Hints, Come_In_Their_Order_As_Unlocated_Hints) {
    THTML_Error_Log log(Hint_Settings());
    // Breaks all five conditions at once: file URL, no outbound link, no TITLE, no NOFRAMES, and B
    // without STRONG.
    Document_Hints(log, Present({"FRAMESET", "B"}), {true, false});
    EXPECT_EQ(Texts(log), (std::vector<std::string>{Text_Of(K::Absolute_File_URL),
                                                    Text_Of(K::No_Outbound_Links), Text_Of(K::No_Title),
                                                    Text_Of(K::No_Noframes), Text_Of(K::Physical_Elements)}));
    for (const TMessage_Ptr& message : log.Messages()) {
        EXPECT_EQ(message->As_Located(), nullptr);
        EXPECT_EQ(message->Level, TMessage_Level::Hint);
        // The label of the Hint level is "Style", not "Hint".
        EXPECT_EQ(message->Severity, "Style");
    }
}

// Repeat_Hints does not reach these hints: the second call finds the same missing title and adds
// nothing.
TEST(Document_Hints, Are_Logged_Once_Per_Page_Even_When_Hints_Repeat) {
    TInspection_Settings settings = Hint_Settings();
    settings.Log_Settings.Repeat_Hints = true;
    THTML_Error_Log log(settings);
    Document_Hints(log, Present({}), Outbound);
    Document_Hints(log, Present({}), Outbound);
    EXPECT_EQ(Texts(log), std::vector<std::string>{Text_Of(K::No_Title)});
}

TEST(Document_Hints, Need_The_Hint_Switch) {
    THTML_Error_Log log(Hint_Settings(false));
    // The same input gives five hints when the switch is on, so an empty log here is due to the
    // switch alone.
    Document_Hints(log, Present({"FRAMESET", "B"}), {true, false});
    EXPECT_EQ(log.Count(), 0u);
}

// With a limit of 1 the error fills the log. The first hint is then replaced by the discard notice
// and the other four leave no trace, so the log ends one above its limit.
TEST(Document_Hints, Give_Way_To_A_Full_Log) {
    THTML_Error_Log log(Hint_Settings(true, 1));
    log.Log(TMessage_Level::Error, "Error", "one");
    Document_Hints(log, Present({"FRAMESET", "B"}), {true, false});
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"one", std::string(Discard_Notice_Text)}));
}

}  // namespace
}  // namespace brindle
