/*
 * Tests the page editor TATEForm from the outside: the message rows and highlights, saving and
 * closing, reports, printing, and life as a sub-window. Most tests write a page into a temporary
 * folder, open a form on it, hand it messages built by Located and Unlocated, and compare what the
 * form shows or what the file then holds. Questions and launches do not reach the user: Presenter
 * records and answers the former, Launched collects the latter. Replies and dialog callbacks have
 * to be set before the step that asks, because that step returns after the question is settled.
 */
#include "app/ate_form.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/extended_list_view.h"
#include "app/gui_test_support.h"
#include "app/s_rich_edit.h"
#include "support/temp_folder.h"
#include "inspection/html_page.h"
#include "reports/inspection_report.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

// Lines count from 0 and columns from 1, and the last column is included: Located(0, 1, 6, ...)
// covers the six characters of "<HTML>" and is shown as "[Row:1,Col:1]". `severity` is the
// displayed word alone; the level stays Error even when the word is "Warning".
TMessage_Ptr Located(int line, int first_column, int finish_line, int last_column, std::string_view text,
                     std::string_view severity = "Error") {
    return std::make_shared<TLocated_Logged_Message>(TText_Location{line, first_column, 0},
                                                     TText_Location{finish_line, last_column, 0},
                                                     TMessage_Level::Error, severity, text);
}
// For a range within one line: the line serves as start and finish, and the severity word falls
// back to "Error". The number of integers before the text picks the overload, so a fourth integer
// silently makes the third one a finish line.
TMessage_Ptr Located(int line, int first_column, int last_column, std::string_view text) {
    return Located(line, first_column, line, last_column, text);
}
// Has no position at all, so its row has an empty position cell and it yields no highlight and no
// mark.
TMessage_Ptr Unlocated(std::string_view text) {
    return std::make_shared<TLogged_Message>(TMessage_Level::Warning, "Warning", text);
}

using test::Output_Of;

// gtest builds a new fixture for each test, so messages and launches start empty every time. Forms
// refer back to the fixture through the launcher; as locals of the test body they are destroyed
// before it.
class ATE_Form : public testing::Test {
protected:
    // Asks Folder for paths while Options is being built, which works because Folder is declared
    // first: members are initialised in the order of declaration, not of this list.
    ATE_Form()
        : Options(TOptions_Environment{Folder.Path("Brindle.Ini"), Folder.Path(),
                                       [](std::string_view) { return std::string(); }}) {}

    /// An editor (a window of its own) for a file holding `bytes`.
    std::unique_ptr<TATEForm> Open(std::string_view name, std::string_view bytes) {
        const std::string path = Folder.Write(name, bytes);
        auto form = std::make_unique<TATEForm>(path, TEditor_Font{"DejaVu Sans Mono", 10});
        // The form works on the fixture's own Options, not on a copy: after a Save_As the test
        // reads the new last directory from here.
        form->Set_Options(Options);
        // Records instead of starting a program. The kind is written as its number: opening in
        // browsers gives "1 <path>", opening in the editor "2 <path>".
        form->Set_Launcher([this](TLaunch_Kind kind, const std::string& document) {
            Launched.push_back(std::to_string(static_cast<int>(kind)) + " " + document);
        });
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which a
        // function returning a form cannot do.
        EXPECT_TRUE(form->Load_File());
        return form;
    }

    /// The text of each highlight.
    static QStringList Highlighted(const TATEForm& form) {
        QStringList texts;
        // Goes by Highlights(), which leaves out the mark of the selected message, and keeps its
        // order, which is that of the messages rather than of the text.
        for (const THighlight_Range& range : form.Highlights()) {
            QTextCursor cursor(form.Editor()->document());
            // Sets anchor and position together; the next call moves the position alone and so
            // selects up to, but not including, Last. The range {18, 31} selects 13 characters.
            cursor.setPosition(range.First);
            cursor.setPosition(range.Last, QTextCursor::KeepAnchor);
            // Qt gives a break between blocks as U+2029, not as a newline, so texts over several
            // lines must be compared with that character.
            texts.push_back(cursor.selectedText());
        }
        return texts;
    }

    // topLevelItem gives null for a row that does not exist, so a test asserts the row count first
    // where the number of rows is in doubt.
    static QString Cell(const TATEForm& form, int row, TAnnotation_Column column) {
        return form.AnnotationListView()->topLevelItem(row)->text(static_cast<int>(column));
    }

