// The desktop as a user meets it: where windows open and come back, the
// editor's panes as its window changes, keys, the start-up window, Halt's
// question, failures that are shown, printing after an options change, and
// quitting when the options cannot be saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "app/ate_form.h"
#include "app/date_text.h"
#include "app/extended_list_view.h"
#include "app/gui_test_support.h"
#include "app/main_form.h"
#include "app/message_dialog.h"
#include "app/options_form.h"
#include "app/page_list_form.h"
#include "app/s_rich_edit.h"
#include "app/site_fixture.h"
#include "app/site_form.h"
#include "app/site_printout.h"
#include "app/site_tree_model.h"
#include "app/splash_screen.h"
#include "app/splitter.h"
#include "app/text_printer.h"
#include "app/window_places.h"
#include "options/options.h"
#include "reports/launch.h"
#include "reports/site_listing.h"
#include "support/read_only_folder.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Wait_For;

// Limit given to Wait_For where an exploration has to end. Waits for a menu, a dialog or the first
// nodes of a tree leave it out and take Wait_For's default.
constexpr int Long_Wait = 120000;

// --- Places, without windows ---------------------------------------------------

TEST(Window_Places, Fit_Inside_Keeps_The_Size_It_Can_And_Pulls_The_Rest_In) {
    // With the corner at 0,0, a right edge past 800 or a bottom edge past 500 is outside, which
    // makes the table below easy to check by hand.
    const QRect area(0, 0, 800, 500);
    struct TCase {
        QRect Given;
        QRect Fitted;
    };
    // A rectangle that sticks out is moved, not cut, as long as its size fits. In the third row
    // 700 + 300 passes 800, so the left edge becomes 800 - 300 = 500; 400 + 200 passes 500, so the
    // top becomes 500 - 200 = 300. The last row is too large both ways and is cut to the area.
    const TCase cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},        // fits: unchanged
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},        // above and left of the area
        {{700, 400, 300, 200}, {500, 300, 300, 200}},    // past the right and bottom edges
        {{5000, 4000, 300, 200}, {500, 300, 300, 200}},  // far off
        {{10, 10, 1000, 900}, {0, 0, 800, 500}},         // larger than the area
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Given.x() << "," << c.Given.y());
        EXPECT_EQ(Fit_Inside(c.Given, area), c.Fitted);
        // Checks the rule itself beside the exact result, so a wrong entry in the table cannot
        // pass as a good place.
        EXPECT_TRUE(area.contains(Fit_Inside(c.Given, area)));
    }
    // An area that does not start at 0,0: the rectangle has to move to the area's own corner,
    // 20,30, and keep its size.
    EXPECT_EQ(Fit_Inside(QRect(0, 0, 100, 100), QRect(20, 30, 400, 300)), QRect(20, 30, 100, 100));
}

// Cascade_Place takes the wanted size, the area, the corner of the window opened last and the
// step. Without a last window the new one goes to the area's corner.
TEST(Window_Places, A_New_Window_Cascades_From_The_Last_While_It_Fits) {
    const QRect area(0, 0, 800, 500);
    EXPECT_EQ(Cascade_Place({570, 300}, area, std::nullopt, 20), QRect(0, 0, 570, 300));
    EXPECT_EQ(Cascade_Place({570, 300}, area, QPoint(0, 0), 20), QRect(20, 20, 570, 300));
    // Still fits after the step: 200 + 20 + 570 = 790 of 800 across, and 150 + 20 + 300 = 470 of
    // 500 down. The next call gives 810 and 510, which is too much both ways.
    EXPECT_EQ(Cascade_Place({570, 300}, area, QPoint(200, 150), 20), QRect(220, 170, 570, 300));
    // A step that would leave the area starts again at the corner.
    EXPECT_EQ(Cascade_Place({570, 300}, area, QPoint(220, 190), 20), QRect(0, 0, 570, 300));
    // A window larger than the area gets the area's size.
    EXPECT_EQ(Cascade_Place({640, 480}, QRect(0, 0, 400, 300), QPoint(0, 0), 20), QRect(0, 0, 400, 300));
}

// The text holds left, top, width, height and a maximised flag of 0 or 1, parted by commas.
// Reading it back must give an equal place, including a negative left edge.
TEST(Window_Places, Places_Are_Written_And_Read_Back_As_Text) {
    const TWindow_Place place{QRect(-8, 12, 640, 480), true};
    EXPECT_EQ(Place_Text(place), "-8,12,640,480,1");
    EXPECT_EQ(Parse_Place(Place_Text(place)), place);
    // Text that is not exactly in this form gives no place instead of a half-read one: empty, too
    // few or too many fields, a width of zero, a negative height, a flag of 2, a letter, a space
    // inside, an empty last field.
    for (const char* bad : {"", "1,2,3,4", "1,2,3,4,0,6", "1,2,0,4,0", "1,2,3,-4,0", "1,2,3,4,2", "a,2,3,4,0",
                            "1, 2,3,4,0", "1,2,3,4,"})
        EXPECT_EQ(Parse_Place(bad), std::nullopt) << bad;
}

// --- The frame and its children ------------------------------------------------------

