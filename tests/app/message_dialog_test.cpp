/*
 * Checks a modal message box from its arithmetic up to its callers: pixel layout from font
 * measures, text wrapping, the buttons, keys and close box of a dialog, and the message functions
 * that show one through an installed presenter. Running a dialog blocks until it closes, so a test
 * first arms a callback with When_Modal_Appears, then starts the dialog; the callback acts on the
 * shown window and must close it, or the test hangs. Values the callback captures are read only
 * after the blocking call returns. Expected sizes come from the dialog's own layout or the current
 * screen, except in the layout tests, which feed in fixed measures.
 */
#include "app/message_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/gui_test_support.h"
#include "messages/message_boxes.h"

namespace brindle {
namespace {

using test::When_Modal_Appears;

// Folds the listed buttons into one bit set with OR, so order and repeats make no difference and
// an empty list gives 0.
constexpr TMessage_Buttons Bits(std::initializer_list<TMessage_Button> buttons) {
    TMessage_Buttons bits = 0;
    for (const TMessage_Button button : buttons) bits |= Button_Bit(button);
    return bits;
}

// Builds a request with defaults for whatever a test does not care about. The text is taken by
// value and moved in, so callers may pass a temporary.
TMessage_Request Request(TMessage_Buttons buttons, TMessage_Kind kind = TMessage_Kind::Warning,
                         std::string text = "Something happened.") {
    return TMessage_Request{"Caption", std::move(text), kind, buttons, 0};
}

// The widest line the wrapping tests accept. It uses the full geometry of the primary screen, not
// the area left over by panels, and the division drops an odd pixel.
int Half_Screen_Width() { return QGuiApplication::primaryScreen()->geometry().width() / 2; }

/// Installs the dialog presenter for a test and puts the previous one back.
class Dialog_Presenter_Test : public ::testing::Test {
protected:
    // Setting a presenter hands back the one it replaces. Holding on to that lets TearDown restore
    // it, so a test here does not change what later tests in the same process see.
    void SetUp() override { Previous = Set_Message_Presenter(std::make_shared<TDialog_Presenter>()); }
    void TearDown() override { Set_Message_Presenter(Previous); }
    std::shared_ptr<TMessage_Presenter> Previous;
};

// --- buttons ---------------------------------------------------------------

const std::vector<TMessage_Buttons> Button_Sets = {
    Bits({TMessage_Button::OK}),
    Bits({TMessage_Button::Yes, TMessage_Button::No}),
    Bits({TMessage_Button::OK, TMessage_Button::Cancel}),
    Bits({TMessage_Button::Yes, TMessage_Button::No, TMessage_Button::Cancel}),
    Bits({TMessage_Button::Abort, TMessage_Button::Retry, TMessage_Button::Ignore}),
    Bits({TMessage_Button::Yes, TMessage_Button::No, TMessage_Button::All, TMessage_Button::Cancel}),
    Bits({TMessage_Button::OK, TMessage_Button::Help}),
    // every button at once, given in no particular order
    0x1FF,
};

// Walks the button table, not the bit set, so the table's order is the left to right order
// demanded of each dialog.
TEST(Message_Dialog, Shows_The_Requested_Buttons_Left_To_Right_With_Their_Captions) {
    for (const TMessage_Buttons buttons : Button_Sets) {
        SCOPED_TRACE(buttons);
        TMessage_Dialog dialog(Request(buttons));
        // Starts below zero so that a first button at x = 0 would still count as being to the
        // right of it.
        int last_x = -1;
        for (const TMessage_Button_Row& row : Message_Button_Table) {
            QPushButton* button = dialog.Button(row.Button);
            if (!Has_Button(buttons, row.Button)) {
                // A button that was not asked for must be absent altogether, not merely hidden.
                EXPECT_EQ(button, nullptr);
                continue;
            }
            // An assertion that ends the test, because the lines below dereference the pointer.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text().toStdString(), row.Caption);
            EXPECT_GT(button->x(), last_x);
            EXPECT_EQ(button->y(), dialog.Layout().First_Button.y());
            last_x = button->x();
        }
        // Catches surplus buttons the table walk cannot see, such as a second copy of one button.
        // For 0x1FF nine bits are set, so nine push buttons must exist.
        EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), std::popcount(static_cast<unsigned>(buttons)));
    }
}

