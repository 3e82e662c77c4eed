/*
 * Checks the message log: what it accepts, what it drops, how it counts, and how it is reset,
 * copied and sorted. Messages arrive with or without a position through Log_At and Log, which
 * apply the message limit, or through Add, which does not; whatever is kept also raises the
 * counter of its level and the total. Each log carries a stamp that changes on a reset but not on
 * a clear. Most tests turn messages into plain TShown values, so that a whole log can be compared
 * in one step.
 */
#include "inspection/error_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>


namespace brindle {
namespace {

using L = TMessage_Level;

// The limit is the one thing that varies between tests. The first four levels are switched on, so
// a missing message cannot be blamed on a switch.
TLog_Settings Settings_With_Limit(std::int32_t limit) {
    TLog_Settings settings;
    settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Message_Limit = limit;
    return settings;
}

// A location on line 0 whose column follows from the offset.
TText_Location At(std::int32_t offset) { return {0, offset + 1, offset}; }

// What a message shows, in one comparable value.
struct TShown {
    L level;
    std::string severity;
    std::string text;
    std::int32_t offset;  // -1 for an unlocated message

    // Compares all four fields, which also makes vectors of these values comparable.
    friend bool operator==(const TShown&, const TShown&) = default;
    // Lets the test framework print a readable value when a comparison fails. The level is cast
    // because a scoped enumeration has no output operator of its own.
    friend std::ostream& operator<<(std::ostream& out, const TShown& shown) {
        return out << '{' << static_cast<int>(shown.level) << ", \"" << shown.severity << "\", \""
                   << shown.text << "\", " << shown.offset << '}';
    }
};

TShown Shown(const TLogged_Message& message) {
    const TLocated_Logged_Message* located = message.As_Located();
    // Copies the label and the text, so the result stays valid after the log is reset or
    // destroyed. An offset of -1 cannot be confused with a real one, as the positions used here
    // start at 0.
    return {message.Level, std::string(message.Severity), message.Text, located ? located->Start.Offset : -1};
}

std::vector<TShown> Shown(const TMessage_List& messages) {
    std::vector<TShown> shown;
    for (const TMessage_Ptr& message : messages) shown.push_back(Shown(*message));
    return shown;
}

// Spelled out instead of taken from the library, so a change of its wording fails here.
const std::string Notice = "  ...further messages were discarded (max. reached).";

// These labels are not the words of the summary: a hint is labelled "Style" but counted as "Hint",
// and the informational level has an empty label.
TEST(Level_Name, Labels_Each_Level) {
    EXPECT_EQ(Level_Name(L::System), "SYSTEM");
    EXPECT_EQ(Level_Name(L::Error), "Error");
    EXPECT_EQ(Level_Name(L::Warning), "Warning");
    EXPECT_EQ(Level_Name(L::Hint), "Style");
    EXPECT_EQ(Level_Name(L::Informational), "");
}

// Reaching the limit does not make the log full; the first message beyond it does, and the notice
// takes that message's place. A log with limit n can therefore hold n + 1 entries, and the
// counters include the notice.
TEST(Error_Log, With_Limit_One_Keeps_The_First_Then_Adds_The_Notice_Then_Drops) {
    TError_Log log(Settings_With_Limit(1));
    log.Log(L::Warning, "Warning", "first");
    EXPECT_FALSE(log.Is_Full());
    log.Log(L::Error, "Error", "second");
    EXPECT_TRUE(log.Is_Full());
    log.Log(L::Error, "Error", "third");
    // Located messages meet the same limit as unlocated ones.
    log.Log_At(At(5), At(6), L::Error, "Error", "fourth");
    EXPECT_EQ(Shown(log.Messages()), (std::vector<TShown>{{L::Warning, "Warning", "first", -1},
                                                          {L::Informational, "contd.", Notice, -1}}));
    EXPECT_EQ(log.Counts().Count_Of(L::Warning), 1);
    EXPECT_EQ(log.Counts().Count_Of(L::Informational), 1);
    EXPECT_EQ(log.Counts().Total, 2);
    EXPECT_EQ(log.Counts().Summary(), "1 Warning and 1 Informational.");
}

// With a limit of 1 the first call fills the log and the second brings the notice, so the four
// combinations separate the two influences. The second decides alone: Log gives "contd.", Log_At
// an empty label. The notice has no position in either case.
TEST(Error_Log, Notice_Severity_Follows_The_Call_That_Found_The_Log_Full) {
    const struct {
        bool first_located, second_located;
        const char* severity;
    } cases[] = {
        {false, false, "contd."},
        {true, false, "contd."},
        {false, true, ""},
        {true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first_located << c.second_located);
        TError_Log log(Settings_With_Limit(1));
        for (bool located : {c.first_located, c.second_located}) {
            if (located)
                log.Log_At(At(3), At(4), L::Hint, "Style", "m");
            else
                log.Log(L::Hint, "Style", "n");
        }
        ASSERT_EQ(log.Count(), 2u);
        EXPECT_EQ(Shown(*log.Messages()[1]), (TShown{L::Informational, c.severity, Notice, -1}));
    }
}

TEST(Error_Log, Limit_Counts_Messages_Of_Every_Level_And_The_Notice_Comes_Once) {
    TError_Log log(Settings_With_Limit(3));
    log.Log(L::System, "SYSTEM", "a");
    log.Log_At(At(1), At(2), L::Hint, "Style", "b");
    log.Log(L::Error, "Error", "c");
    // The offsets all differ, so the limit turns these messages away and not the test for repeats.
    // The first becomes the notice, the other 999 vanish uncounted.
    for (int i = 0; i < 1000; ++i) log.Log_At(At(10 + i), At(10 + i), L::Error, "Error", "more");
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.Messages()[3]->Text, Notice);
    EXPECT_EQ(log.Counts().Total, 4);
    EXPECT_EQ(log.Counts().Summary(), "1 System message, 1 Error, 1 Hint and 1 Informational.");
}

// With a limit of 0 the first message already meets a full log and becomes the notice, with an
// empty label since it came through Log_At. A negative limit suppresses even the notice.
TEST(Error_Log, Limit_Zero_Holds_Only_The_Notice_And_A_Negative_Limit_Nothing) {
    TError_Log zero(Settings_With_Limit(0));
    zero.Log_At(At(0), At(0), L::Error, "Error", "x");
    zero.Log(L::Error, "Error", "y");
    EXPECT_EQ(Shown(zero.Messages()), (std::vector<TShown>{{L::Informational, "", Notice, -1}}));

    TError_Log negative(Settings_With_Limit(-1));
    negative.Log(L::Error, "Error", "x");
    negative.Log_At(At(0), At(0), L::Error, "Error", "y");
    EXPECT_EQ(negative.Count(), 0u);
    EXPECT_EQ(negative.Counts().Summary(), "No Inspection comments.");
}

// One call of the repeat-test table: located or not, offset, severity, text.
struct TCall {
    bool located;
    // Ignored for an unlocated call.
    std::int32_t offset;
    const char* severity;
    const char* text;
};

// A message is dropped if the last one in the log has a position and agrees in offset, label and
// text, compared exactly. Looking back one step is enough for the same remark made twice in a row,
// but with another message between them both are kept. Unlocated messages are neither dropped nor
// a reason to drop.
TEST(Error_Log, Drops_A_Located_Message_That_Repeats_The_Last_One) {
    const struct {
        const char* name;
        std::vector<TCall> calls;
        std::size_t kept;
    } cases[] = {
        {"same offset, severity and text", {{true, 7, "Error", "a"}, {true, 7, "Error", "a"}}, 1},
        {"another offset", {{true, 7, "Error", "a"}, {true, 8, "Error", "a"}}, 2},
        {"another severity", {{true, 7, "Error", "a"}, {true, 7, "Browser", "a"}}, 2},
        {"text differs in case", {{true, 7, "Error", "a"}, {true, 7, "Error", "A"}}, 2},
        {"another message between",
         {{true, 7, "Error", "a"}, {true, 9, "Error", "b"}, {true, 7, "Error", "a"}},
         3},
        {"unlocated after located", {{true, 7, "Error", "a"}, {false, 0, "Error", "a"}}, 2},
        {"located after unlocated",
         {{false, 0, "Error", "a"}, {true, 7, "Error", "a"}, {true, 7, "Error", "a"}},
         2},
        {"unlocated twice", {{false, 0, "Error", "a"}, {false, 0, "Error", "a"}}, 2},
        {"many in a row",
         {{true, 7, "E", "a"}, {true, 7, "E", "a"}, {true, 7, "E", "a"}, {true, 7, "E", "a"}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TError_Log log(Settings_With_Limit(100));
        for (const TCall& call : c.calls) {
            if (call.located)
                log.Log_At(At(call.offset), At(call.offset + 3), L::Error, call.severity, call.text);
            else
                log.Log(L::Error, call.severity, call.text);
        }
        EXPECT_EQ(log.Count(), c.kept);
        // A dropped message must not be counted, or the totals would no longer match the log.
        EXPECT_EQ(log.Counts().Total, static_cast<std::int32_t>(c.kept));
    }
}

TEST(Error_Log, Repeat_Test_Compares_The_Start_Offset_Only) {
    TError_Log log(Settings_With_Limit(100));
    log.Log_At({2, 5, 40}, {2, 9, 44}, L::Error, "Error", "a");
    // Differs in line, column, finish and level, yet is dropped, because the offset 40, the label
    // and the text agree.
    log.Log_At({9, 9, 40}, {3, 1, 60}, L::Warning, "Error", "a");  // other line, finish and level
    EXPECT_EQ(log.Count(), 1u);
}

// Levels with a count of zero are left out, and the others come in level order with commas between
// them. The informational part is joined with "and" instead if something precedes it, and it has
// no plural: {0, 1, 0, 3, 1} gives "1 Error, 3 Hints and 1 Informational."
TEST(Errors_By_Level, Summary_Names_Each_Level_In_Order) {
    const struct {
        // Indexed by the numeric value of the level, from System to Informational.
        std::array<std::int32_t, 5> counts;
        const char* summary;
    } cases[] = {
        {{0, 2, 1, 0, 0}, "2 Errors, 1 Warning."},
        {{0, 1, 0, 3, 1}, "1 Error, 3 Hints and 1 Informational."},
        {{0, 0, 0, 0, 1}, "1 Informational."},
        {{0, 0, 0, 0, 0}, "No Inspection comments."},
        {{7, 0, 0, 0, 0}, "7 System messages."},
        {{1, 0, 0, 0, 0}, "1 System message."},
        {{0, 0, 1, 1, 0}, "1 Warning, 1 Hint."},
        {{0, 0, 0, 2, 2}, "2 Hints and 2 Informational."},
        {{0, 1, 1, 1, 0}, "1 Error, 1 Warning, 1 Hint."},
        {{3, 12, 0, 0, 0}, "3 System messages, 12 Errors."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        TErrors_By_Level counts;
        for (std::size_t level = 0; level < c.counts.size(); ++level)
            for (std::int32_t i = 0; i < c.counts[level]; ++i) counts.Increment(static_cast<L>(level));
        EXPECT_EQ(counts.Summary(), c.summary);
    }
}

// The page has one error and two hints. Added twice and followed by one system message, it gives
// {1, 2, 0, 4, 0} and a total of 7, so Add must sum and not replace.
TEST(Errors_By_Level, Add_Sums_Each_Counter_And_The_Total) {
    TErrors_By_Level site;
    TErrors_By_Level page;
    page.Increment(L::Error);
    page.Increment(L::Hint);
    page.Increment(L::Hint);
    site.Add(page);
    site.Add(page);
    site.Increment(L::System);
    EXPECT_EQ(site.Counts, (std::array<std::int32_t, 5>{1, 2, 0, 4, 0}));
    EXPECT_EQ(site.Total, 7);
    site.Clear();
    EXPECT_EQ(site, TErrors_By_Level{});
}

// Reset and Clear both empty the log and its counters, but Reset also takes new settings and a new
// stamp. A holder of an old stamp can thus tell that the log was reset, though not that it was
// cleared.
TEST(Error_Log, Reset_Empties_The_Log_Takes_The_Settings_And_Renews_The_Stamp) {
    TError_Log log(Settings_With_Limit(1));
    const TLog_Stamp created = log.Stamp();
    log.Log(L::Error, "Error", "a");
    log.Log(L::Error, "Error", "b");
    // Makes sure the log was full, so that the later check shows Reset taking this state back.
    ASSERT_TRUE(log.Is_Full());

    log.Reset(Settings_With_Limit(5));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(log.Counts(), TErrors_By_Level{});
    EXPECT_EQ(log.Settings().Message_Limit, 5);
    EXPECT_GT(log.Stamp(), created);
    EXPECT_FALSE(log.Is_Full());

    const TLog_Stamp reset = log.Stamp();
    log.Log(L::Error, "Error", "c");
    log.Clear();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(log.Counts().Total, 0);
    EXPECT_EQ(log.Stamp(), reset);
}

// A thousand resets take far less time than a coarse clock needs to advance, so stamps read
// straight from a clock would repeat. They must rise strictly each time.
TEST(Error_Log, Stamps_Never_Repeat_Even_Within_One_Clock_Tick) {
    TError_Log log(Settings_With_Limit(1));
    TLog_Stamp previous = log.Stamp();
    for (int i = 0; i < 1000; ++i) {
        log.Reset(log.Settings());
        ASSERT_GT(log.Stamp(), previous);
        previous = log.Stamp();
    }
}

// Add ignores the limit: three messages go in at a limit of 1 and no notice appears. The copy must
// take them as they are, since logging them anew would cut the list to one message and a notice.
TEST(Error_Log, Create_Copy_Holds_Every_Message_Past_The_Limit_With_A_Stamp_Of_Its_Own) {
    TError_Log log(Settings_With_Limit(1));
    log.Add(std::make_shared<TLogged_Message>(L::Error, "Error", "a"));
    log.Add(std::make_shared<TLocated_Logged_Message>(At(4), At(9), L::Hint, "Style", "b"));
    log.Add(std::make_shared<TLogged_Message>(L::Warning, "Time", "c"));

    const TError_Log copy = TError_Log::Create_Copy(log);
    EXPECT_EQ(Shown(copy.Messages()), Shown(log.Messages()));
    EXPECT_EQ(copy.Counts(), log.Counts());
    EXPECT_EQ(copy.Counts().Total, 3);
    EXPECT_EQ(copy.Settings(), log.Settings());
    EXPECT_GT(copy.Stamp(), log.Stamp());
    // Compares pointers, so the copy must share the message objects and not duplicate them.
    for (std::size_t i = 0; i < copy.Count(); ++i) EXPECT_EQ(copy.Messages()[i], log.Messages()[i]);

    // What the original takes afterwards does not reach the copy.
    log.Reset(Settings_With_Limit(1));
    EXPECT_EQ(copy.Count(), 3u);
}

// The original lives on the heap so that it can be destroyed before the copy is read. Shared
// ownership keeps the messages alive.
TEST(Error_Log, Copy_Outlives_The_Original) {
    auto original = std::make_unique<TError_Log>(Settings_With_Limit(10));
    original->Log_At(At(3), At(8), L::Warning, "Browser", "<BLINK> tag will be ignored");
    original->Log(L::Warning, "Time", "slow");
    const TError_Log copy = TError_Log::Create_Copy(*original);
    original.reset();
    EXPECT_EQ(Shown(copy.Messages()),
              (std::vector<TShown>{{L::Warning, "Browser", "<BLINK> tag will be ignored", 3},
                                   {L::Warning, "Time", "slow", -1}}));
    EXPECT_EQ(copy.Messages()[0]->As_Located()->Finish, At(8));
}

// Messages without a position come first and keep their order, U1 before U2; the others follow by
// start offset.
TEST(Sort_By_Position, Puts_Unlocated_Messages_First_Then_Located_By_Start_Offset) {
    TError_Log log(Settings_With_Limit(10));
    log.Log_At(At(50), At(51), L::Error, "Error", "L50");
    log.Log(L::Hint, "Style", "U1");
    log.Log_At(At(10), At(11), L::Error, "Error", "L10");
    log.Log(L::Hint, "Style", "U2");
    const TErrors_By_Level counts = log.Counts();
    log.Sort_By_Position();
    std::vector<std::string> texts;
    for (const TMessage_Ptr& message : log.Messages()) texts.push_back(message->Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"U1", "U2", "L10", "L50"}));
    // Sorting moves entries but adds and removes none, so the counters must stay as they were.
    EXPECT_EQ(log.Counts(), counts);
}

// The order must be the one that repeated passes of swapping adjacent
// out-of-order pairs produce: in particular, equal offsets keep their order.
TEST(Sort_By_Position, Gives_The_Order_Of_Adjacent_Swaps) {
    // True if a pair has to be swapped: a located message before an unlocated one, or a larger
    // offset before a smaller. Equal offsets and two unlocated messages give false, which keeps
    // such pairs in their order.
    auto out_of_order = [](const TMessage_Ptr& a, const TMessage_Ptr& b) {
        const TLocated_Logged_Message* la = a->As_Located();
        const TLocated_Logged_Message* lb = b->As_Located();
        return (la && !lb) || (la && lb && la->Start.Offset > lb->Start.Offset);
    };
    // The fixed seed produces the same lists on every run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        TMessage_List messages;
        // Sizes run from 0 to 11, so empty lists and single messages occur as well.
        const int size = static_cast<int>(random() % 12);
        for (int i = 0; i < size; ++i) {
            const std::string text = std::to_string(i);
            if (random() % 3 == 0)
                messages.push_back(std::make_shared<TLogged_Message>(L::Hint, "Style", text));
            else
                messages.push_back(std::make_shared<TLocated_Logged_Message>(
                    At(static_cast<std::int32_t>(random() % 4)), At(9), L::Error, "Error", text));
        }
        TMessage_List expected = messages;
        // Passes over the list until one makes no swap. Slow, but simple enough to serve as the
        // standard for the real sort.
        for (bool swapped = true; swapped;) {
            swapped = false;
            // Written as i + 1 < size because size - 1 would wrap round for an empty list.
            for (std::size_t i = 0; i + 1 < expected.size(); ++i)
                if (out_of_order(expected[i], expected[i + 1])) {
                    std::swap(expected[i], expected[i + 1]);
                    swapped = true;
                }
        }
        Sort_By_Position(messages);
        // Compares the pointers, so two messages with equal offsets in the wrong order are
        // noticed.
        ASSERT_EQ(messages, expected) << "round " << round;
    }
}

// The context stands between two blanks, so an empty one leaves both: area 3, place 310 gives
// "3/310:" followed by two blanks and the exception's message. The caption does not depend on the
// arguments.
TEST(Exception_Notice, Names_Area_Place_Context_And_Message) {
    const struct {
        int area, place;
        const char* context;
        const char* text;
    } cases[] = {
        {3, 310, "", "Exception handled at 3/310:  list index out of bounds"},
        {3, 200, "Closing Site", "Exception handled at 3/200: Closing Site list index out of bounds"},
        {3, 900, "Aborting Print.", "Exception handled at 3/900: Aborting Print. list index out of bounds"},
        {1, 1, "", "Exception handled at 1/1:  list index out of bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TNotice notice =
            Exception_Notice(std::out_of_range("list index out of bounds"), c.area, c.place, c.context);
        EXPECT_EQ(notice.Caption, "Continuing after Exception");
        EXPECT_EQ(notice.Text, c.text);
    }
}

}  // namespace
}  // namespace brindle
