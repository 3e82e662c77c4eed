/*
 * Drives site windows inside a real main frame against sites written to a temporary folder.
 * Opening a window starts an exploration that goes on while events run, so a test waits for it to
 * be running or idle before it reads the tree, status line, menus or page list. Questions and
 * warnings go to a recording presenter, which is given its answer before the action that asks.
 * Options are shared by the whole program and are reset for each test, and each test's
 * explorations are stopped before the frame is destroyed.
 */
#include "app/site_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/gui_test_support.h"
#include "app/main_form.h"
#include "app/page_list_form.h"
#include "app/site_fixture.h"
#include "app/site_tree_model.h"
#include "support/read_only_folder.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Wait_For;

constexpr int Long_Wait = 120000;

class Site_Form_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test writes its site
        // into a folder that was not made. TearDown still runs.
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options();
    }

    void TearDown() override {
        // Let every exploration end before the frame goes.
        for (TSiteForm* site : Frame.Site_Windows()) site->Shut_Down();
        // The list of windows is fetched anew at each check, because windows can close and leave
        // it while the wait runs events.
        Wait_For(
            [this] {
                for (const TSiteForm* site : Frame.Site_Windows())
                    if (site->Exploring()) return false;
                return true;
            },
            Long_Wait);
    }

    /// Opens a site window for root, as the frame does.
    TSiteForm* Open(const QString& root) {
        Frame.OpenNamedSite(root);
        // Relies on the frame adding a new window at the end of its list.
        return Frame.Site_Windows().back();
    }

    // True means only that no exploration is running; it does not tell whether the last one
    // completed or was halted. Tests that care check the status text or the page count as well.
    static bool Wait_Idle(TSiteForm* site) {
        return Wait_For([site] { return !site->Exploring(); }, Long_Wait);
    }

    /// Waits until the tree of a running exploration holds some nodes.
    static bool Wait_Running(TSiteForm* site, int nodes = 20) {
        // The wait also ends when the exploration does, so a site that is walked too fast fails at
        // once instead of using up the limit. The check after it turns that case into false. The
        // small site has 12 nodes, so with the default of 20 this would return false for it.
        return Wait_For([=] { return site->Tree_Model()->Node_Count() >= nodes || !site->Exploring(); },
                        Long_Wait) &&
               site->Exploring();
    }

    /// Opens a site window whose exploration pauses before every page, so
    /// that it is sure to be still running when the test acts.
    TSiteForm* Open_Slowed(const QString& root) {
        TSiteForm* site = Open(root);
        site->Slow_Down();
        return site;
    }

    QString Large_Site() {
        // Sets the depth to 3 and the expansion back to 1. A test that wants another expansion has
        // to set it after this call, not before.
        test::Reset_Options(test::Large_Site_Depth);
        return test::Write_Large_Site(Folder.path());
    }

    /// Selects the node whose text is text, anywhere in the tree.
    static bool Select(TSiteForm* site, const QString& text) {
        // Searches from the root downwards and stops at the first hit. The text must be the whole
        // text shown, with the title: "a.html (Page A)" finds the page, "a.html" alone does not.
        // Callers assert the result, since without a hit the earlier selection stays in place.
        const QModelIndexList found = site->Tree_Model()->match(
            site->Tree_Model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) return false;
        site->Tree_View()->setCurrentIndex(found.front());
        return true;
    }

    /// A site of ".htm" pages in folder: index.htm links to a.htm and to
    /// c.html, which links to a.htm by another text. Returns the root.
    static QString Write_Htm_Site(const QString& folder) {
        // The extensions are mixed on purpose of the rename tests: going to .html concerns
        // index.htm and a.htm, while c.html already has the name; going back to .htm then concerns
        // all three.
        test::Write_File(folder, QStringLiteral("index.htm"),
                         "<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY>\n"
                         "<A HREF=\"a.htm\">a</A> <A HREF=\"c.html\">c</A>\n</BODY></HTML>\n");
        test::Write_File(folder, QStringLiteral("a.htm"),
                         "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY>a</BODY></HTML>\n");
        test::Write_File(
            folder, QStringLiteral("c.html"),
            "<HTML><HEAD><TITLE>C</TITLE></HEAD><BODY><A HREF=\"a.htm\">again</A></BODY></HTML>\n");
        return folder + QStringLiteral("/index.htm");
    }

    /// The files of a folder by name.
    static QStringList Files_In(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    /// The names of the page list's rows, relative to Folder.
    QStringList Page_List_Rows() const {
        QStringList rows;
        // The page list is found through the frame, which these tests leave to open it. Without
        // such a window the result is an empty list, so a comparison with expected rows fails
        // instead of reading through null.
        const auto* list =
            qobject_cast<TPageListForm*>(Frame.Find_Child_Window(TChild_Window_Kind::Page_List_Window));
        if (list == nullptr) return rows;
        for (const TPage_Row& row : list->Rows())
            rows << QDir(Folder.path()).relativeFilePath(QString::fromStdString(row.Data.Path));
        return rows;
    }

    // The order of these members matters. Frame takes the path of Program_Folder, so that folder
    // must be declared before it. Members are destroyed in reverse, so the frame and its windows
    // go before the folders that their files lie in.
    QTemporaryDir Folder;
    QTemporaryDir Program_Folder;
    TMainForm Frame{Program_Folder.path()};
    TScoped_Recording_Presenter Presenter;
};