TEST(Message_Dialog, Each_Button_Closes_The_Dialog_With_Its_Result) {
    for (const TMessage_Buttons buttons : Button_Sets) {
        for (const TMessage_Button_Row& row : Message_Button_Table) {
            // Help is left out because clicking it does not close the dialog, so Run would never
            // return.
            if (!Has_Button(buttons, row.Button) || row.Button == TMessage_Button::Help) continue;
            SCOPED_TRACE(testing::Message() << buttons << " " << row.Caption);
            TMessage_Dialog dialog(Request(buttons));
            // The callback holds row by reference. That is sound because Run finishes within the
            // same pass of the loop.
            When_Modal_Appears<TMessage_Dialog>(
                [&](TMessage_Dialog* shown) { shown->Button(row.Button)->click(); });
            EXPECT_EQ(dialog.Run(), row.Result);
        }
    }
}

TEST(Message_Dialog, Help_Asks_For_Help_And_Leaves_The_Dialog_Open) {
    TMessage_Request request = Request(Bits({TMessage_Button::OK, TMessage_Button::Help}));
    request.Help_Context = 42;
    TMessage_Dialog dialog(request);
    QSignalSpy help(&dialog, &TMessage_Dialog::Help_Requested);
    // Empty until the callback has run, so a callback that never fired is told apart from a dialog
    // that closed on Help; both fail the comparison with true.
    std::optional<bool> open_after_help;
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
        shown->Button(TMessage_Button::Help)->click();
        open_after_help = shown->isVisible();
        // Help has left the dialog open, so a second click is needed to let Run return. Its result
        // also shows that Help left no result of its own behind.
        shown->Button(TMessage_Button::OK)->click();
    });
    EXPECT_EQ(dialog.Run(), TMessage_Result::OK);
    EXPECT_EQ(open_after_help, true);
    // Must hold before the first emission is indexed on the next line; it also rules out a doubled
    // signal.
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 42);
}

// --- keys and the close box -------------------------------------------------

struct TKey_Case {
    // One row drives three tests: Enter, Esc and the close box. The close box test reads only the
    // button set, since its answer does not depend on the other two columns.
    TMessage_Buttons Buttons;
    std::optional<TMessage_Result> Enter;   // nullopt: Enter leaves the dialog open
    std::optional<TMessage_Result> Escape;  // nullopt: Esc leaves the dialog open
};

const TKey_Case Key_Cases[] = {
    {Bits({TMessage_Button::OK}), TMessage_Result::OK, TMessage_Result::OK},
    {Bits({TMessage_Button::Yes, TMessage_Button::No}), TMessage_Result::Yes, TMessage_Result::No},
    {Bits({TMessage_Button::OK, TMessage_Button::Cancel}), TMessage_Result::OK, TMessage_Result::Cancel},
    {Bits({TMessage_Button::Yes, TMessage_Button::No, TMessage_Button::Cancel}), TMessage_Result::Yes,
     TMessage_Result::Cancel},
    {Bits({TMessage_Button::Retry, TMessage_Button::Cancel}), TMessage_Result::Retry,
     TMessage_Result::Cancel},
    // Retry is the default; there is no cancel button, so Esc does nothing
    {Bits({TMessage_Button::Abort, TMessage_Button::Retry, TMessage_Button::Ignore}), TMessage_Result::Retry,
     std::nullopt},
    // OK beats Yes as the default, Cancel beats No and OK as the cancel button
    {0x1FF, TMessage_Result::OK, TMessage_Result::Cancel},
};

/// Runs the dialog, presses key in it and, if it is still open, closes it by
/// its close box. Returns the result and whether the key closed it.
std::pair<TMessage_Result, bool> Press_Key(TMessage_Buttons buttons, Qt::Key key) {
    TMessage_Dialog dialog(Request(buttons));
    bool closed_by_key = false;
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
        // Keys normally go to the focused widget, but a window that is not yet active may leave
        // the application without one; the dialog itself then gets the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
        QTest::keyClick(target, key);
        closed_by_key = !shown->isVisible();
        // Without this a key that does nothing would leave Run blocked. With Abort, Retry and
        // Ignore, Esc closes nothing, so the close box ends the dialog and the result is Cancel.
        if (!closed_by_key) shown->close();
    });
    // The callback sets closed_by_key during this call, so the flag is only meaningful once Run
    // has returned.
    const TMessage_Result result = dialog.Run();
    return {result, closed_by_key};
}

