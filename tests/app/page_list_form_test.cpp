/*
 * Drives the page list window with real HTML files in a temporary folder and checks what it shows,
 * stores and asks for. Pages are inspected as they are put in a list, the list goes to
 * Add_Site_Pages, and the outcome is read back from the rows, the tree view, the status text and
 * the emitted signals. Rows and view items have to stay in step, since the tests use one index for
 * both. Questions to the user go to a recording presenter, which has to be given its answer before
 * the command that asks.
 */
#include "app/page_list_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/extended_list_view.h"
#include "app/gui_test_support.h"
#include "inspection/html_page.h"
#include "support/recording_presenter.h"
#include "support/temp_folder.h"

namespace brindle {
namespace {

using test_support::TTemp_Folder;
using C = TPage_List_Command;

/// Inspection that reports every level.
TInspection_Settings Page_Settings() {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Broken_Links = true;
    // The first four switches are on and the last four off; the faulty page's unknown element and
    // missing image produce messages under this choice.
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 1000;
    return settings;
}

/// Inspection that reports nothing: its pages have empty logs.
TInspection_Settings Silent_Settings() {
    // Inspect, Broken_Links and the level switches keep their defaults here. A page that cannot be
    // read still logs a system message under these settings, as the pipe test shows.
    TInspection_Settings settings;
    settings.Log_Settings.Message_Limit = 1000;
    return settings;
}

std::string Text_Of(const QString& text) { return text.toStdString(); }

// Gives every test its own folder, presenter and form. Members are destroyed in reverse order of
// declaration, so the form goes first, while the presenter and the files are still there; keep
// that order when adding members.
class Page_List_Form : public ::testing::Test {
protected:
    /// A page with messages (an unknown element and a missing image).
    std::string Faulty_Page(std::string_view name) {
        return Folder.Write(name,
                            "<HTML><HEAD><TITLE>F</TITLE></HEAD><BODY><BLINKY>x</BLINKY>"
                            "<IMG SRC=gone.gif></BODY></HTML>\n");
    }
    /// A page whose inspection reports nothing.
    std::string Clean_Page(std::string_view name) {
        return Folder.Write(name, "<HTML><HEAD><TITLE>C</TITLE></HEAD><BODY>text</BODY></HTML>\n");
    }

    /// A list of pages, each inspected with the settings given for it.
    static std::unique_ptr<THTML_Page_List> Pages(
        const std::vector<std::pair<std::string, TInspection_Settings>>& files) {
        // The list owns the pages, and Item(i) matches the i-th entry passed in, even for files
        // that do not exist. Returning a unique_ptr lets a test destroy the pages early and check
        // what the form still holds.
        auto list = std::make_unique<THTML_Page_List>();
        for (const auto& [path, settings] : files)
            list->Add(std::make_unique<THtml_Page>(TURL_File(path), settings));
        return list;
    }

    std::vector<std::string> Names() const {
        // Reads the form's own rows, not the widget, so a test on order has to look at the view
        // separately to prove that both agree.
        std::vector<std::string> names;
        for (const TPage_Row& row : Form.Rows()) names.push_back(row.Data.Path);
        return names;
    }
    std::string Cell(int row, TPage_Column column) const {
        // The row has to exist: topLevelItem() returns null for an index out of range, and the
        // result is used unchecked.
        return Text_Of(Form.PageListView()->topLevelItem(row)->text(static_cast<int>(column)));
    }
    int Row_Of(const std::string& path) const {
        for (std::size_t i = 0; i < Form.Rows().size(); ++i)
            if (Form.Rows()[i].Data.Path == path) return static_cast<int>(i);
        // Callers index Rows() directly with the result, so they must pass a path that has a row;
        // -1 would turn into a huge unsigned index.
        return -1;
    }

