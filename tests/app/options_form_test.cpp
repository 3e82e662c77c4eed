/*
 * Drives the options dialog with clicks, typed text and modal choosers, then checks that the
 * dialog, the options object and the options file agree. The fixture opens fresh options and a
 * dialog on a file in a temporary folder for each test; a change on either side has to reach the
 * other, so many tests change one and read the other. What was written is read back through a
 * second options object, never from the one under test. Closing saves only if the options are
 * marked as changed, and not every control sets that mark, so several tests check the mark itself.
 * A handler for a modal chooser has to be armed before the click that opens it, because the click
 * returns only once the chooser is closed.
 */
#include "app/options_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/gui_test_support.h"
#include "app/message_dialog.h"
#include "app/notices.h"
#include "options/options_file.h"
#include "options/options_test_files.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using B = TCheck_Box;
using N = TNumber_Option;
using test::When_Modal_Appears;

// The fixed answer to every question for a default application, so that expected paths do not
// depend on the desktop the tests run on. Its last component, test-browser, is what Service gives
// after a reset.
constexpr const char* Desktop_Browser = "/usr/bin/test-browser";

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// A dialog on options kept in a temporary folder; every message box is
/// recorded and answered as the test says.
class Options_Form_Test : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts in an empty temporary
    // folder, with no options file and therefore with the defaults.
    Options_Form_Test() { Open(folder / "Brindle.Ini"); }

    /// Makes fresh options on the file at `path`, loads them, and opens a
    /// dialog on them.
    void Open(const std::string& path) {
        // The old dialog works on the old options object, so it has to be gone before options is
        // assigned below, which destroys that object.
        form.reset();
        TOptions_Environment environment;
        environment.File_Path = path;
        environment.Home_Folder = folder.Path();
        // The argument is ignored: browsers and editor alike get the same default path. The check
        // on a cancelled editor chooser relies on that.
        environment.Default_Application = [](std::string_view) { return std::string(Desktop_Browser); };
        options = std::make_unique<TOptions>(std::move(environment));
        // As the application loads them at start-up.
        Load_Options_And_Tell(*options);
        // Built after the load, so the controls start from the loaded values and not from those of
        // an empty options object.
        form = std::make_unique<TOptionsForm>(*options);
    }

    /// The options as the file holds them now.
    std::unique_ptr<TOptions> Saved() const {
        // A second object on the same file sees only what was really written; values merely held
        // in memory by the options under test cannot make a check pass.
        auto saved = std::make_unique<TOptions>(TOptions_Environment{options->File_Path(), folder.Path(), {}});
        saved->Load_Options();
        return saved;
    }

    // Gives null for TraverseHTTP, which has no control in the dialog, so a loop over the whole
    // table has to skip that box before using the result.
    QCheckBox* Box(B box) const { return form->Check_Box(box); }
    // Finds a button by its object name and gives null for an unknown one. The tests click the
    // result straight away, so a button renamed in the dialog has to be renamed here as well.
    QPushButton* Button(const char* name) const { return form->findChild<QPushButton*>(name); }

    /// Every control is available exactly when the options say so.
    void Expect_Availability_As_In_The_Options() const {
        // Goes through the option table itself, so a check box added there is covered without a
        // change here, and fails the check if its availability is not carried over to the dialog.
        for (const TCheck_Box_Row& row : Check_Box_Table) {
            if (row.Box == B::TraverseHTTP) {
                EXPECT_EQ(Box(row.Box), nullptr);
                continue;
            }
            EXPECT_EQ(Box(row.Box)->isEnabled(), options->Available(row.Box)) << row.Name;
        }
        for (const TNumber_Row& row : Number_Table) {
            // Numbers are shown by track bars, spin boxes and radio frames, so the control is
            // looked up as a plain widget whose object name equals the row's name.
            QWidget* control = form->findChild<QWidget*>(Q(std::string(row.Name)));
            // A failed ASSERT leaves only this helper, not the test that called it: the remaining
            // controls go unchecked, but the test carries on.
            ASSERT_NE(control, nullptr) << row.Name;
            EXPECT_EQ(control->isEnabled(), options->Available(row.Option)) << row.Name;
        }
        for (TProgram program : {TProgram::Browser1, TProgram::Browser2, TProgram::Editor})
            EXPECT_EQ(form->Program_Edit(program)->isEnabled(), options->Available(program));
        // These controls hold no value of their own, yet their availability follows the options
        // too.
        for (TDialog_Control control : {TDialog_Control::LimitLabel, TDialog_Control::StandardHTMLGroup,
                                        TDialog_Control::ExtensionHTMLGroup, TDialog_Control::FindBrowser2,
                                        TDialog_Control::ResetBrowser2})
            EXPECT_EQ(form->Dialog_Control(control)->isEnabled(), options->Available(control));
    }

    // Members are destroyed in reverse order: the dialog first, then its options, the presenter
    // and last the folder. Moving form above options would leave the dialog alive with its options
    // already destroyed.
    TTemp_Folder folder;
    TScoped_Recording_Presenter presenter;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TOptionsForm> form;
};

