/*
 * Checks the error log of a page through its public calls. The tests build settings with
 * Make_Settings, make a log from them, feed it through Log_Kind_At, Log_Kind or one of the
 * composed calls, and read back messages, counts and missing references. Whether a call ends as a
 * message can depend on the switch of its level, the rule that a hint comes once, the test for an
 * equal message at the same place, and the message limit. A log remembers which kinds it has
 * reported, so the order of calls matters, and the rows of a table each get a fresh log.
 */
#include "inspection/html_error_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brindle {
namespace {

using K = TInspection_Kind;
using L = TMessage_Level;

// Which levels a log lets through, all on by default. Callers fill it by position, so the order
// errors, warnings, hints must stay: {false, false, false} silences all three.
struct TSwitches {
    bool errors = true, warnings = true, hints = true;
};

// Builds settings that inspect and report broken links, so that a test names only what it changes.
// A test that counts messages under the default limit must stay within 100, or the notice about
// discarded messages joins the count.
TInspection_Settings Make_Settings(TSwitches switches = {}, bool repeat_hints = false,
                                   std::int32_t limit = 100) {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Broken_Links = true;
    // Slot 0 stays on and the last four stay off; slots 1, 2 and 3 belong to errors, warnings and
    // hints. Keeps_Its_Own_Copy_Of_The_Settings writes slot 3 directly and relies on this order.
    settings.Log_Settings.Level_Switches = {
        true, switches.errors, switches.warnings, switches.hints, false, false, false, false};
    settings.Log_Settings.Message_Limit = limit;
    settings.Log_Settings.Repeat_Hints = repeat_hints;
    return settings;
}

// Gives a place on the first line, with the column counted from one and the offset from zero:
// At(5) is {0, 6, 5}. Two calls with the same offset give equal places, which the repeat tests
// need.
TText_Location At(std::int32_t offset) { return {0, offset + 1, offset}; }

K Kind(std::size_t index) { return static_cast<K>(index); }

std::vector<std::string> Texts(const TError_Log& log) {
    std::vector<std::string> texts;
    for (const TMessage_Ptr& message : log.Messages()) texts.push_back(message->Text);
    return texts;
}

// The colon comes only with a non-empty extra text. A single blank counts as text, so
// Unclosed_String ends in a colon and a blank, while an empty extra leaves the catalogue text as
// it is.
TEST(HTML_Error_Log, Log_Kind_At_Joins_The_Extra_Text_With_A_Colon) {
    const struct {
        K kind;
        const char* extra;
        L level;
        const char* severity;
        const char* text;
    } cases[] = {
        {K::Invalid_Attribute_Value, "width=abc", L::Error, "Error", "Invalid value for attribute:width=abc"},
        {K::Open_Without_Close, "<b>", L::Warning, "Warning", "Open Tag without matching Close:<b>"},
        {K::Unclosed_String, " ", L::Error, "Error", "String without closing quote: "},
        {K::Unexpected_Character, "=", L::Error, "Error", "Unexpected Character:="},
        {K::Image_Without_Alt, "", L::Hint, "Style", "Consider using the ALT attribute with Image"},
        {K::Close_Without_Open, "", L::Warning, "Warning", "Close Tag without matching Open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        THTML_Error_Log log(Make_Settings());
        log.Log_Kind_At(c.kind, {3, 4, 60}, {3, 12, 68}, c.extra);
        ASSERT_EQ(log.Count(), 1u);
        // As_Located gives null for a message without a place, so the test has to stop here rather
        // than read Start and Finish through a null pointer.
        const TLocated_Logged_Message* message = log.Messages()[0]->As_Located();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Level, c.level);
        EXPECT_EQ(message->Severity, c.severity);
        EXPECT_EQ(message->Text, c.text);
        EXPECT_EQ(message->Start, (TText_Location{3, 4, 60}));
        EXPECT_EQ(message->Finish, (TText_Location{3, 12, 68}));
        EXPECT_TRUE(log.Reported(c.kind));
    }
}

TEST(HTML_Error_Log, Log_Kind_Logs_Unlocated_Catalogue_Text) {
    THTML_Error_Log log(Make_Settings());
    log.Log_Kind(K::No_Title);
    ASSERT_EQ(log.Count(), 1u);
    const TLogged_Message& message = *log.Messages()[0];
    EXPECT_EQ(message.As_Located(), nullptr);
    EXPECT_EQ(message.Level, L::Hint);
    EXPECT_EQ(message.Severity, "Style");
    EXPECT_EQ(message.Text, "You should provide a <TITLE> for the page");
}

// Every kind, logged located and then page-wide with each level switched off
// in turn: exactly the kinds of the other levels appear (a hint only once:
// the page-wide call finds it reported), and those that were held back are
// not marked as reported.
TEST(HTML_Error_Log, A_Kind_Needs_The_Switch_Of_Its_Level) {
    for (L off : {L::Error, L::Warning, L::Hint}) {
        for (bool repeat_hints : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << static_cast<int>(off) << ", repeat " << repeat_hints);
            const TSwitches switches{off != L::Error, off != L::Warning, off != L::Hint};
            THTML_Error_Log log(Make_Settings(switches, repeat_hints));
            std::size_t expected = 0;
            for (std::size_t i = 0; i < Inspection_Kind_Count; ++i) {
                const TCatalogue_Row& row = Catalogue_Row(Kind(i));
                log.Log_Kind_At(Kind(i), At(static_cast<std::int32_t>(10 * i)),
                                At(static_cast<std::int32_t>(10 * i)));
                log.Log_Kind(Kind(i));
                EXPECT_EQ(log.Reported(Kind(i)), row.Level != off) << i;
                // With warnings off, a catalogue of two errors, one warning and three hints would
                // give 2 * 2 + 3 * 1 = 7 messages.
                if (row.Level != off) expected += row.Level == L::Hint ? 1 : 2;
            }
            // This equality needs a total of at most 100, the default limit; beyond it the log
            // would drop messages and add its notice.
            EXPECT_EQ(log.Count(), expected);
            for (const TMessage_Ptr& message : log.Messages()) {
                EXPECT_NE(message->Level, off);
                EXPECT_EQ(message->Severity, Level_Name(message->Level));
            }
            EXPECT_EQ(log.Counts().Count_Of(off), 0);
        }
    }
}