    // Tests take paths from this folder, and the page objects read the files through them, so it
    // has to outlive the form and the pages.
    TTemp_Folder Folder;
    TScoped_Recording_Presenter Presenter;
    TPageListForm Form;
};

TEST_F(Page_List_Form, A_Page_That_Could_Not_Be_Read_Has_A_Row_That_Says_So) {
    const std::string clean = Clean_Page("a.html");
    const std::string pipe = Folder.Path("pipe.html");
    // A named pipe exists under its name but is no regular file, which gives a page that is found
    // yet cannot be read. A plain blocking open for reading would wait here for a writer that
    // never comes.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto pages = Pages({{clean, Silent_Settings()}, {pipe, Silent_Settings()}});
    Form.Add_Site_Pages(*pages, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{clean, pipe}));
    EXPECT_EQ(Cell(1, TPage_Column::Inspection_Result), "1 System message.");
    // The clean page adds nothing, so the total is the single message of the pipe, while the pipe
    // still counts as one of the two pages.
    EXPECT_EQ(Text_Of(Form.Status_Text()), "2 HTML pages with a total of 1 System message.");
    // A pipe has no file date to show, not that of the clock's start.
    EXPECT_NE(Cell(0, TPage_Column::Updated), "");
    EXPECT_EQ(Cell(1, TPage_Column::Updated), "");
}

TEST_F(Page_List_Form, Is_Found_By_Its_Name_And_Starts_Empty) {
    EXPECT_EQ(Form.objectName(), "PageListForm");
    EXPECT_EQ(Form.windowTitle(), "HTML Pages Inspected");
    EXPECT_EQ(Form.size(), QSize(640, 200));
    EXPECT_EQ(Form.PageListView()->topLevelItemCount(), 0);
    EXPECT_TRUE(Form.PageListView()->Has_Style(TExtendedStyles::lvexFullRowSelect));
    // Item i has to show Rows()[i]. Sorting by the view, or by a click on the header, would move
    // the items without moving the rows.
    EXPECT_FALSE(Form.PageListView()->isSortingEnabled());
    EXPECT_FALSE(Form.PageListView()->header()->sectionsClickable());
}

TEST_F(Page_List_Form, Shows_One_Row_Per_Existing_Page_With_Its_Columns) {
    // The picture's 100 bytes are what separates Load Size from Size for the clean page, which
    // reaches it as ../pic.gif from the site folder.
    Folder.Write("pic.gif", std::string(100, 'p'));
    const std::string faulty = Faulty_Page("site/b.html");
    const std::string clean = Folder.Write("site/a.html", "<TITLE>A</TITLE><IMG SRC=../pic.gif>");
    // The file was last changed on 4 March 2021 at noon, local time.
    const QDateTime changed(QDate(2021, 3, 4), QTime(12, 0));
    // The two fields are access time and modification time, in seconds since the epoch. Starting
    // from a local QDateTime keeps the expected date at 4 March in whatever time zone the test
    // runs.
    const utimbuf times{changed.toSecsSinceEpoch(), changed.toSecsSinceEpoch()};
    ASSERT_EQ(::utime(faulty.c_str(), &times), 0);
    const auto pages = Pages({{faulty, Page_Settings()},
                              {Folder.Path("site/missing.html"), Page_Settings()},
                              {"http://www.example.com/x.html", Page_Settings()},
                              {clean, Silent_Settings()}});
    // Both references point into the page list, so it must stay alive until the last comparison
    // below. Positions 1 and 2 are the missing and the remote page.
    const THtml_Page& b = pages->Item(0);
    const THtml_Page& a = pages->Item(3);
    // These check the test's own material before the form sees it: without messages in one page
    // and none in the other, the later comparisons would prove little.
    ASSERT_GT(b.Log.Count(), 0u);
    ASSERT_EQ(a.Log.Count(), 0u);
    ASSERT_EQ(a.Total_Size, a.Size + 100);

    // The date is taken on both sides of the call because midnight may fall in between. A run that
    // starts at 23:59:59 may store either day, and both are accepted below.
    const QDate before = QDate::currentDate();
    Form.Add_Site_Pages(*pages, false);
    const QDate after = QDate::currentDate();

    // Missing and remote pages get no row; the rows are in order of name.
    EXPECT_EQ(Names(), (std::vector<std::string>{clean, faulty}));
    ASSERT_EQ(Form.PageListView()->topLevelItemCount(), 2);

    // The captions are compared in column order, which also fixes the numeric values of
    // TPage_Column that Cell() uses as indexes.
    QTreeWidgetItem* header = Form.PageListView()->headerItem();
    std::vector<std::string> captions;
    for (int column = 0; column < header->columnCount(); ++column)
        captions.push_back(Text_Of(header->text(column)));
    EXPECT_EQ(captions, (std::vector<std::string>{"Name", "Size", "Load Size", "Updated", "Inspected",
                                                  "Inspection Result"}));

    EXPECT_EQ(Cell(1, TPage_Column::Name), faulty);
    EXPECT_EQ(Cell(1, TPage_Column::Size), std::to_string(b.Size));
    EXPECT_EQ(Cell(0, TPage_Column::Load_Size), std::to_string(a.Size + 100));
    EXPECT_EQ(Form.Rows()[1].Updated, QDate(2021, 3, 4));
    EXPECT_EQ(Cell(1, TPage_Column::Updated), Text_Of(Short_Date_Text(QDate(2021, 3, 4))));
    EXPECT_TRUE(Form.Rows()[1].Inspected == before || Form.Rows()[1].Inspected == after);
    EXPECT_EQ(Cell(1, TPage_Column::Inspected), Text_Of(Short_Date_Text(Form.Rows()[1].Inspected)));
    EXPECT_EQ(Cell(1, TPage_Column::Inspection_Result), b.Log.Counts().Summary());
    EXPECT_EQ(Cell(0, TPage_Column::Inspection_Result), "No Inspection comments.");

    // Dates are centred, the rest left-aligned, in the cells and the header.
    for (const TPage_Column_Row& column : Page_Column_Table) {
        const int index = static_cast<int>(column.Column);
        // Masks out the vertical flags, so that just the horizontal part is compared. A centred
        // cell with AlignVCenter has 0x84; with the mask 0x07 that leaves 0x04, which is
        // AlignHCenter.
        const int horizontal = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight;
        const int expected =
            column.Column == TPage_Column::Updated || column.Column == TPage_Column::Inspected
                ? Qt::AlignHCenter
                : Qt::AlignLeft;
        EXPECT_EQ(Form.PageListView()->topLevelItem(0)->textAlignment(index) & horizontal, expected) << index;
        EXPECT_EQ(header->textAlignment(index) & horizontal, expected) << index;
    }
    QHeaderView* sections = Form.PageListView()->header();
    // The date columns are 75 pixels wide, or wider where a date would be cut.
    for (const TPage_Column column : {TPage_Column::Updated, TPage_Column::Inspected}) {
        const int index = static_cast<int>(column);
        // The text width depends on the font of the machine, so the test sets lower bounds and no
        // exact width.
        EXPECT_GE(sections->sectionSize(index), 75);
        EXPECT_GE(sections->sectionSize(index), Form.PageListView()->fontMetrics().horizontalAdvance(
                                                    Form.PageListView()->topLevelItem(1)->text(index)));
    }
    // The name column is wide enough for the longest path.
    EXPECT_GE(sections->sectionSize(static_cast<int>(TPage_Column::Name)),
              Form.PageListView()->fontMetrics().horizontalAdvance(QString::fromStdString(faulty)));

    // The clean page's log is empty, so the total over both rows equals the summary of the faulty
    // page alone.
    EXPECT_EQ(Text_Of(Form.Status_Text()), "2 HTML pages with a total of " + b.Log.Counts().Summary());
}

TEST_F(Page_List_Form, A_Site_Without_Pages_Shows_Zero_Totals) {
    // The file is never written, so the page gets no row. The status text still has to be set,
    // with the same wording that an empty log gives.
    const auto pages = Pages({{Folder.Path("nothing.html"), Page_Settings()}});
    Form.Add_Site_Pages(*pages, false);
    EXPECT_TRUE(Form.Rows().empty());
    EXPECT_EQ(Text_Of(Form.Status_Text()), "0 HTML pages with a total of No Inspection comments.");
}

TEST_F(Page_List_Form, Rows_Keep_Their_Own_Copy_Of_The_Log) {
    const std::string path = Faulty_Page("b.html");
    auto pages = Pages({{path, Page_Settings()}});
    const THtml_Page& page = pages->Item(0);
    Form.Add_Site_Pages(*pages, false);
    ASSERT_EQ(Form.Rows().size(), 1u);
    const TError_Data& data = Form.Rows()[0].Data;
    // Comparing addresses proves that the row does not point into the page, whose log dies with
    // it. The stamp is equal all the same, which ties the copy to the log it was taken from.
    EXPECT_NE(data.Log.get(), &page.Log);
    EXPECT_EQ(data.Stamp, page.Log.Stamp());
    EXPECT_TRUE(data.Has_Messages());
    // The same message objects, in position order.
    TMessage_List sorted = page.Log.Messages();
    // The row's copy is in position order while the page's log need not be, so the expected list
    // is sorted before the two are compared.
    Sort_By_Position(sorted);
    EXPECT_EQ(data.Log->Messages(), sorted);
    // Taken by value now, because the reference to the page dangles once the list is reset.
    const TErrors_By_Level counts = page.Log.Counts();

    // The copy outlives the page.
    pages.reset();
    EXPECT_EQ(Form.Rows()[0].Data.Log->Counts(), counts);
    // Column 5 is Inspection Result, the last of the six.
    EXPECT_EQ(Text_Of(Form.PageListView()->topLevelItem(0)->text(5)), counts.Summary());
}

TEST_F(Page_List_Form, A_Page_Met_Again_Replaces_Its_Row) {
    const std::string b = Faulty_Page("b.html");
    const std::string a = Clean_Page("a.html");
    const auto pages = Pages({{b, Page_Settings()}, {a, Page_Settings()}});
    // The spy has to exist before the first call, as it records just the signals sent during its
    // lifetime.
    QSignalSpy refreshed(&Form, &TPageListForm::Log_Refreshed);
    Form.Add_Site_Pages(*pages, false);
    ASSERT_EQ(refreshed.count(), 2);  // every new copy is announced
    // Holding this pointer keeps the first copy in memory. A later copy therefore cannot land on
    // the same address, and the pointer comparison after the rescan is reliable.
    const TShared_Log first_copy = Form.Rows()[Row_Of(b)].Data.Log;

    // The same page objects (a redraw): the rows are made anew, the copies stay.
    refreshed.clear();
    // The logs are the ones already copied, so no announcement is due, although the rows
    // themselves are replaced.
    Form.Add_Site_Pages(*pages, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(Form.PageListView()->topLevelItemCount(), 2);
    EXPECT_EQ(Form.Rows()[Row_Of(b)].Data.Log, first_copy);
    EXPECT_EQ(refreshed.count(), 0);

    // The pages inspected again (a rescan): a new copy of each log, announced
    // to the editor window that may show the old one.
    const auto rescanned = Pages({{b, Page_Settings()}, {a, Page_Settings()}});
    // The new page objects have logs with stamps of their own, even though the files did not
    // change and the counts come out equal.
    Form.Add_Site_Pages(*rescanned, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{a, b}));
    const TError_Data& data = Form.Rows()[Row_Of(b)].Data;
    EXPECT_NE(data.Log, first_copy);
    EXPECT_EQ(data.Stamp, rescanned->Item(0).Log.Stamp());
    EXPECT_EQ(data.Log->Counts(), first_copy->Counts());
    ASSERT_EQ(refreshed.count(), 2);
    // Announcements follow the order of the page list, where b.html comes first, and not the order
    // of the rows, where a.html does. The arguments are the path and the new log.
    EXPECT_EQ(refreshed[0][0].toString().toStdString(), b);
    EXPECT_EQ(refreshed[0][1].value<TShared_Log>(), data.Log);
    // The old copy lives on for whoever still holds it.
    EXPECT_EQ(first_copy->Count(), rescanned->Item(0).Log.Count());
}

TEST_F(Page_List_Form, Rows_Accumulate_Over_Sites_And_The_Totals_Count_Them_All) {
    const std::string b = Faulty_Page("one/b.html");
    const std::string c = Faulty_Page("two/c.html");
    const std::string a = Clean_Page("two/a.html");
    const auto first = Pages({{b, Page_Settings()}});
    const auto second = Pages({{c, Page_Settings()}, {a, Page_Settings()}, {b, Page_Settings()}});
    Form.Add_Site_Pages(*first, false);
    // Sorting goes by the whole path, so one/b.html comes before two/a.html and two/c.html. Its
    // row from the first site is replaced, not added to.
    Form.Add_Site_Pages(*second, false);
    // Two sites exploring the same page leave a single row for it.
    EXPECT_EQ(Names(), (std::vector<std::string>{b, a, c}));
    // Each item shows its own row after the rows were merged and sorted again.
    ASSERT_EQ(Form.PageListView()->topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const TPage_Row& shown = Form.Rows()[static_cast<std::size_t>(row)];
        EXPECT_EQ(Cell(row, TPage_Column::Name), shown.Data.Path);
        EXPECT_EQ(Cell(row, TPage_Column::Size), std::to_string(shown.Size));
        EXPECT_EQ(Cell(row, TPage_Column::Inspection_Result), shown.Data.Log->Counts().Summary());
    }
    TErrors_By_Level totals;
    // The second site contains all three pages, so its logs alone give the expected total.
    // Counting the first site as well would count b.html twice.
    for (std::size_t i = 0; i < second->Count(); ++i) totals.Add(second->Item(i).Log.Counts());
    EXPECT_EQ(Text_Of(Form.Status_Text()), "3 HTML pages with a total of " + totals.Summary());
}

TEST_F(Page_List_Form, After_A_Rename_The_Row_Of_The_Old_Name_Is_Replaced) {
    const std::string old_name = Faulty_Page("a.htm");
    const std::string other = Clean_Page("b.htm");
    // The temporary list lives until the end of this statement; after that the form has to manage
    // with its own copies of the logs.
    Form.Add_Site_Pages(*Pages({{old_name, Page_Settings()}, {other, Page_Settings()}}), false);
    // A second form that gets the same pages without the rename flag, to show that the flag makes
    // the difference.
    TPageListForm plain;
    plain.Add_Site_Pages(*Pages({{old_name, Page_Settings()}}), false);
    const std::string new_name = Folder.Path("a.html");
    // The file is moved on disk before the new page is made, so the old name no longer exists when
    // the form gets the renamed page.
    std::filesystem::rename(old_name, new_name);
    const auto renamed = Pages({{new_name, Page_Settings()}});

    // Without a rename run the row of the old name stays beside the new one.
    plain.Add_Site_Pages(*renamed, false);
    EXPECT_EQ(plain.Rows().size(), 2u);

    // The row of a.htm gives way to a.html, while b.htm, which was not part of this run, keeps its
    // row.
    Form.Add_Site_Pages(*renamed, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{new_name, other}));
    EXPECT_EQ(Form.Rows()[0].Data.Path, new_name);
    EXPECT_EQ(Form.Rows()[0].Data.Stamp, renamed->Item(0).Log.Stamp());
    EXPECT_EQ(Text_Of(Form.Status_Text()).substr(0, 2), "2 ");
}