TEST_F(Options_Form_Test, Is_A_Non_Modal_Window_On_Top_With_Its_Pages_In_Order) {
    EXPECT_EQ(form->windowTitle(), "Brindle Options");
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form->isVisible()) << "created hidden";

    QStringList tabs;
    for (int i = 0; i < form->Pages()->count(); ++i) tabs << form->Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Explore", "View", "Common Links", "HTML", "Browsers", "Standards", "Time",
                                 "Applications", "Brindle"}));
    // The values of TOptions_Page double as tab indexes, so a page inserted or moved in the dialog
    // needs the same place in the enumeration.
    for (int i = 0; i < form->Pages()->count(); ++i)
        EXPECT_EQ(form->Pages()->widget(i), form->Page(static_cast<TOptions_Page>(i)));

    for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(form->Warning(number)->text(), "Reporting functions are currently disabled");
        // isHidden reads the label's own state. isVisible would be false here whatever the label's
        // state, since the dialog itself has not been shown.
        EXPECT_TRUE(form->Warning(number)->isHidden());
    }
    EXPECT_EQ(form->Warning(1)->window(), form.get());
    // The numbers do not follow the tab order: warning 3 is on the Time page and warning 4 on
    // Standards, although the Standards tab comes first.
    EXPECT_TRUE(form->Page(TOptions_Page::HTML)->isAncestorOf(form->Warning(1)));
    EXPECT_TRUE(form->Page(TOptions_Page::Browsers)->isAncestorOf(form->Warning(2)));
    EXPECT_TRUE(form->Page(TOptions_Page::Time)->isAncestorOf(form->Warning(3)));
    EXPECT_TRUE(form->Page(TOptions_Page::Standards)->isAncestorOf(form->Warning(4)));
}

TEST_F(Options_Form_Test, Controls_Carry_Their_Captions_And_Hints) {
    EXPECT_EQ(Box(B::ShowRemoteFiles)->text(), "Show Remote Files (http:,ftp:,etc.)");
    EXPECT_EQ(Box(B::HideCommonLinks)->text(), "Hide Common Link References");
    EXPECT_EQ(Box(B::InspectOverHTTP)->text(), "Inspect Pages received via HTTP");
    EXPECT_EQ(Box(B::ReportTimes)->text(), "Report Pages taking longer than;");
    EXPECT_EQ(Box(B::ExtMSIE3)->text(), "Microsoft IE 3");
    EXPECT_FALSE(Box(B::FilesImage)->icon().isNull());

    // Most of these controls use one text for both tips. The Locate and Use default buttons have a
    // short tool tip and a longer status tip, which is why the two are listed apart.
    const struct {
        QWidget* control;
        const char* tool_tip;
        const char* status_tip;
    } hints[] = {
        {Box(B::ReportHTMLErrors), "Report HTML that will NOT render correctly",
         "Report HTML that will NOT render correctly"},
        {Box(B::OnlyOneHint), "Discard duplicate hints", "Discard duplicate hints"},
        {Box(B::UseBothBrowsers), "Check to open Pages in both browsers (e.g. for comparison)",
         "Check to open Pages in both browsers (e.g. for comparison)"},
        {form->Find_Button(TProgram::Browser2), "Locate", "Locate second Browser Application"},
        {form->Find_Button(TProgram::Editor), "Locate", "Locate Editor Application"},
        {form->Reset_Button(TProgram::Browser1), "Use default",
         "Reset to default application for *.html files"},
        {Button("SaveBtn"), "Save current settings", "Save current settings"},
        {Button("RestoreOptions"), "Restore Saved Options", "Restore Saved Options"},
        {Button("CancelBtn"), "Close and discard current settings", "Close and discard current settings"},
    };
    for (const auto& hint : hints) {
        SCOPED_TRACE(hint.control->objectName().toStdString());
        EXPECT_EQ(hint.control->toolTip(), hint.tool_tip);
        EXPECT_EQ(hint.control->statusTip(), hint.status_tip);
    }

    const QList<QAbstractButton*> speeds = form->Radio_Group(N::ModemSpeed)->buttons();
    ASSERT_EQ(speeds.size(), 6);
    EXPECT_EQ(speeds[0]->text(), "ISDN");
    EXPECT_EQ(form->Radio_Frame(N::NNRadio)->title(), "Netscape");
    // button takes an id, not a position. The ids are the numbers kept in the options: a click on
    // button 1 stores 1.
    EXPECT_EQ(form->Radio_Group(N::MSIERadio)->button(1)->text(), "Internet Explorer 2.0");
    EXPECT_EQ(form->Radio_Frame(N::OpenPageApp)->title(), "Double-click in Page List loads Page into...");
}

TEST_F(Options_Form_Test, Passes_Long_Hints_On_For_A_Status_Bar) {
    QSignalSpy hints(form.get(), &TOptionsForm::Status_Hint);
    // Qt sends such an event when the mouse enters a widget and passes it up through the parents
    // to the window. Sending it to the button by hand takes that same way without moving a
    // pointer.
    QStatusTipEvent tip(form->Find_Button(TProgram::Browser1)->statusTip());
    QApplication::sendEvent(form->Find_Button(TProgram::Browser1), &tip);
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints[0][0].toString(), "Locate first Browser Application");
}

