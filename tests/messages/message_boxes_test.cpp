/*
 * Checks the path of a message from the calling function to the presenter that shows it, and of
 * the answer back. Show_Information, Show_Warning, Show_Error and Confirm fill in a kind, buttons
 * and a default caption, while Message_Box passes its arguments unchanged. The current presenter
 * is shared by the whole program, so tests put in a recorder, or swap presenters by hand and
 * restore the first one at the end.
 */
#include "messages/message_boxes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/recording_presenter.h"

namespace brindle {
namespace {

// Button sets are bit masks, so they combine with | and carry no order of their own.
constexpr TMessage_Buttons OK_Only = Button_Bit(TMessage_Button::OK);
constexpr TMessage_Buttons Yes_No = Button_Bit(TMessage_Button::Yes) | Button_Bit(TMessage_Button::No);

// Calls one message function; Confirm's answer is dropped.
using TShow_Function = void (*)(std::string_view, std::string_view);

// One message function and what its request must hold when it reaches the presenter.
struct TFunction_Case {
    const char* name;
    TShow_Function show;
    const char* default_caption;
    TMessage_Kind kind;
    TMessage_Buttons buttons;
};

// Confirm returns a bool and so does not fit TShow_Function; the lambda drops the result and,
// capturing nothing, converts to a plain function pointer.
const TFunction_Case Function_Cases[] = {
    {"Show_Information", Show_Information, "Information", TMessage_Kind::Information, OK_Only},
    {"Show_Warning", Show_Warning, "Warning", TMessage_Kind::Warning, OK_Only},
    {"Show_Error", Show_Error, "Error", TMessage_Kind::Error, OK_Only},
    {"Confirm", [](std::string_view caption, std::string_view text) { Confirm(caption, text); },
     "Are you sure ?", TMessage_Kind::Confirmation, Yes_No},
};

TEST(Message_Functions, Fall_Back_To_Their_Own_Caption_When_None_Is_Given) {
    for (const TFunction_Case& c : Function_Cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each function, so exactly the two messages below are counted.
        TScoped_Recording_Presenter presenter;
        c.show("", "Some text");
        c.show("Save Changes", "Save changes to a.htm ?");
        const std::vector<TMessage_Request> messages = presenter->Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Caption, c.default_caption);
        EXPECT_EQ(messages[0].Text, "Some text");
        EXPECT_EQ(messages[1].Caption, "Save Changes");
        EXPECT_EQ(messages[1].Text, "Save changes to a.htm ?");
        for (const TMessage_Request& message : messages) {
            EXPECT_EQ(message.Kind, c.kind);
            EXPECT_EQ(message.Buttons, c.buttons);
            EXPECT_EQ(message.Help_Context, 0);
        }
    }
}

TEST(Confirm, Is_True_Exactly_When_Yes_Is_Pressed) {
    // Answers are handed out in the order they were queued. Four questions meet three answers, so
    // the last one shows what happens when the queue is empty.
    TScoped_Recording_Presenter presenter;
    presenter->Answer(TMessage_Result::Yes);
    presenter->Answer(TMessage_Result::No);
    presenter->Answer(TMessage_Result::Cancel);  // the close box
    EXPECT_TRUE(Confirm("", "Really Quit Brindle ?"));
    EXPECT_FALSE(Confirm("", "Really Quit Brindle ?"));
    EXPECT_FALSE(Confirm("", "Really Quit Brindle ?"));
    EXPECT_FALSE(Confirm("", "Really Quit Brindle ?"));  // unanswered: as Esc, which presses No
}

TEST(Message_Box, Passes_Everything_To_The_Presenter_And_Returns_Its_Answer) {
    TScoped_Recording_Presenter presenter;
    presenter->Answer(TMessage_Result::Retry);
    // These three bits match none of the message functions' sets, so the request can only have
    // come from the arguments given here.
    const TMessage_Buttons buttons = Button_Bit(TMessage_Button::Abort) | Button_Bit(TMessage_Button::Retry) |
                                     Button_Bit(TMessage_Button::Ignore);
    EXPECT_EQ(Message_Box("", "text", TMessage_Kind::Custom, buttons, 17), TMessage_Result::Retry);
    const std::vector<TMessage_Request> messages = presenter->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "");  // only the message functions supply a caption
    EXPECT_EQ(messages[0].Kind, TMessage_Kind::Custom);
    EXPECT_EQ(messages[0].Buttons, buttons);
    EXPECT_EQ(messages[0].Help_Context, 17);
}

TEST(Message_Buttons, Enter_And_Esc_Press_The_Buttons_Of_Their_Order) {
    using B = TMessage_Button;
    // Without a user the result is that of the Esc button, as No for Yes and No. Where Esc has no
    // button, as with Abort, Retry and Ignore, it is Cancel even though the box does not offer it.
    const struct {
        std::vector<B> buttons;
        std::optional<B> enter, esc;
        TMessage_Result unattended;
    } cases[] = {
        {{B::OK}, B::OK, B::OK, TMessage_Result::OK},
        {{B::Yes, B::No}, B::Yes, B::No, TMessage_Result::No},
        {{B::Yes, B::No, B::Cancel}, B::Yes, B::Cancel, TMessage_Result::Cancel},
        {{B::OK, B::Cancel}, B::OK, B::Cancel, TMessage_Result::Cancel},
        {{B::Abort, B::Retry, B::Ignore}, B::Retry, std::nullopt, TMessage_Result::Cancel},
        {{B::Retry, B::Cancel}, B::Retry, B::Cancel, TMessage_Result::Cancel},
        {{B::Help}, std::nullopt, std::nullopt, TMessage_Result::Cancel},
        {{}, std::nullopt, std::nullopt, TMessage_Result::Cancel},
    };
    for (const auto& c : cases) {
        // Folding the list into a mask loses the order written in the table, so the choice of
        // Enter and Esc must come from the functions' own ranking of buttons.
        TMessage_Buttons buttons = 0;
        for (B button : c.buttons) buttons |= Button_Bit(button);
        SCOPED_TRACE(buttons);
        EXPECT_EQ(Default_Button(buttons), c.enter);
        EXPECT_EQ(Cancel_Button(buttons), c.esc);
        EXPECT_EQ(Unattended_Result(buttons), c.unattended);
    }
}