TEST(Message_Dialog, Enter_Presses_The_Default_Button) {
    for (const TKey_Case& c : Key_Cases) {
        SCOPED_TRACE(c.Buttons);
        const auto [result, closed] = Press_Key(c.Buttons, Qt::Key_Return);
        EXPECT_EQ(closed, c.Enter.has_value());
        // When a row has no value, Press_Key falls back to the close box, which answers Cancel;
        // hence the substitute value.
        EXPECT_EQ(result, c.Enter.value_or(TMessage_Result::Cancel));
    }
}

TEST(Message_Dialog, Escape_Presses_The_Cancel_Button) {
    for (const TKey_Case& c : Key_Cases) {
        SCOPED_TRACE(c.Buttons);
        const auto [result, closed] = Press_Key(c.Buttons, Qt::Key_Escape);
        // Checked apart from the result, because Cancel alone is ambiguous: it can come from Esc
        // pressing the Cancel button or from the close box used afterwards.
        EXPECT_EQ(closed, c.Escape.has_value());
        EXPECT_EQ(result, c.Escape.value_or(TMessage_Result::Cancel));
    }
}

// Differs from Esc where there is no Cancel button: with Yes and No, Esc answers No but the close
// box answers Cancel.
TEST(Message_Dialog, The_Close_Box_Answers_Cancel_Whatever_The_Buttons) {
    for (const TKey_Case& c : Key_Cases) {
        SCOPED_TRACE(c.Buttons);
        TMessage_Dialog dialog(Request(c.Buttons));
        When_Modal_Appears<TMessage_Dialog>([](TMessage_Dialog* shown) { shown->close(); });
        EXPECT_EQ(dialog.Run(), TMessage_Result::Cancel);
    }
}

TEST(Message_Dialog, The_Default_Button_Has_The_Focus) {
    TMessage_Dialog dialog(Request(Bits({TMessage_Button::Yes, TMessage_Button::No})));
    QWidget* focus = nullptr;
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
        // Activation is asynchronous: on a busy machine the focus arrives a little later.
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000);
        // Only the pointer is noted here and compared after Run. The dialog is a local of the test
        // and outlives Run, so its buttons still exist then.
        focus = QApplication::focusWidget();
        shown->close();
    });
    dialog.Run();
    EXPECT_EQ(focus, dialog.Button(TMessage_Button::Yes));
    EXPECT_TRUE(dialog.Button(TMessage_Button::Yes)->isDefault());
}

// --- icon, caption, text ------------------------------------------------------

TEST(Message_Dialog, Shows_An_Icon_For_Every_Kind_But_Custom) {
    const TMessage_Kind kinds[] = {TMessage_Kind::Warning, TMessage_Kind::Error, TMessage_Kind::Information,
                                   TMessage_Kind::Confirmation};
    std::vector<QImage> pictures;
    for (const TMessage_Kind kind : kinds) {
        TMessage_Dialog dialog(Request(Bits({TMessage_Button::OK}), kind));
        ASSERT_NE(dialog.Icon_Label(), nullptr);
        const QPixmap pixmap = dialog.Icon_Label()->pixmap();
        ASSERT_FALSE(pixmap.isNull());
        // Measured in device independent pixels, because on a scaled screen the pixmap may hold
        // more real ones: at a ratio of 2, 64 by 64 still counts as 32 by 32.
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
        EXPECT_EQ(dialog.Icon_Label()->geometry(), dialog.Layout().Icon);
        // Compares with the pictures of all earlier kinds, so no two of the four kinds may share
        // an icon.
        for (const QImage& other : pictures) EXPECT_NE(pixmap.toImage(), other);
        pictures.push_back(pixmap.toImage());
    }
    TMessage_Dialog custom(Request(Bits({TMessage_Button::OK}), TMessage_Kind::Custom));
    EXPECT_EQ(custom.Icon_Label(), nullptr);
    EXPECT_TRUE(custom.Layout().Icon.isEmpty());
    EXPECT_EQ(custom.Text_Label()->geometry(), custom.Layout().Text);
    // Without an icon the text moves left into the freed space. The dialog it is compared with
    // uses the default Warning kind, which has an icon.
    EXPECT_LT(custom.Text_Label()->x(),
              TMessage_Dialog(Request(Bits({TMessage_Button::OK}))).Text_Label()->x());
}