TEST_F(Options_Form_Test, Shows_The_Values_Loaded_From_The_File) {
    // Level 2 is switched on while level 1 is off, a mix the dialog has to straighten out when it
    // loads. No browser is named, so that path has to come from the default application.
    Write_Text(folder / "Brindle.Ini",
               "[Exploration]\nDepth=3\n[Links]\nCount=2\nF0=/site/b.html\nF1=/site/A.html\n"
               "[Standards]\nReport=1\n1=0\n2=1\n3=0\n3.2=0\n[Browsers]\nNetscape=1\n"
               "[Applications]\nEditor=/opt/editor/edit\n");
    Open(folder / "Brindle.Ini");

    EXPECT_EQ(form->Track_Bar(N::Depth)->value(), 3);
    EXPECT_EQ(form->Explore_Level_Label()->text(), "3 Levels");
    EXPECT_TRUE(Box(B::HTML1)->isChecked()) << "checking HTML 2 checks HTML 1";
    EXPECT_TRUE(Box(B::HTML2)->isChecked());
    EXPECT_FALSE(Box(B::HTML3)->isChecked());
    // The level boxes are disabled by default; Report=1 in the file is what makes them available.
    EXPECT_TRUE(Box(B::HTML1)->isEnabled());
    EXPECT_TRUE(form->Radio_Group(N::NNRadio)->button(1)->isChecked());
    EXPECT_EQ(form->Program_Edit(TProgram::Editor)->text(), "/opt/editor/edit");
    EXPECT_EQ(form->Program_Edit(TProgram::Browser1)->text(), Desktop_Browser);
    ASSERT_EQ(form->Common_Links_List()->count(), 2);
    // The rows are compared with the order the options give, not with the order in the file, so
    // this test makes no claim about how b.html and A.html are sorted.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(form->Common_Links_List()->item(row)->text(), Q(options->Common_Links()[row]));
    Expect_Availability_As_In_The_Options();
}

TEST_F(Options_Form_Test, An_Options_File_That_Is_A_Pipe_Gives_A_Warning_Box_And_The_Defaults) {
    // The application reads its options through the same loading at start-up.
    ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
    // A readable file next to the pipe, with a depth other than the default. A depth of 1 at the
    // end then shows that the defaults were used and not this file.
    Write_Text(folder / "Brindle.Ini", "[Exploration]\nDepth=6\n");
    // The fixture's presenter only records messages. The real one is put in for this load so that
    // a dialog comes up, and the recorder is put back right after it.
    const auto previous = Set_Message_Presenter(std::make_shared<TDialog_Presenter>());
    QString caption;
    QString text;
    // Open does not return while the warning is up, so the handler is armed first. It copies the
    // texts out, since the dialog may be gone afterwards, and rejects the dialog to let Open go
    // on.
    When_Modal_Appears<TMessage_Dialog>([&](TMessage_Dialog* dialog) {
        caption = dialog->windowTitle();
        text = dialog->Text();
        dialog->reject();
    });
    Open(folder / "pipe.ini");
    Set_Message_Presenter(previous);
    EXPECT_EQ(caption.toStdString(), Options_Not_Read_Caption);
    EXPECT_EQ(text.toStdString(), Options_Not_Read_Text(folder / "pipe.ini", "not a regular file"));
    EXPECT_EQ(options->Depth(), 1);
    EXPECT_EQ(form->Track_Bar(N::Depth)->value(), 1);
}