TEST(HTML_Error_Log, A_Located_Hint_Repeats_Only_With_Repeat_Hints) {
    for (bool repeat_hints : {false, true}) {
        SCOPED_TRACE(repeat_hints);
        THTML_Error_Log log(Make_Settings({}, repeat_hints));
        // The five places differ, at offsets 0, 100, 200, 300 and 400, so the test for repeats at
        // one place drops none of them and the count depends on Repeat_Hints alone.
        for (std::int32_t image = 0; image < 5; ++image)  // five IMG tags without ALT
            log.Log_Kind_At(K::Image_Without_Alt, At(100 * image), At(100 * image + 20));
        ASSERT_EQ(log.Count(), repeat_hints ? 5u : 1u);
        EXPECT_EQ(log.Messages()[0]->As_Located()->Start.Offset, 0);  // the first one
    }
}

TEST(HTML_Error_Log, A_Page_Wide_Hint_Comes_At_Most_Once_Whatever_Repeat_Hints_Says) {
    for (bool repeat_hints : {false, true}) {
        SCOPED_TRACE(repeat_hints);
        THTML_Error_Log log(Make_Settings({}, repeat_hints));
        const K page_wide[] = {K::No_Noframes, K::Physical_Elements, K::No_Outbound_Links, K::No_Title,
                               K::Absolute_File_URL};
        // The first round reports five different hints and the second finds each of them reported.
        // Repeat_Hints lets only located hints through again, so the total stays 5 in both runs.
        for (K kind : page_wide) log.Log_Kind(kind);
        for (K kind : page_wide) log.Log_Kind(kind);
        EXPECT_EQ(log.Count(), 5u);
    }
}

TEST(HTML_Error_Log, Errors_And_Warnings_Are_Never_Held_Back) {
    // Repeat_Hints is off, yet nothing is lost: three rounds of two located messages give 6, and
    // the two equal page-wide warnings bring 8. The repeat test therefore does not reach messages
    // without a place.
    THTML_Error_Log log(Make_Settings({}, false));
    for (std::int32_t i = 0; i < 3; ++i) {
        log.Log_Kind_At(K::Unrecognized_Tag, At(10 * i), At(10 * i + 5), "<FOO>");
        log.Log_Kind_At(K::Invalid_Attribute_Value, At(10 * i + 1), At(10 * i + 5), "x=y");
    }
    log.Log_Kind(K::Close_Without_Open);
    log.Log_Kind(K::Close_Without_Open);
    EXPECT_EQ(log.Count(), 8u);
}