    // Edits through a cursor of its own, which sets the modified flag and the undo history as
    // typing does but selects nothing in the view. The final line end of a file is no part of the
    // document's text: "x" typed into Small_Page follows "</HTML>" directly and the line end comes
    // after it on saving.
    static void Type_At_End(TATEForm& form, const QString& text) {
        QTextCursor cursor(form.Editor()->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    // Must stay above Options, whose initialiser uses it.
    test_support::TTemp_Folder Folder;
    // Answers No unless told otherwise. A reply given with Answer serves one question; the next
    // one gets No again.
    TScoped_Recording_Presenter Presenter;
    TOptions Options;
    std::vector<std::string> Launched;
};

// Many expected numbers come from this text. The third line starts at offset 14, after two lines
// of six characters and a line end each; "<FONT SIZE=9>" takes columns 5 to 17 there, that is,
// offsets 18 up to 31. Changing the page means working these out again.
const char Small_Page[] = "<HTML>\n<BODY>\n<P>x<FONT SIZE=9>y</P>\n</BODY>\n</HTML>\n";

TEST_F(ATE_Form, Lists_Every_Message_With_Its_Position_And_Highlights_The_Located_Ones) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Unlocated("Page has no title"), Located(0, 1, 6, "Bad tag"),
                                      Located(2, 5, 2, 17, "Unknown attribute", "Warning")});
    // Asserted, not expected, since the cells below are read through item pointers that would be
    // null if a row were missing.
    ASSERT_EQ(form->AnnotationListView()->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(*form, 0, TAnnotation_Column::Position), "");
    EXPECT_EQ(Cell(*form, 0, TAnnotation_Column::Severity), "Warning");
    EXPECT_EQ(Cell(*form, 0, TAnnotation_Column::Message), "Page has no title");
    EXPECT_EQ(Cell(*form, 1, TAnnotation_Column::Position), "[Row:1,Col:1]");
    EXPECT_EQ(Cell(*form, 1, TAnnotation_Column::Severity), "Error");
    EXPECT_EQ(Cell(*form, 2, TAnnotation_Column::Position), "[Row:3,Col:5]");
    EXPECT_EQ(Cell(*form, 2, TAnnotation_Column::Message), "Unknown attribute");
    EXPECT_EQ(Highlighted(*form), (QStringList{"<HTML>", "<FONT SIZE=9>"}));
    EXPECT_EQ(form->Highlights()[1], (THighlight_Range{18, 31}));
    EXPECT_EQ(form->AnnotationListView()->currentItem(), form->AnnotationListView()->topLevelItem(0));
    EXPECT_TRUE(form->Speed(TSpeed_Button::SpeedClearHighlight)->isEnabled());
    // Highlights are drawn as extra selections over the document, so they do not count as a change
    // to it.
    EXPECT_FALSE(form->Modified());

    // New messages replace the rows and the highlights.
    form->Load_Messages(TMessage_List{Located(3, 1, 7, "Late end tag")});
    EXPECT_EQ(form->AnnotationListView()->topLevelItemCount(), 1);
    EXPECT_EQ(Highlighted(*form), QStringList{"</BODY>"});
}

TEST_F(ATE_Form, A_Page_Without_Messages_Shows_No_Row_And_No_Highlight) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{});
    EXPECT_EQ(form->AnnotationListView()->topLevelItemCount(), 0);
    EXPECT_TRUE(form->Highlights().empty());
    // With nothing highlighted there is nothing to clear, so the button is off right from loading.
    EXPECT_FALSE(form->Speed(TSpeed_Button::SpeedClearHighlight)->isEnabled());
}

TEST_F(ATE_Form, Two_Messages_At_One_Place_Highlight_Once_And_Are_Both_Listed) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Located(1, 1, 6, "First"), Located(1, 1, 6, "Second")});
    EXPECT_EQ(form->AnnotationListView()->topLevelItemCount(), 2);
    EXPECT_EQ(Highlighted(*form), QStringList{"<BODY>"});
}