TEST_F(Site_Form_Test, Shows_The_Site_Tree_With_Texts_And_Icons_And_The_Totals) {
    const QString root = test::Write_Small_Site(Folder.path());
    TSiteForm* site = Open(root);
    EXPECT_EQ(site->windowTitle(), QStringLiteral("Site View from ") + root);
    ASSERT_TRUE(Wait_Idle(site));

    // At depth 1 the links of index.html and of a.html are listed. The b.html node shows its
    // title, but not its own link home. The link from a.html back to the root is a repeated node,
    // without title or children.
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), QStringList({
                                                         "[page] " + root + " (Home)",
                                                         "  [page] a.html (Page A)",
                                                         "    [repeated] index.html",
                                                         "    [anchor] b.html#sec (B)",
                                                         "  [missing-page] missing.html",
                                                         "  [image] pic.gif",
                                                         "  [missing-image] nopic.gif",
                                                         "  [anchor] #top",
                                                         "  [missing-anchor] #nowhere",
                                                         "  [mail] mailto:me@example.com",
                                                         "  [remote] http://example.com/",
                                                         "  [file] notes.txt",
                                                     }));
    EXPECT_EQ(site->Status_Text().toStdString(), std::string(Complete_Status) +
                                                     std::to_string(site->Site().Pages().Count()) +
                                                     " files with " + site->Site().Site_Counts().Summary());
    EXPECT_EQ(site->Tree_View()->indentation(), 30);
    // Expand 1: the root and the pages below it are open.
    EXPECT_TRUE(site->Tree_View()->isExpanded(site->Tree_Model()->index(0, 0)));
}

TEST_F(Site_Form_Test, Expansion_Follows_The_Expand_Option) {
    test::Reset_Options(1, 0);
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    const TSite_Tree_Model& model = *site->Tree_Model();
    const QModelIndex root = model.index(0, 0);
    // The first row below the root is a.html, the first link in index.html; the named anchor
    // before it is a target and gives no node.
    const QModelIndex a = model.index(0, 0, root);
    EXPECT_TRUE(site->Tree_View()->isExpanded(root));
    EXPECT_FALSE(site->Tree_View()->isExpanded(a));
}

/// The rows the tree's view shows, top to bottom, as it lays them out.
QStringList Shown_Rows(const QTreeView& view) {
    QStringList rows;
    // Asks the view and not the model, so a row the view failed to lay out is missing here even if
    // the model holds it. Rows below closed nodes are passed over, and an invalid index marks the
    // end.
    for (QModelIndex index = view.model()->index(0, 0); index.isValid(); index = view.indexBelow(index))
        rows << index.data().toString();
    return rows;
}

/// The rows a view should show: every node whose ancestors are all open.
QStringList Open_Rows(const QTreeView& view, const QModelIndex& parent = {}) {
    QStringList rows;
    // Uses only the model and the open state of each node, never the layout. Comparing this with
    // Shown_Rows therefore finds nodes that joined the model while the view did not take them in.
    for (int row = 0; row < view.model()->rowCount(parent); ++row) {
        const QModelIndex index = view.model()->index(row, 0, parent);
        rows << index.data().toString();
        if (view.isExpanded(index)) rows << Open_Rows(view, index);
    }
    return rows;
}

// Nodes joining closed nodes leave the view as it is; the view shows every
// open node's children all the same, at every level the tree is opened to,
// and a closed page that got children can be opened.
TEST_F(Site_Form_Test, The_View_Shows_The_Children_Of_Every_Open_Node) {
    for (const int expand : {0, 1, 2}) {
        SCOPED_TRACE(expand);
        const QString root = Large_Site();
        // Set again because Large_Site has just put the expansion back to 1.
        test::Reset_Options(test::Large_Site_Depth, expand);
        TSiteForm* site = Open(root);
        site->Slow_Down();
        ASSERT_TRUE(Wait_Idle(site));
        const QTreeView& view = *site->Tree_View();
        // Depth 3 reaches the whole site: 1 + 8 + 64 pages lie above the third level, which has
        // room for 512 and holds the remaining 327 of the 400. Images, anchors and links home add
        // further nodes.
        ASSERT_GT(site->Tree_Model()->Node_Count(), test::Large_Site_Pages);
        EXPECT_EQ(Shown_Rows(view), Open_Rows(view));
        // Makes sure that some nodes are hidden. With everything open, the comparison above would
        // say nothing about closed nodes.
        EXPECT_LT(Shown_Rows(view).size(), site->Tree_Model()->Node_Count());
        // The first closed node with children opens to show them.
        QModelIndex closed;
        // Goes through the rows in view until one is closed and has children. Such a node received
        // its children while closed, and must still be able to open.
        for (QModelIndex index = view.model()->index(0, 0); index.isValid() && !closed.isValid();
             index = view.indexBelow(index))
            if (!view.isExpanded(index) && view.model()->rowCount(index) > 0) closed = index;
        ASSERT_TRUE(closed.isValid());
        site->Tree_View()->expand(closed);
        EXPECT_EQ(view.indexBelow(closed), view.model()->index(0, 0, closed));
        EXPECT_EQ(Shown_Rows(view), Open_Rows(view));
        // Each round opens a window of its own, so this one is closed when its checks are done.
        site->close();
    }
}