TEST_F(Page_List_Form, A_Rename_Run_Never_Replaces_A_Row_Made_By_The_Same_Run) {
    // Both names exist (the rename to the other one was refused): two files,
    // two rows, whatever order the pages come in.
    const std::string htm = Faulty_Page("a.htm");
    const std::string html = Clean_Page("a.html");
    // With a.html listed first, its fresh row is already there when a.htm arrives. Taking one for
    // the old name of the other would lose a file.
    Form.Add_Site_Pages(*Pages({{html, Page_Settings()}, {htm, Page_Settings()}}), true);
    EXPECT_EQ(Names(), (std::vector<std::string>{htm, html}));
    // The second run starts with both rows present, so each page has to replace its own row and
    // leave the other alone. The name a.htm sorts first because it is a prefix of a.html.
    Form.Add_Site_Pages(*Pages({{html, Page_Settings()}, {htm, Page_Settings()}}), true);
    EXPECT_EQ(Names(), (std::vector<std::string>{htm, html}));
}

// Starts every test with two rows at known places: row 0 is the page without messages, row 1 the
// page with messages.
class Page_List_Commands : public Page_List_Form {
protected:
    void SetUp() override {
        Faulty_Path = Faulty_Page("b.html");
        Clean_Path = Clean_Page("a.html");
        // Kept as a member so that tests can add the very same page objects a second time.
        Site = Pages({{Faulty_Path, Page_Settings()}, {Clean_Path, Silent_Settings()}});
        Form.Add_Site_Pages(*Site, false);
        ASSERT_EQ(Names(), (std::vector<std::string>{Clean_Path, Faulty_Path}));
    }

