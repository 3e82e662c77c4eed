/*
 * Drives a complete main window through its menu, tool buttons, child windows and dialogs, and
 * checks what appears on screen, which programs would be started and what reaches the disk. The
 * fixture gives a test its own folders, a frame, and a presenter that records message boxes and
 * returns answers queued beforehand. The options object is shared by the frame, its windows and
 * the tests, so it is reset before a test begins. Explorations go on while a test runs: a test
 * that needs their results waits until Any_Exploring is false, and TearDown stops them before the
 * fixture is destroyed.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/ate_form.h"
#include "app/gui_test_support.h"
#include "app/options_form.h"
#include "app/page_list_form.h"
#include "app/printer_setup.h"
#include "app/s_rich_edit.h"
#include "app/site_fixture.h"
#include "app/site_form.h"
#include "app/site_tree_model.h"
#include "options/options.h"
#include "reports/launch.h"
#include "support/read_only_folder.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Wait_For;

// In milliseconds, so two minutes. Wait_For returns as soon as its condition holds; the full time
// passes only when an exploration fails to end.
constexpr int Long_Wait = 120000;

using test::Output_Of;

/// Whether the first page of a PDF file is wider than it is high (pdfinfo's
/// "Page size:  W x H pts").
bool Landscape_Pdf(const std::string& pdf) {
    const std::string info = Output_Of("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Page size:");
    // Also the way out when pdfinfo could not run or read the file: its output then lacks the
    // label and the answer is false.
    if (at == std::string::npos) return false;
    // The label "Page size:" is 10 characters long. From the rest, such as "  842 x 595 pts", the
    // stream reads 842, then "x" into times, then 595, and 842 > 595 means landscape.
    std::istringstream fields(info.substr(at + 10));
    double width = 0, height = 0;
    std::string times;
    fields >> width >> times >> height;
    return width > height;
}

/// Records the programs it is asked to start, each as its path followed by
/// its arguments; installed for the process while it lives.
class TRecording_Launcher final : public TProcess_Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string&) override {
        Started.push_back(program);
        for (const std::string& argument : arguments) Started.push_back(argument);
        // Reports success without starting anything, so the calling code goes on as if the program
        // had come up.
        return true;
    }
    // One flat list over all starts: two programs started with one argument each leave four
    // entries, program, argument, program, argument.
    std::vector<std::string> Started;
};

/// Installs a recording launcher for the life of the object.
class TScoped_Recording_Launcher {
public:
    // Set_Process_Launcher hands back the launcher it replaces; keeping it lets the destructor put
    // it back, so one test's recorder does not stay installed for the next.
    TScoped_Recording_Launcher() : Previous(Set_Process_Launcher(Launcher)) {}
    ~TScoped_Recording_Launcher() { Set_Process_Launcher(Previous); }
    // Not copyable, since a second object would restore Previous a second time, possibly over a
    // launcher installed in between.
    TScoped_Recording_Launcher(const TScoped_Recording_Launcher&) = delete;
    TScoped_Recording_Launcher& operator=(const TScoped_Recording_Launcher&) = delete;
    const std::vector<std::string>& Started() const { return Launcher->Started; }

private:
    // Must stay declared before Previous: members are initialised in the order of declaration, and
    // the initialiser of Previous already passes Launcher on.
    std::shared_ptr<TRecording_Launcher> Launcher = std::make_shared<TRecording_Launcher>();
    std::shared_ptr<TProcess_Launcher> Previous;
};

class Main_Form_Test : public ::testing::Test {
protected:
    // The frame is a member with an initialiser, so it has been built by the time this runs; the
    // reset acts on options that a live frame is already using.
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options();
    }

    void TearDown() override {
        // All sites are told to stop first and waited for together afterwards. Wait_For keeps the
        // event loop running meanwhile, and its result is not checked here.
        for (TSiteForm* site : Frame->Site_Windows()) site->Shut_Down();
        Wait_For([this] { return !Any_Exploring(); }, Long_Wait);
    }

    // True as soon as one site is still at work. Without site windows it is false, so a wait on it
    // ends at once.
    bool Any_Exploring() const {
        for (const TSiteForm* site : Frame->Site_Windows())
            if (site->Exploring()) return true;
        return false;
    }

    /// A small site of its own in folder/name.
    QString Small_Site(const QString& name) { return test::Write_Small_Site(Folder.path() + '/' + name); }

    /// The texts of the File menu from "E&xit" on ("-" for a separator).
    QStringList File_Menu_Tail() const {
        QStringList texts;
        bool after_exit = false;
        for (QAction* action : Frame->File_Menu()->actions()) {
            // Exit itself is left out, as the flag is set in the branch that adds nothing. With
            // two sites in the history the result is "-", first root, second root.
            if (action == Frame->Menu_Action(TFrame_Command::Exit))
                after_exit = true;
            else if (after_exit)
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    QTemporaryDir Folder;
    // Empty at first, so the frame finds no help page until a test writes brindle.html here.
    QTemporaryDir Program_Folder;
    TScoped_Recording_Presenter Presenter;
    // Declared last and therefore destroyed first, while the folders and the presenter that its
    // windows may use still exist.
    std::unique_ptr<TMainForm> Frame = std::make_unique<TMainForm>(Program_Folder.path());
};

TEST_F(Main_Form_Test, Starts_With_No_Site_And_Close_All_Disabled) {
    EXPECT_EQ(Frame->windowTitle(), QStringLiteral("Brindle - Web Site Validation"));
    EXPECT_EQ(Frame->size(), QSize(800, 600));
    EXPECT_TRUE(Frame->Site_Windows().empty());
    EXPECT_FALSE(Frame->Menu_Action(TFrame_Command::Close_All)->isEnabled());
    // The folder was handed over without a closing slash; the frame adds it, so file names can be
    // appended directly.
    EXPECT_EQ(Frame->Program_Directory(), Program_Folder.path() + '/');
}

TEST_F(Main_Form_Test, Hints_Split_Into_Tool_Tip_And_Status_Line) {
    QAction* options = Frame->Button(TFrame_Command::Options);
    EXPECT_EQ(options->toolTip(), QStringLiteral("Options"));
    EXPECT_EQ(options->statusTip(), QStringLiteral("Set User Options"));
    // This button shows the same text in both places, while Print Setup below leaves the status
    // line empty.
    QAction* tile = Frame->Button(TFrame_Command::Tile_Vertical);
    EXPECT_EQ(tile->toolTip(), QStringLiteral("Tile Vertically"));
    EXPECT_EQ(tile->statusTip(), QStringLiteral("Tile Vertically"));
    EXPECT_EQ(Frame->Button(TFrame_Command::Print_Setup)->statusTip(), QString());
    EXPECT_EQ(Frame->Menu_Action(TFrame_Command::Open_Site)->statusTip(),
              QStringLiteral("Open an existing file"));
    // A command without a tool button gives a null pointer, so Button's result cannot be used
    // unchecked for every command; Close All is reached through the menu.
    EXPECT_EQ(Frame->Button(TFrame_Command::Close_All), nullptr);
}

TEST_F(Main_Form_Test, File_History_Keeps_The_Last_Four_Sites_Oldest_First) {
    QStringList roots;
    for (int i = 0; i < 5; ++i) roots << Small_Site(QStringLiteral("site%1").arg(i));
    for (const QString& root : roots) Frame->OpenNamedSite(root);

    // Five sites are opened and four are kept, so site0 falls out and mid(1) leaves site1 to
    // site4.
    EXPECT_EQ(Frame->History_Items(), roots.mid(1));
    QStringList expected = {QStringLiteral("-")};
    for (const QString& root : roots.mid(1)) expected << root;
    EXPECT_EQ(File_Menu_Tail(), expected);
    EXPECT_TRUE(Frame->Menu_Action(TFrame_Command::Close_All)->isEnabled());

    // The same root again: once in the history, at the end; a window of its own.
    Frame->OpenNamedSite(roots[2]);
    // From 1, 2, 3, 4 the entry 2 moves to the end, giving 1, 3, 4, 2. Nothing is dropped, because
    // the repeated root takes up no additional place.
    EXPECT_EQ(Frame->History_Items(), QStringList({roots[1], roots[3], roots[4], roots[2]}));
    EXPECT_EQ(Frame->Site_Windows().size(), 6u);

    // Choosing an entry opens that root again and moves it to the end.
    for (QAction* action : Frame->File_Menu()->actions())
        if (action->data().toString() == roots[1]) action->trigger();
    // Entry 1 goes from the front to the end: 1, 3, 4, 2 becomes 3, 4, 2, 1. The window count
    // rises again, since choosing an entry does not look for a window already showing that root.
    EXPECT_EQ(Frame->History_Items(), QStringList({roots[3], roots[4], roots[2], roots[1]}));
    EXPECT_EQ(Frame->Site_Windows().size(), 7u);
    // The history has changed several times by now; its separator must not have been added again
    // with each change.
    EXPECT_EQ(File_Menu_Tail().count(QStringLiteral("-")), 1);
}

TEST_F(Main_Form_Test, The_Open_Dialog_Opens_The_Chosen_Page_And_Remembers_Its_Folder) {
    const QString root = Small_Site(QStringLiteral("chosen"));
    // Has to be armed before FileOpen, which does not return until the dialog is closed. The
    // polling timer fires inside the dialog's own event loop.
    test::When_Modal_Appears<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open the page you want to explore from..."));
        test::Choose_In_File_Dialog(dialog, root);
    });
    Frame->FileOpen();
    ASSERT_EQ(Frame->Site_Windows().size(), 1u);
    EXPECT_EQ(Frame->History_Items().back(), root);
    // The folder is stored with a closing slash and without the page's name.
    EXPECT_EQ(Options().Last_Directory(), (Folder.path() + QStringLiteral("/chosen/")).toStdString());

    // Cancelled: nothing changes.
    const QStringList history = Frame->History_Items();
    // The rejection is queued, so it is carried out after this handler has returned to the
    // dialog's loop.
    test::When_Modal_Appears<QFileDialog>(
        [](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection); });
    Frame->FileOpen();
    EXPECT_EQ(Frame->Site_Windows().size(), 1u);
    EXPECT_EQ(Frame->History_Items(), history);
}

TEST_F(Main_Form_Test, The_Quit_Question_Decides_Whether_Brindle_Ends) {
    Frame->OpenNamedSite(Small_Site(QStringLiteral("one")));
    QSignalSpy closed(Frame.get(), &TMainForm::Closed);

    // The answer is queued first because close() asks its question before it returns.
    Presenter->Answer(TMessage_Result::No);
    EXPECT_FALSE(Frame->close());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(Frame->Site_Windows().size(), 1u);
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "About to leave Brindle");
    EXPECT_EQ(Presenter->Messages()[0].Text, "Really Quit Brindle ?");

    // While a site is exploring, the end of the program is put off until it stops. Waiting here
    // lets the next close() succeed at once and return true.
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    Presenter->Answer(TMessage_Result::Yes);
    EXPECT_TRUE(Frame->close());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Main_Form_Test, Quitting_Asks_To_Save_Edited_Pages) {
    const QString root = Small_Site(QStringLiteral("edited"));
    TATEForm* editor = Frame->Edit_Page(root, nullptr);
    ASSERT_NE(editor, nullptr);
    editor->Editor()->appendPlainText(QStringLiteral("<P>more"));
    // Without a change in the editor the question about saving would not be asked, and the second
    // answer below would go unused.
    ASSERT_TRUE(editor->Modified());
    QSignalSpy closed(Frame.get(), &TMainForm::Closed);

    Presenter->Answer(TMessage_Result::Yes);  // quit
    Presenter->Answer(TMessage_Result::No);   // do not save
    EXPECT_TRUE(Frame->close());
    EXPECT_EQ(closed.count(), 1);
    // The order matters as well as the number: the quit question comes first, then the one for the
    // edited page.
    ASSERT_EQ(Presenter->Messages().size(), 2u);
    EXPECT_EQ(Presenter->Messages()[1].Text, "Save changes to " + root.toStdString() + " ?");
}

TEST_F(Main_Form_Test, Quitting_While_Sites_Explore_Waits_For_Them_To_Stop) {
    // The site has to be large enough for both explorations to be running still when the frame is
    // asked to close; the assertion on Any_Exploring confirms it.
    test::Reset_Options(test::Large_Site_Depth);
    const QString root = test::Write_Large_Site(Folder.path());
    Frame->OpenNamedSite(root);
    Frame->OpenNamedSite(root);
    QSignalSpy closed(Frame.get(), &TMainForm::Closed);
    ASSERT_TRUE(Any_Exploring());

    Presenter->Answer(TMessage_Result::Yes);
    // The result is not checked, because with sites still exploring the end comes later: Closed is
    // emitted from the event loop once they have stopped.
    Frame->close();
    ASSERT_TRUE(Wait_For([&] { return closed.count() == 1; }, Long_Wait));
    EXPECT_FALSE(Any_Exploring());
    // Only the quit question was asked.
    EXPECT_EQ(Presenter->Messages().size(), 1u);
}

TEST_F(Main_Form_Test, The_Frame_Can_Go_While_Sites_Explore) {
    test::Reset_Options(test::Large_Site_Depth);
    const QString root = test::Write_Large_Site(Folder.path());
    for (int round = 0; round < 3; ++round) {
        Frame->OpenNamedSite(root);
        TSiteForm* site = Frame->Site_Windows().back();
        // Slowed, the exploration is sure to be running when the frame goes.
        site->Slow_Down();
        // The thresholds are 0, 10 and 20 nodes, so that the three rounds take the frame away at
        // different stages of the exploration.
        ASSERT_TRUE(Wait_For([&] { return site->Tree_Model()->Node_Count() > round * 10; }, Long_Wait));
        ASSERT_TRUE(site->Exploring());
        // The new frame is built before the assignment destroys the old one, so two frames exist
        // for a moment. The pointer site dangles from here on, and the next round fetches its own.
        Frame = std::make_unique<TMainForm>(Program_Folder.path());
    }
}

TEST_F(Main_Form_Test, Close_All_Asks_Each_Window_From_The_Last_To_The_First) {
    const QString first = Small_Site(QStringLiteral("first"));
    const QString second = Small_Site(QStringLiteral("second"));
    Frame->OpenNamedSite(first);
    Frame->OpenNamedSite(second);
    // The answers below rely on a fixed set of windows, first site, second site, page list, so
    // both explorations must be over before the closing starts.
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));

    // The page list came last, when the first exploration ended.
    ASSERT_NE(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window), nullptr);
    Presenter->Answer(TMessage_Result::Yes);  // the page list goes
    Presenter->Answer(TMessage_Result::No);   // the second site window stays
    Presenter->Answer(TMessage_Result::Yes);  // the first goes
    Frame->FileCloseAllClick();
    ASSERT_EQ(Presenter->Messages().size(), 3u);
    EXPECT_EQ(Presenter->Messages()[0].Text, "Close HTML Page List ?");
    EXPECT_EQ(Presenter->Messages()[1].Text, "Close Site at " + second.toStdString() + " ?");
    EXPECT_EQ(Presenter->Messages()[2].Text, "Close Site at " + first.toStdString() + " ?");
    // A closed window leaves the area only after the event loop has run, hence the wait for the
    // count to fall from 3 to 1.
    ASSERT_TRUE(Wait_For([this] { return Frame->Mdi_Area()->subWindowList().size() == 1; }));
    EXPECT_EQ(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window), nullptr);
    // Only the window whose question got No is left, so this also proves that each answer went to
    // the intended window.
    EXPECT_EQ(Frame->Site_Windows().front()->windowTitle(), QStringLiteral("Site View from ") + second);
}

TEST_F(Main_Form_Test, Help_Page_Opens_From_The_Program_Folder_Or_Says_It_Is_Missing) {
    TScoped_Recording_Launcher launcher;
    Options().Set_Program_Path(TProgram::Browser1, "/opt/viewer/viewer");
    Frame->Menu_Action(TFrame_Command::Help_Contents)->trigger();
    // A browser is configured by now, so nothing was started for the one reason that the page is
    // absent.
    EXPECT_TRUE(launcher.Started().empty());
    ASSERT_EQ(Presenter->Messages().size(), 1u);
    EXPECT_EQ(Presenter->Messages()[0].Caption, "File Not Found");
    EXPECT_EQ(Presenter->Messages()[0].Text, "Sorry - no suitable Help file is present");

    // The page goes to the first browser as a path, with its anchor; the
    // second browser plays no part, whatever the options say.
    test::Write_File(Program_Folder.path(), QStringLiteral("brindle.html"), "<HTML></HTML>");
    Options().Set_Program_Path(TProgram::Browser2, "/opt/other/other");
    Options().Set_Checked(TCheck_Box::UseBothBrowsers, true);
    // Makes sure that the setting really is on; otherwise the second browser's absence from the
    // list below would prove nothing.
    ASSERT_TRUE(Options().Checked(TCheck_Box::UseBothBrowsers));
    Frame->Button(TFrame_Command::Help_Contents)->trigger();
    Frame->Open_Help_Page(QStringLiteral("Options"));
    const std::string help = (Program_Folder.path() + QStringLiteral("/brindle.html")).toStdString();
    // Two starts of two entries each. The menu button passes the bare path, and Open_Help_Page
    // adds "#" and the name of the part.
    EXPECT_EQ(launcher.Started(), (std::vector<std::string>{"/opt/viewer/viewer", help, "/opt/viewer/viewer",
                                                            help + "#Options"}));
    EXPECT_EQ(Presenter->Messages().size(), 1u);
    // The options outlive this test, so the paths it set are taken back before it ends.
    Options().Reset_Program_Path(TProgram::Browser1);
    Options().Reset_Program_Path(TProgram::Browser2);

    // This command shows a message box instead of starting a browser.
    Frame->HelpHowToUse();
    ASSERT_EQ(Presenter->Messages().size(), 2u);
    EXPECT_EQ(Presenter->Messages()[1].Caption, "Using Brindle Help");
    EXPECT_EQ(Presenter->Messages()[1].Kind, TMessage_Kind::Information);
}

TEST_F(Main_Form_Test, Visiting_The_Web_Site_Opens_The_Makers_Page_In_The_First_Browser) {
    TScoped_Recording_Launcher launcher;
    Options().Set_Program_Path(TProgram::Browser1, "/opt/viewer/viewer");
    Frame->Menu_Action(TFrame_Command::Visit_Web_Site)->trigger();
    Options().Reset_Program_Path(TProgram::Browser1);
    // The address is the program's only argument, and the empty message list below shows that no
    // failure was reported to the user.
    EXPECT_EQ(launcher.Started(),
              (std::vector<std::string>{"/opt/viewer/viewer", std::string(Maker_Web_Page)}));
    EXPECT_TRUE(Presenter->Messages().empty());
}

TEST_F(Main_Form_Test, The_Help_Page_Is_Installed_Beside_The_Program) {
    // The path comes from the build as a string literal. This test reads that file itself and does
    // not involve the frame.
    QFile file(QStringLiteral(BRINDLE_HELP_PAGE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<title>Brindle Help</title>"));
    // The help page must quote these messages word for word, so rewording them on the page breaks
    // the test.
    for (const char* message : {"Unrecognized Tag or bad syntax", "Open Tag without matching Close",
                                "URL Not Found", "Consider using the ALT attribute with Image"})
        EXPECT_TRUE(text.contains(message)) << message;
}

TEST_F(Main_Form_Test, Disable_All_Reporting_Switches_Reporting_Off_And_On) {
    // The box works in reverse: checked means that reporting is off.
    QCheckBox* box = Frame->Disable_Reporting_Box();
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_FALSE(Options().Reporting_Enabled());
    box->setChecked(false);
    EXPECT_TRUE(Options().Reporting_Enabled());
    EXPECT_EQ(box->statusTip().toStdString(), Disable_Reporting_Hint);
}

// The options window

/// The options as the options file holds them now.
std::unique_ptr<TOptions> Saved_Options() {
    // A second options object reads the same file, so tests can compare with what was written and
    // not with the values that Options() holds in memory. Its callback returns an empty string
    // whatever it is asked.
    auto saved = std::make_unique<TOptions>(
        TOptions_Environment{Options().File_Path(), "/", [](std::string_view) { return std::string(); }});
    saved->Load_Options();
    return saved;
}

TEST_F(Main_Form_Test, Options_Shows_The_One_Options_Window_From_The_Frame_And_The_Site_Popup) {
    // The form exists as long as the frame does and is only shown and hidden, which is why this
    // one pointer stays good through the whole test.
    TOptionsForm* form = Frame->Options_Form();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible()) << "made hidden with the frame";
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    Frame->Menu_Action(TFrame_Command::Options)->trigger();
    EXPECT_TRUE(form->isVisible());
    form->hide();
    Frame->Button(TFrame_Command::Options)->trigger();
    EXPECT_TRUE(form->isVisible());
    // A minimised window still counts as visible, so the command has to restore it and not merely
    // show it.
    form->showMinimized();
    Frame->OptionsItemClick();
    EXPECT_FALSE(form->isMinimized());
    form->hide();

    Frame->OpenNamedSite(Small_Site(QStringLiteral("site")));
    Frame->Site_Windows().back()->Popup_Action(TSite_Command::Options)->trigger();
    EXPECT_TRUE(form->isVisible());
    // The site's popup reached the frame's form and did not create another.
    EXPECT_EQ(Frame->findChildren<TOptionsForm*>().size(), 1);
}

TEST_F(Main_Form_Test, Disable_All_Reporting_And_The_Options_Window_Follow_Each_Other) {
    TOptionsForm* form = Frame->Options_Form();
    Frame->OptionsItemClick();
    QCheckBox* box = Frame->Disable_Reporting_Box();
    const auto warnings_shown = [form] {
        int shown = 0;
        // The warnings are numbered from 1. isHidden looks at the widget's own state alone,
        // whereas isVisible would also be false for a warning whose parent is not on view.
        for (int number = 1; number <= 4; ++number) shown += form->Warning(number)->isHidden() ? 0 : 1;
        return shown;
    };
    ASSERT_EQ(warnings_shown(), 0);

    box->click();
    EXPECT_FALSE(Options().Reporting_Enabled());
    EXPECT_EQ(warnings_shown(), 4);
    EXPECT_FALSE(form->Check_Box(TCheck_Box::ReportHTMLErrors)->isEnabled());
    EXPECT_FALSE(form->Check_Box(TCheck_Box::ReportBrowserCompatibility)->isEnabled());
    EXPECT_FALSE(form->Check_Box(TCheck_Box::ReportTimes)->isEnabled());
    // Unlike the three boxes above, this one remains usable while reporting is off.
    EXPECT_TRUE(form->Check_Box(TCheck_Box::ReportStandards)->isEnabled());

    box->click();
    EXPECT_TRUE(Options().Reporting_Enabled());
    EXPECT_EQ(warnings_shown(), 0);
    EXPECT_TRUE(form->Check_Box(TCheck_Box::ReportHTMLErrors)->isEnabled());

    // Switched from elsewhere, the box shows it.
    form->Set_Reporting_Enabled(false);
    EXPECT_TRUE(box->isChecked());
    // The change now comes straight from the options object, not from either window. The box and
    // the warnings have to follow it all the same.
    Options().Set_Reporting_Enabled(true);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(warnings_shown(), 0);

    // A frame made while reporting is off starts with the box checked.
    Options().Set_Reporting_Enabled(false);
    // Two frames live side by side here. Both follow the same options, as the last check shows
    // when this one's box clears without being touched.
    const TMainForm other(Program_Folder.path());
    EXPECT_TRUE(other.Disable_Reporting_Box()->isChecked());
    Options().Set_Reporting_Enabled(true);
    EXPECT_FALSE(other.Disable_Reporting_Box()->isChecked());
}

TEST_F(Main_Form_Test, The_Options_Window_Reaches_Editors_Status_Line_And_Help) {
    const QString page = Folder.path() + QStringLiteral("/page.html");
    test::Write_File(Folder.path(), QStringLiteral("page.html"), "<HTML><BODY>text</BODY></HTML>\n");
    TATEForm* editor = Frame->Edit_Page(page, nullptr);
    ASSERT_NE(editor, nullptr);
    TEditor_Font font = Options().Editor_Font();
    // Picks a size that differs from the current one whatever that is: 17 in general, and 18 if it
    // is 17 already. An unchanged size would let the check pass without any update.
    font.Size = font.Size == 17 ? 18 : 17;
    Options().Set_Editor_Font(font);
    // The editor was opened before the change, so the new font has to reach windows that already
    // exist.
    EXPECT_EQ(editor->Editor()->font().pointSize(), font.Size);

    TOptionsForm* form = Frame->Options_Form();
    Frame->OptionsItemClick();
    QStatusTipEvent tip(QStringLiteral("Restore Saved Options"));
    // The options form is a window of its own with no part in the frame's status bar; the tip has
    // to be passed on to the frame to be seen there.
    QApplication::sendEvent(form, &tip);
    EXPECT_EQ(Frame->statusBar()->currentMessage(), QStringLiteral("Restore Saved Options"));

    // The frame has no help page in its folder.
    form->HelpBtnClick();
    ASSERT_FALSE(Presenter->Messages().empty());
    EXPECT_EQ(Presenter->Messages().back().Caption, "File Not Found");
    EXPECT_EQ(Presenter->Messages().back().Text, "Sorry - no suitable Help file is present");

    // With the page there, the dialog's help opens at its part on the options.
    TScoped_Recording_Launcher launcher;
    Options().Set_Program_Path(TProgram::Browser1, "/opt/viewer/viewer");
    test::Write_File(Program_Folder.path(), QStringLiteral("brindle.html"), "<HTML></HTML>");
    form->HelpBtnClick();
    // The program folder is joined to the page name and the anchor in a single argument, so the
    // browser opens at the part named Options.
    EXPECT_EQ(launcher.Started(),
              (std::vector<std::string>{"/opt/viewer/viewer",
                                        (Program_Folder.path() + QStringLiteral("/brindle.html#Options")).toStdString()}));
    Options().Reset_Program_Path(TProgram::Browser1);
}

TEST_F(Main_Form_Test, Closing_The_Options_Window_Saves_Only_Changed_Options) {
    TOptionsForm* form = Frame->Options_Form();
    const QString file = QString::fromStdString(Options().File_Path());
    // Saving first brings memory and file into agreement. With the file then removed, its
    // reappearance would show that closing had written something.
    Options().Save_Options();
    ASSERT_TRUE(QFile::remove(file));

    Frame->OptionsItemClick();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(file)) << "nothing changed, nothing written";

    Frame->OptionsItemClick();
    Options().Add_Common_Link("/site/common.html");
    // Saving depends on this flag. If adding a link did not set it, the close below would write
    // nothing.
    ASSERT_TRUE(Options().Options_Changed());
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Options().Options_Changed());
    // Read back from the disk, so the link must really have been written and not just the flag
    // cleared.
    EXPECT_EQ(Saved_Options()->Common_Links(), std::vector<std::string>{"/site/common.html"});
}

TEST_F(Main_Form_Test, A_Failed_Save_Is_Shown_And_Keeps_The_Options_Window_Open) {
    TOptionsForm* form = Frame->Options_Form();
    const QString file = QString::fromStdString(Options().File_Path());
    Options().Save_Options();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The contents are kept in memory so that the file can be compared byte for byte after the
    // failed attempts.
    const QByteArray before = saved.readAll();
    saved.close();

    Frame->OptionsItemClick();
    Options().Add_Common_Link("/site/common.html");
    {
        // Lives until the end of the inner block, which therefore holds everything that is meant
        // to fail at writing.
        const test::TRead_Only_Folder read_only(QFileInfo(file).absolutePath().toStdString());
        // Some users, such as root, are not bound by folder permissions. Saving would succeed for
        // them, so the test is skipped.
        if (!read_only.Is_Read_Only()) GTEST_SKIP() << "the configuration folder cannot be made read-only";
        // The close box, then OK.
        for (const auto close_form :
             {+[](TOptionsForm* f) { f->close(); }, +[](TOptionsForm* f) { f->OKBtnClick(); }}) {
            // Messages pile up over both ways of closing, so each round compares with the count it
            // started from. The unary plus turns the two lambdas into plain function pointers,
            // giving them the one type that the braced list needs.
            const std::size_t shown = Presenter->Messages().size();
            close_form(form);
            EXPECT_TRUE(form->isVisible());
            ASSERT_EQ(Presenter->Messages().size(), shown + 1);
            EXPECT_EQ(Presenter->Messages().back().Caption, "Error");
            EXPECT_EQ(Presenter->Messages().back().Text, "Unable to write to " + Options().File_Path());
            // A failed save must leave the changes marked as unsaved; otherwise the next attempt
            // would take them for written and lose them.
            EXPECT_TRUE(Options().Options_Changed());
        }

        // Quitting reports the failure once more and ends Brindle once the
        // user lets the changes go.
        QSignalSpy closed(Frame.get(), &TMainForm::Closed);
        const std::size_t shown = Presenter->Messages().size();
        // OK dismisses the report of the failed write, and Yes then agrees to leave without
        // saving.
        Presenter->Answer(TMessage_Result::OK);
        Presenter->Answer(TMessage_Result::Yes);
        Frame->FileExit();
        const auto messages = Presenter->Messages();
        // Exactly two more messages: the question about unsaved options takes the place of the
        // usual quit question and is not followed by it.
        ASSERT_EQ(messages.size(), shown + 2);
        EXPECT_EQ(messages[shown].Caption, "Error");
        EXPECT_EQ(messages[shown + 1].Caption, "About to leave Brindle");
        EXPECT_EQ(messages[shown + 1].Text, Quit_Without_Saving_Question);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(form->isVisible());
    }
    // The same QFile was closed earlier, so it can be opened again for the comparison.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before) << "the old file stays whole";
}

TEST_F(Main_Form_Test, Quitting_Closes_The_Options_Window_First_And_Saves_Its_Changes) {
    TOptionsForm* form = Frame->Options_Form();
    QSignalSpy closed(Frame.get(), &TMainForm::Closed);

    // Exit closes the options window before it asks; declining keeps Brindle.
    Frame->OptionsItemClick();
    Options().Add_Common_Link("/site/exit.html");
    // Answers the quit question alone. The options window saves successfully and therefore asks
    // nothing.
    Presenter->Answer(TMessage_Result::No);
    Frame->FileExit();
    EXPECT_FALSE(form->isVisible());
    // Declining to quit does not undo the save, as the options window was closed before the
    // question came.
    EXPECT_FALSE(Options().Options_Changed());
    EXPECT_EQ(Saved_Options()->Common_Links(), std::vector<std::string>{"/site/exit.html"});
    EXPECT_EQ(closed.count(), 0);

    // The frame's close box, with the window open and a change unsaved.
    Frame->OptionsItemClick();
    Options().Add_Common_Link("/site/quit.html");
    Presenter->Answer(TMessage_Result::Yes);
    // This path starts at the frame itself and not at the Exit command, yet it must close the
    // options window and save in the same way.
    Frame->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(form->isVisible());
    // The link saved in the first half is still there, so the second save added to the list and
    // did not replace it.
    EXPECT_EQ(Saved_Options()->Common_Links(),
              (std::vector<std::string>{"/site/exit.html", "/site/quit.html"}));
}

TEST_F(Main_Form_Test, About_Box_Shows_The_Version_Without_Blocking) {
    // Nothing is armed to close a dialog here, so a box that ran modally would hold up the test at
    // this call.
    Frame->HelpAbout();
    ASSERT_NE(Frame->About_Box(), nullptr);
    EXPECT_TRUE(Frame->About_Box()->isVisible());
    EXPECT_FALSE(Frame->About_Box()->isModal());
    EXPECT_EQ(Frame->About_Box()->windowTitle(), QStringLiteral("Brindle - Web Site Validation Tool"));
}

TEST_F(Main_Form_Test, Tiling_Lays_Windows_Side_By_Side_Or_One_Above_The_Other) {
    // The subwindows are measured in pixels below, so the frame is shown to give the area its real
    // size.
    Frame->show();
    Frame->OpenNamedSite(Small_Site(QStringLiteral("left")));
    Frame->OpenNamedSite(Small_Site(QStringLiteral("right")));
    // Creation order ties index 0 to "left" and index 1 to "right", whichever window is active or
    // on top.
    const QList<QMdiSubWindow*> windows = Frame->Mdi_Area()->subWindowList(QMdiArea::CreationOrder);
    // The page list would be a third window and upset the layout. It appears when an exploration
    // ends, so the test does not wait for one here.
    ASSERT_EQ(windows.size(), 2);
    Frame->WindowTileVertical();
    const QRect area = Frame->Mdi_Area()->viewport()->rect();
    EXPECT_EQ(windows[0]->geometry().top(), 0);
    EXPECT_EQ(windows[0]->height(), area.height());
    // QRect::right() is the last pixel inside the rectangle. A window at 0 that is 400 wide has
    // right() 399, so its neighbour starts at 399 + 1 = 400, with neither gap nor overlap.
    EXPECT_EQ(windows[1]->x(), windows[0]->geometry().right() + 1);

    Frame->WindowTileHorizontal();
    EXPECT_EQ(windows[0]->width(), area.width());
    // bottom() also names the last pixel inside, so the same + 1 applies from top to bottom.
    EXPECT_EQ(windows[1]->y(), windows[0]->geometry().bottom() + 1);

    Frame->WindowCascade();
    EXPECT_LT(windows[0]->x(), windows[1]->x());
    Frame->hide();
}

TEST_F(Main_Form_Test, Every_Exploration_Hands_Its_Pages_To_The_One_Page_List) {
    EXPECT_EQ(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window), nullptr);
    Frame->OpenNamedSite(Small_Site(QStringLiteral("one")));
    Frame->OpenNamedSite(Small_Site(QStringLiteral("two")));
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));

    int lists = 0;
    // Counted by type over all subwindows, because Find_Child_Window returns a single window and
    // could not reveal a second list.
    for (QMdiSubWindow* window : Frame->Mdi_Area()->subWindowList())
        if (qobject_cast<TPageListForm*>(window->widget()) != nullptr) ++lists;
    EXPECT_EQ(lists, 1);
    auto* list = qobject_cast<TPageListForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    ASSERT_NE(list, nullptr);
    // index.html, a.html and b.html of each site; missing and remote pages get no row.
    EXPECT_EQ(list->Rows().size(), 6u);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("HTML Pages Inspected"));

    // Declining the page list's question keeps it; once closed, the next
    // exploration makes a new one.
    Presenter->Answer(TMessage_Result::No);
    // The form sits inside a subwindow, its parent widget. Closing that one is what the user's
    // close box does, and it brings up the question.
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->close();
    EXPECT_EQ(Presenter->Messages().back().Text, "Close HTML Page List ?");
    ASSERT_EQ(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window), list);
    Presenter->Answer(TMessage_Result::Yes);
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->close();
    // The window disappears only once the event loop has run. Rescanning earlier might still find
    // the old list.
    ASSERT_TRUE(Wait_For(
        [this] { return Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window) == nullptr; }));
    Frame->Site_Windows().front()->RescanClick();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    list = qobject_cast<TPageListForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    ASSERT_NE(list, nullptr);
    // Only one of the two sites is read again, so the new list holds its 3 pages and none of the 6
    // rows of the closed list.
    EXPECT_EQ(list->Rows().size(), 3u);
}

TEST_F(Main_Form_Test, Edit_Page_In_Brindle_Opens_One_Editor_Per_Page) {
    const QString root = Small_Site(QStringLiteral("edit"));
    Frame->OpenNamedSite(root);
    TSiteForm* site = Frame->Site_Windows().back();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    // The command acts on the current row of the tree; the first top-level row is the root page.
    site->Tree_View()->setCurrentIndex(site->Tree_Model()->index(0, 0));

    site->OpenPageBrindleClick();
    auto* editor = qobject_cast<TATEForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Editor_Window, root));
    ASSERT_NE(editor, nullptr);
    const int page = static_cast<int>(site->Site().Pages().Index_Of(root.toStdString()));
    // The index is checked before it is converted to an unsigned type, where a negative value
    // would become a huge one.
    ASSERT_GE(page, 0);
    // The editor shows one row for each message in the page's log, so the two counts must agree.
    EXPECT_EQ(editor->Row_Messages().size(),
              site->Site().Pages().Item(static_cast<std::size_t>(page)).Log.Count());
    EXPECT_FALSE(editor->Source_Lines().isEmpty());

    // Again: the same window comes up; no second one.
    const int children = static_cast<int>(Frame->Mdi_Area()->subWindowList().size());
    site->Popup_Action(TSite_Command::Edit_In_Brindle)->trigger();
    // The window count alone could hide a window closed and made anew; the next check compares the
    // pointer as well.
    EXPECT_EQ(Frame->Mdi_Area()->subWindowList().size(), children);
    EXPECT_EQ(Frame->Find_Child_Window(TChild_Window_Kind::Editor_Window, root), editor);

    // While the editor is active, its "Page" menu stands in the menu bar.
    Frame->Mdi_Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
    QStringList titles;
    for (QAction* action : Frame->menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Page", "&Window", "&Help"}));
}

TEST_F(Main_Form_Test, The_Popup_Opens_Files_With_The_Configured_Programs) {
    TScoped_Recording_Launcher launcher;
    Options().Set_Program_Path(TProgram::Browser1, "/opt/viewer/viewer");
    Frame->OpenNamedSite(Small_Site(QStringLiteral("open")));
    TSiteForm* site = Frame->Site_Windows().back();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    site->Tree_View()->setCurrentIndex(site->Tree_Model()->index(0, 0));
    site->Popup_Action(TSite_Command::Open_Browser)->trigger();
    Options().Reset_Program_Path(TProgram::Browser1);
    // Asserted and not merely expected, since the next two lines index into the list.
    ASSERT_EQ(launcher.Started().size(), 2u);
    EXPECT_EQ(launcher.Started()[0], "/opt/viewer/viewer");
    EXPECT_EQ(launcher.Started()[1], (Folder.path() + QStringLiteral("/open/index.html")).toStdString());
}

TEST_F(Main_Form_Test, Print_Setup_Chooses_The_Page_Of_The_Print_Jobs_That_Follow) {
    // With a printer installed the print dialog may not start with PDF output, and the later part
    // of the test depends on the PDF file.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    // Printer_Setup() returns the setup shared by all print jobs, not a copy. The old value is
    // saved here and put back after printing, so later tests find it unchanged.
    const TPrinter_Setup saved = Printer_Setup();
    Printer_Setup() = TPrinter_Setup{};

    // Cancelled: nothing is chosen.
    test::When_Modal_Appears<QPageSetupDialog>(
        [](QPageSetupDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection); });
    Frame->Menu_Action(TFrame_Command::Print_Setup)->trigger();
    // An invalid layout is the sign that no page has been chosen yet, so cancelling must leave it
    // that way.
    EXPECT_FALSE(Printer_Setup().Layout.isValid());

    test::When_Modal_Appears<QPageSetupDialog>([](QPageSetupDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Setup"));
        // Looks for the button inside Qt's own dialog by object name. If it is not found, nothing
        // is clicked and the check on the orientation below fails.
        auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
        if (landscape != nullptr) landscape->click();
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    Frame->Button(TFrame_Command::Print_Setup)->trigger();
    ASSERT_TRUE(Printer_Setup().Layout.isValid());
    EXPECT_EQ(Printer_Setup().Layout.orientation(), QPageLayout::Landscape);

    // "Print Site..." of a site window: its print dialog starts from that
    // page and prints to a PDF file beside the root page.
    const QString root = Small_Site(QStringLiteral("printed"));
    Frame->OpenNamedSite(root);
    TSiteForm* site = Frame->Site_Windows().back();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    test::When_Modal_Appears<QPrintDialog>([](QPrintDialog* dialog) {
        // Runs while the print dialog is open, so these checks see the values it starts with,
        // before anything is accepted.
        EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    site->Popup_Action(TSite_Command::Print_Site)->trigger();
    // Safe to restore only now: trigger() returned after the dialog was accepted, and the job had
    // to use the landscape page.
    Printer_Setup() = saved;

    // The name is made from the root page: index.html becomes index-site.pdf in the same folder.
    const std::string pdf = (Folder.path() + QStringLiteral("/printed/index-site.pdf")).toStdString();
    // -layout keeps the indentation, which the search for six spaces before a.html relies on; the
    // final "-" sends the text to standard output.
    const std::string text = Output_Of("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Site View listing, produced by Brindle "), std::string::npos) << text;
    EXPECT_NE(text.find("for Page " + root.toStdString()), std::string::npos);
    EXPECT_NE(text.find(root.toStdString() + " (Home)"), std::string::npos);
    EXPECT_NE(text.find("      a.html (Page A)"), std::string::npos);
    EXPECT_TRUE(Landscape_Pdf(pdf));
    EXPECT_TRUE(Presenter->Messages().empty());
}

TEST_F(Main_Form_Test, The_Page_List_Opens_Editors_And_Programs_And_Refreshes_Open_Editors) {
    TScoped_Recording_Launcher launcher;
    Options().Set_Program_Path(TProgram::Browser1, "/opt/viewer/viewer");
    Options().Set_Program_Path(TProgram::Editor, "/opt/writer/writer");
    const QString root = Small_Site(QStringLiteral("listed"));
    const auto add_to_root = [&](const QByteArray& text) {
        QFile file(root);
        // A failing ASSERT returns from this lambda only, not from the test, and that works
        // because the lambda returns nothing.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(text);
    };
    // An unknown tag in the page before it is explored ensures that its log holds at least one
    // message.
    add_to_root("<BLINKY>one</BLINKY>\n");
    Frame->OpenNamedSite(root);
    TSiteForm* site = Frame->Site_Windows().back();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    auto* list = qobject_cast<TPageListForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    ASSERT_NE(list, nullptr);
    // Looks the row up by path each time, because a rescan may change the rows. The result is -1
    // when the page is not listed, so callers assert on it before using it as an index.
    const auto row_of_root = [&] {
        for (std::size_t row = 0; row < list->Rows().size(); ++row)
            if (list->Rows()[row].Data.Path == root.toStdString()) return static_cast<int>(row);
        return -1;
    };

    // The rows and the totals over them.
    ASSERT_EQ(list->Rows().size(), 3u);
    // The totals are added up again from the rows and compared with the status line, so that line
    // has to agree with what the list shows.
    TErrors_By_Level totals;
    for (const TPage_Row& row : list->Rows()) totals.Add(row.Data.Log->Counts());
    EXPECT_EQ(list->Status_Text().toStdString(), "3 HTML pages with a total of " + totals.Summary());

    // "Edit Page in Brindle" makes the editor with the row's messages;
    // "View HTML Report" brings the same one up again.
    ASSERT_GE(row_of_root(), 0);
    list->Select_Row(row_of_root());
    // Holding this log keeps it available after the rescan has given the row another one; the two
    // are compared further down.
    const TShared_Log first_copy = list->Rows()[static_cast<std::size_t>(row_of_root())].Data.Log;
    ASSERT_GT(first_copy->Count(), 0u);
    list->Command_Action(TPage_List_Command::Edit_Page)->trigger();
    auto* editor = qobject_cast<TATEForm*>(Frame->Find_Child_Window(TChild_Window_Kind::Editor_Window, root));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Row_Messages().size(), first_copy->Count());
    const int children = static_cast<int>(Frame->Mdi_Area()->subWindowList().size());
    list->Command_Action(TPage_List_Command::View_HTML_Report)->trigger();
    EXPECT_EQ(Frame->Mdi_Area()->subWindowList().size(), children);
    // activeSubWindow returns the frame around the form, so the comparison is with the editor's
    // parent widget.
    EXPECT_EQ(Frame->Mdi_Area()->activeSubWindow(), editor->parentWidget());

    // The browser and the HTML editor get the row's file.
    list->Command_Action(TPage_List_Command::Open_Page_In_Browsers)->trigger();
    list->Command_Action(TPage_List_Command::Open_Page_In_Editor)->trigger();
    // The row's path goes to both programs unchanged, and each command starts its own program
    // only.
    EXPECT_EQ(launcher.Started(), (std::vector<std::string>{"/opt/viewer/viewer", root.toStdString(),
                                                            "/opt/writer/writer", root.toStdString()}));
    Options().Reset_Program_Path(TProgram::Browser1);
    Options().Reset_Program_Path(TProgram::Editor);

    // The page gains a fault on disk and is read again: the row takes a new
    // copy of its log and the open editor shows it.
    add_to_root("<WOBBLE>two</WOBBLE>\n");
    site->RescanClick();
    ASSERT_TRUE(Wait_For([this] { return !Any_Exploring(); }, Long_Wait));
    ASSERT_GE(row_of_root(), 0);
    const TShared_Log second_copy = list->Rows()[static_cast<std::size_t>(row_of_root())].Data.Log;
    // The first fault is still in the page and another has joined it, so the count must be higher
    // than before, not merely different.
    EXPECT_GT(second_copy->Count(), first_copy->Count());
    // No command opened the editor again; its rows changed because the rescan passed the new log
    // on to it.
    EXPECT_EQ(editor->Row_Messages().size(), second_copy->Count());
    EXPECT_EQ(Frame->Find_Child_Window(TChild_Window_Kind::Editor_Window, root), editor);
}

TEST(Command_Line_Root, Is_Made_Absolute_With_Its_Letter_Case_Kept) {
    // An empty argument stays empty and is not turned into the current folder, so a start without
    // a page can still be told apart.
    EXPECT_EQ(Command_Line_Root(QString()), QString());
    // The relative path is put behind the current folder, with capitals intact because file names
    // may differ in case alone. A path that is already absolute comes back as it was.
    EXPECT_EQ(Command_Line_Root(QStringLiteral("Site/Index.HTML")), QDir::currentPath() + "/Site/Index.HTML");
    EXPECT_EQ(Command_Line_Root(QStringLiteral("/srv/www/index.html")),
              QStringLiteral("/srv/www/index.html"));
}

}  // namespace
}  // namespace brindle