// The tree's column is wide enough for every node, the widest one deep down
// and met early as well as short ones met after it, open or closed.
TEST_F(Site_Form_Test, The_Column_Fits_The_Widest_Node_At_Any_Depth) {
    // With expansion 0 only the root is open, so b.html with its very wide title lies below the
    // closed a.html. The column has to allow for it although its row is not shown.
    test::Reset_Options(3, 0);
    const QByteArray long_title(120, 'W');
    test::Write_File(Folder.path(), QStringLiteral("index.html"),
                     "<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY><A HREF=\"a.html\">a</A>\n"
                     "<A HREF=\"c.html\">c</A></BODY></HTML>\n");
    test::Write_File(Folder.path(), QStringLiteral("a.html"),
                     "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY><A HREF=\"b.html\">b</A></BODY></HTML>\n");
    test::Write_File(Folder.path(), QStringLiteral("b.html"),
                     "<HTML><HEAD><TITLE>" + long_title + "</TITLE></HEAD><BODY>b</BODY></HTML>\n");
    test::Write_File(Folder.path(), QStringLiteral("c.html"),
                     "<HTML><HEAD><TITLE>C</TITLE></HEAD><BODY><IMG SRC=\"x.gif\"></BODY></HTML>\n");
    TSiteForm* site = Open(Folder.path() + QStringLiteral("/index.html"));
    ASSERT_TRUE(Wait_Idle(site));

    const QTreeView& view = *site->Tree_View();
    const QFontMetrics metrics(view.font());
    const int column = view.header()->sectionSize(0);
    int nodes = 0;
    // A std::function, because the lambda has to call itself for the children of each node.
    const std::function<void(const QModelIndex&, int)> check = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < view.model()->rowCount(parent); ++row) {
            const QModelIndex index = view.model()->index(row, 0, parent);
            const QString text = index.data().toString();
            SCOPED_TRACE(text.toStdString());
            // A node at depth 0 is already indented by one step, hence depth + 1. For b.html at
            // depth 2 and an indentation of 30 that is 90 pixels plus the width of its text. This
            // is a lower bound, as an icon or margin would only add to it.
            EXPECT_GE(column, view.indentation() * (depth + 1) + metrics.horizontalAdvance(text));
            ++nodes;
            check(index, depth + 1);
        }
    };
    check({}, 0);
    // The root, a.html, b.html, c.html and x.gif. The count guards against a walk that ends early
    // and so checks too little.
    EXPECT_EQ(nodes, 5);
}

TEST_F(Site_Form_Test, A_Click_Shows_The_Path_And_Anchor_Of_The_Node) {
    const QString root = test::Write_Small_Site(Folder.path());
    TSiteForm* site = Open(root);
    ASSERT_TRUE(Wait_Idle(site));
    ASSERT_TRUE(Select(site, QStringLiteral("b.html#sec (B)")));
    // Select only sets the current node, so the handler is called directly to stand for the click.
    site->TreeViewClick();
    EXPECT_EQ(site->Status_Text(), Folder.path() + QStringLiteral("/b.html#sec"));
    ASSERT_TRUE(Select(site, QStringLiteral("pic.gif")));
    site->TreeViewClick();
    EXPECT_EQ(site->Status_Text(), Folder.path() + QStringLiteral("/pic.gif"));
}

TEST_F(Site_Form_Test, Tool_Bar_And_Site_Menu_Follow_The_Exploration) {
    // Started slowed, so that the exploration is sure to run while the
    // controls are looked at: a fast machine walks the whole site between
    // two looks. The window thread runs no events from the first trigger to
    // the last, so the window still counts the exploration as running there.
    TSiteForm* site = Open_Slowed(Large_Site());
    const auto enabled = [site](TSite_Command command) { return site->Button(command)->isEnabled(); };
    const auto menu_enabled = [site](TSite_Command command) {
        return site->Menu_Action(command)->isEnabled();
    };

    ASSERT_TRUE(Wait_Running(site));
    EXPECT_TRUE(site->Site().Slowed());
    EXPECT_FALSE(enabled(TSite_Command::Rescan));
    EXPECT_FALSE(enabled(TSite_Command::Redraw));
    EXPECT_FALSE(enabled(TSite_Command::Idle));
    // Halt is off while the exploration is slowed, just like Idle. It has to be resumed before it
    // can be halted, which is why the halting test speeds it up first.
    EXPECT_FALSE(enabled(TSite_Command::Halt));
    EXPECT_TRUE(enabled(TSite_Command::Resume));
    for (const TSite_Command command :
         {TSite_Command::Rescan, TSite_Command::Redraw, TSite_Command::Rename_Long,
          TSite_Command::Rename_Short, TSite_Command::Print_Site})
        EXPECT_FALSE(menu_enabled(command)) << Site_Command_Row(command).Menu_Caption;
    EXPECT_TRUE(menu_enabled(TSite_Command::Open_Site));
    EXPECT_TRUE(menu_enabled(TSite_Command::Close_Site));

    site->Button(TSite_Command::Resume)->trigger();
    // The buttons must follow within the trigger itself, since no events run between these checks.
    EXPECT_FALSE(site->Site().Slowed());
    EXPECT_TRUE(enabled(TSite_Command::Idle));
    EXPECT_TRUE(enabled(TSite_Command::Halt));
    EXPECT_FALSE(enabled(TSite_Command::Resume));

    site->Button(TSite_Command::Idle)->trigger();
    EXPECT_FALSE(enabled(TSite_Command::Idle));
    EXPECT_FALSE(enabled(TSite_Command::Halt));
    EXPECT_TRUE(enabled(TSite_Command::Resume));

    site->Button(TSite_Command::Resume)->trigger();
    EXPECT_FALSE(site->Site().Slowed());
    EXPECT_TRUE(enabled(TSite_Command::Idle));
    EXPECT_TRUE(enabled(TSite_Command::Halt));
    EXPECT_FALSE(enabled(TSite_Command::Resume));

    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_TRUE(enabled(TSite_Command::Rescan));
    EXPECT_TRUE(enabled(TSite_Command::Redraw));
    EXPECT_FALSE(enabled(TSite_Command::Idle));
    EXPECT_FALSE(enabled(TSite_Command::Resume));
    EXPECT_FALSE(enabled(TSite_Command::Halt));
    for (const TSite_Command command :
         {TSite_Command::Rescan, TSite_Command::Redraw, TSite_Command::Rename_Long,
          TSite_Command::Rename_Short, TSite_Command::Print_Site})
        EXPECT_TRUE(menu_enabled(command)) << Site_Command_Row(command).Menu_Caption;
    // Searching backwards from position 0 can match only at the start, so the result 0 means that
    // the status begins with this text. The counts after it are left open.
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Complete_Status, 0), 0u);
}