    /// Opens the popup (which sets what is available) and closes it again.
    void Open_Popup() {
        // Availability is worked out when the menu opens. Unlike exec(), popup() returns at once,
        // so the menu can be closed on the next line without blocking the test.
        Form.PopupMenu()->popup(QPoint(0, 0));
        Form.PopupMenu()->close();
    }
    std::vector<bool> Enabled() const {
        std::vector<bool> enabled;
        // The position in the result is the numeric value of the command, not its place in the
        // menu, where separators take up entries as well.
        for (std::size_t i = 0; i < Page_List_Command_Count; ++i)
            enabled.push_back(Form.Command_Action(static_cast<C>(i))->isEnabled());
        return enabled;
    }

    std::string Faulty_Path, Clean_Path;
    std::unique_ptr<THTML_Page_List> Site;
};

TEST_F(Page_List_Commands, The_Popup_Lists_Its_Items_In_Order) {
    std::vector<std::string> items;
    for (const QAction* action : Form.PopupMenu()->actions())
        items.push_back(action->isSeparator() ? "-" : Text_Of(action->text()));
    EXPECT_EQ(items, (std::vector<std::string>{"Explore From Page", "-", "Mark as Common Link", "-",
                                               "Open Page in Browser(s)", "Open Page in HTML Editor",
                                               "Edit Page in Brindle", "-", "View HTML Report", "-",
                                               "Clear Page List"}));
}