TEST_F(Options_Form_Test, Standard_Levels_Are_Cumulative) {
    // click does nothing on a disabled button, so without this switch the steps below would change
    // nothing.
    Box(B::ReportStandards)->click();
    ASSERT_TRUE(Box(B::HTML2)->isEnabled());
    // The steps build on each other, starting with all four levels on. HTML 2 goes off and takes 3
    // and 3.2 along; 3.2 on brings back all below it; HTML 1 off clears everything; HTML 3 on
    // brings 1 and 2 but not 3.2.
    const struct {
        B clicked;
        std::array<bool, 4> levels;  // HTML1, HTML2, HTML3, HTML3_2 afterwards
    } steps[] = {
        {B::HTML2, {true, false, false, false}},
        {B::HTML3_2, {true, true, true, true}},
        {B::HTML1, {false, false, false, false}},
        {B::HTML3, {true, true, true, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(Check_Box_Row(step.clicked).Name));
        Box(step.clicked)->click();
        for (std::size_t i = 0; i < Standard_Level_Boxes.size(); ++i) {
            const B level = Standard_Level_Boxes[i].Box;
            EXPECT_EQ(options->Checked(level), step.levels[i]) << Check_Box_Row(level).Name;
            EXPECT_EQ(Box(level)->isChecked(), step.levels[i]) << Check_Box_Row(level).Name;
        }
        // HTML 2 brings FORM in.
        EXPECT_EQ(options->Permitted_Elements().Contains(Tag_Id_Of("FORM")), step.levels[1]);
    }
    // Neither the reporting switch nor the level boxes mark the options as changed, unlike the
    // boxes for HTML errors, warnings and hints.
    EXPECT_FALSE(options->Options_Changed());
}

TEST_F(Options_Form_Test, Reporting_Levels_Follow_Each_Other) {
    // Errors, warnings and hints form a ladder. Switching one off switches off those above it,
    // switching one on switches on those below: errors off clears all three, hints on sets all
    // three, warnings off then drops hints and leaves errors.
    Box(B::ReportHTMLErrors)->click();
    EXPECT_FALSE(Box(B::ReportHTMLWarnings)->isChecked());
    EXPECT_FALSE(Box(B::ReportHTMLHints)->isChecked());
    EXPECT_FALSE(options->Checked(B::ReportHTMLWarnings));
    EXPECT_TRUE(options->Options_Changed());

    Box(B::ReportHTMLHints)->click();
    EXPECT_TRUE(Box(B::ReportHTMLErrors)->isChecked());
    EXPECT_TRUE(Box(B::ReportHTMLWarnings)->isChecked());
    EXPECT_TRUE(Box(B::OnlyOneHint)->isEnabled());

    Box(B::ReportHTMLWarnings)->click();
    EXPECT_FALSE(Box(B::ReportHTMLHints)->isChecked());
    EXPECT_TRUE(Box(B::ReportHTMLErrors)->isChecked());
    EXPECT_FALSE(Box(B::OnlyOneHint)->isEnabled());
}

TEST_F(Options_Form_Test, Shows_The_Availability_The_Options_Give) {
    Expect_Availability_As_In_The_Options();
    EXPECT_FALSE(Box(B::InspectOverHTTP)->isEnabled());
    EXPECT_FALSE(Box(B::HTML1)->isEnabled());
    EXPECT_FALSE(form->Radio_Frame(N::NNRadio)->isEnabled());
    EXPECT_FALSE(form->Program_Edit(TProgram::Browser2)->isEnabled());

    // Each box that governs others, on and off again.
    for (B box : {B::HTMLInspection, B::ReportHTMLHints, B::ReportBrowserCompatibility, B::ReportTimes,
                  B::ReportStandards, B::UseBothBrowsers}) {
        // Two clicks bring the box back to its first state, so the next box is not tried with this
        // one switched over.
        for (int round = 0; round < 2; ++round) {
            // The trace is put together before the click, so a box that is checked now is reported
            // as going off.
            SCOPED_TRACE(std::string(Check_Box_Row(box).Name) + (Box(box)->isChecked() ? " off" : " on"));
            Box(box)->click();
            Expect_Availability_As_In_The_Options();
        }
    }

    // Inspection is on by default. Switching it off has to disable the boxes below it as well as
    // the error limit and that limit's label.
    Box(B::HTMLInspection)->click();
    EXPECT_FALSE(Box(B::ReportHTMLErrors)->isEnabled());
    EXPECT_FALSE(form->Spin_Edit(N::ErrorLimit)->isEnabled());
    EXPECT_FALSE(form->Dialog_Control(TDialog_Control::LimitLabel)->isEnabled());
    Box(B::UseBothBrowsers)->click();
    EXPECT_TRUE(form->Find_Button(TProgram::Browser2)->isEnabled());
    EXPECT_TRUE(form->Reset_Button(TProgram::Browser2)->isEnabled());
}

TEST_F(Options_Form_Test, Level_Labels_Follow_The_Track_Bars) {
    // Only 1 takes the singular. Each value differs from the one before, starting from the default
    // of 1; setting a slider to the value it already has emits no change and would test nothing.
    const struct {
        int levels;
        const char* label;
    } cases[] = {{0, "0 Levels"}, {1, "1 Level"}, {9, "9 Levels"}, {2, "2 Levels"}};
    for (const auto& level : cases) {
        form->Track_Bar(N::Depth)->setValue(level.levels);
        EXPECT_EQ(options->Depth(), level.levels);
        EXPECT_EQ(form->Explore_Level_Label()->text(), level.label);
    }
    // The other direction: a number set in the options moves the track bar and its label.
    options->Set_Number(N::Expand, 5);
    EXPECT_EQ(form->Track_Bar(N::Expand)->value(), 5);
    EXPECT_EQ(form->Expand_Level_Label()->text(), "5 Levels");
    EXPECT_EQ(form->Track_Bar(N::Depth)->minimum(), 0);
    EXPECT_EQ(form->Track_Bar(N::Depth)->maximum(), 9);
    EXPECT_TRUE(form->Track_Bar(N::Depth)->invertedAppearance()) << "0 is at the top end";
    EXPECT_FALSE(options->Options_Changed());
}

TEST_F(Options_Form_Test, The_Site_Root_Is_Typed_Or_Chosen_On_The_Explore_Page) {
    QLineEdit* field = form->Site_Root_Edit();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->objectName(), "SiteRoot");
    EXPECT_EQ(field->text(), "") << "empty: the root of the file system";
    EXPECT_FALSE(field->placeholderText().isEmpty());

    field->setText(QStringLiteral("/srv/www/site"));
    // setText does not emit editingFinished, which Qt sends on Return or when the field loses the
    // focus, so the test emits it to hand the text over to the options.
    emit field->editingFinished();
    EXPECT_EQ(options->Site_Root(), "/srv/www/site");
    EXPECT_TRUE(options->Options_Changed());
    options->Set_Site_Root("");
    EXPECT_EQ(field->text(), "");

    const std::string site = folder / "site";
    std::filesystem::create_directory(site);
    When_Modal_Appears<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        chooser->setDirectory(Q(site));
        // accept is protected in QFileDialog and so is called by name. Queuing it lets this
        // handler return before the chooser closes.
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    });
    form->Find_Site_Root_Button()->click();
    EXPECT_EQ(options->Site_Root(), site);
    EXPECT_EQ(field->text(), Q(site));
}