TEST_F(Site_Form_Test, A_Slowed_Exploration_Still_Ends) {
    TSiteForm* site = Open(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
    // Slowed only when the tree already has nodes, so the change meets an exploration in full run.
    // It must still read all 400 pages, and the slowed state must be gone once it has ended.
    site->Slow_Down();
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
    EXPECT_FALSE(site->Site().Slowed());
}

TEST_F(Site_Form_Test, Popup_Items_During_And_After_An_Exploration) {
    TSiteForm* site = Open(Large_Site());
    const auto popup = [site](TSite_Command command) { return site->Popup_Action(command); };
    ASSERT_TRUE(Wait_Running(site));
    ASSERT_TRUE(Select(site, site->Tree_Model()->index(0, 0).data().toString()));
    // The states of the popup items are brought up to date by this call. It is therefore repeated
    // after each change of selection and after the exploration has ended, before the items are
    // read.
    site->SelectionPopupPopup();
    // The root is a found page and could serve for all of these once the site is idle, so it is
    // the running exploration that disables them here.
    for (const TSite_Command command :
         {TSite_Command::Make_Root, TSite_Command::Make_Root_New, TSite_Command::Mark_Common_Link,
          TSite_Command::Open_File, TSite_Command::Rename_Long, TSite_Command::Rename_Short,
          TSite_Command::Rescan, TSite_Command::Redraw, TSite_Command::Print_Site})
        EXPECT_FALSE(popup(command)->isEnabled()) << Site_Command_Row(command).Popup_Caption;
    EXPECT_TRUE(popup(TSite_Command::Options)->isEnabled());

    ASSERT_TRUE(Wait_Idle(site));
    // A found page: it can be a root; the page items are offered, Open File is not.
    ASSERT_TRUE(Select(site, site->Tree_Model()->index(0, 0).data().toString()));
    site->SelectionPopupPopup();
    for (const TSite_Command command :
         {TSite_Command::Rename_Long, TSite_Command::Rename_Short, TSite_Command::Rescan,
          TSite_Command::Redraw, TSite_Command::Print_Site, TSite_Command::Make_Root,
          TSite_Command::Make_Root_New, TSite_Command::Mark_Common_Link, TSite_Command::Options})
        EXPECT_TRUE(popup(command)->isEnabled()) << Site_Command_Row(command).Popup_Caption;
    for (const TSite_Command command :
         {TSite_Command::Open_Browser, TSite_Command::Open_Editor, TSite_Command::Edit_In_Brindle})
        EXPECT_TRUE(popup(command)->isVisible()) << Site_Command_Row(command).Popup_Caption;
    // A page is opened through the browser, editor and built-in items instead, so Open File is
    // hidden and not merely disabled.
    EXPECT_FALSE(popup(TSite_Command::Open_File)->isVisible());
}

TEST_F(Site_Form_Test, Popup_Items_Follow_The_Kind_And_State_Of_The_Selected_Link) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    const auto popup = [site](TSite_Command command) { return site->Popup_Action(command); };
    const auto page_items_shown = [&] {
        return popup(TSite_Command::Open_Browser)->isVisible() &&
               popup(TSite_Command::Open_Editor)->isVisible() &&
               popup(TSite_Command::Edit_In_Brindle)->isVisible();
    };

    // A found image: Open File, enabled; no page items; not a root.
    ASSERT_TRUE(Select(site, QStringLiteral("pic.gif")));
    // A file that is there but is not a page swaps the two groups: Open File appears, the page
    // items do not. It can still be marked as a common link, which a missing file cannot.
    site->SelectionPopupPopup();
    EXPECT_TRUE(popup(TSite_Command::Open_File)->isVisible());
    EXPECT_TRUE(popup(TSite_Command::Open_File)->isEnabled());
    EXPECT_FALSE(page_items_shown());
    EXPECT_FALSE(popup(TSite_Command::Make_Root)->isEnabled());
    EXPECT_TRUE(popup(TSite_Command::Mark_Common_Link)->isEnabled());

    // A missing page: Open File shown but disabled; nothing to mark.
    ASSERT_TRUE(Select(site, QStringLiteral("missing.html")));
    site->SelectionPopupPopup();
    EXPECT_FALSE(popup(TSite_Command::Make_Root)->isEnabled());
    EXPECT_FALSE(popup(TSite_Command::Make_Root_New)->isEnabled());
    EXPECT_TRUE(popup(TSite_Command::Open_File)->isVisible());
    EXPECT_FALSE(popup(TSite_Command::Open_File)->isEnabled());
    EXPECT_FALSE(popup(TSite_Command::Mark_Common_Link)->isEnabled());

    // No selection.
    site->Tree_View()->clearSelection();
    site->SelectionPopupPopup();
    // These four act on a selected link and have nothing to work on now. Rescan and Options
    // concern the whole window and stay enabled.
    for (const TSite_Command command : {TSite_Command::Make_Root, TSite_Command::Make_Root_New,
                                        TSite_Command::Mark_Common_Link, TSite_Command::Open_File})
        EXPECT_FALSE(popup(command)->isEnabled()) << Site_Command_Row(command).Popup_Caption;
    EXPECT_TRUE(popup(TSite_Command::Rescan)->isEnabled());
    EXPECT_TRUE(popup(TSite_Command::Options)->isEnabled());
}