// A reported hint may come again only if the caller calls it repeatable and the settings repeat
// hints; the rows go through all four combinations. An unreported hint passes, and kinds of the
// other levels pass even when reported.
TEST(HTML_Error_Log, May_Log_Holds_Back_Only_A_Reported_Hint) {
    const struct {
        K kind;
        bool reported, repeatable, repeat_hints, expected;
    } cases[] = {
        {K::Image_Without_Alt, false, false, false, true},
        {K::Image_Without_Alt, true, false, false, false},
        {K::Image_Without_Alt, true, true, false, false},
        {K::Image_Without_Alt, true, false, true, false},
        {K::Image_Without_Alt, true, true, true, true},
        {K::Unrecognized_Tag, true, false, false, true},
        {K::Unexpected_Character, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << c.reported << c.repeatable << c.repeat_hints);
        THTML_Error_Log log(Make_Settings({}, c.repeat_hints));
        // The reported state comes from a real call, so the rows also depend on Log_Kind_At
        // marking its kind.
        if (c.reported) log.Log_Kind_At(c.kind, At(0), At(0));
        EXPECT_EQ(log.May_Log(c.kind, c.repeatable), c.expected);
    }
}

// With a limit of 1 the tag fills the log, the first hint brings the notice in its place and the
// title hint vanishes. Both hints are marked all the same, so the mark follows the decision to log
// and not the stored message. The summary counts two entries, the tag and the notice.
TEST(HTML_Error_Log, A_Kind_Dropped_By_The_Limit_Still_Counts_As_Reported) {
    THTML_Error_Log log(Make_Settings({}, false, 1));
    log.Log_Kind_At(K::Unrecognized_Tag, At(0), At(4), "<FOO>");
    log.Log_Kind_At(K::Image_Without_Alt, At(10), At(20));  // adds the notice instead
    log.Log_Kind(K::No_Title);                              // dropped
    EXPECT_TRUE(log.Reported(K::Image_Without_Alt));
    EXPECT_TRUE(log.Reported(K::No_Title));
    EXPECT_EQ(log.Counts().Summary(), "1 Warning and 1 Informational.");
}