TEST_F(Options_Form_Test, Numbers_And_Radio_Groups_Go_Both_Ways) {
    form->Spin_Edit(N::ErrorLimit)->setValue(45);
    EXPECT_EQ(options->ErrorLimit(), 45);
    EXPECT_EQ(form->Spin_Edit(N::ErrorLimit)->maximum(), 99) << "two digits at most";
    // The options cut a number down to its range: 400 becomes 300, and the spin box shows the
    // value kept, not the one asked for.
    options->Set_Number(N::LoadTime, 400);
    EXPECT_EQ(form->Spin_Edit(N::LoadTime)->value(), 300);

    // The radio buttons are disabled until browser compatibility is reported, and a click on a
    // disabled one would be lost.
    Box(B::ReportBrowserCompatibility)->click();
    form->Radio_Group(N::NNRadio)->button(1)->click();
    EXPECT_EQ(options->Number(N::NNRadio), 1);
    // No_Choice has to leave the whole group unchecked, a state a user cannot reach by clicking in
    // an exclusive group.
    options->Set_Number(N::MSIERadio, No_Choice);
    EXPECT_EQ(form->Radio_Group(N::MSIERadio)->checkedButton(), nullptr);
    options->Set_Number(N::MSIERadio, 1);
    EXPECT_TRUE(form->Radio_Group(N::MSIERadio)->button(1)->isChecked());
}

TEST_F(Options_Form_Test, Reporting_Switch_Disables_Three_Pages_And_Shows_The_Warnings) {
    QSignalSpy switched(form.get(), &TOptionsForm::Reporting_Enabled_Changed);
    // Switched in the options, not in the dialog: the dialog has to notice, disable its controls
    // and emit its own signal exactly once.
    options->Set_Reporting_Enabled(false);

    ASSERT_EQ(switched.count(), 1);
    EXPECT_FALSE(switched[0][0].toBool());
    for (QWidget* control : std::initializer_list<QWidget*>{
             Box(B::HTMLInspection), Box(B::ReportBrowserCompatibility), form->Radio_Frame(N::NNRadio),
             Box(B::ReportTimes), form->Spin_Edit(N::ErrorLimit)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (int number = 1; number <= 4; ++number) EXPECT_FALSE(form->Warning(number)->isHidden()) << number;
    // Only the controls on the pages are disabled. The tabs stay open so that the warnings on them
    // can be read.
    for (int i = 0; i < form->Pages()->count(); ++i) EXPECT_TRUE(form->Pages()->isTabEnabled(i));
    EXPECT_TRUE(Box(B::ReportStandards)->isEnabled()) << "the Standards page stays usable";
    EXPECT_TRUE(form->Warning(1)->isEnabled()) << "the warning itself stays readable";
    EXPECT_TRUE(Box(B::ShowMailTo)->isEnabled());

    // This time the switch goes in through the dialog and has to reach the options. A count of two
    // in all shows that the way there and back does not emit the signal twice.
    form->Set_Reporting_Enabled(true);
    EXPECT_TRUE(options->Reporting_Enabled());
    ASSERT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched[1][0].toBool());
    for (int number = 1; number <= 4; ++number) EXPECT_TRUE(form->Warning(number)->isHidden()) << number;
    Expect_Availability_As_In_The_Options();
}

TEST_F(Options_Form_Test, Follows_Changes_Made_On_Another_Thread) {
    std::thread other([this] { options->Set_Checked(B::HideCommonLinks, true); });
    other.join();
    // After join the option is set, but widgets may be touched only on the window's thread, so the
    // box can follow only once the event loop runs here. A check without waiting could come too
    // early.
    EXPECT_TRUE(test::Wait_For([this] { return Box(B::HideCommonLinks)->isChecked(); }));
}

// --- Buttons and closing ------------------------------------------------------

TEST_F(Options_Form_Test, Cancel_Reloads_The_File_And_Closes) {
    // Gives Cancel a file to reload, and saved a text to compare with at the end.
    options->Save_Options();
    const std::string saved = Read_Text(folder / "Brindle.Ini");
    form->Show_Form();
    Box(B::ReportStandards)->click();
    Box(B::HTML2)->click();
    // Shows that switching HTML 2 off really took FORM out. Without this, finding FORM permitted
    // after Cancel would prove nothing.
    ASSERT_FALSE(options->Permitted_Elements().Contains(Tag_Id_Of("FORM")));
    options->Add_Common_Link(folder / "elsewhere.html");

    Button("CancelBtn")->click();

    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(options->Checked(B::HTML2));
    EXPECT_TRUE(Box(B::HTML3_2)->isChecked());
    EXPECT_FALSE(Box(B::ReportStandards)->isChecked());
    EXPECT_TRUE(options->Permitted_Elements().Contains(Tag_Id_Of("FORM")));
    EXPECT_TRUE(options->Common_Links().empty()) << "changes made elsewhere are undone too";
    EXPECT_EQ(form->Common_Links_List()->count(), 0);
    EXPECT_FALSE(options->Options_Changed());
    // Cancel only reads: the file has to be the same, byte for byte.
    EXPECT_EQ(Read_Text(folder / "Brindle.Ini"), saved);
}

TEST_F(Options_Form_Test, Restore_Reloads_The_File_And_Stays_Open) {
    form->Show_Form();
    // This test saves nothing beforehand, so what Restore brings back are the defaults: depth 5
    // returns to 1 and inspection is on again.
    form->Track_Bar(N::Depth)->setValue(5);
    Box(B::HTMLInspection)->click();

    Button("RestoreOptions")->click();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(options->Depth(), 1);
    EXPECT_EQ(form->Track_Bar(N::Depth)->value(), 1);
    EXPECT_EQ(form->Explore_Level_Label()->text(), "1 Level");
    EXPECT_TRUE(Box(B::HTMLInspection)->isChecked());
    EXPECT_FALSE(options->Options_Changed());
}

TEST_F(Options_Form_Test, Save_Writes_The_File_And_Stays_Open) {
    form->Show_Form();
    // A track bar leaves the options unmarked, so this also shows that the Save button writes
    // whether or not anything is marked as changed.
    form->Track_Bar(N::Depth)->setValue(4);
    Button("SaveBtn")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Saved()->Depth(), 4);
}