TEST_F(Site_Form_Test, Halt_Answered_Yes_Ends_The_Exploration_Early) {
    TSiteForm* site = Open_Slowed(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
    // Halt is disabled while slowed, so full speed is set first. No events run from here to the
    // trigger, so the window still counts the exploration as running even if the walk gets far in
    // between.
    site->Speed_Up();
    // The answer has to be there before the trigger, because the question is asked inside it.
    Presenter->Answer(TMessage_Result::Yes);
    site->Button(TSite_Command::Halt)->trigger();
    ASSERT_TRUE(Wait_Idle(site));

    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "Are you sure ?");
    EXPECT_EQ(Presenter->Messages()[0].Text, "Really Abort Site Exploration ?");
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Terminated_Status, 0), 0u);
    // Fewer than all 400 pages shows that the walk was really cut short. The status text alone
    // would not show that.
    EXPECT_LT(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
    EXPECT_TRUE(site->Button(TSite_Command::Rescan)->isEnabled());
}

TEST_F(Site_Form_Test, Halt_Answered_No_Lets_The_Exploration_Finish) {
    TSiteForm* site = Open(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
    Presenter->Answer(TMessage_Result::No);
    // The exploration was not slowed, so Halt is enabled. After the No it must lose no page: the
    // full count of 400 and the status of a complete run are expected.
    site->Button(TSite_Command::Halt)->trigger();
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Complete_Status, 0), 0u);
    EXPECT_EQ(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
}

TEST_F(Site_Form_Test, Closing_During_An_Exploration_Stops_It_And_Then_Closes) {
    const QString root = Large_Site();
    // The rounds wait for 1, 11, 21, 31 and 41 nodes, so the window is closed at different stages
    // of the walk.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TSiteForm* site = Open_Slowed(root);
        // Becomes null when the window is destroyed, while the plain pointer would dangle. After
        // the close, only this one may be looked at.
        QPointer<TSiteForm> watched(site);
        ASSERT_TRUE(Wait_Running(site, 1 + round * 10));
        Presenter->Answer(TMessage_Result::Yes);
        // The site form sits inside a sub-window of the MDI area. Closing that outer window is
        // what the user's close button does.
        auto* frame_window = qobject_cast<QMdiSubWindow*>(site->parentWidget());
        ASSERT_NE(frame_window, nullptr);
        frame_window->close();
        // The window cannot go while its exploration runs, so it disappears some time after
        // close() has returned. The wait runs the events that this needs.
        ASSERT_TRUE(Wait_For([&] { return watched.isNull(); }, Long_Wait));
        EXPECT_EQ(Presenter->Messages().back().Text, "Close Site at " + root.toStdString() + " ?");
    }
    EXPECT_TRUE(Frame.Site_Windows().empty());
}

TEST_F(Site_Form_Test, Close_Site_During_An_Exploration_And_Declined_Close) {
    const QString root = Large_Site();
    TSiteForm* site = Open(root);
    QPointer<TSiteForm> watched(site);
    ASSERT_TRUE(Wait_Running(site));
    // Declined: the window stays and the exploration goes on to its end.
    Presenter->Answer(TMessage_Result::No);
    site->Menu_Action(TSite_Command::Close_Site)->trigger();
    ASSERT_TRUE(Wait_Idle(site));
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));

    // Declined after the exploration: the tree stays, the pages are gone.
    const int nodes = site->Tree_Model()->Node_Count();
    Presenter->Answer(TMessage_Result::No);
    site->CloseSiteClick();
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(site->Tree_Model()->Node_Count(), nodes);
    EXPECT_EQ(site->Site().Pages().Count(), 0u);

    // Rescan reads the site again; "&Close Site" answered Yes while it runs.
    site->RescanClick();
    ASSERT_TRUE(Wait_Running(site));
    Presenter->Answer(TMessage_Result::Yes);
    site->Menu_Action(TSite_Command::Close_Site)->trigger();
    ASSERT_TRUE(Wait_For([&] { return watched.isNull(); }, Long_Wait));
}

