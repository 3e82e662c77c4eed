#include "app/site_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <string>

#include "app/gui_test_support.h"
#include "app/main_form.h"
#include "app/site_fixture.h"
#include "app/site_tree_model.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Wait_For;

constexpr int Long_Wait = 120000;

class Site_Form_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options();
    }

    void TearDown() override {
        // Let every exploration end before the frame goes.
        for (TSiteForm* site : Frame.Site_Windows()) site->Shut_Down();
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
        return Frame.Site_Windows().back();
    }

    static bool Wait_Idle(TSiteForm* site) {
        return Wait_For([site] { return !site->Exploring(); }, Long_Wait);
    }

    /// Waits until the tree of a running exploration holds some nodes.
    static bool Wait_Running(TSiteForm* site, int nodes = 20) {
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
        test::Reset_Options(test::Large_Site_Depth);
        return test::Write_Large_Site(Folder.path());
    }

    /// Selects the node whose text is text, anywhere in the tree.
    static bool Select(TSiteForm* site, const QString& text) {
        const QModelIndexList found = site->Tree_Model()->match(
            site->Tree_Model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) return false;
        site->Tree_View()->setCurrentIndex(found.front());
        return true;
    }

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
    const QModelIndex a = model.index(0, 0, root);
    EXPECT_TRUE(site->Tree_View()->isExpanded(root));
    EXPECT_FALSE(site->Tree_View()->isExpanded(a));
}

TEST_F(Site_Form_Test, A_Click_Shows_The_Path_And_Anchor_Of_The_Node) {
    const QString root = test::Write_Small_Site(Folder.path());
    TSiteForm* site = Open(root);
    ASSERT_TRUE(Wait_Idle(site));
    ASSERT_TRUE(Select(site, QStringLiteral("b.html#sec (B)")));
    site->TreeViewClick();
    EXPECT_EQ(site->Status_Text(), Folder.path() + QStringLiteral("/b.html#sec"));
    ASSERT_TRUE(Select(site, QStringLiteral("pic.gif")));
    site->TreeViewClick();
    EXPECT_EQ(site->Status_Text(), Folder.path() + QStringLiteral("/pic.gif"));
}

TEST_F(Site_Form_Test, Tool_Bar_And_Site_Menu_Follow_The_Exploration) {
    TSiteForm* site = Open(Large_Site());
    const auto enabled = [site](TSite_Command command) { return site->Button(command)->isEnabled(); };
    const auto menu_enabled = [site](TSite_Command command) {
        return site->Menu_Action(command)->isEnabled();
    };

    ASSERT_TRUE(Wait_Running(site));
    EXPECT_FALSE(enabled(TSite_Command::Rescan));
    EXPECT_FALSE(enabled(TSite_Command::Redraw));
    EXPECT_TRUE(enabled(TSite_Command::Idle));
    EXPECT_FALSE(enabled(TSite_Command::Resume));
    EXPECT_TRUE(enabled(TSite_Command::Halt));
    for (const TSite_Command command :
         {TSite_Command::Rescan, TSite_Command::Redraw, TSite_Command::Rename_Long,
          TSite_Command::Rename_Short, TSite_Command::Print_Site})
        EXPECT_FALSE(menu_enabled(command)) << Site_Command_Row(command).Menu_Caption;
    EXPECT_TRUE(menu_enabled(TSite_Command::Open_Site));
    EXPECT_TRUE(menu_enabled(TSite_Command::Close_Site));

    site->Button(TSite_Command::Idle)->trigger();
    EXPECT_TRUE(site->Site().Slowed());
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
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Complete_Status, 0), 0u);
}

TEST_F(Site_Form_Test, A_Slowed_Exploration_Still_Ends) {
    TSiteForm* site = Open(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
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
    site->SelectionPopupPopup();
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
    for (const TSite_Command command : {TSite_Command::Make_Root, TSite_Command::Make_Root_New,
                                        TSite_Command::Mark_Common_Link, TSite_Command::Open_File})
        EXPECT_FALSE(popup(command)->isEnabled()) << Site_Command_Row(command).Popup_Caption;
    EXPECT_TRUE(popup(TSite_Command::Rescan)->isEnabled());
    EXPECT_TRUE(popup(TSite_Command::Options)->isEnabled());
}

TEST_F(Site_Form_Test, Halt_Answered_Yes_Ends_The_Exploration_Early) {
    TSiteForm* site = Open_Slowed(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
    site->Speed_Up();
    Presenter->Answer(TMessage_Result::Yes);
    site->Button(TSite_Command::Halt)->trigger();
    ASSERT_TRUE(Wait_Idle(site));

    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "Are you sure ?");
    EXPECT_EQ(Presenter->Messages()[0].Text, "Really Abort Site Exploration ?");
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Terminated_Status, 0), 0u);
    EXPECT_LT(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
    EXPECT_TRUE(site->Button(TSite_Command::Rescan)->isEnabled());
}

TEST_F(Site_Form_Test, Halt_Answered_No_Lets_The_Exploration_Finish) {
    TSiteForm* site = Open(Large_Site());
    ASSERT_TRUE(Wait_Running(site));
    Presenter->Answer(TMessage_Result::No);
    site->Button(TSite_Command::Halt)->trigger();
    ASSERT_TRUE(Wait_Idle(site));
    EXPECT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(site->Status_Text().toStdString().rfind(Complete_Status, 0), 0u);
    EXPECT_EQ(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
}

TEST_F(Site_Form_Test, Closing_During_An_Exploration_Stops_It_And_Then_Closes) {
    const QString root = Large_Site();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TSiteForm* site = Open_Slowed(root);
        QPointer<TSiteForm> watched(site);
        ASSERT_TRUE(Wait_Running(site, 1 + round * 10));
        Presenter->Answer(TMessage_Result::Yes);
        auto* frame_window = qobject_cast<QMdiSubWindow*>(site->parentWidget());
        ASSERT_NE(frame_window, nullptr);
        frame_window->close();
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
    for (TSiteForm* site : sites) ASSERT_TRUE(site->Exploring());
    for (TSiteForm* site : sites) ASSERT_TRUE(Wait_Idle(site));
    const QStringList first = test::Tree_Lines(*sites[0]->Tree_Model());
    for (TSiteForm* site : sites) {
        EXPECT_EQ(test::Tree_Lines(*site->Tree_Model()), first);
        EXPECT_EQ(site->Status_Text(), sites[0]->Status_Text());
    }
}

TEST_F(Site_Form_Test, Rescan_And_Redraw_Rebuild_The_Same_Tree) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
    ASSERT_TRUE(Wait_Idle(site));
    const QStringList tree = test::Tree_Lines(*site->Tree_Model());
    site->SpeedRedrawClick();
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

    ASSERT_TRUE(Select(site, QStringLiteral("index.html (Home)")));
    site->MakeRootNewClick();
    ASSERT_EQ(Frame.Site_Windows().size(), 2u);
    ASSERT_TRUE(Wait_Idle(Frame.Site_Windows().back()));
}

TEST_F(Site_Form_Test, The_Site_Menu_Joins_The_Menu_Bar_While_The_Window_Is_Active) {
    TSiteForm* site = Open(test::Write_Small_Site(Folder.path()));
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
    EXPECT_EQ(site->Status_Text().toStdString(),
              std::string(Complete_Status) + "1 files with No Inspection comments.");
}

}  // namespace
}  // namespace brindle