TEST_F(Options_Form_Test, Closing_Saves_Only_When_The_Options_Changed) {
    options->Save_Options();
    const std::string saved = Read_Text(folder / "Brindle.Ini");

    // A track bar does not mark the options as changed.
    form->Show_Form();
    form->Track_Bar(N::Depth)->setValue(4);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Read_Text(folder / "Brindle.Ini"), saved);

    form->Show_Form();
    // This box does mark the options. The depth of 4 from the first round is still in memory,
    // unsaved, and goes into the file with this save.
    Box(B::HTMLInspection)->click();
    ASSERT_TRUE(options->Options_Changed());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Saved()->Checked(B::HTMLInspection));
    EXPECT_EQ(Saved()->Depth(), 4) << "the save takes every option along";
    EXPECT_FALSE(options->Options_Changed());

    // Esc closes the same way.
    form->Show_Form();
    // The second click switches inspection on again. The file still says off, so reading it back
    // as on proves that Esc saved.
    Box(B::HTMLInspection)->click();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Saved()->Checked(B::HTMLInspection));
}

TEST_F(Options_Form_Test, A_Cleared_Common_Links_List_Is_Saved_By_OK_Not_By_The_Close_Box) {
    options->Add_Common_Link(folder / "top.html");
    // Puts one link into the file and leaves the options unmarked, so that only the clearing below
    // can make a difference.
    options->Save_Options();
    form->Show_Form();

    presenter->Answer(TMessage_Result::Yes);
    form->Clear_Common_Links_Action()->trigger();
    ASSERT_TRUE(options->Common_Links().empty());
    // Clearing does not mark the options, so the close box skips the save and the file keeps its
    // one link.
    EXPECT_FALSE(options->Options_Changed());
    form->close();
    EXPECT_EQ(Saved()->Common_Links().size(), 1u);

    form->Show_Form();
    // The list is still empty in memory. OK writes without looking at the mark, and only now does
    // the file lose the link.
    Button("OKBtn")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Saved()->Common_Links().empty());
}

TEST_F(Options_Form_Test, A_Failed_Save_Is_Reported_And_Keeps_The_Dialog_Open) {
    // The options file's folder is a file, so the file cannot be written.
    Write_Text(folder / "blocker", "not a folder");
    // A path below a plain file cannot be created by any user. Taking away write permission
    // instead would not stop a test run as root.
    const std::string path = folder / "blocker/Brindle.Ini";
    Open(path);
    form->Show_Form();
    Box(B::HTMLInspection)->click();
    ASSERT_TRUE(options->Options_Changed());

    // Four ways to save are tried in turn: OK, the close box, Close_Form and Save. Each has to
    // fail, report once and leave the dialog open with its changes still marked.
    Button("OKBtn")->click();
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Close_Form());
    Button("SaveBtn")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(options->Options_Changed());

    const std::vector<TMessage_Request> messages = presenter->Messages();
    // Exactly one message for each attempt. It also shows that opening the dialog on a file that
    // does not exist reported nothing.
    ASSERT_EQ(messages.size(), 4u);
    for (const TMessage_Request& message : messages) {
        EXPECT_EQ(message.Kind, TMessage_Kind::Error);
        EXPECT_EQ(message.Caption, "Error");
        EXPECT_EQ(message.Text, "Unable to write to " + path);
    }

    // Cancel needs no save and always closes.
    Button("CancelBtn")->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Options_Form_Test, Help_Asks_The_Frame) {
    QSignalSpy help(form.get(), &TOptionsForm::Help_Requested);
    Button("HelpBtn")->click();
    EXPECT_EQ(help.count(), 1);
}

TEST_F(Options_Form_Test, Show_Form_Restores_A_Minimised_Dialog) {
    form->Show_Form();
    form->setWindowState(Qt::WindowMinimized);
    form->Show_Form();
    EXPECT_TRUE(form->isVisible());
    // This is the check that counts: Qt regards a minimised window as visible, so isVisible would
    // be true even if nothing had been restored.
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMinimized));
}

// --- Common links -------------------------------------------------------------