TEST(Message_Buttons, Carry_Their_Captions_And_Results) {
    EXPECT_EQ(Button_Row(TMessage_Button::Yes).Caption, "&Yes");
    // Spelling the results as numbers makes a reordering of the enumerators fail here.
    EXPECT_EQ(static_cast<int>(Button_Row(TMessage_Button::Yes).Result), 6);
    EXPECT_EQ(static_cast<int>(Button_Row(TMessage_Button::No).Result), 7);
    EXPECT_EQ(static_cast<int>(Button_Row(TMessage_Button::OK).Result), 1);
    EXPECT_EQ(static_cast<int>(Button_Row(TMessage_Button::Cancel).Result), 2);
    EXPECT_EQ(static_cast<int>(Button_Row(TMessage_Button::All).Result), 8);
    // Help carries no result; in the table above a box with Help alone likewise has no Enter or
    // Esc button.
    EXPECT_EQ(Button_Row(TMessage_Button::Help).Result, TMessage_Result::None);
}

TEST(Stream_Presenter, Writes_One_Line_And_Answers_As_Esc_Would) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    TStream_Presenter presenter(stream);
    EXPECT_EQ(presenter.Present({"Are you sure ?", "Close Site at /s/index.html ?",
                                 TMessage_Kind::Confirmation, Yes_No, 0}),
              TMessage_Result::No);
    EXPECT_EQ(presenter.Present({"File Not Found", "Sorry - no suitable Help file is present",
                                 TMessage_Kind::Warning, OK_Only, 0}),
              TMessage_Result::OK);
    // Going from writing to reading on one stream needs a repositioning in between; this also
    // returns to the start of the text.
    std::rewind(stream);
    std::string written;
    // The character is held in an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(stream)) != EOF;) written.push_back(static_cast<char>(c));
    std::fclose(stream);
    EXPECT_EQ(written,
              "Are you sure ?: Close Site at /s/index.html ?\n"
              "File Not Found: Sorry - no suitable Help file is present\n");
}

TEST(Set_Message_Presenter, Returns_The_Replaced_Presenter_And_Null_Restores_The_Default) {
    auto first = std::make_shared<TRecording_Presenter>();
    auto second = std::make_shared<TRecording_Presenter>();
    // The presenter found here is kept and put back at the end, so later tests run with the one
    // they expect.
    const std::shared_ptr<TMessage_Presenter> original = Set_Message_Presenter(first);
    EXPECT_EQ(Set_Message_Presenter(second), first);
    Show_Warning("", "to the second");
    // Null does not leave the program without a presenter: the Confirm below still gets an answer.
    EXPECT_EQ(Set_Message_Presenter(nullptr), second);

    // The default writes to standard error and answers No.
    testing::internal::CaptureStderr();
    // Nobody can press a button here, so Yes and No resolve to No and Confirm gives false. The
    // caption in the output is Confirm's own, as none was passed.
    const bool answer = Confirm("", "Really Abort Site Exploration ?");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_EQ(written, "Are you sure ?: Really Abort Site Exploration ?\n");

    Set_Message_Presenter(original);
    // The first recorder was replaced before any message was shown, and the second must not have
    // seen the Confirm above.
    EXPECT_TRUE(first->Messages().empty());
    ASSERT_EQ(second->Messages().size(), 1u);
    EXPECT_EQ(second->Messages()[0].Text, "to the second");
}

// Messages raised on worker threads while the presenter is being replaced each
// reach exactly one of the presenters, and none is lost.
TEST(Set_Message_Presenter, Can_Be_Called_While_Other_Threads_Show_Messages) {
    constexpr int Thread_Count = 4;
    constexpr int Messages_Per_Thread = 200;
    auto a = std::make_shared<TRecording_Presenter>();
    auto b = std::make_shared<TRecording_Presenter>();
    const std::shared_ptr<TMessage_Presenter> original = Set_Message_Presenter(a);

    // Threads wait for this flag, so that their messages overlap with the swaps instead of
    // finishing while later threads are still being started.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Thread_Count; ++t)
        threads.emplace_back([&go] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < Messages_Per_Thread; ++i) Show_Information("", "x");
        });
    go = true;
    // Even swaps install b and odd ones a, so the last, number 199, leaves a in place.
    for (int swap = 0; swap < 200; ++swap) Set_Message_Presenter(swap % 2 == 0 ? b : a);
    // Joining must come before the restore: a message shown later would go to the original
    // presenter and be missing from the total.
    for (std::thread& thread : threads) thread.join();
    Set_Message_Presenter(original);

    // How the messages divide depends on timing, so just the sum is fixed: 4 * 200 = 800.
    EXPECT_EQ(a->Messages().size() + b->Messages().size(),
              static_cast<std::size_t>(Thread_Count * Messages_Per_Thread));
}

}  // namespace
}  // namespace brindle