// Checks messages whose text is composed from arguments. Tag and attribute names are put in
// capitals, so "Ul" reads UL, and an empty inner name reads as free text.
TEST(HTML_Error_Log, Composed_Messages_Read_Exactly) {
    const struct {
        const char* name;
        void (*log)(THTML_Error_Log&);
        const char* severity;
        const char* text;
        // False only for the download time, which concerns the whole page and has no place in its
        // text.
        bool located;
        const char* kind = "";
    } cases[] = {
        {"not found", [](THTML_Error_Log& log) { log.Log_Not_Found("nopage.htm", At(1), At(2)); }, "Error",
         "URL Not Found: URL \"nopage.htm\"", true, "url-not-found"},
        {"anchor not found",
         [](THTML_Error_Log& log) { log.Log_Anchor_Not_Found("a.htm#top", At(1), At(2)); }, "Error",
         "Anchor name not found in page at URL \"a.htm#top\"", true, "anchor-not-found"},
        {"browser",
         [](THTML_Error_Log& log) { log.Log_Browser("blink", "MS Internet Explorer 3.0", At(1), At(2)); },
         "Browser", "<BLINK> tag will be ignored by MS Internet Explorer 3.0 and earlier versions", true,
         "browser-support"},
        {"enclosing", [](THTML_Error_Log& log) { log.Log_Enclosing("ul", "Table", At(1), At(2)); }, "Warning",
         "Element <UL> enclosing <TABLE> is non-standard HTML", true, "non-standard-enclosing"},
        {"enclosing free text", [](THTML_Error_Log& log) { log.Log_Enclosing("Ul", "", At(1), At(2)); },
         "Warning", "Element <UL> enclosing free text is non-standard HTML", true, "non-standard-enclosing"},
        {"attribute", [](THTML_Error_Log& log) { log.Log_Attribute("img", "hSpace-2", At(1), At(2)); },
         "Warning", "Attribute HSPACE-2 for <IMG> is non-standard HTML", true, "non-standard-attribute"},
        {"time", [](THTML_Error_Log& log) { log.Log_Time(76800, 28800, 12); }, "Time",
         "Typical download time (at 28800) will be 12 seconds. Total download size (including images) is "
         "76800 bytes",
         false, "download-time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The level switches and the one-hint rule do not apply to these.
        THTML_Error_Log log(Make_Settings({false, false, false}));
        c.log(log);
        ASSERT_EQ(log.Count(), 1u);
        const TLogged_Message& message = *log.Messages()[0];
        // Each composed message has the level Warning, even those labelled Error, Browser or Time.
        // Label and level are separate, and the counts go by level.
        EXPECT_EQ(message.Level, L::Warning);
        EXPECT_EQ(message.Severity, c.severity);
        EXPECT_EQ(message.Text, c.text);
        EXPECT_EQ(message.As_Located() != nullptr, c.located);
        EXPECT_EQ(Kind_Row_Of(message).Name, c.kind);
        // The kind's row agrees with how the message was logged.
        EXPECT_EQ(Kind_Row_Of(message).Level, message.Level);
        EXPECT_EQ(Kind_Row_Of(message).Label, message.Severity);
        // The message keeps what it was made of, and its kind and arguments
        // alone make its text again.
        EXPECT_FALSE(message.Arguments().empty());
        EXPECT_EQ(Message_Text(message.Kind, message.Arguments()), message.Text);
    }
    THTML_Error_Log log(Make_Settings());
    log.Log_Attribute("img", "hSpace-2", At(1), At(2));
    log.Log_Time(76800, 28800, 12);
    // Arguments are stored as given: "hSpace-2" keeps its letter case although the text shows it
    // in capitals.
    EXPECT_EQ(log.Messages()[0]->Arguments(), (std::vector<std::string>{"img", "hSpace-2"}));
    // Log_Time takes size, speed and seconds but stores speed, seconds and size, the order in
    // which the sentence names them.
    EXPECT_EQ(log.Messages()[1]->Arguments(), (std::vector<std::string>{"28800", "12", "76800"}));
}

TEST(HTML_Error_Log, Catalogue_Messages_Keep_Their_Kind) {
    THTML_Error_Log log(Make_Settings({}, true));
    for (std::size_t i = 0; i < Inspection_Kind_Count; ++i) {
        const auto offset = static_cast<std::int32_t>(i * 2);
        log.Log_Kind_At(Kind(i), At(offset), At(offset));
    }
    // The loop below finds the message of kind i at index i, so a missing one must stop the test
    // here. The number of kinds has to stay within the limit of 100 for this to hold.
    ASSERT_EQ(log.Count(), Inspection_Kind_Count);
    for (std::size_t i = 0; i < Inspection_Kind_Count; ++i) {
        EXPECT_EQ(log.Messages()[i]->Kind, Kind_Code(Kind(i)));
        EXPECT_EQ(Kind_Row_Of(*log.Messages()[i]).Text, Catalogue_Row(Kind(i)).Text);
        EXPECT_TRUE(log.Messages()[i]->Arguments().empty());
    }
    THTML_Error_Log with_extra(Make_Settings());
    with_extra.Log_Kind_At(K::Unrecognized_Tag, At(0), At(3), "<BLINKY>");
    ASSERT_EQ(with_extra.Count(), 1u);
    EXPECT_EQ(with_extra.Messages()[0]->Arguments(), (std::vector<std::string>{"<BLINKY>"}));
    EXPECT_EQ(with_extra.Messages()[0]->Text, "Unrecognized Tag or bad syntax:<BLINKY>");
    THTML_Error_Log page_wide(Make_Settings());
    page_wide.Log_Kind(K::No_Title);
    ASSERT_EQ(page_wide.Count(), 1u);
    EXPECT_EQ(Kind_Row_Of(*page_wide.Messages()[0]).Name, "no-title");

    // Messages logged without a kind are named by their level.
    EXPECT_EQ(Kind_Row_Of(TLogged_Message(L::System, "SYSTEM", "Unable to read x")).Name, "page-not-read");
    // With a limit of 0 even the first message finds the log full, so the notice alone is stored,
    // under a name of its own.
    THTML_Error_Log full(Make_Settings({}, false, 0));
    full.Log_Kind(K::No_Title);
    ASSERT_EQ(full.Count(), 1u);
    EXPECT_EQ(Kind_Row_Of(*full.Messages()[0]).Name, "messages-discarded");

    // Every kind has a name of its own.
    std::vector<std::string_view> names;
    for (const TKind_Row& row : Kind_Rows()) names.push_back(row.Name);
    // Sorting brings equal names next to each other, which adjacent_find needs, since it compares
    // neighbours only. The list holds views, so the names behind the rows must outlive it.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Missing references are kept apart from messages: the first message fills the limit of 1 and
// Broken_Links is off, yet both calls leave a record. The count stays 1, so not even the notice
// about discarded messages is added.
TEST(HTML_Error_Log, Broken_Links_Are_Kept_Past_The_Limit_And_The_Switch) {
    TInspection_Settings settings = Make_Settings({}, false, 1);
    settings.Broken_Links = false;
    THTML_Error_Log log(settings);
    log.Log_Kind_At(K::Unclosed_String, At(0), At(1));
    log.Log_Not_Found("a.html", At(3), At(9));
    log.Log_Anchor_Not_Found("b.html#x", At(12), At(20));
    EXPECT_EQ(log.Count(), 1u) << "no message for either";
    ASSERT_EQ(log.Missing_References().size(), 2u);
    EXPECT_EQ(log.Missing_References()[0].Kind, TMissing_Kind::Target);
    EXPECT_EQ(log.Missing_References()[0].Reference(), "a.html");
    EXPECT_EQ(log.Missing_References()[1].Kind, TMissing_Kind::Anchor);
    EXPECT_EQ(log.Missing_References()[1].Start, At(12));
    log.Reset(settings);
    EXPECT_TRUE(log.Missing_References().empty());
}

TEST(HTML_Error_Log, Broken_Links_Keep_Their_Own_Texts_However_Many_And_Long) {
    // Thousands of texts fill many shared blocks; a long one gets a block of
    // its own between them, and an empty one none.
    THTML_Error_Log log(Make_Settings());
    // Gives the same text for the same index, so that the second loop can work out what the first
    // one logged. Indexes 700 and 701 are not multiples of 3, so the long and the empty text both
    // go in as missing files.
    const auto text_of = [](int i) {
        if (i == 700) return std::string(100000, 'x') + ".html";
        if (i == 701) return std::string();
        return "page" + std::to_string(i) + (i % 3 == 0 ? ".html#name" : ".html");
    };
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0)
            log.Log_Anchor_Not_Found(text_of(i), At(i), At(i + 1));
        else
            log.Log_Not_Found(text_of(i), At(i), At(i + 1));
    }
    ASSERT_EQ(log.Missing_References().size(), 3000u);
    int i = 0;
    for (const TMissing_Reference& missing : log.Missing_References()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(missing.Reference(), text_of(i));
        EXPECT_EQ(missing.Kind, i % 3 == 0 ? TMissing_Kind::Anchor : TMissing_Kind::Target);
        EXPECT_EQ(missing.Start, At(i));
        EXPECT_EQ(missing.Finish, At(i + 1));
        ++i;
    }
    // The records stay whole when the log moves (a page's log moves with it).
    const THTML_Error_Log moved(std::move(log));
    EXPECT_EQ(moved.Missing_References()[2999].Reference(), text_of(2999));
    EXPECT_EQ(moved.Missing_References()[700].Reference().size(), 100005u);
}