TEST_F(Options_Form_Test, Common_Links_Are_Added_With_Their_Letter_Case) {
    const std::string first = folder / "Site Top.HTML";
    const std::string second = folder / "Zoo.html";
    // The chooser accepts existing files only, so both have to be there before their names are
    // typed.
    Write_Text(first, "");
    Write_Text(second, "");

    When_Modal_Appears<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Select a file to add to the Common Links List...");
        EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);
        chooser->setDirectory(Q(folder.Path()));
        // Typed once the folder is read: selecting before that may choose
        // nothing and leave the chooser open.
        test::Choose_In_File_Dialog(chooser, QStringLiteral("\"Zoo.html\" \"Site Top.HTML\""));
    });
    form->Add_Common_Link_Action()->trigger();

    // The names are typed with Zoo.html first, so this order can only come from the sorting.
    EXPECT_EQ(options->Common_Links(), (std::vector<std::string>{first, second}))
        << "every file chosen, sorted";
    ASSERT_EQ(form->Common_Links_List()->count(), 2);
    EXPECT_EQ(form->Common_Links_List()->item(0)->text(), Q(first));
    EXPECT_TRUE(options->Options_Changed());

    // A cancelled chooser adds nothing.
    When_Modal_Appears<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    // A handler acts once only, so a second one is armed before the chooser is opened again.
    form->Add_Common_Link_Action()->trigger();
    EXPECT_EQ(options->Common_Links().size(), 2u);
}

TEST_F(Options_Form_Test, Removing_Needs_A_Selected_Row) {
    options->Add_Common_Link("/site/a.html");
    options->Add_Common_Link("/site/b.html");
    // Clears the mark left by adding the links, so that the mark checked after the removal comes
    // from the removal.
    options->Save_Options();
    QListWidget* list = form->Common_Links_List();
    QPushButton* remove = form->Remove_Common_Link_Button();
    EXPECT_FALSE(remove->isEnabled());

    // The menu sets its actions as it is about to open. The test emits the signal itself, as an
    // open menu would wait for the user, and repeats it after each change to the list.
    emit form->Common_Links_Menu()->aboutToShow();
    EXPECT_FALSE(form->Remove_Action()->isEnabled());
    EXPECT_TRUE(form->Clear_Common_Links_Action()->isEnabled());

    list->setCurrentRow(1);
    EXPECT_TRUE(remove->isEnabled());
    emit form->Common_Links_Menu()->aboutToShow();
    EXPECT_TRUE(form->Remove_Action()->isEnabled());

    remove->click();
    EXPECT_EQ(options->Common_Links(), std::vector<std::string>{"/site/a.html"});
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(options->Options_Changed());

    list->setCurrentRow(0);
    // The same removal by way of the menu, this time of the last link, after which there is
    // nothing left to clear.
    form->Remove_Action()->trigger();
    EXPECT_TRUE(options->Common_Links().empty());
    emit form->Common_Links_Menu()->aboutToShow();
    EXPECT_FALSE(form->Clear_Common_Links_Action()->isEnabled());
}

TEST_F(Options_Form_Test, Clearing_The_Common_Links_Asks_First) {
    options->Add_Common_Link("/site/a.html");
    options->Save_Options();

    // The answer has to be set before the action is triggered, since the question is asked and
    // answered inside trigger. With No, both the options and the list keep their link.
    presenter->Answer(TMessage_Result::No);
    form->Clear_Common_Links_Action()->trigger();
    EXPECT_EQ(options->Common_Links().size(), 1u);
    EXPECT_EQ(form->Common_Links_List()->count(), 1);

    presenter->Answer(TMessage_Result::Yes);
    form->Clear_Common_Links_Action()->trigger();
    EXPECT_TRUE(options->Common_Links().empty());
    EXPECT_EQ(form->Common_Links_List()->count(), 0);
    // Removing a single link marks the options as changed; clearing the whole list does not.
    EXPECT_FALSE(options->Options_Changed());

    const std::vector<TMessage_Request> messages = presenter->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Caption, "Are you sure ?");
    EXPECT_EQ(messages[0].Text, "Clear the Common Links list ?");
    EXPECT_EQ(messages[0].Kind, TMessage_Kind::Confirmation);
}

// --- Programs -----------------------------------------------------------------