/// A presenter that runs a step of the test when a message comes, then
/// answers as the recording presenter would.
class TActing_Presenter final : public TMessage_Presenter {
public:
    // The hook runs before the recorder answers, so a test can look at the program while the
    // question is still open. The caller gets its answer when the hook has returned.
    TMessage_Result Present(const TMessage_Request& request) override {
        if (On_Message) On_Message(request);
        return Recorder.Present(request);
    }
    // May be empty, and then messages go straight to the recorder. A hook that captures a test's
    // locals by reference has to be cleared before they go out of scope.
    std::function<void(const TMessage_Request&)> On_Message;
    TRecording_Presenter Recorder;
};

// Gives each test a main window, its own folders and a presenter that answers questions in place
// of a user. The frame is made by its member initialiser, so it exists before SetUp resets the
// options and installs the presenter. Answers are queued on the recorder before the action that
// asks for them.
class Desktop_Use : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options();
        // The call hands back the presenter that was installed before; TearDown needs it to leave
        // the process as it was found.
        Previous_Presenter = Set_Message_Presenter(Presenter);
    }

    // The order matters: the site windows are told to stop, the wait lets their explorations end,
    // and then the frame that owns them goes. The presenter is put back after that, so a message
    // raised while the frame is destroyed still reaches the recorder.
    void TearDown() override {
        for (TSiteForm* site : Frame->Site_Windows()) site->Shut_Down();
        Wait_For([this] { return !Any_Exploring(); }, Long_Wait);
        Frame.reset();
        Set_Message_Presenter(Previous_Presenter);
        // Some tests save window places in this file. Removing it keeps them from turning up in a
        // later test that uses the same path.
        QFile::remove(QString::fromStdString(Options().File_Path()));
    }

    bool Any_Exploring() const {
        for (const TSiteForm* site : Frame->Site_Windows())
            if (site->Exploring()) return true;
        return false;
    }

    // The name becomes a folder under the test's temporary one, so a test can have several sites
    // side by side. The result is the path of the root page.
    QString Small_Site(const QString& name) { return test::Write_Small_Site(Folder.path() + '/' + name); }

    /// Opens a site and waits for its exploration to end.
    TSiteForm* Explore(const QString& root) {
        Frame->OpenNamedSite(root);
        // The window just opened is the last in the list, also when earlier sites are still open.
        TSiteForm* site = Frame->Site_Windows().back();
        // An EXPECT, since gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns one. After a timeout the caller still gets the window.
        EXPECT_TRUE(Wait_For([site] { return !site->Exploring(); }, Long_Wait));
        return site;
    }

    // Place, size and maximised state belong to the subwindow around a form, not to the form
    // itself. The result is null when the parent is not such a subwindow.
    static QMdiSubWindow* Window_Of(QWidget* child) {
        return qobject_cast<QMdiSubWindow*>(child->parentWidget());
    }

    // Subwindows are children of the viewport, so their geometry and this rectangle share one
    // coordinate system and can be compared directly.
    QRect Area() const { return Frame->Mdi_Area()->viewport()->rect(); }

    TRecording_Presenter& Messages() { return Presenter->Recorder; }

    QTemporaryDir Folder;
    QTemporaryDir Program_Folder;
    std::shared_ptr<TActing_Presenter> Presenter = std::make_shared<TActing_Presenter>();
    std::shared_ptr<TMessage_Presenter> Previous_Presenter;
    std::unique_ptr<TMainForm> Frame = std::make_unique<TMainForm>(Program_Folder.path());
};

TEST_F(Desktop_Use, Children_Open_At_Their_Size_Inside_The_Client_Area_Cascading) {
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("one")));
    // The test does not open the page list itself; it expects to find it once the exploration has
    // ended.
    auto* list = qobject_cast<TPageListForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    ASSERT_NE(list, nullptr);
    TATEForm* editor = Frame->Edit_Page(QString::fromStdString(std::string(site->Site().Root().Path())), nullptr);
    ASSERT_NE(editor, nullptr);

    const QRect area = Area();
    // Listed in the order in which they are expected to have opened, as the loop compares each
    // window's place with that of the one before it.
    const QList<QMdiSubWindow*> windows = {Window_Of(site), Window_Of(list), Window_Of(editor)};
    const TWindow_Kind kinds[] = {TWindow_Kind::Site, TWindow_Kind::Page_List, TWindow_Kind::Editor};
    for (int i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(windows[i]->geometry())) << windows[i]->geometry().x();
        // boundedTo takes the smaller width and the smaller height separately, so a window that is
        // too wide loses width but keeps its height.
        EXPECT_EQ(windows[i]->size(), Opening_Size(kinds[i]).boundedTo(area.size()));
        if (i > 0) {
            // A step down and to the right of the one before, or back at the corner.
            const QPoint step = windows[i]->pos() - windows[i - 1]->pos();
            // The length of the step is left open; what counts is that it goes equally far right
            // and down. The corner is allowed because a cascade starts again there when the next
            // step would not fit.
            EXPECT_TRUE(windows[i]->pos() == QPoint(0, 0) || (step.x() > 0 && step.x() == step.y()))
                << step.x() << "," << step.y();
        }
    }
    EXPECT_FALSE(Frame->Mdi_Area()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Frame->Mdi_Area()->verticalScrollBar()->isVisible());
}