TEST(HTML_Error_Log, Links_Not_Found_Are_Logged_Only_With_Broken_Links) {
    TInspection_Settings settings = Make_Settings();
    settings.Broken_Links = false;
    THTML_Error_Log log(settings);
    // For these two calls Broken_Links does what the level switches do for the catalogue kinds.
    // Inspect is a separate setting and stays on.
    log.Log_Not_Found("nopage.htm", At(0), At(9));
    log.Log_Anchor_Not_Found("nopage.htm#a", At(0), At(9));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(log.Broken_Links());
    EXPECT_TRUE(log.Inspect());
}

TEST(HTML_Error_Log, Composed_Messages_Obey_The_Limit_And_The_Repeat_Test) {
    // The limit is 3. The exact repeat is dropped without using up room, the other browser name
    // makes a different text at the same place and counts, and the attribute is the third. The
    // notice then makes the count 4, and nothing is added after it.
    THTML_Error_Log log(Make_Settings({}, false, 3));
    log.Log_Browser("blink", "Netscape Navigator 1.0", At(5), At(12));
    log.Log_Browser("blink", "Netscape Navigator 1.0", At(5), At(12));  // a repeat
    log.Log_Browser("blink", "MS Internet Explorer 1.0", At(5), At(12));
    log.Log_Attribute("img", "foo", At(7), At(9));  // the third message fills the log
    log.Log_Time(1, 2, 3);                          // brings the notice
    log.Log_Enclosing("ul", "", At(30), At(40));    // dropped
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.Messages()[3]->Text, "  ...further messages were discarded (max. reached).");
    EXPECT_EQ(log.Messages()[3]->Severity, "contd.");

    // Here a located message brings the notice into an empty log and its label is empty, unlike
    // the "contd." of the notice that Log_Time brought above.
    THTML_Error_Log located(Make_Settings({}, false, 0));
    located.Log_Attribute("img", "foo", At(7), At(9));
    ASSERT_EQ(located.Count(), 1u);
    EXPECT_EQ(located.Messages()[0]->Severity, "");
}