TEST_F(Site_Form_Test, Several_Windows_Explore_At_Once) {
    const QString root = Large_Site();
    const std::vector<TSiteForm*> sites = {Open(root), Open(root), Open(root)};
    // No events have been run since the windows were opened, so all three must count as exploring
    // from the moment they open.
    for (TSiteForm* site : sites) ASSERT_TRUE(site->Exploring());
    for (TSiteForm* site : sites) ASSERT_TRUE(Wait_Idle(site));
    // The windows share one folder and one set of options but walk at their own pace. Equal trees
    // and status texts show that neither timing nor a neighbour influences the result.
    const QStringList first = test::Tree_Lines(*sites[0]->Tree_Model());
    for (TSiteForm* site : sites) {
        EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), first);
        EXPECT_EQ(site->Status_Text(), sites[0]->Status_Text());
    }
}

TEST_F(Site_Form_Test, Rescan_And_Redraw_Rebuild_The_Same_Tree) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    // Kept as text, because the nodes themselves are replaced when the tree is built again.
    const QStringList tree = test::Tree_Lines(*site->Tree_Model());
    site->SpeedRedrawClick();
    // Redraw runs as an exploration too, so the tree can be read only after another wait.
    EXPECT_TRUE(site->Exploring());
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), tree);
    site->RescanClick();
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), tree);
}

TEST_F(Site_Form_Test, Use_Page_As_Root_Explores_From_That_Page) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    ASSERT_TRUE(Select(site, QStringLiteral("a.html (Page A)")));
    site->MakeRootClick();
    ASSERT_TRUE(Wait_Idle(site));
    const QString a = Folder.path() + QStringLiteral("/a.html");
    EXPECT_EQ(site->windowTitle(), QStringLiteral("Site View from ") + a);
    EXPECT_EQ(site->Tree_Model()->index(0, 0).data().toString(), a + QStringLiteral(" (Page A)"));
    EXPECT_EQ(Frame.History_Items().back(), a);

    // Seen from a.html, the link to index.html is the first one to that page, so its node now
    // carries the title. In the first tree the same link was a repeated node with no title.
    ASSERT_TRUE(Select(site, QStringLiteral("index.html (Home)")));
    site->MakeRootNewClick();
    ASSERT_EQ(Frame.Site_Windows().size(), 2u);
    ASSERT_TRUE(Wait_Idle(Frame.Site_Windows().back()));
}

TEST_F(Site_Form_Test, Use_Page_As_Root_Keeps_The_Pages_Read_And_A_New_Root_Gets_A_Window_Of_Its_Own) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    const QString a = Folder.path() + QStringLiteral("/a.html");
    // Index_Of gives -1 for a page that is not held, which must be ruled out before the value is
    // cast to an unsigned index.
    const int page_index = site->Site().Pages().Index_Of(a.toStdString());
    ASSERT_GE(page_index, 0);
    // Only the address is kept for comparison; the page is not read through it. The same address
    // after the change of root shows that the page object was neither replaced nor read again.
    const THtml_Page* page = &site->Site().Pages().Item(static_cast<std::size_t>(page_index));
    // The file changes on disk; the window keeps what it read.
    test::Write_File(Folder.path(), QStringLiteral("a.html"),
                     "<HTML><HEAD><TITLE>Changed</TITLE></HEAD><BODY></BODY></HTML>\n");

    ASSERT_TRUE(Select(site, QStringLiteral("a.html (Page A)")));
    site->MakeRootNewClick();
    ASSERT_EQ(Frame.Site_Windows().size(), 2u);
    TSiteForm* other = Frame.Site_Windows().back();
    ASSERT_TRUE(Wait_Idle(other));
    EXPECT_EQ(other->windowTitle(), QStringLiteral("Site View from ") + a);
    // The new window has its own pages and reads the file as it is now, with the new title and no
    // links. The first window must still show "Page A" for the same path.
    EXPECT_EQ(test::Tree_Lines(*other->Tree_Model()), QStringList({"[page] " + a + " (Changed)"}));
    EXPECT_TRUE(site->windowTitle().endsWith(QStringLiteral("/index.html")))
        << "the first window is unchanged";

    ASSERT_TRUE(Select(site, QStringLiteral("a.html (Page A)")));
    site->MakeRootClick();
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(site->windowTitle(), QStringLiteral("Site View from ") + a);
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()).front(), "[page] " + a + " (Page A)");
    EXPECT_EQ(
        &site->Site().Pages().Item(static_cast<std::size_t>(site->Site().Pages().Index_Of(a.toStdString()))),
        page)
        << "a page already read is not read again";
}