TEST_F(Desktop_Use, In_A_Small_Frame_Children_Take_The_Client_Area_At_Most) {
    Frame->resize(420, 330);
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("small")));
    TATEForm* editor = Frame->Edit_Page(QString::fromStdString(std::string(site->Site().Root().Path())), nullptr);
    ASSERT_NE(editor, nullptr);
    const QRect area = Area();
    // Makes sure the frame really is too narrow for an editor at its opening size; otherwise the
    // checks below would hold without any fitting.
    ASSERT_LT(area.width(), Opening_Size(TWindow_Kind::Editor).width());
    for (QMdiSubWindow* window : Frame->Mdi_Area()->subWindowList()) {
        EXPECT_TRUE(area.contains(window->geometry()));
        EXPECT_LE(window->width(), area.width());
        EXPECT_LE(window->height(), area.height());
    }
    // The editor shows its message list below the source even so.
    EXPECT_GT(editor->AnnotationListView()->height(), 0);
    EXPECT_GT(editor->Source_Panel()->height(), 0);
}

TEST_F(Desktop_Use, Beside_A_Maximised_Sibling_A_New_Child_Opens_Maximised_With_A_Place_That_Fits) {
    Frame->show();
    TSiteForm* first = Explore(Small_Site(QStringLiteral("first")));
    // Has to happen before the second site opens, since the state of the sibling at that moment
    // decides how the new child appears.
    Window_Of(first)->showMaximized();
    Frame->OpenNamedSite(Small_Site(QStringLiteral("second")));
    QMdiSubWindow* second = Window_Of(Frame->Site_Windows().back());
    EXPECT_TRUE(second->isMaximized());
    // Leaving the maximised state brings out the normal place the window was given underneath.
    // That place must fit too, though nobody has seen it yet.
    second->showNormal();
    EXPECT_TRUE(Area().contains(second->geometry()));
    EXPECT_EQ(second->size(), Opening_Size(TWindow_Kind::Site).boundedTo(Area().size()));
}

TEST_F(Desktop_Use, The_Frame_And_Each_Kind_Of_Child_Come_Back_Where_They_Were) {
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("back")));
    const QRect site_place(30, 40, 500, 250);
    Window_Of(site)->setGeometry(site_place);
    QMdiSubWindow* list = Window_Of(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    list->showMaximized();
    // Five pixels in from every side, so ten less in width and in height. The result differs from
    // the place the frame opened at, and finding it again later cannot be chance.
    const QRect frame_place = Frame->geometry().adjusted(5, 5, -5, -5);
    Frame->setGeometry(frame_place);
    Presenter->Recorder.Answer(TMessage_Result::Yes);  // the quit question
    // The quit question is asked inside close(), which is why its answer is queued beforehand. A
    // result of true means that the frame agreed to close.
    ASSERT_TRUE(Frame->close());

    // In the options file, in a section of their own.
    TWindow_Places places;
    // A fresh object reads the file, so what is compared has really been written and not just kept
    // in the frame's memory.
    places.Load(Options().File_Path());
    ASSERT_TRUE(places.Place(TWindow_Kind::Site));
    EXPECT_EQ(*places.Place(TWindow_Kind::Site), (TWindow_Place{site_place, false}));
    ASSERT_TRUE(places.Place(TWindow_Kind::Page_List));
    // For the maximised list the flag alone is checked; the test never gave it a normal place of
    // its own.
    EXPECT_TRUE(places.Place(TWindow_Kind::Page_List)->Maximized);
    ASSERT_TRUE(places.Place(TWindow_Kind::Frame));
    EXPECT_EQ(places.Place(TWindow_Kind::Frame)->Geometry, frame_place);

    // The next start.
    Frame = std::make_unique<TMainForm>(Program_Folder.path());
    // Here the frame has to take its saved place, so its geometry is compared at once. The new
    // frame was built before the assignment destroyed the old one.
    Frame->Show_Frame();
    EXPECT_EQ(Frame->geometry(), frame_place);
    TSiteForm* again = Explore(Small_Site(QStringLiteral("again")));
    EXPECT_EQ(Window_Of(again)->geometry(), site_place);
    EXPECT_TRUE(Window_Of(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window))->isMaximized());
    // A second site window, with the first still open, does not cover it.
    Window_Of(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window))->showNormal();
    // The list was taken out of its maximised state first, as a new child beside a maximised one
    // would open maximised too. With the second site still at the saved place, this one has to
    // give way.
    Frame->OpenNamedSite(Small_Site(QStringLiteral("third")));
    QMdiSubWindow* third = Window_Of(Frame->Site_Windows().back());
    EXPECT_NE(third->pos(), site_place.topLeft());
    EXPECT_TRUE(Area().contains(third->geometry()));
}

TEST_F(Desktop_Use, Places_That_No_Longer_Fit_Are_Pulled_Back_Onto_The_Screen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TWindow_Places places;
    // Three screen widths to the right and two heights down, as if the frame had last stood on a
    // monitor that is now gone.
    places.Set_Place(TWindow_Kind::Frame,
                     {screen.translated(screen.width() * 3, screen.height() * 2), false});
    places.Set_Place(TWindow_Kind::Site, {QRect(5000, 4000, 4000, 3000), false});
    // The fixture has already built the frame by now, so these places can take effect no earlier
    // than Show_Frame.
    ASSERT_TRUE(places.Save(Options().File_Path()));

    Frame->Show_Frame();
    // frameGeometry includes the title bar and borders, so the decorations have to be on the
    // screen as well, not just the contents.
    EXPECT_TRUE(screen.contains(Frame->frameGeometry()));
    TSiteForm* site = Explore(Small_Site(QStringLiteral("far")));
    EXPECT_TRUE(Area().contains(Window_Of(site)->geometry()));
    // The saved 4000 by 3000 is meant to exceed the client area both ways, so the window is cut to
    // exactly the area's size.
    EXPECT_EQ(Window_Of(site)->size(), Area().size());

    // A frame last maximised comes back maximised.
    places.Set_Place(TWindow_Kind::Frame, {QRect(10, 10, 300, 200), true});
    ASSERT_TRUE(places.Save(Options().File_Path()));
    // The frame with these windows is about to be replaced, and TearDown deals just with the frame
    // it finds at the end. They have to be shut down here.
    for (TSiteForm* open : Frame->Site_Windows()) open->Shut_Down();
    Frame = std::make_unique<TMainForm>(Program_Folder.path());
    Frame->Show_Frame();
    EXPECT_TRUE(Frame->isMaximized());
}