TEST_F(ATE_Form, The_Selected_Messages_Range_Stands_Out_Inside_A_Wider_Highlight) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Located(1, 1, 3, 7, "Element <BODY> enclosing <FONT>"),
                                      Located(2, 5, 2, 17, "Unknown attribute"), Unlocated("No title")});
    const std::vector<THighlight_Range> red = form->Highlights();
    ASSERT_EQ(red.size(), 2u);
    const auto text_of = [&](const THighlight_Range& range) {
        QTextCursor cursor(form->Editor()->document());
        cursor.setPosition(range.First);
        cursor.setPosition(range.Last, QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    // The mark of the selected message is the last extra selection, after those of the highlights.
    // It is read anew at each call because the selections change with the current row.
    const auto mark_format = [&] { return form->Editor()->extraSelections().back().format; };
    auto* list = form->AnnotationListView();

    // The first row is selected when the messages come: its range is marked.
    EXPECT_EQ(form->Selected_Highlight(), red[0]);
    // The message inside the body: only its own characters are marked, in a
    // colour of their own over the red of the body.
    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_TRUE(form->Selected_Highlight());
    EXPECT_EQ(text_of(*form->Selected_Highlight()), "<FONT SIZE=9>");
    EXPECT_EQ(form->Highlights(), red);
    // Two highlights and the mark.
    EXPECT_EQ(form->Editor()->extraSelections().size(), 3);
    // Makes sure that the mark has a background of its own; without this the comparison below
    // would also pass for a mark that is not painted.
    EXPECT_NE(mark_format().background().style(), Qt::NoBrush);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(form->Editor()->extraSelections()[i].format.background(), mark_format().background());

    // Clearing the highlights leaves the mark of the selected message.
    form->Clear_Highlights();
    // The mark is not counted as a highlight, so the list is empty and the button goes off while
    // the mark is still drawn.
    EXPECT_TRUE(form->Highlights().empty());
    EXPECT_FALSE(form->Speed(TSpeed_Button::SpeedClearHighlight)->isEnabled());
    EXPECT_EQ(text_of(*form->Selected_Highlight()), "<FONT SIZE=9>");
    // A message without a position marks nothing.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(form->Selected_Highlight(), std::nullopt);
    // The highlights were cleared before and the mark goes with the selection, so no extra
    // selection remains.
    EXPECT_TRUE(form->Editor()->extraSelections().isEmpty());
    EXPECT_FALSE(form->Modified());
}

TEST_F(ATE_Form, A_Message_Over_Several_Lines_Highlights_Them_All) {
    auto form = Open("page.html", "<A TITLE=\"one\ntwo\" HREF=x>y</A>\n");
    // The finish column counts from the start of its own line: in `two" HREF=x>` the closing
    // bracket is column 12.
    form->Load_Messages(TMessage_List{Located(0, 1, 1, 12, "Tag over two lines")});
    EXPECT_EQ(Highlighted(*form), QStringList{QStringLiteral(u"<A TITLE=\"one\u2029two\" HREF=x>")});
}

// Columns count bytes: highlights must land on the same characters whatever
// the file's character set and line ends.
TEST_F(ATE_Form, Highlights_Land_On_The_Named_Characters_In_Any_Encoding_And_Line_End) {
    // The text tells the ways of counting apart. In the UTF-8 files "<B>" stands at column 11 in
    // characters, but would be at 12 in UTF-16 units, since the emoji takes two, and at 16 in
    // bytes, since "ü" and "ß" take two each and the emoji four.
    const struct {
        const char* name;
        // The file as written to disk. The literals are split after an escape such as \x9F because
        // a following "e" is a hex digit and would be taken into the escape.
        std::string bytes;
        TText_Encoding encoding;
        // The line end the form must detect, and the one it writes once the page is edited.
        QByteArray line_end;
        QString second_line;
        int bold_column;  // the first column of "<B>"
    } cases[] = {
        {"UTF-8 with LF",
         "<P>\n<P>Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80<B>x</B>\n",
         TText_Encoding::UTF_8, "\n", QStringLiteral(u"<P>Grüße 😀<B>x</B>"), 11},
        {"UTF-8 with CR LF",
         "<P>\r\n<P>Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80<B>x</B>\r\n",
         TText_Encoding::UTF_8, "\r\n", QStringLiteral(u"<P>Grüße 😀<B>x</B>"), 11},
        {"Latin-1 with CR",
         "<P>\r<P>Gr\xFC\xDF"
         "e \xA0\xA0\xA0\xA0\xA0\xA0<B>x</B>\r",
         TText_Encoding::Latin_1, "\r",
         QStringLiteral(u"<P>Grüße \u00A0\u00A0\u00A0\u00A0\u00A0\u00A0<B>x</B>"), 16},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since all cases run through the same lines and use the same
        // file name.
        SCOPED_TRACE(c.name);
        auto form = Open("page.html", c.bytes);
        EXPECT_EQ(form->Format().Encoding, c.encoding);
        EXPECT_EQ(form->Format().Line_End, c.line_end);
        // Two lines and no empty third: the line end at the end of the file starts no new line.
        EXPECT_EQ(form->Source_Lines(), (QStringList{"<P>", c.second_line}));
        // Columns count characters in UTF-8 and bytes in Latin-1: "Grüße" is
        // columns 4 to 8 in all three files.
        form->Load_Messages(
            TMessage_List{Located(1, c.bold_column, c.bold_column + 2, "Bold"), Located(1, 4, 8, "Word")});
        // "<B>" comes first although it stands further right, because highlights and rows follow
        // the order in which the messages were given.
        EXPECT_EQ(Highlighted(*form), (QStringList{"<B>", QStringLiteral(u"Grüße")}));
        EXPECT_EQ(Cell(*form, 0, TAnnotation_Column::Position), QString("[Row:2,Col:%1]").arg(c.bold_column));

        // Unedited, the page is written back byte for byte.
        ASSERT_TRUE(form->Save());
        EXPECT_EQ(Folder.Read("page.html"), c.bytes);
    }
}

// The messages of an inspected page name what the editor highlights, in a
// page of UTF-8 with a character outside the Basic Multilingual Plane as in
// one of Latin-1, and the rows show the positions that the report gives.
TEST_F(ATE_Form, Highlights_Of_An_Inspected_Page_Land_On_The_Text_The_Messages_Name) {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 1000;
    for (const char* name : {"index.html", "latin1.html"}) {
        SCOPED_TRACE(name);
        // The macro must expand to a string literal, as it is joined to the next literal by
        // standing beside it.
        const std::string path = std::string(BRINDLE_TEST_DATA "/utf8_columns/") + name;
        // Page and form both read the test data itself, not a copy in Folder. Nothing here may
        // save, or the files the test depends on would change.
        const THtml_Page page(TURL_File(path), settings);
        auto form = std::make_unique<TATEForm>(path, TEditor_Font{"DejaVu Sans Mono", 10});
        ASSERT_TRUE(form->Load_File());
        // Takes the whole log of the page instead of a list of messages.
        form->Load_Messages(page.Log);
        TMessage_List messages = page.Log.Messages();
        Sort_By_Position(messages);
        QStringList positions;
        for (int row = 0; row < form->AnnotationListView()->topLevelItemCount(); ++row)
            positions.push_back(Cell(*form, row, TAnnotation_Column::Position));
        QStringList expected;
        for (const TMessage_Ptr& message : messages)
            expected.push_back(QString::fromStdString(Message_Position_Text(*message)));
        // Both lists are sorted as plain text, so the comparison covers which positions occur and
        // how often, but not their order in the rows.
        positions.sort();
        expected.sort();
        EXPECT_EQ(positions, expected);
        // The enclosing message covers the BODY element, the two others the
        // names "FOO" after the characters of two and four bytes.
        QStringList highlighted = Highlighted(*form);
        // Sorting makes the indexes below fixed: "<" comes before "F", so the BODY text lands at 0
        // and the two "FOO" after it.
        highlighted.sort();
        ASSERT_EQ(highlighted.size(), 3);
        EXPECT_TRUE(highlighted[0].startsWith("<BODY>")) << highlighted[0].toStdString();
        EXPECT_TRUE(highlighted[0].endsWith("</BODY>")) << highlighted[0].toStdString();
        EXPECT_EQ(highlighted.mid(1), (QStringList{"FOO", "FOO"}));
    }
}

// A line far longer than a row of the source is shown in several blocks; the
// messages' columns, saving and the printed page see the line whole.
TEST_F(ATE_Form, A_Page_With_A_Very_Long_Line_Is_Highlighted_And_Saved_As_One_Line) {
    // The source view breaks a line into blocks by this length, so the line is built in multiples
    // of it and keeps being split if the length changes.
    constexpr int S = TSRichEdit::Segment_Length;
    // "é" is two bytes but one column: the bold tag's column counts characters.
    std::string long_line;
    while (long_line.size() < 5 * S) long_line += "caf\xC3\xA9 ";
    // The size in UTF-16 units equals the number of characters here, as "é" takes one unit; adding
    // 1 gives the column after them, since columns start at 1.
    const int bold_column = static_cast<int>(QString::fromUtf8(long_line).size()) + 1;
    // The tail puts the tag inside the line, with at least a segment's worth of text behind it.
    long_line += "<B>b</B>" + std::string(S, 'z');
    // Lines enough below it that its blocks can be scrolled to the top.
    std::string bytes = "<P>short\r\n" + long_line + "\r\n";
    QStringList lines{"<P>short", QString::fromUtf8(long_line)};
    for (int i = 0; i < 100; ++i) {
        bytes += "<P>filler\r\n";
        lines.push_back("<P>filler");
    }
    auto form = Open("page.html", bytes);
    // Scroll positions are checked below, and they need a window that has been laid out.
    form->show();
    EXPECT_EQ(form->Source_Lines(), lines);
    // The 101 short lines take a block each, which leaves at least five for the long one. It has a
    // little over 4 * S characters from the repeated word (five characters in six bytes), eight
    // from the tag and S from the tail.
    EXPECT_GE(form->Editor()->document()->blockCount(), 106);
    // Counts lines of the file, however many blocks they take: 2 + 100.
    EXPECT_EQ(form->Editor()->Line_Count(), 102);

    form->Load_Messages(TMessage_List{Unlocated("No title"), Located(1, bold_column, bold_column + 2, "Bold"),
                                      Located(0, 4, 1, 3, "Over the break")});
    QStringList highlighted = Highlighted(*form);
    // Separators come both from the real line break and from the breaks between blocks of one
    // line. With them removed, the result does not depend on where the long line is split.
    for (QString& text : highlighted) text.remove(QChar::ParagraphSeparator);
    // The second range starts at column 4 of "<P>short" and ends at column 3 of the long line,
    // giving "short" and "caf".
    EXPECT_EQ(highlighted, (QStringList{"<B>", QStringLiteral(u"shortcaf")}));

    // Going to the message shows the block that holds its range.
    form->AnnotationListView()->setCurrentItem(form->AnnotationListView()->topLevelItem(1));
    ASSERT_TRUE(form->Selected_Highlight());
    const QTextBlock first_visible = form->Editor()->First_Visible_Block();
    EXPECT_GE(form->Selected_Highlight()->First, first_visible.position());
    EXPECT_LT(form->Selected_Highlight()->First, first_visible.position() + first_visible.length());
    // The line number is that of the whole long line, even when the block at the top is one from
    // its middle.
    EXPECT_EQ(form->Editor()->First_Visible_Line(), 1);

    // Unedited, the page is written back byte for byte; edited, the long line
    // stays one line.
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(Folder.Read("page.html"), bytes);
    Type_At_End(*form, "\n<!-- x -->");
    ASSERT_TRUE(form->Save());
    // The typed line break starts a new last line after the fillers. It is written as CR LF like
    // the others, and the page still ends with a line end as it did before.
    EXPECT_EQ(Folder.Read("page.html"), bytes + "<!-- x -->\r\n");
    const std::vector<std::string> printed = form->Printed_Page("17.12.2026 10:00");
    // The printed page must hold the long line as one entry, without the breaks of the view.
    EXPECT_NE(std::find(printed.begin(), printed.end(), long_line), printed.end());
}

TEST_F(ATE_Form, Saving_Keeps_Mixed_Line_Ends_Until_The_Page_Is_Edited) {
    // One line end of each kind, and none after the last line.
    const std::string mixed = "<P>a\r\n<P>b\n<P>c\r<P>d";
    auto form = Open("page.html", mixed);
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(Folder.Read("page.html"), mixed);
    Type_At_End(*form, "\ne");
    ASSERT_TRUE(form->Save());
    // Once edited, every line end becomes CR LF, the first one in this page, and so does the typed
    // one. The last line still gets none.
    EXPECT_EQ(Folder.Read("page.html"), "<P>a\r\n<P>b\r\n<P>c\r\n<P>d\r\ne");
}

TEST_F(ATE_Form, Go_To_Error_Scrolls_The_Line_Of_The_Message_To_The_Top) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "<P>line " + std::to_string(i) + "\n";
    auto form = Open("long.html", text);
    form->show();
    form->Load_Messages(TMessage_List{Unlocated("No title"), Located(150, 1, 3, "Here"), Located(299, 1, 3, "Last")});
    QTreeWidget* list = form->AnnotationListView();
    // Going to a message must scroll without moving the caret, so that the user's place for typing
    // is kept.
    const int caret = form->Editor()->textCursor().position();

    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(form->Editor()->First_Visible_Line(), 150);
    EXPECT_EQ(form->Editor()->textCursor().position(), caret);

    // A row without position leaves the source where it is.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(form->Editor()->First_Visible_Line(), 150);

    // Near the end, as near as the end of the text allows.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_GT(form->Editor()->First_Visible_Line(), 150);
    EXPECT_LE(form->Editor()->First_Visible_Line(), 299);
}