TEST_F(Page_List_Commands, Items_Are_Available_As_The_Selection_Allows) {
    Form.Select_Row(-1);
    Open_Popup();
    // Without a selection just the last command, clearing the list, makes sense, as it is the one
    // that needs no row.
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, false, false, true}));

    Form.Select_Row(1);  // a page with messages
    Open_Popup();
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true, true, true}));

    Form.Select_Row(0);  // a page without messages
    Open_Popup();
    // Position 5 is the report, which has nothing to show for an empty log; the other commands do
    // not depend on messages.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true, false, true}));
}

TEST_F(Page_List_Commands, Commands_On_The_Selected_Row_Ask_The_Frame) {
    QSignalSpy explore(&Form, &TPageListForm::Explore_From_Page_Requested);
    QSignalSpy common(&Form, &TPageListForm::Mark_As_Common_Link_Requested);
    QSignalSpy browser(&Form, &TPageListForm::Open_In_Browser_Requested);
    QSignalSpy editor(&Form, &TPageListForm::Open_In_Editor_Requested);
    QSignalSpy edit(&Form, &TPageListForm::Edit_Page_Requested);
    QSignalSpy report(&Form, &TPageListForm::View_Report_Requested);
    const auto trigger_all = [&] {
        // Stops before the last command, which would ask its question and could clear the list.
        // With seven commands this triggers 0 to 5.
        for (std::size_t i = 0; i + 1 < Page_List_Command_Count; ++i)
            Form.Command_Action(static_cast<C>(i))->trigger();
    };

    // Without a selection nothing happens.
    Form.Select_Row(-1);
    trigger_all();
    for (const QSignalSpy* spy : {&explore, &common, &browser, &editor, &edit, &report})
        EXPECT_EQ(spy->count(), 0);

    Form.Select_Row(1);
    // No popup was opened since the selection changed, so the commands have to work from the
    // selected row without that step.
    trigger_all();
    const QString path = QString::fromStdString(Faulty_Path);
    for (QSignalSpy* spy : {&explore, &common, &browser, &editor, &edit, &report}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_EQ(spy->at(0).at(0).toString(), path);
    }
    // Both requests carry the row's own shared log, the same object and not another copy, so the
    // receiver can hold on to it.
    EXPECT_EQ(edit[0][1].value<TShared_Log>(), Form.Rows()[1].Data.Log);
    EXPECT_EQ(report[0][1].value<TShared_Log>(), Form.Rows()[1].Data.Log);

    // A page without messages: no report, but the editor opens with its
    // empty log.
    Form.Select_Row(0);
    Form.Command_Action(C::View_HTML_Report)->trigger();
    EXPECT_EQ(report.count(), 1);
    Form.Command_Action(C::Edit_Page)->trigger();
    ASSERT_EQ(edit.count(), 2);
    EXPECT_EQ(edit[1][0].toString().toStdString(), Clean_Path);
    const TShared_Log empty = edit[1][1].value<TShared_Log>();
    // The pointer itself must be set even without messages: the receiver gets an empty log, never
    // a null one.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0u);
    EXPECT_TRUE(Presenter->Messages().empty());
}