// --- The editor's panes --------------------------------------------------------------

/// Whether the editor's panes are split by ratio, neither below its least
/// height when there is room for both.
void Expect_Split_Kept(TATEForm& editor, double ratio) {
    // Resizes reach the layout through events; without this the heights could still be those from
    // before the change.
    QApplication::processEvents();
    // The height the two panes share, without the bar between them. The ratio applies to this and
    // not to the whole.
    const int panes = editor.Panes()->height() - TSplitter::Thickness;
    const int source = editor.Source_Panel()->height();
    const int least_source = editor.Least_Source_Height();
    // The list's least height counts the bar as part of it, while the shared height above does
    // not, so the bar is taken off here too.
    const int least_list = editor.Least_List_Height() - TSplitter::Thickness;
    SCOPED_TRACE(testing::Message() << "panes " << panes << ", source " << source);
    if (panes >= least_source + least_list) {
        EXPECT_GE(source, least_source);
        EXPECT_GE(panes - source, least_list);
        const int proportional = static_cast<int>(panes * ratio);
        // The exact ratio is expected where it leaves both panes their least height. Say 300 is
        // shared and the least heights are 100 and 80: a ratio of 0.5 gives 150 and 150 and must
        // be met exactly, while 0.75 would leave the list 75, so there just the two least heights
        // are checked.
        if (proportional >= least_source && panes - proportional >= least_list) {
            EXPECT_EQ(source, proportional);
        }
    } else {
        // When there is no room for both least heights they no longer count, and the ratio alone
        // decides. The cast drops the fraction, so half of 301 is 150.
        EXPECT_EQ(source, static_cast<int>(panes * ratio));
    }
}

TEST_F(Desktop_Use, The_Editors_Split_Follows_Resize_Tile_And_Maximise) {
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("split")));
    TATEForm* editor = Frame->Edit_Page(QString::fromStdString(std::string(site->Site().Root().Path())), nullptr);
    ASSERT_NE(editor, nullptr);
    QMdiSubWindow* window = Window_Of(editor);
    Expect_Split_Kept(*editor, 0.5);

    window->resize(window->width(), Area().height());
    Expect_Split_Kept(*editor, 0.5);
    // States the even split once without the helper, so the test does not rest on the helper's
    // arithmetic alone.
    EXPECT_EQ(editor->Source_Panel()->height(), (editor->Panes()->height() - TSplitter::Thickness) / 2);

    window->showMaximized();
    Expect_Split_Kept(*editor, 0.5);
    EXPECT_GT(editor->Source_Panel()->height(), Area().height() / 3);

    Frame->WindowTileHorizontal();
    Expect_Split_Kept(*editor, 0.5);
    Frame->WindowTileVertical();
    Expect_Split_Kept(*editor, 0.5);
    Frame->WindowCascade();
    Expect_Split_Kept(*editor, 0.5);

    // A drag sets the proportion kept from then on; a short window then
    // keeps a few rows of messages however far down the bar was dragged.
    window->showNormal();
    // Tiling and cascading have changed the window's size. Going back to the opening size gives
    // the drag a known amount of room.
    window->resize(Opening_Size(TWindow_Kind::Editor).boundedTo(Area().size()));
    QApplication::processEvents();
    auto* splitter = editor->findChild<TSplitter*>();
    ASSERT_NE(splitter, nullptr);
    const int panes = editor->Panes()->height() - TSplitter::Thickness;
    const QPoint bar(splitter->width() / 2, 0);
    // The way the bar must travel to leave three quarters above it. With 400 shared and the source
    // at 200 that is 300 - 200 = 100 down.
    const int down = panes * 3 / 4 - editor->Source_Panel()->height();
    test::Send_Mouse(splitter, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
    // The first button is the one that caused the event, the second argument the buttons held
    // down. A move is caused by none while the left one is held; the release is caused by the left
    // one and leaves none.
    test::Send_Mouse(splitter, QEvent::MouseMove, bar + QPoint(0, down), Qt::NoButton, Qt::LeftButton);
    test::Send_Mouse(splitter, QEvent::MouseButtonRelease, bar + QPoint(0, down), Qt::LeftButton,
                     Qt::NoButton);
    const double ratio = editor->Split_Ratio();
    // The bar moves in whole pixels, so the ratio can land slightly beside 0.75. The checks after
    // this use the ratio as read here.
    EXPECT_NEAR(ratio, 0.75, 0.02);
    window->resize(window->width(), window->height() + 120);
    Expect_Split_Kept(*editor, ratio);
    // Now 80 shorter than before the drag was followed by the first resize. If the list has to be
    // held at its least height here, the kept ratio must still be the one the user set.
    window->resize(window->width(), window->height() - 200);
    Expect_Split_Kept(*editor, ratio);

    // Dragged below a pane's least height, the split stays where the user put it.
    const int to_top = -editor->Source_Panel()->height() + 2;
    test::Send_Mouse(splitter, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
    test::Send_Mouse(splitter, QEvent::MouseMove, bar + QPoint(0, to_top), Qt::NoButton, Qt::LeftButton);
    test::Send_Mouse(splitter, QEvent::MouseButtonRelease, bar + QPoint(0, to_top), Qt::LeftButton,
                     Qt::NoButton);
    window->resize(window->width(), window->height() + 100);
    QApplication::processEvents();
    // The window has grown by 100, yet the pane is not pushed back up to its least height: the
    // user's choice wins over the limit.
    EXPECT_LT(editor->Source_Panel()->height(), editor->Least_Source_Height());
    // Split brings back the even split and with it the least heights that the drag had overruled.
    editor->Split();
    Expect_Split_Kept(*editor, 0.5);
}

// --- Keys ----------------------------------------------------------------------------

TEST_F(Desktop_Use, Commands_Show_The_Keys_Users_Expect) {
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("keys")));
    TATEForm* editor = Frame->Edit_Page(QString::fromStdString(std::string(site->Site().Root().Path())), nullptr);
    ASSERT_NE(editor, nullptr);
    // PortableText gives the same spelling on every platform and in every language, so the strings
    // below can be fixed.
    const auto key = [](QAction* action) { return action->shortcut().toString(QKeySequence::PortableText); };
    EXPECT_EQ(key(Frame->Menu_Action(TFrame_Command::Open_Site)), "Ctrl+O");
    EXPECT_EQ(key(Frame->Menu_Action(TFrame_Command::Close_Window)), "Ctrl+W");
    EXPECT_EQ(key(Frame->Menu_Action(TFrame_Command::Exit)), "Ctrl+Q");
    EXPECT_EQ(key(editor->Menu_Action(TPage_Command::Save)), "Ctrl+S");
    EXPECT_EQ(key(editor->Menu_Action(TPage_Command::Print_Page)), "Ctrl+P");
    // The same key as in the editor. Both can have it because the active window decides which of
    // the two commands runs.
    EXPECT_EQ(key(site->Menu_Action(TSite_Command::Print_Site)), "Ctrl+P");
    EXPECT_EQ(key(site->Menu_Action(TSite_Command::Rescan)), "F5");
    EXPECT_EQ(Frame->Menu_Action(TFrame_Command::Close_Window)->text(), "&Close Window");
    EXPECT_EQ(editor->Page_Menu()->title(), "&Page");
}