TEST(Message_Dialog, Uses_The_Callers_Caption_And_Text_As_Given) {
    TMessage_Request request = Request(Bits({TMessage_Button::OK}), TMessage_Kind::Information,
                                       "Sorry - no <b>suitable</b> Help file & more");
    request.Caption = "File Not Found";
    TMessage_Dialog dialog(request);
    EXPECT_EQ(dialog.windowTitle(), "File Not Found");
    EXPECT_EQ(dialog.Text(), "Sorry - no <b>suitable</b> Help file & more");
    // Shown as plain text, wrapped only where the screen is too narrow for it
    // (a small screen or a large font).
    EXPECT_EQ(dialog.Text_Label()->text(), Wrap_Message_Text(dialog.Text(), dialog.font(), Half_Screen_Width()));
    EXPECT_TRUE(dialog.Text_Label()->text().contains(QStringLiteral("<b>")));
    EXPECT_EQ(dialog.Text_Label()->textFormat(), Qt::PlainText);
}

TEST(Message_Dialog, Is_Laid_Out_By_Its_Measures_And_Centred_On_The_Screen) {
    TMessage_Dialog dialog(
        Request(Bits({TMessage_Button::Yes, TMessage_Button::No, TMessage_Button::Cancel})));
    const TMessage_Layout& layout = dialog.Layout();
    EXPECT_EQ(dialog.size(), layout.Client);
    EXPECT_EQ(dialog.Text_Label()->geometry(), layout.Text);
    EXPECT_EQ(dialog.Button(TMessage_Button::Yes)->geometry(), layout.First_Button);
    // Neighbouring buttons are one Button_Step apart, measured from left edge to left edge, so the
    // step includes the gap.
    EXPECT_EQ(dialog.Button(TMessage_Button::No)->geometry(),
              layout.First_Button.translated(layout.Button_Step, 0));
    // the text's lines fit the label
    const QFontMetrics metrics(dialog.font());
    for (const QString& line : dialog.Text_Label()->text().split('\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), layout.Text.width());

    // The position is tested after showing, since the frame the window system adds counts in
    // frameGeometry. One pixel of slack covers the rounding of integer centres.
    dialog.show();
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - centre.y()), 1);
}

TEST(Message_Dialog, A_Long_Text_Wraps_At_Half_The_Screen_And_Grows_In_Height) {
    QString long_text;
    // Sixty sentences of 45 characters make 2700, and the second dialog gets 5400, enough for many
    // lines.
    for (int i = 0; i < 60; ++i) long_text += QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    const QString longer_text = long_text + long_text;

    TMessage_Dialog one(
        Request(Bits({TMessage_Button::OK}), TMessage_Kind::Warning, long_text.toStdString()));
    TMessage_Dialog two(
        Request(Bits({TMessage_Button::OK}), TMessage_Kind::Warning, longer_text.toStdString()));

    EXPECT_LE(one.Layout().Text.width(), Half_Screen_Width());
    // Guards against wrapping far too early. On a screen 1920 wide the limit is 960, so the text
    // must be wider than 864; the remaining tenth allows for lines ending at a word.
    EXPECT_GT(one.Layout().Text.width(), Half_Screen_Width() * 9 / 10);
    EXPECT_GT(one.Text_Label()->text().count('\n'), 5);
    EXPECT_EQ(two.width(), one.width());
    // Twice the text should add about one more text height. Asking for half of it leaves room for
    // lines that break differently.
    EXPECT_GT(two.height(), one.height() + one.Layout().Text.height() / 2);
    EXPECT_EQ(one.Text(), long_text);
}