TEST_F(ATE_Form, Highlighting_Clearing_And_Font_Changes_Keep_The_Modified_Flag) {
    // Run both ways, because a step could wrongly set the flag of an untouched page or wrongly
    // clear that of an edited one.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        auto form = Open("page.html", Small_Page);
        if (modified) Type_At_End(*form, "<!-- edited -->");
        ASSERT_EQ(form->Modified(), modified);
        form->Load_Messages(TMessage_List{Located(0, 1, 6, "Bad tag")});
        EXPECT_EQ(form->Modified(), modified);
        form->Set_Editor_Font(TEditor_Font{"DejaVu Sans", 14, true});
        EXPECT_EQ(form->Editor()->font().pointSize(), 14);
        EXPECT_EQ(form->Modified(), modified);
        EXPECT_EQ(Highlighted(*form), QStringList{"<HTML>"});
        // Triggering a disabled QAction does nothing, so the highlights can disappear here because
        // the button was enabled by them.
        form->Speed(TSpeed_Button::SpeedClearHighlight)->trigger();
        EXPECT_TRUE(form->Highlights().empty());
        EXPECT_FALSE(form->Speed(TSpeed_Button::SpeedClearHighlight)->isEnabled());
        EXPECT_EQ(form->Modified(), modified);
        // Highlights stay out of the undo history.
        EXPECT_EQ(form->Editor()->document()->isUndoAvailable(), modified);
    }
}