TEST(HTML_Error_Log, Repeat_Test_Applies_To_Catalogue_Messages) {
    // All three calls share kind and place. The second equals the first and is dropped; the third
    // differs only in its extra text, which makes it a different message.
    THTML_Error_Log log(Make_Settings({}, true));
    log.Log_Kind_At(K::Unexpected_Character, At(8), At(8), "\"");
    log.Log_Kind_At(K::Unexpected_Character, At(8), At(8), "\"");
    log.Log_Kind_At(K::Unexpected_Character, At(8), At(8), "=");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Unexpected Character:\"", "Unexpected Character:="}));
}

TEST(HTML_Error_Log, Keeps_Its_Own_Copy_Of_The_Settings) {
    TInspection_Settings settings = Make_Settings({true, true, true}, false, 100);
    THTML_Error_Log log(settings);
    // Slot 3 is the hint switch, so the hint below gets through only if the log works from its own
    // copy.
    settings.Log_Settings.Level_Switches[3] = false;
    settings.Log_Settings.Message_Limit = 0;
    settings.Inspect = false;
    log.Log_Kind(K::No_Title);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Inspect());
    EXPECT_EQ(log.Settings().Message_Limit, 100);
}

// A page loaded again starts its log afresh: the hints of the new analysis
// must appear even though the earlier analysis reported them.
TEST(HTML_Error_Log, Reset_Takes_New_Settings_And_Forgets_Reported_Kinds) {
    THTML_Error_Log log(Make_Settings());
    log.Log_Kind_At(K::Image_Without_Alt, At(3), At(9));
    log.Log_Kind(K::No_Title);

    TInspection_Settings settings = Make_Settings({}, false, 50);
    settings.Inspect = false;
    settings.Broken_Links = false;
    log.Reset(settings);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(log.Inspect());
    EXPECT_FALSE(log.Broken_Links());
    EXPECT_EQ(log.Settings().Message_Limit, 50);
    EXPECT_FALSE(log.Reported(K::Image_Without_Alt));

    // The same two hints as before the reset, with Repeat_Hints off in the new settings: they come
    // again only because Reset also forgets the reported kinds.
    log.Log_Kind_At(K::Image_Without_Alt, At(3), At(9));
    log.Log_Kind(K::No_Title);
    EXPECT_EQ(log.Count(), 2u);
}

TEST(HTML_Error_Log, Copies_As_A_Plain_Log) {
    // The log lives on the heap so that it can be destroyed before the copy is read, which shows
    // that the copy does not depend on it.
    auto page_log = std::make_unique<THTML_Error_Log>(Make_Settings());
    page_log->Log_Kind_At(K::Deprecated_Tag, At(0), At(4), "<xmp>");
    page_log->Log_Time(10, 20, 30);
    const TError_Log copy = TError_Log::Create_Copy(*page_log);
    page_log.reset();
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{
                               "Tag deprecated (use <PRE> instead):<xmp>",
                               "Typical download time (at 20) will be 30 seconds. Total download size "
                               "(including images) is 10 bytes"}));
    // The download time carries the label Time but has the level Warning, so it is counted with
    // the deprecated tag.
    EXPECT_EQ(copy.Counts().Summary(), "2 Warnings.");
}

}  // namespace
}  // namespace brindle