TEST(Message_Dialog, A_Word_Wider_Than_Half_The_Screen_Is_Broken) {
    // A run of 300 letters offers no place to break, so the wrapping has to cut inside the word.
    const QString path = QStringLiteral("/home/user/") + QString(300, 'x') + QStringLiteral("/index.html");
    TMessage_Dialog dialog(Request(Bits({TMessage_Button::OK}), TMessage_Kind::Warning,
                                   ("Close Site at " + path + " ?").toStdString()));
    EXPECT_LE(dialog.Layout().Text.width(), Half_Screen_Width());
    const QString shown = dialog.Text_Label()->text();
    // broken where lines may break, and inside the long word where it must
    const QFontMetrics metrics(dialog.font());
    const QStringList lines = shown.split('\n');
    EXPECT_TRUE(lines.first().startsWith("Close Site at"));
    EXPECT_GE(lines.size(), 3);
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), Half_Screen_Width());
    // A wrap may replace a space by a line end, so both are removed before comparing. What remains
    // must match exactly, which proves no character was lost or doubled at a cut.
    EXPECT_EQ(QString(shown).remove('\n').remove(' '), QString("Close Site at" + path + " ?").remove(' '));
}

TEST(Message_Dialog, Keeps_The_Line_Ends_Of_The_Text) {
    const QFont font;
    // A carriage return with line feed becomes a single line feed, and the empty line between two
    // and three survives.
    EXPECT_EQ(Wrap_Message_Text("one\ntwo\r\n\nthree", font, 400), "one\ntwo\n\nthree");
    EXPECT_EQ(Wrap_Message_Text("", font, 400), "");
    // The limit fits "aaa bb" but not the last b, so the break falls back to the space, which
    // disappears instead of trailing on the first line.
    EXPECT_EQ(Wrap_Message_Text("aaa bbb", font, QFontMetrics(font).horizontalAdvance("aaa bb")), "aaa\nbbb");
}

// --- measures ---------------------------------------------------------------

TEST(Message_Layout, Follows_The_Dialog_Units_Of_The_Font) {
    // Average width 8 and height 16 make both units 2 pixels.
    TMessage_Metrics metrics;
    // Horizontal units are a quarter of the average width and vertical ones an eighth of the
    // height: 8 / 4 = 2 and 16 / 8 = 2. The margin of 16 pixels is thus 8 units, and the spacing
    // of 20 is 10 units.
    metrics.Average_Char_Width = 8;
    metrics.Char_Height = 16;
    metrics.Text = QSize(200, 20);
    metrics.Has_Icon = true;
    metrics.Button_Count = 2;
    metrics.Button_Caption_Width = 20;
    const TMessage_Layout with_icon = Message_Layout(metrics);
    EXPECT_EQ(with_icon.Icon, QRect(16, 16, 32, 32));
    EXPECT_EQ(with_icon.Text, QRect(16 + 32 + 20, 16, 200, 20));
    // client: icon, spacing and text against two 100-pixel buttons 8 apart
    EXPECT_EQ(with_icon.Client, QSize(32 + 20 + 200 + 2 * 16, 32 + 28 + 20 + 2 * 16));
    // The row of buttons is 2 * 100 + 8 = 208 wide and centred, so it starts at 38; it sits one
    // spacing below the icon, at 68.
    EXPECT_EQ(with_icon.First_Button, QRect((284 - 208) / 2, 16 + 32 + 20, 100, 28));
    EXPECT_EQ(with_icon.Button_Step, 108);

    metrics.Has_Icon = false;
    metrics.Text = QSize(50, 10);
    metrics.Button_Count = 3;
    const TMessage_Layout narrow = Message_Layout(metrics);
    EXPECT_EQ(narrow.Text, QRect(16, 16, 50, 10));
    // Now the buttons decide the width: 316 pixels against 50 of text, so the client is 348 wide.
    // With no icon the text's own height of 10 counts, giving 90.
    EXPECT_EQ(narrow.Client, QSize(3 * 100 + 2 * 8 + 2 * 16, 10 + 28 + 20 + 2 * 16));
    EXPECT_EQ(narrow.First_Button.x(), 16);
}