TEST_F(Desktop_Use, The_Keys_Act_On_The_Active_Window) {
    Frame->show();
    Frame->activateWindow();
    // Shortcuts are matched against the active window, so keys sent before the frame is active
    // could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    TSiteForm* site = Explore(Small_Site(QStringLiteral("act")));
    const QString root = QString::fromStdString(std::string(site->Site().Root().Path()));
    TATEForm* editor = Frame->Edit_Page(root, nullptr);
    ASSERT_NE(editor, nullptr);
    editor->Editor()->setFocus();

    // Ctrl+S saves the page of the active editor.
    editor->Editor()->appendPlainText(QStringLiteral("<P>saved by key"));
    ASSERT_TRUE(editor->Modified());
    QTest::keyClick(editor->Editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor->Modified());

    // Ctrl+P shows the print dialog of the active window.
    bool printed = false;
    // A modal dialog holds up the code that opened it, so what closes it has to be arranged before
    // the key is pressed.
    test::When_Modal_Appears<QPrintDialog>([&](QPrintDialog* dialog) {
        printed = true;
        dialog->reject();
    });
    QTest::keyClick(editor->Editor(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(Wait_For([&] { return printed; }));

    // Ctrl+W asks the active window to close.
    Presenter->Recorder.Answer(TMessage_Result::No);  // do not save
    // Makes the page differ from its file again, since the save above left nothing to ask about.
    editor->Editor()->appendPlainText(QStringLiteral("<P>more"));
    // Keys go to the active window; a dialog that has closed may have left none.
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    QTest::keyClick(editor->Editor(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(Wait_For(
        [&] { return Frame->Find_Child_Window(TChild_Window_Kind::Editor_Window, root) == nullptr; }));
    ASSERT_FALSE(Messages().Messages().empty());
    EXPECT_EQ(Messages().Messages().back().Caption, "Save Changes");

    // F5 rescans the active site.
    Frame->Mdi_Area()->setActiveSubWindow(Window_Of(site));
    site->Tree_View()->setFocus();
    // Counted before the rescan. Finding exactly one more message after Ctrl+Q then also shows
    // that the rescan itself asked nothing.
    const std::size_t shown = Messages().Messages().size();
    // Connected before the key is sent, so the end of even a very short rescan is counted.
    QSignalSpy ended(site, &TSiteForm::Exploration_Ended);
    QTest::keyClick(site->Tree_View(), Qt::Key_F5);
    ASSERT_TRUE(Wait_For([&] { return ended.count() == 1; }, Long_Wait));

    // Ctrl+Q asks the quit question; Ctrl+O shows the open dialog.
    Presenter->Recorder.Answer(TMessage_Result::No);
    // The queued No keeps the frame open, which the Ctrl+O part below needs.
    QTest::keyClick(site->Tree_View(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(Messages().Messages().size(), shown + 1);
    EXPECT_EQ(Messages().Messages().back().Text, "Really Quit Brindle ?");
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    bool opened = false;
    test::When_Modal_Appears<QFileDialog>([&](QFileDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::keyClick(site->Tree_View(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(Wait_For([&] { return opened; }));
}

TEST_F(Desktop_Use, Alt_Keys_Open_The_Page_Menu_And_Never_Type_Into_The_Page) {
    Frame->show();
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    const QString root = Small_Site(QStringLiteral("alt"));
    TATEForm* editor = Frame->Edit_Page(QFileInfo(root).absoluteFilePath(), nullptr);
    ASSERT_NE(editor, nullptr);
    editor->Editor()->setFocus();
    const QString text = editor->Editor()->toPlainText();

    // The title "&Page" makes Alt+P the menu's key. The menu is hidden again at once, because an
    // open menu would take the keys that follow.
    QTest::keyClick(editor->Editor(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(Wait_For([editor] { return editor->Page_Menu()->isVisible(); }));
    editor->Page_Menu()->hide();
    QApplication::processEvents();
    // Keys with and without a menu behind them. The menu is hidden and the focus put back before
    // each one, so every key really arrives at the editor.
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Q, Qt::Key_P, Qt::Key_1}) {
        editor->Page_Menu()->hide();
        editor->Editor()->setFocus();
        QTest::keyClick(editor->Editor(), key, Qt::AltModifier);
        editor->Page_Menu()->hide();
    }
    EXPECT_EQ(editor->Editor()->toPlainText(), text);
    EXPECT_FALSE(editor->Modified());
    // Plain letters still type.
    QTest::keyClick(editor->Editor(), Qt::Key_Z);
    // Shows that the editor was still taking keys all along; otherwise the unchanged text above
    // would prove nothing.
    EXPECT_TRUE(editor->Modified());
}

TEST(Splash_Screen, Enter_And_Esc_Close_It_Once_Ready_And_So_Does_Using_Another_Window) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        TSplashScreen splash;
        splash.show();
        // Sent before Ready, when the window must ignore it. The same key closes the window after
        // Ready.
        QTest::keyClick(&splash, key);
        EXPECT_TRUE(splash.isVisible()) << "not before the start-up is over";
        splash.Ready();
        QTest::keyClick(static_cast<QWidget*>(splash.OK_Button()), key);
        EXPECT_FALSE(splash.isVisible()) << key;
    }
    QWidget frame;
    frame.show();
    TSplashScreen splash;
    splash.show();
    splash.Ready();
    // The click goes to a different widget of the same program, not to the start-up window, and
    // must close it all the same.
    QTest::mouseClick(&frame, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
}

// --- Halt's question -----------------------------------------------------------------------

TEST_F(Desktop_Use, The_Walk_Waits_While_Halts_Question_Is_Open) {
    test::Reset_Options(test::Large_Site_Depth);
    const QString root = test::Write_Large_Site(Folder.path() + QStringLiteral("/large"));
    for (const TMessage_Result answer : {TMessage_Result::No, TMessage_Result::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Slowed until the test acts, so that the walk is far from its end.
        Frame->OpenNamedSite(root);
        TSiteForm* site = Frame->Site_Windows().back();
        // Slowed just until some nodes are there, then set back to full speed before Halt. A walk
        // that went on during the question would then add plenty of nodes and be noticed.
        site->Slow_Down();
        ASSERT_TRUE(
            Wait_For([site] { return site->Tree_Model()->Node_Count() >= 20 || !site->Exploring(); }));
        // The wait above also ends when the exploration does, so this tells a walk in progress
        // from one that finished too early.
        ASSERT_TRUE(site->Exploring());
        site->Speed_Up();

        // If the hook never ran, both counts would stay at -1 and compare equal; the flag below
        // would then still be false and fail the test.
        int nodes_settled = -1;
        int nodes_later = -1;
        bool exploring = false;
        // Runs while the question is open. qWait keeps handling events, so nodes sent by a walk
        // that had not stopped would still reach the tree and change the second count.
        Presenter->On_Message = [&](const TMessage_Request&) {
            QTest::qWait(150);  // the page being walked ends
            nodes_settled = site->Tree_Model()->Node_Count();
            QTest::qWait(400);
            nodes_later = site->Tree_Model()->Node_Count();
            exploring = site->Exploring();
        };
        Presenter->Recorder.Answer(answer);
        site->Button(TSite_Command::Halt)->trigger();
        // The hook refers to locals of this round by reference, so it must not outlive them. By
        // now trigger() has returned and the question is answered.
        Presenter->On_Message = nullptr;
        EXPECT_TRUE(exploring);
        EXPECT_EQ(nodes_later, nodes_settled);
        ASSERT_TRUE(Wait_For([site] { return !site->Exploring(); }, Long_Wait));
        const std::string status = site->Status_Text().toStdString();
        if (answer == TMessage_Result::Yes) {
            // rfind with position 0 can match at the very start alone, so this tests for a prefix;
            // the rest of the status text is left open.
            EXPECT_EQ(status.rfind(Terminated_Status, 0), 0u) << status;
        } else {
            EXPECT_EQ(status.rfind(Complete_Status, 0), 0u) << status;
            // After No the walk has to go on where it paused and still find every page of the
            // site.
            EXPECT_EQ(site->Site().Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
        }
    }
}

// --- Failures that are shown --------------------------------------------------------------

TEST_F(Desktop_Use, A_Browser_That_Cannot_Be_Started_Is_Named_In_A_Box) {
    // Gives the help command a page to open, so the failure comes from the browser and not from a
    // lacking file.
    test::Write_File(Program_Folder.path(), QStringLiteral("brindle.html"), "<HTML></HTML>\n");
    Options().Set_Program_Path(TProgram::Browser1, "/nonexistent/folder/browser");
    Frame->HelpContents();
    Frame->VisitWebSiteClick();
    // Put back before the first ASSERT, which would leave the function early and keep the bad path
    // in the shared options.
    Options().Reset_Program_Path(TProgram::Browser1);
    const auto messages = Messages().Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const TMessage_Request& message : messages) {
        EXPECT_EQ(message.Caption, "Application Not Started");
        EXPECT_EQ(message.Kind, TMessage_Kind::Warning);
        EXPECT_EQ(message.Text.rfind(
                      "Failed to start requested application; /nonexistent/folder/browser for file ", 0),
                  0u);
        EXPECT_NE(message.Text.find("there is no such file"), std::string::npos) << message.Text;
        EXPECT_NE(message.Text.find("Options / Applications"), std::string::npos) << message.Text;
    }
    // The messages come in the order of the calls: first the help page, then the web site.
    EXPECT_NE(messages[0].Text.find("brindle.html"), std::string::npos);
    EXPECT_NE(messages[1].Text.find(std::string(Maker_Web_Page)), std::string::npos);
}

TEST_F(Desktop_Use, Printing_After_A_Depth_Change_Redraws_First_And_Then_Prints_It_All) {
    test::Reset_Options(0);
    TSiteForm* site = Explore(Small_Site(QStringLiteral("print")));
    // The site was explored with a depth of 0, and the options now ask for 1. The tree lacks what
    // the deeper listing needs, so no whole listing can be made from it.
    Options().Set_Number(TNumber_Option::Depth, 1);
    ASSERT_FALSE(Whole_Site_Listing(site->Site(), Options()));

    // Printed directly, the listing that cannot be finished prints nothing.
    const QString cut = Folder.path() + QStringLiteral("/cut.pdf");
    {
        // The inner block destroys the printer before the file is looked for, so output held back
        // until then would show up as well.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cut);
        Print_Site(printer, site->Site(), Options());
    }
    EXPECT_FALSE(QFile::exists(cut));
    ASSERT_EQ(Messages().Messages().size(), 1u);
    EXPECT_EQ(Messages().Messages()[0].Text,
              "Exception handled at 3/900: Aborting Print. Site Print Failure");

    // "Print Site..." draws the site again and prints once that has ended,
    // here into the PDF file the dialog offers beside the root page.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    const QString pdf = Folder.path() + QStringLiteral("/print/index-site.pdf");
    // accept is queued rather than called, so it runs once the dialog is back in its own event
    // loop and not in the middle of appearing.
    test::When_Modal_Appears<QPrintDialog>(
        [](QPrintDialog* dialog) { QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection); });
    site->Menu_Action(TSite_Command::Print_Site)->trigger();
    // The command has returned but nothing is printed yet: the site is being explored again with
    // the new depth first.
    EXPECT_TRUE(site->Exploring());
    ASSERT_TRUE(Wait_For([&] { return QFile::exists(pdf) && !site->Exploring(); }, Long_Wait));
    // Leaves time for a late message to arrive; the single one expected is still that of the
    // direct print above.
    QTest::qWait(50);
    EXPECT_EQ(Messages().Messages().size(), 1u) << "no second failure";
    const std::string text = test::Output_Of("pdftotext -layout '" + pdf.toStdString() + "' -");
    EXPECT_NE(text.find("a.html (Page A)"), std::string::npos) << text;
    // The leading blanks are part of the check: with -layout the text keeps its indentation, which
    // shows this link below its page.
    EXPECT_NE(text.find("            b.html#sec"), std::string::npos) << text;
}

TEST_F(Desktop_Use, Quitting_When_The_Options_Cannot_Be_Saved_Asks_Whether_To_Quit_Without_Them) {
    const QString file = QString::fromStdString(Options().File_Path());
    // Saved while the folder can still be written. The link added below is then a change that
    // exists just in memory.
    Options().Save_Options();
    Frame->OptionsItemClick();
    Options().Add_Common_Link("/site/lost.html");
    // Lives until the test ends, so every attempt to save below fails. An account that may write
    // despite the folder's permissions skips the test.
    const test::TRead_Only_Folder read_only(QFileInfo(file).absolutePath().toStdString());
    if (!read_only.Is_Read_Only()) GTEST_SKIP() << "the configuration folder cannot be made read-only";
    QSignalSpy closed(Frame.get(), &TMainForm::Closed);

    // File / Exit: No stays, with the options window and the change.
    Presenter->Recorder.Answer(TMessage_Result::OK);
    // Answers are used in the order they were queued: OK is for the box that reports the failed
    // save, No for the question whether to quit without it.
    Presenter->Recorder.Answer(TMessage_Result::No);
    Frame->FileExit();
    auto messages = Messages().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Caption, "Error");
    EXPECT_EQ(messages[1].Caption, "About to leave Brindle");
    EXPECT_EQ(messages[1].Text, Quit_Without_Saving_Question);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(Frame->Options_Form()->isVisible());
    // The added link must still count as unsaved, so that the user can try again.
    EXPECT_TRUE(Options().Options_Changed());

    // The close box asks the quit question first, then the same.
    Presenter->Recorder.Answer(TMessage_Result::Yes);
    Presenter->Recorder.Answer(TMessage_Result::OK);
    Presenter->Recorder.Answer(TMessage_Result::No);
    // Three answers are used up here: Yes to the quit question, OK to the error, No to leaving
    // without the options. The last one cancels a close that had already been agreed to.
    EXPECT_FALSE(Frame->close());
    EXPECT_EQ(closed.count(), 0);

    // Yes quits, without a second question.
    Presenter->Recorder.Answer(TMessage_Result::OK);
    Presenter->Recorder.Answer(TMessage_Result::Yes);
    const std::size_t shown = Messages().Messages().size();
    Frame->FileExit();
    messages = Messages().Messages();
    // Two messages and no more: the error and the question. Choosing Exit and then Yes must not
    // lead to the ordinary quit question as well.
    ASSERT_EQ(messages.size(), shown + 2);
    EXPECT_EQ(messages[shown + 1].Text, Quit_Without_Saving_Question);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(Frame->Options_Form()->isVisible());
}

// --- Small things ---------------------------------------------------------------------

TEST(Date_Text, Reports_Write_Dates_As_The_Page_List_Shows_Them) {
    const QDate date(2026, 12, 17);
    // A time of exactly midnight is left out, so the text is the same as the short date alone.
    const std::string midnight = Report_Date_Time_Text(QDateTime(date, QTime(0, 0)));
    EXPECT_EQ(midnight, Short_Date_Text(date).toStdString());
    const std::string later = Report_Date_Time_Text(QDateTime(date, QTime(14, 5, 9)));
    EXPECT_EQ(later.rfind(Short_Date_Text(date).toStdString() + " ", 0), 0u) << later;
    // More than the date and the blank after it, so a time really follows.
    EXPECT_GT(later.size(), midnight.size() + 1);
}

TEST_F(Desktop_Use, Save_Page_As_Starts_In_The_Pages_Folder_With_Its_Name) {
    // Made absolute so that it can be compared with the absolute folder the dialog reports.
    const QString root = QFileInfo(Small_Site(QStringLiteral("saveas"))).absoluteFilePath();
    TATEForm* editor = Frame->Edit_Page(root, nullptr);
    ASSERT_NE(editor, nullptr);
    QString folder;
    QString name;
    test::When_Modal_Appears<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        // Looks up the name field of Qt's own file dialog by its object name. If there is no such
        // field the name stays empty and the last check fails.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
        dialog->reject();
    });
    // Returns after the dialog has been rejected, so both strings are filled in by the time they
    // are compared.
    editor->Save_As();
    EXPECT_EQ(folder, QFileInfo(root).absolutePath());
    EXPECT_EQ(name, QFileInfo(root).fileName());
}

TEST_F(Desktop_Use, Printouts_Keep_Off_The_Edges_Of_The_Paper) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Folder.path() + QStringLiteral("/margins.pdf"));
    // Asks for no margins at all, the case in which lines would run to the very edge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    ASSERT_TRUE(Print_Lines(printer, {Plain_Print_Line("a line")}));
    // Read from the same printer after printing, so it shows the margins that Print_Lines has set
    // and not those asked for above.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    // The small allowance covers rounding when the margins are converted between units.
    for (const double side : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        EXPECT_GE(side, Least_Print_Margin_Mm - 0.01);
}

TEST_F(Desktop_Use, Boxes_Show_The_Whole_Caption_And_The_Programs_Picture) {
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    TMessage_Request request;
    request.Kind = TMessage_Kind::Confirmation;
    request.Caption = "About to leave Brindle";
    request.Text = "Really Quit Brindle ?";
    request.Buttons = Button_Bit(TMessage_Button::Yes) | Button_Bit(TMessage_Button::No);
    TMessage_Dialog dialog(request, nullptr);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // The window system draws the caption, so its real width is not known here. The same font in
    // bold serves as a generous measure.
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("About to leave Brindle")));
}

TEST_F(Desktop_Use, A_Right_Click_Shows_The_Nodes_Path_In_The_Status_Bar) {
    Frame->show();
    TSiteForm* site = Explore(Small_Site(QStringLiteral("right")));
    QTreeView* tree = site->Tree_View();
    const QModelIndex root = site->Tree_Model()->index(0, 0);
    // Searches the whole tree from the root and stops at the first hit. The match is on the
    // beginning, as a node's text may go on after the file name.
    const QModelIndexList found = site->Tree_Model()->match(root, Qt::DisplayRole, QStringLiteral("a.html"),
                                                            1, Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    const QModelIndex child = found.front();
    // Selects the root first and notes its status, so the right click below has to change both the
    // selection and the text.
    tree->setCurrentIndex(root);
    site->TreeViewClick();
    const QString root_status = site->Status_Text();
    // A node outside the visible part has no useful rectangle, so it is scrolled into view before
    // its centre is taken.
    tree->scrollTo(child);
    // Stands for the right click; the position is in the coordinates of the tree's viewport, as
    // visualRect gives it.
    emit tree->customContextMenuRequested(tree->visualRect(child).center());
    site->Selection_Popup()->hide();
    EXPECT_NE(site->Status_Text(), root_status);
    EXPECT_EQ(site->Status_Text().toStdString(), site->Selected_Link()->Path);
}

}  // namespace
}  // namespace brindle