TEST_F(Site_Form_Test, Rename_Asks_First_Then_Renames_The_Walked_Files_Both_Ways) {
    const QString root = Write_Htm_Site(Folder.path());
    TSiteForm* site = Open(root);
    ASSERT_TRUE(Wait_Idle(site));
    ASSERT_EQ(Page_List_Rows(), QStringList({"a.htm", "c.html", "index.htm"}));

    // Declined: nothing is renamed and nothing explored.
    site->RenameLongClick();
    // No answer was set for this question, and the test expects that to count as a refusal.
    EXPECT_FALSE(site->Exploring());
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "Confirm Rename");
    // The question names the files the run will rename, and only those.
    const std::string folder = Folder.path().toStdString();
    // The files are listed in the order they were walked, root first. The file c.html is left out,
    // since it already has the wanted extension.
    EXPECT_EQ(Presenter->Messages()[0].Text,
              "Do you really want to rename ALL *.htm files to *.html ?\n\n2 files will be renamed:\n" +
                  folder + "/index.htm\n" + folder + "/a.htm");
    EXPECT_EQ(Files_In(Folder.path()), QStringList({"a.htm", "c.html", "index.htm"}));

    Presenter->Answer(TMessage_Result::Yes);
    site->Menu_Action(TSite_Command::Rename_Long)->trigger();
    // The rename is carried out by an exploration, so the new names can be checked only when that
    // has ended.
    EXPECT_TRUE(site->Exploring());
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(Files_In(Folder.path()), QStringList({"a.html", "c.html", "index.html"}));
    EXPECT_EQ(site->windowTitle(),
              QStringLiteral("Site View from ") + Folder.path() + QStringLiteral("/index.html"));
    // The rows of the old names are replaced; the links keep their texts and
    // find the renamed files.
    EXPECT_EQ(Page_List_Rows(), QStringList({"a.html", "c.html", "index.html"}));
    // The pages still contain links to "a.htm", a name no longer on disk. They must show as found
    // pages and not as missing ones, with the old name as their text.
    const QStringList tree = test::Tree_Lines(*site->Tree_Model());
    EXPECT_TRUE(tree.contains(QStringLiteral("  [page] a.htm (A)"))) << tree.join('\n').toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("    [repeated] a.htm"))) << tree.join('\n').toStdString();
    ASSERT_TRUE(Select(site, QStringLiteral("a.htm (A)")));
    site->TreeViewClick();
    EXPECT_EQ(site->Status_Text(), Folder.path() + QStringLiteral("/a.html"))
        << "the link reaches the renamed file";

    Presenter->Answer(TMessage_Result::Yes);
    site->Popup_Action(TSite_Command::Rename_Short)->trigger();
    ASSERT_TRUE(Wait_Idle(site));
    // Three files this time: c.html was passed over by the first rename but ends in .html, so it
    // is renamed on the way back.
    EXPECT_EQ(Presenter->Messages().back().Text,
              "Do you really want to rename ALL *.html files to *.htm ?\n\n3 files will be renamed:\n" +
                  folder + "/index.html\n" + folder + "/a.html\n" + folder + "/c.html");
    EXPECT_EQ(Files_In(Folder.path()), QStringList({"a.htm", "c.htm", "index.htm"}));
    EXPECT_EQ(Page_List_Rows(), QStringList({"a.htm", "c.htm", "index.htm"}));
    // One question for each of the three attempts. Every file that could not be renamed would have
    // added a message of its own.
    EXPECT_EQ(Presenter->Messages().size(), 3u) << "no warning";
}

TEST_F(Site_Form_Test, A_Rename_That_Cannot_Be_Done_Warns_And_Loses_Nothing) {
    const QString htm_page = "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY>a</BODY></HTML>\n";
    struct {
        const char* name;
        bool read_only;  ///< the whole folder is read-only, else a.html is taken
    } cases[] = {{"taken", false}, {"read-only", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets a subfolder, so the files left by the first do not disturb the second.
        const QString folder = Folder.path() + '/' + each.name;
        const QString root = Write_Htm_Site(folder);
        if (!each.read_only) test::Write_File(folder, QStringLiteral("a.html"), "another page");
        TSiteForm* site = Open(root);
        ASSERT_TRUE(Wait_Idle(site));
        const QStringList files = Files_In(folder);
        const QStringList tree = test::Tree_Lines(*site->Tree_Model());
        // Messages from earlier cases stay in the list. The question of this run is therefore at
        // index asked, and its warnings start at asked + 1.
        const std::size_t asked = Presenter->Messages().size();

        // Filled only for the read-only case and only after the site was written and explored. It
        // is reset when the run is over, before the files are read back.
        std::optional<test::TRead_Only_Folder> read_only;
        if (each.read_only) {
            read_only.emplace(folder.toStdString());
            // Permissions may not bind the user running the test, such as an administrator. The
            // rename would then succeed, so the case is left out instead of failing.
            if (!read_only->Is_Read_Only()) {
                std::cout << "skipped: the folder cannot be made read-only\n";
                continue;
            }
        }
        Presenter->Answer(TMessage_Result::Yes);
        site->RenameLongClick();
        ASSERT_TRUE(Wait_Idle(site));
        read_only.reset();

        // One warning per file that kept its name; the run goes on.
        QStringList warned;
        const auto messages = Presenter->Messages();
        for (std::size_t i = asked + 1; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].Caption, "Extension not changed");
            warned << QString::fromStdString(messages[i].Text);
        }
        QStringList expected;
        // In the read-only folder both .htm files fail, in the order they were walked. With a.html
        // taken only a.htm fails, while index.htm is renamed. The file c.html needs no rename and
        // gives no warning.
        for (const char* name : each.read_only ? std::vector<const char*>{"index.htm", "a.htm"}
                                               : std::vector<const char*>{"a.htm"})
            expected << QStringLiteral("Could not change file extension of %1/%2 to .html").arg(folder, name);
        EXPECT_EQ(warned, expected);

        QFile a(folder + QStringLiteral("/a.htm"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        // The page must be whole under its old name, whichever way the rename failed.
        EXPECT_EQ(a.readAll(), htm_page.toUtf8());
        if (each.read_only) {
            EXPECT_EQ(Files_In(folder), files);
            EXPECT_EQ(site->windowTitle(), QStringLiteral("Site View from ") + root);
            EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), tree);
        } else {
            // Both a.htm and the file that held its new name remain, and only the root has changed
            // its extension.
            EXPECT_EQ(Files_In(folder), QStringList({"a.htm", "a.html", "c.html", "index.html"}));
            QFile taken(folder + QStringLiteral("/a.html"));
            ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
            EXPECT_EQ(taken.readAll(), QByteArray("another page"));
        }
    }
}