TEST(Message_Layout, Rounds_Units_And_Widens_Buttons_For_Long_Captions) {
    TMessage_Metrics metrics;
    // These measures give fractions, which shows that a whole distance is rounded once. Rounding
    // the unit first would turn 1.75 into 2 and make 50 units 100 pixels instead of 88.
    metrics.Average_Char_Width = 7;  // 10 units = 17.5 -> 18
    metrics.Char_Height = 13;        // 14 units = 22.75 -> 23
    metrics.Text = QSize(100, 10);
    metrics.Button_Count = 1;
    metrics.Button_Caption_Width = 10;
    TMessage_Layout layout = Message_Layout(metrics);
    // The caption needs only 10 + 2 * 7 = 24 pixels, so the minimum width applies.
    EXPECT_EQ(layout.First_Button.size(), QSize(88, 23));  // 50 units = 87.5 -> 88
    EXPECT_EQ(layout.First_Button.y(), 13 + 10 + 16);      // margin 13, spacing 16.25 -> 16
    metrics.Button_Caption_Width = 100;
    layout = Message_Layout(metrics);
    // 114 exceeds the minimum of 88, so here the caption sets the width.
    EXPECT_EQ(layout.First_Button.width(), 100 + 2 * 7);  // caption plus 4 units each side
}

// --- the presenter ---------------------------------------------------------------

TEST_F(Dialog_Presenter_Test, Confirm_With_No_Caption_Asks_Are_You_Sure) {
    QString caption;
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
        caption = shown->windowTitle();
        shown->Button(TMessage_Button::Yes)->click();
    });
    EXPECT_TRUE(Confirm("", "Close HTML Page List ?"));
    EXPECT_EQ(caption, "Are you sure ?");

    // Each dialog needs its callback armed anew before the blocking call. Esc presses No here, and
    // the close box below answers Cancel; Confirm must return false for both.
    When_Modal_Appears<TMessage_Dialog>(
        [](TMessage_Dialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_FALSE(Confirm("", "Close HTML Page List ?"));
    When_Modal_Appears<TMessage_Dialog>([](TMessage_Dialog* shown) { shown->close(); });
    EXPECT_FALSE(Confirm("", "Close HTML Page List ?"));
}

TEST_F(Dialog_Presenter_Test, The_Message_Functions_Show_Their_Captions_Icons_And_Buttons) {
    struct TCase {
        std::function<void()> Call;
        QString Caption;
        // Stands for the expected number of buttons: true means two, false means one.
        bool Has_Cancel_Or_No;
    };
    const TCase cases[] = {
        {[] { Show_Warning("", "Could not change file extension of x"); }, "Warning", false},
        {[] { Show_Error("", "Broken"); }, "Error", false},
        {[] { Show_Information("", "Fine"); }, "Information", false},
        {[] { Show_Warning("File Not Found", "Sorry - no suitable Help file is present"); }, "File Not Found",
         false},
        {[] { Confirm("About to leave Brindle", "Really Quit Brindle ?"); }, "About to leave Brindle", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        QString caption;
        bool has_icon = false;
        qsizetype buttons = 0;
        When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
            caption = shown->windowTitle();
            has_icon = shown->Icon_Label() != nullptr;
            buttons = shown->findChildren<QPushButton*>().size();
            // The close box works for each case whatever its buttons are, so one callback serves
            // the whole table.
            shown->close();
        });
        c.Call();
        EXPECT_EQ(caption, c.Caption);
        EXPECT_TRUE(has_icon);
        EXPECT_EQ(buttons, c.Has_Cancel_Or_No ? 2 : 1);
    }
}

TEST_F(Dialog_Presenter_Test, A_Message_From_Another_Thread_Is_Shown_On_The_Gui_Thread) {
    // Stays null if the dialog never appears, which then fails the thread comparison at the end.
    QThread* shown_on = nullptr;
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* shown) {
        shown_on = QThread::currentThread();
        shown->Button(TMessage_Button::Yes)->click();
    });
    std::atomic<bool> done = false;
    bool answer = false;
    std::thread worker([&] {
        answer = Confirm("Confirm Rename", "Do you really want to rename ALL *.htm files to *.html ?");
        // Set after the answer is stored, so the waiting thread sees it true only when Confirm has
        // returned.
        done = true;
    });
    // The GUI thread keeps its event loop running while the worker waits.
    EXPECT_TRUE(test::Wait_For([&] { return done.load(); }));
    // Joining also makes the worker's write to the plain bool answer visible here, so it must come
    // before the read.
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(shown_on, qApp->thread());
}

}  // namespace
}  // namespace brindle