TEST_F(ATE_Form, Save_Writes_The_Edited_Source_And_Clears_The_Modified_Flag) {
    auto form = Open("page.html", Small_Page);
    Type_At_End(*form, "<!-- end -->");
    ASSERT_TRUE(form->Modified());
    form->Menu_Action(TPage_Command::Save)->trigger();
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(Folder.Read("page.html"), "<HTML>\n<BODY>\n<P>x<FONT SIZE=9>y</P>\n</BODY>\n</HTML><!-- end -->\n");
}

TEST_F(ATE_Form, Save_Keeps_The_Permissions_Of_The_File) {
    auto form = Open("page.html", Small_Page);
    // Set after the page was loaded, and different from the 0644 that a new file gets under the
    // common umask of 022. A save that created the file with default permissions would fail the
    // check.
    ASSERT_EQ(::chmod(form->File_Name().c_str(), 0640), 0);
    Type_At_End(*form, "x");
    ASSERT_TRUE(form->Save());
    struct stat info {};
    ASSERT_EQ(::stat(form->File_Name().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ATE_Form, Save_As_Renames_The_Editor_And_Leaves_The_Old_File) {
    auto form = Open("page.html", Small_Page);
    Type_At_End(*form, "x");
    const std::string old_name = form->File_Name();
    const std::string new_name = Folder.Make_Folder("copy") + "/Copy.HTML";
    // The overload with a name shows no dialog and tells whether the save succeeded.
    ASSERT_TRUE(form->Save_As(new_name));
    EXPECT_EQ(form->File_Name(), new_name);
    EXPECT_EQ(form->windowTitle().toStdString(), new_name);
    EXPECT_EQ(Folder.Read("copy/Copy.HTML"), "<HTML>\n<BODY>\n<P>x<FONT SIZE=9>y</P>\n</BODY>\n</HTML>x\n");
    EXPECT_EQ(Folder.Read("page.html"), Small_Page);
    // The folder is kept with a slash at its end.
    EXPECT_EQ(Options.Last_Directory(), Folder.Path("copy") + "/");
    EXPECT_FALSE(form->Modified());
}

TEST_F(ATE_Form, Save_As_Through_The_Dialog) {
    auto form = Open("page.html", Small_Page);
    const std::string target = Folder.Path("saved");
    // Registered before Save_As, which blocks in the dialog's own event loop until the dialog is
    // closed.
    test::When_Modal_Appears<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save HTML Page as...");
        test::Choose_In_File_Dialog(dialog, QString::fromStdString(target));
    });
    form->Save_As();
    // The name was chosen without an extension, and the form added ".htm".
    EXPECT_EQ(form->File_Name(), target + ".htm");
    EXPECT_EQ(Folder.Read("saved.htm"), Small_Page);
}

TEST_F(ATE_Form, A_Failed_Save_Leaves_The_Old_File_And_The_Editor_As_They_Were) {
    auto form = Open("page.html", Small_Page);
    Type_At_End(*form, std::string(4096, 'x').c_str());

    // A file may not grow past 16 bytes: writing the new text fails, even
    // for root.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process. SIGXFSZ is ignored meanwhile because its default
    // action ends the process; ignored, the write fails with an error that the form can report.
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit limit = old_limit;
    // Lowers the soft limit alone. The hard limit stays, so the old value can be set again without
    // privileges.
    limit.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Kept in a variable and checked later: a failing assertion here could leave the test with the
    // limit still in force for those that follow.
    const bool saved = form->Save();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Folder.Read("page.html"), Small_Page);
    EXPECT_TRUE(form->Modified());
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Kind, TMessage_Kind::Error);
    // rfind with position 0 tests for a prefix, which leaves room for the system's reason after
    // the file name.
    EXPECT_EQ(Presenter->Messages()[0].Text.rfind("Cannot create file " + form->File_Name(), 0), 0u);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), 1);

    // A name whose folder is a file cannot be saved to either.
    EXPECT_FALSE(form->Save_As(Folder.Path("page.html/inside.html")));
    // The form takes the new name when a save to it succeeds, so it still stands for the old file.
    EXPECT_EQ(form->File_Name(), Folder.Path("page.html"));
}