TEST_F(Page_List_Commands, A_Double_Click_Views_The_Report) {
    QSignalSpy report(&Form, &TPageListForm::View_Report_Requested);
    Form.show();
    // The row's rectangle is used to aim the mouse, so the window has to be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    TExtendedListView* view = Form.PageListView();
    // What the system sends for a double click: press, release, double
    // click, release.
    const auto double_click = [view](int row) {
        // visualItemRect() is in viewport coordinates, so the events have to go to the viewport
        // and not to the view around it.
        const QPoint at = view->visualItemRect(view->topLevelItem(row)).center();
        QWidget* viewport = view->viewport();
        test::Send_Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // The last argument holds the buttons still down after the event, hence none on a release.
        test::Send_Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        test::Send_Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        test::Send_Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    double_click(1);
    ASSERT_EQ(report.count(), 1);
    EXPECT_EQ(report[0][0].toString().toStdString(), Faulty_Path);
    double_click(0);  // no messages, no report
    EXPECT_EQ(report.count(), 1);
}

TEST_F(Page_List_Commands, A_Selected_Row_Stays_Selected_Until_A_Page_Replaces_It) {
    Form.Select_Row(1);
    ASSERT_EQ(Form.Rows()[1].Data.Path, Faulty_Path);
    // A page of another file comes first in the list: the selection moves
    // with its row.
    const std::string other = Clean_Page("0.html");
    // The name 0.html sorts before a.html, which pushes the selected row from 1 to 2. The
    // selection has to follow the page and not stay at the index.
    Form.Add_Site_Pages(*Pages({{other, Silent_Settings()}}), false);
    EXPECT_EQ(Names(), (std::vector<std::string>{other, Clean_Path, Faulty_Path}));
    EXPECT_EQ(Form.Selected_Row(), 2);
    // The selected row's page is met again: its new row is not selected.
    Form.Add_Site_Pages(*Site, false);
    // Even though these are the same page objects with unchanged logs, replacing the row drops the
    // selection.
    EXPECT_EQ(Form.Selected_Row(), -1);
    EXPECT_EQ(Form.PageListView()->topLevelItemCount(), 3);
}

TEST_F(Page_List_Commands, Clearing_Asks_First) {
    // Clearing concerns the whole list, so the command has to work with nothing selected.
    Form.Select_Row(-1);
    Presenter->Answer(TMessage_Result::No);
    Form.Command_Action(C::Clear_Page_List)->trigger();
    EXPECT_EQ(Form.Rows().size(), 2u);
    EXPECT_EQ(Form.PageListView()->topLevelItemCount(), 2);
    EXPECT_EQ(Text_Of(Form.Status_Text()).substr(0, 2), "2 ");

    // Shares ownership of the log before the rows go, standing in for a window that still shows
    // it.
    const TShared_Log held = Form.Rows()[1].Data.Log;
    Presenter->Answer(TMessage_Result::Yes);
    Form.Command_Action(C::Clear_Page_List)->trigger();
    EXPECT_TRUE(Form.Rows().empty());
    EXPECT_EQ(Form.PageListView()->topLevelItemCount(), 0);
    EXPECT_EQ(Text_Of(Form.Status_Text()), "Page List has been cleared");
    // An editor window that holds a cleared row's log keeps it.
    EXPECT_GT(held->Count(), 0u);

    const std::vector<TMessage_Request> messages = Presenter->Messages();
    // One question for each time the command was triggered, the refused one included.
    ASSERT_EQ(messages.size(), 2u);
    for (const TMessage_Request& message : messages) {
        EXPECT_EQ(message.Caption, "Are you sure ?");
        EXPECT_EQ(message.Text, "Do you really want to clear the page list ?");
        EXPECT_EQ(message.Kind, TMessage_Kind::Confirmation);
    }

    // The next exploration fills the list again.
    Form.Add_Site_Pages(*Site, false);
    EXPECT_EQ(Form.Rows().size(), 2u);
}

TEST_F(Page_List_Commands, Closing_Asks_First) {
    Presenter->Answer(TMessage_Result::No);
    // Close_Query() just reports whether closing is allowed, so it can be called repeatedly here
    // without the form going away.
    EXPECT_FALSE(Form.Close_Query());
    Presenter->Answer(TMessage_Result::Yes);
    EXPECT_TRUE(Form.Close_Query());
    // Each answer serves one question, and the Yes was used up by the call before.
    EXPECT_FALSE(Form.Close_Query());  // nobody there: the box answers No
    const std::vector<TMessage_Request> messages = Presenter->Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Caption, "Are you sure ?");
    EXPECT_EQ(messages[0].Text, "Close HTML Page List ?");
    // Agreeing to close does not empty the list; the rows are still there after a Yes.
    EXPECT_EQ(Form.Rows().size(), 2u);
}

}  // namespace
}  // namespace brindle