TEST_F(Site_Form_Test, Common_Links_Marked_In_The_Tree_Or_The_Page_List_Are_Hidden_At_The_Next_Exploration) {
    // Switched on after SetUp has reset the options and before the first exploration. With no
    // common link marked yet, that first tree is complete and serves as the base for the rest.
    Options().Set_Checked(TCheck_Box::HideCommonLinks, true);
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    const QStringList tree = test::Tree_Lines(*site->Tree_Model());
    const std::string picture = (Folder.path() + QStringLiteral("/pic.gif")).toStdString();
    const std::string a = (Folder.path() + QStringLiteral("/a.html")).toStdString();

    ASSERT_TRUE(Select(site, QStringLiteral("pic.gif")));
    site->Popup_Action(TSite_Command::Mark_Common_Link)->trigger();
    site->MarkAsCommonLinkClick();
    EXPECT_EQ(Options().Common_Links(), std::vector<std::string>{picture}) << "marked twice, listed once";
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), tree) << "the tree changes at the next exploration";

    auto* list = qobject_cast<TPageListForm*>(Frame.Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    ASSERT_NE(list, nullptr);
    const QStringList rows = Page_List_Rows();
    // Page_List_Rows goes through the rows in the list's own order, so a position in it is also
    // the row number to select.
    list->Select_Row(static_cast<int>(rows.indexOf(QStringLiteral("a.html"))));
    list->Command_Action(TPage_List_Command::Mark_As_Common_Link)->trigger();
    // The picture was marked first, yet a.html is expected before it, so the list does not simply
    // grow at its end.
    EXPECT_EQ(Options().Common_Links(), (std::vector<std::string>{a, picture}));

    site->RescanClick();
    ASSERT_TRUE(Wait_Idle(site));
    // Neither the picture nor a.html with what lies below it is shown.
    QStringList expected = tree;
    const int a_node = static_cast<int>(expected.indexOf(QStringLiteral("  [page] a.html (Page A)")));
    ASSERT_GE(a_node, 0);
    // Lines below a.html are indented by at least four spaces, its siblings by two. Removal
    // repeats at the same place, as the list closes up each time. Two lines go here, then a.html
    // itself and the picture, leaving 8 of the 12.
    while (a_node + 1 < expected.size() && expected[a_node + 1].startsWith(QStringLiteral("    ")))
        expected.removeAt(a_node + 1);
    expected.removeAt(a_node);
    // The count of 1 confirms that the line was there to remove; a misspelt text would otherwise
    // go unnoticed.
    ASSERT_EQ(expected.removeAll(QStringLiteral("  [image] pic.gif")), 1);
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), expected);
    EXPECT_EQ(site->Site().Pages().Index_Of(a), -1) << "a hidden common link is not walked";

    // Only while common links are hidden.
    Options().Set_Checked(TCheck_Box::HideCommonLinks, false);
    site->RescanClick();
    ASSERT_TRUE(Wait_Idle(site));
    // The links are still marked at this point. With hiding off they must have no effect, so the
    // full first tree comes back.
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), tree);
}

TEST_F(Site_Form_Test, The_Site_Menu_Joins_The_Menu_Bar_While_The_Window_Is_Active) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    // The window is made active explicitly, so the result does not depend on how the frame treats
    // a window it has just opened.
    Frame.Mdi_Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(site->parentWidget()));
    QStringList titles;
    for (QAction* action : Frame.menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Site", "&Window", "&Help"}));
    ASSERT_TRUE(Wait_Idle(site));
}

TEST_F(Site_Form_Test, A_Root_That_Does_Not_Exist_Gives_One_Missing_Node) {
    const QString root = Folder.path() + QStringLiteral("/nothing.html");
    TSiteForm* site = Open(root);
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), QStringList({"[missing-page] " + root}));
    // The missing root still counts as one page walked, and it gives no inspection comments. Its
    // node shows the bare path, as there is no title to add.
    EXPECT_EQ(site->Status_Text().toStdString(),
              std::string(Complete_Status) + "1 files with No Inspection comments.");
}

}  // namespace
}  // namespace brindle