TEST_F(ATE_Form, A_Page_Cut_At_A_NUL_Is_Saved_Only_After_A_Warning) {
    // The length is given because a string made from the literal alone would end at the NUL: 5
    // characters with the line end, 4 for "<P>b", the NUL and 4 for "tail" make 14.
    const std::string bytes("<P>a\n<P>b\0tail", 14);
    auto form = Open("page.html", bytes);
    EXPECT_EQ(form->Source_Lines(), (QStringList{"<P>a", "<P>b"}));
    EXPECT_FALSE(form->Save());  // the recording presenter answers No
    EXPECT_EQ(Folder.Read("page.html"), bytes);
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_NE(Presenter->Messages()[0].Text.find("NUL"), std::string::npos);

    Presenter->Answer(TMessage_Result::Yes);
    EXPECT_TRUE(form->Save());
    // What followed the NUL was never in the editor, so saving drops it; this is the loss the user
    // is asked about.
    EXPECT_EQ(Folder.Read("page.html"), "<P>a\n<P>b");
    EXPECT_TRUE(form->Save());  // no further question
    // One question for each of the first two saves. The third asks nothing, as the file now holds
    // just what the editor shows.
    EXPECT_EQ(Presenter->Messages().size(), 2u);
}

TEST_F(ATE_Form, A_Character_Latin_1_Cannot_Hold_Is_Saved_As_UTF_8_When_Confirmed) {
    // The bytes FC DF are not valid UTF-8, so the page is read as Latin-1.
    auto form = Open("page.html", "<P>Gr\xFC\xDF" "e\n");
    Type_At_End(*form, QStringLiteral(u"€"));
    // Answered No: the save is called off as a whole instead of writing the page without the
    // character.
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(Folder.Read("page.html"), "<P>Gr\xFC\xDF" "e\n");
    Presenter->Answer(TMessage_Result::Yes);
    EXPECT_TRUE(form->Save());
    // The whole page changes its encoding, not just the new character: "ü" goes from FC to C3 BC,
    // and the euro sign is E2 82 AC.
    EXPECT_EQ(Folder.Read("page.html"), "<P>Gr\xC3\xBC\xC3\x9F" "e\xE2\x82\xAC\n");
}

TEST_F(ATE_Form, Closing_Asks_Only_When_Modified_And_Saves_On_Yes) {
    {
        auto form = Open("page.html", Small_Page);
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(Presenter->Messages().empty());
    }
    {
        auto form = Open("page.html", Small_Page);
        Type_At_End(*form, "no");
        // Answered No: the window closes and the change is dropped, so close succeeds while the
        // file keeps its old text.
        EXPECT_TRUE(form->close());
        ASSERT_EQ(Presenter->Messages().size(), 1u);
        EXPECT_EQ(Presenter->Messages()[0].Caption, "Save Changes");
        EXPECT_EQ(Presenter->Messages()[0].Text, "Save changes to " + form->File_Name() + " ?");
        EXPECT_EQ(Folder.Read("page.html"), Small_Page);
    }
    {
        auto form = Open("page.html", Small_Page);
        Type_At_End(*form, "yes");
        Presenter->Answer(TMessage_Result::Yes);
        form->Menu_Action(TPage_Command::Close)->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Folder.Read("page.html"), "<HTML>\n<BODY>\n<P>x<FONT SIZE=9>y</P>\n</BODY>\n</HTML>yes\n");
    }
}

TEST_F(ATE_Form, A_Close_Whose_Save_Fails_Keeps_The_Window) {
    auto form = Open("page.html", Small_Page);
    Type_At_End(*form, "x");
    // A folder of the same name makes the save fail without relying on permissions, which would
    // not stop root.
    std::filesystem::remove(form->File_Name());
    Folder.Make_Folder("page.html");  // a folder cannot be replaced by the page
    // Shown first, so that being visible after the refused close means something.
    form->show();
    Presenter->Answer(TMessage_Result::Yes);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Modified());
}

TEST_F(ATE_Form, Opening_In_Other_Programs_Offers_To_Save_First) {
    auto form = Open("page.html", Small_Page);
    // Nothing was changed, so the page is launched without a question.
    form->Menu_Action(TPage_Command::Open_In_Browsers)->trigger();
    EXPECT_TRUE(Presenter->Messages().empty());

    Type_At_End(*form, "x");
    Presenter->Answer(TMessage_Result::Yes);
    form->Popup_Action(TPage_Command::Open_In_Editor)->trigger();
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "Show Changes in Editor");
    EXPECT_EQ(Presenter->Messages()[0].Text, "Do you want to save the file first ?");
    EXPECT_FALSE(form->Modified());

    // No reply is set this time, and the earlier Yes is used up, so the question gets No.
    Type_At_End(*form, "y");
    form->Speed(TSpeed_Button::SpeedBrowser)->trigger();
    EXPECT_EQ(Presenter->Messages()[1].Caption, "Show Changes in Browser");
    EXPECT_TRUE(form->Modified());  // answered No: not saved, opened all the same
    // Each of the three ways in, menu, popup and speed button, launched once, whatever was
    // answered. The path is the same in all, as no save changed the name.
    EXPECT_EQ(Launched, (std::vector<std::string>{"1 " + form->File_Name(), "2 " + form->File_Name(),
                                                  "1 " + form->File_Name()}));
}