TEST_F(Options_Form_Test, Program_Chooser_Lists_Programs_And_Sets_The_Path) {
    // The blank in the name shows that the path is kept whole, and that Service gives the complete
    // file name.
    const std::string program = folder / "My Browser";
    Write_Text(program, "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    // A file without execute permission, which the chooser has to leave out of its listing.
    Write_Text(folder / "notes.txt", "not a program");

    When_Modal_Appears<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Locate the Browser to use...");
        EXPECT_EQ(chooser->directory().absolutePath(), Program_Start_Folder);
        EXPECT_EQ(chooser->nameFilters(), QStringList{Program_Filter});
        EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
        chooser->setDirectory(Q(folder.Path()));

        // Only the executable file is listed. (Checked apart, so that a
        // failed check still lets the chooser close.)
        [&] {
            // The chooser filters through a proxy laid over the file system model, so the rows a
            // user sees are the proxy's and not those of the model below it.
            QAbstractProxyModel* listing = chooser->proxyModel();
            ASSERT_NE(listing, nullptr);
            auto* files = qobject_cast<QFileSystemModel*>(listing->sourceModel());
            ASSERT_NE(files, nullptr);
            const auto listed = [&] {
                QStringList names;
                // The folder's index belongs to the source model and has to be mapped before the
                // proxy can count its rows. It is looked up anew on each call, as the folder may
                // still be loading.
                const QModelIndex here = listing->mapFromSource(files->index(Q(folder.Path())));
                for (int row = 0; row < listing->rowCount(here); ++row)
                    names << listing->index(row, 0, here).data().toString();
                return names;
            };
            // The file system model reads a folder in the background, so the listing is empty at
            // first.
            EXPECT_TRUE(test::Wait_For([&] { return !listed().isEmpty(); }));
            EXPECT_EQ(listed(), QStringList{"My Browser"});
        }();

        test::Choose_In_File_Dialog(chooser, QStringLiteral("My Browser"));
    });
    form->Find_Button(TProgram::Browser1)->click();

    EXPECT_EQ(options->Program_Path(TProgram::Browser1), program);
    EXPECT_EQ(options->Service(TProgram::Browser1), "My Browser");
    EXPECT_EQ(form->Program_Edit(TProgram::Browser1)->text(), Q(program));
    EXPECT_TRUE(form->Program_Edit(TProgram::Browser1)->isReadOnly());

    When_Modal_Appears<QFileDialog>([](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Locate the HTML Editor to use...");
        chooser->reject();
    });
    form->Find_Button(TProgram::Editor)->click();
    EXPECT_EQ(options->Program_Path(TProgram::Editor), Desktop_Browser)
        << "a cancelled chooser changes nothing";

    // Asks for the default application again, so both the path and the name derived from it change
    // back.
    form->Reset_Button(TProgram::Browser1)->click();
    EXPECT_EQ(options->Program_Path(TProgram::Browser1), Desktop_Browser);
    EXPECT_EQ(options->Service(TProgram::Browser1), "test-browser");
    EXPECT_EQ(form->Program_Edit(TProgram::Browser1)->text(), Desktop_Browser);
}

// --- Editor font --------------------------------------------------------------

TEST(Editor_Font_Chooser_Test, Refuses_Sizes_Outside_5_To_48_Points) {
    TEditor_Font_Chooser chooser(TEditor_Font{"DejaVu Sans Mono", 12});
    QSpinBox* size = chooser.Size_Box();
    EXPECT_EQ(size->value(), 12);
    // setValue clamps to the range: 60 ends at the upper limit and 2 at the lower one.
    size->setValue(60);
    EXPECT_EQ(size->value(), Max_Font_Size);
    size->setValue(2);
    EXPECT_EQ(size->value(), Min_Font_Size);

    size->selectAll();
    // Typing takes another way than setValue: the box checks each key as it comes. Whatever it
    // makes of the second digit, the value must not pass the limit.
    QTest::keyClicks(size, "60");
    EXPECT_LE(size->value(), Max_Font_Size);
    size->selectAll();
    // A lone 4 is below the range but could be the start of 40, so the box lets it stand while
    // typing. Return ends the entry, and only then must it become a permitted size.
    QTest::keyClicks(size, "4");
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_GE(size->value(), Min_Font_Size);
    EXPECT_GE(chooser.Chosen_Font().Size, Min_Font_Size);
}

TEST(Editor_Font_Chooser_Test, Converts_Fonts_Both_Ways) {
    // The four flags alternate between true and false, so two neighbours exchanged in a conversion
    // would show.
    const TEditor_Font font{"DejaVu Serif", 14, true, false, true, false};
    EXPECT_EQ(Editor_Font_Of(Editor_QFont(font)), font);
    const TEditor_Font_Chooser chooser(font);
    EXPECT_EQ(chooser.Chosen_Font(), font);
}

TEST_F(Options_Form_Test, Selecting_The_Editor_Font_Applies_It) {
    QSignalSpy applied(form.get(), &TOptionsForm::Apply_Editor_Font);
    EXPECT_EQ(form->Font_Display()->toPlainText(), Font_Sample_Text(QStringLiteral("Arial")));

    When_Modal_Appears<TEditor_Font_Chooser>([](TEditor_Font_Chooser* chooser) {
        chooser->Size_Box()->setValue(20);
        chooser->accept();
    });
    form->Select_Font_Button()->click();

    EXPECT_EQ(options->Editor_Font().Size, 20);
    ASSERT_EQ(applied.count(), 1);
    // The signal carries the font itself, so a receiver can apply it without asking the options.
    EXPECT_EQ(applied[0][0].value<QFont>().pointSize(), 20);
    EXPECT_EQ(form->Font_Display()->font().pointSize(), 20);
    const QString sample = form->Font_Display()->toPlainText();
    EXPECT_EQ(sample.split('\n').size(), 5);
    EXPECT_EQ(sample, Font_Sample_Text(Q(options->Editor_Font().Name)));
    // A chosen font is applied at once but does not mark the options as changed.
    EXPECT_FALSE(options->Options_Changed());

    When_Modal_Appears<TEditor_Font_Chooser>([](TEditor_Font_Chooser* chooser) {
        chooser->Size_Box()->setValue(30);
        chooser->reject();
    });
    form->Select_Font_Button()->click();
    EXPECT_EQ(options->Editor_Font().Size, 20) << "a cancelled chooser changes nothing";
    // Still the one signal from the first choice: a rejected chooser must not apply the font
    // again, not even the old one.
    EXPECT_EQ(applied.count(), 1);
}

}  // namespace
}  // namespace brindle