TEST_F(ATE_Form, Menus_Hold_The_Commands_In_Order_With_Separators) {
    auto form = Open("page.html", Small_Page);
    // Gives a menu as a list with "-" for each separator, so that order and grouping are compared
    // in one step.
    const auto captions = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions()) texts.push_back(action->isSeparator() ? "-" : action->text());
        return texts;
    };
    EXPECT_EQ(form->Page_Menu()->title(), "&Page");
    EXPECT_EQ(captions(form->Page_Menu()),
              (QStringList{"Open Page in Browser(s)", "Open Page in HTML Editor", "-", "&Save Page", "Save Page &As...",
                           "-", "&Save Inspection Report to File...", "-", "Print Page...",
                           "Print Inspection Report...", "-", "&Close Page"}));
    // The same commands in the same order as in the page menu, but without the "&" that marks a
    // keyboard letter there.
    EXPECT_EQ(captions(form->Popup_Menu()),
              (QStringList{"Open Page in Browser(s)", "Open Page in HTML Editor", "-", "Save Page", "Save Page As...",
                           "-", "Save Inspection Report to File...", "-", "Print Page...", "Print Inspection Report...",
                           "-", "Close Page"}));
    EXPECT_EQ(form->Speed(TSpeed_Button::SpeedBrowser)->toolTip(), "Browser");
    EXPECT_EQ(form->Speed(TSpeed_Button::SpeedBrowser)->statusTip(), "Load Page into selected Browser");
    EXPECT_EQ(form->Speed(TSpeed_Button::SpeedSplit)->toolTip(), "Split window 50:50");
    EXPECT_EQ(form->AnnotationListView()->statusTip(),
              "Hint: use the check-boxes to tick off errors as you correct them !");
    EXPECT_TRUE(form->AnnotationListView()->toolTip().isEmpty());
}

TEST_F(ATE_Form, Split_Gives_The_Source_Half_Of_The_Panes) {
    auto form = Open("page.html", Small_Page);
    form->resize(500, 407);
    form->show();
    form->Split();
    // Lets pending layout events run, so that the heights read next are the final ones.
    QApplication::processEvents();
    // Integer division after taking off 6: panes 306 high give the source 150.
    EXPECT_EQ(form->Source_Panel()->height(), (form->Panes()->height() - 6) / 2);
}

TEST_F(ATE_Form, Rows_Have_Check_Boxes_That_Reports_Ignore) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Located(0, 1, 6, "Bad tag"), Unlocated("No title")});
    QTreeWidgetItem* row = form->AnnotationListView()->topLevelItem(0);
    ASSERT_TRUE(row->flags() & Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
    // The time text is passed in, which makes the lines predictable. The ticked row appears like
    // the other, and a message without a position starts with the blank before the colon.
    EXPECT_EQ(form->Report_Lines("today"),
              (std::vector<std::string>{"HTML Validation report for Page : " + form->File_Name(),
                                        "Generated by Brindle, today", "", "[Row:1,Col:1] :  Error Bad tag",
                                        " :  Warning No title"}));
}

TEST_F(ATE_Form, The_Report_File_Has_CR_LF_Lines) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Located(0, 1, 6, "Bad tag")});
    ASSERT_TRUE(form->Save_Report_To(Folder.Path("page.log")));
    const std::string text = Folder.Read("page.log");
    // The time after this text differs from run to run, so the start and the end of the file are
    // compared separately.
    const std::string first = "HTML Validation report for Page : " + form->File_Name() + "\r\nGenerated by Brindle, ";
    EXPECT_EQ(text.substr(0, first.size()), first);
    EXPECT_TRUE(text.ends_with("\r\n\r\n[Row:1,Col:1] :  Error Bad tag\r\n")) << text;

    // page.html is a file, so no path below it can be created.
    EXPECT_FALSE(form->Save_Report_To(Folder.Path("page.html/x.log")));
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Text, "Cannot create file " + Folder.Path("page.html/x.log"));
}

TEST_F(ATE_Form, The_Report_Dialog_Proposes_The_Log_Beside_The_Page) {
    auto form = Open("index.html", Small_Page);
    test::When_Modal_Appears<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save Comment Log As...");
        EXPECT_EQ(dialog->selectedFiles(), QStringList{QString::fromStdString(Folder.Path("index.log"))});
        // Accepts the proposed name as it stands. The call is queued so that it runs after this
        // callback has returned, and goes by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    form->Menu_Action(TPage_Command::Save_Report)->trigger();
    // 34 is the length of the expected text, trailing blank included.
    EXPECT_EQ(Folder.Read("index.log").substr(0, 34), "HTML Validation report for Page : ");
}

TEST_F(ATE_Form, Prints_The_Report_And_The_Edited_Page_To_PDF) {
    auto form = Open("page.html", Small_Page);
    form->Load_Messages(TMessage_List{Located(0, 1, 6, "Bad tag"), Unlocated("No title")});
    // Left unsaved, so finding it in the PDF shows that the page is printed from the editor and
    // not from the file.
    Type_At_End(*form, "<!-- unsaved -->");

    const std::string report_pdf = Folder.Path("report.pdf");
    QPrinter report_printer(QPrinter::HighResolution);
    report_printer.setOutputFormat(QPrinter::PdfFormat);
    report_printer.setOutputFileName(QString::fromStdString(report_pdf));
    ASSERT_TRUE(form->Print_Report_To(report_printer));
    // Needs the pdftotext tool on the machine; "-" makes it write the text to standard output.
    const std::string report = Output_Of("pdftotext -layout '" + report_pdf + "' -");
    EXPECT_NE(report.find("HTML Validation report for Page : " + form->File_Name()), std::string::npos);
    EXPECT_NE(report.find("Generated by Brindle, "), std::string::npos);
    // pdftotext gives two blanks in a row as one.
    EXPECT_NE(report.find("[Row:1,Col:1] : Error Bad tag"), std::string::npos);
    // In print the line of a message without a position begins with the severity; the " : " that
    // Report_Lines puts before it is not there.
    EXPECT_NE(report.find("\n Warning No title"), std::string::npos);

    const std::string page_pdf = Folder.Path("page.pdf");
    QPrinter page_printer(QPrinter::HighResolution);
    page_printer.setOutputFormat(QPrinter::PdfFormat);
    page_printer.setOutputFileName(QString::fromStdString(page_pdf));
    ASSERT_TRUE(form->Print_Page_To(page_printer));
    const std::string page = Output_Of("pdftotext -layout '" + page_pdf + "' -");
    EXPECT_NE(page.find("HTML Page : " + form->File_Name()), std::string::npos);
    EXPECT_NE(page.find("Printed by Brindle, "), std::string::npos);
    EXPECT_NE(page.find("<P>x<FONT SIZE=9>y</P>"), std::string::npos);
    EXPECT_NE(page.find("<!-- unsaved -->"), std::string::npos);
    EXPECT_TRUE(form->Menu_Action(TPage_Command::Print_Page)->isEnabled());
}

TEST_F(ATE_Form, Without_A_Printer_The_Print_Dialog_Prints_To_A_PDF_Beside_The_Page) {
    // With a printer installed the dialog need not start out with PDF output, so the test would
    // prove nothing.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    auto form = Open("page.html", Small_Page);
    test::When_Modal_Appears<QPrintDialog>([](QPrintDialog* dialog) {
        EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    form->Menu_Action(TPage_Command::Print_Page)->trigger();
    const std::string page = Output_Of("pdftotext -layout '" + Folder.Path("page.pdf") + "' -");
    EXPECT_NE(page.find("HTML Page : " + form->File_Name()), std::string::npos);

    test::When_Modal_Appears<QPrintDialog>(
        [](QPrintDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection); });
    // Removes the PDF of the first run, so that its absence at the end shows that the rejected
    // dialog printed nothing.
    std::filesystem::remove(Folder.Path("page.pdf"));
    form->Popup_Action(TPage_Command::Print_Report)->trigger();
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("page.pdf")));
}

TEST_F(ATE_Form, A_Printer_That_Cannot_Be_Opened_Is_Reported_And_The_Commands_Come_Back) {
    auto form = Open("page.html", Small_Page);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output file cannot be opened and printing fails at its
    // start.
    printer.setOutputFileName(QString::fromStdString(Folder.Path("no/such/folder/x.pdf")));
    EXPECT_FALSE(form->Print_Report_To(printer));
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Kind, TMessage_Kind::Error);
    // A failed run must leave both print commands usable in both menus, or the user could not try
    // again.
    for (const TPage_Command command : {TPage_Command::Print_Page, TPage_Command::Print_Report}) {
        EXPECT_TRUE(form->Menu_Action(command)->isEnabled());
        EXPECT_TRUE(form->Popup_Action(command)->isEnabled());
    }
}

TEST_F(ATE_Form, In_An_MDI_Area_It_Is_A_Sub_Window_That_Close_Page_Ends) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    const std::string first_path = Folder.Write("one.html", Small_Page);
    const std::string second_path = Folder.Write("two.html", Small_Page);
    // The form belongs to the area, not to the test. A QPointer turns null when its object is
    // deleted, which is how the deletion is checked below.
    QPointer<TATEForm> first = TATEForm::Create_With_Text(&area, first_path, TEditor_Font{});
    QPointer<TATEForm> second = TATEForm::Create_With_Text(&area, second_path, TEditor_Font{});
    ASSERT_TRUE(first && second);
    ASSERT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.subWindowList()[0]->widget(), first.data());
    EXPECT_EQ(area.subWindowList()[0]->windowTitle().toStdString(), first_path);

    // The second form was created later, so the first has to be made active here.
    first->Bring_Up();
    EXPECT_EQ(area.activeSubWindow()->widget(), first.data());
    EXPECT_EQ(first->Source_Panel()->height(), (first->Panes()->height() - 6) / 2);

    first->Menu_Action(TPage_Command::Close)->trigger();
    // Closing deletes the form by a deferred event. No event loop runs in the test, so the event
    // is delivered by hand; without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);

    // An unreadable file makes no sub-window.
    EXPECT_EQ(TATEForm::Create_With_Text(&area, Folder.Path("missing.html"), TEditor_Font{}), nullptr);
    // Carries out any deletion still pending from the refused creation before the sub-windows are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(ATE_Form, Creation_Shows_The_File_And_Its_Messages_And_Refuses_An_Unreadable_File) {
    const std::string path = Folder.Write("made.html", Small_Page);
    TError_Log log(TLog_Settings{});
    log.Add(Located(1, 1, 6, "Body"));
    // Without an area the form is a window of its own. The messages come from a log, and the form
    // is already shown with its highlights when the call returns.
    QPointer<TATEForm> form = TATEForm::Create_With_Messages(nullptr, log, path, TEditor_Font{});
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle().toStdString(), path);
    EXPECT_EQ(Highlighted(*form), QStringList{"<BODY>"});
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());

    EXPECT_EQ(TATEForm::Create_With_Text(nullptr, Folder.Path("missing.html"), TEditor_Font{}), nullptr);
    // The one message comes from the missing file; creating and closing the first form reported
    // nothing.
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Kind, TMessage_Kind::Error);
}

}  // namespace
}  // namespace brindle
