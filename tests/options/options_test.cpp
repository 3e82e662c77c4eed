/*
 * Exercises TOptions through its public calls: a test changes boxes, numbers, paths or lists and
 * then reads back the stored state, what the accessors answer, and which changes the listeners
 * heard. The stored state of a box, its availability and the accessor built on it are checked
 * apart, because a box may stay checked while its report is off. Make_Inspection_Settings gathers
 * the accessors into one snapshot, which is compared as a whole and also read from a second
 * thread. Tests start from a new TOptions in the fixture, and tables whose rows would disturb each
 * other build another one per row.
 */
#include "options/options.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "links/expanded_url.h"

namespace brindle {
namespace {

using B = TCheck_Box;
using N = TNumber_Option;

// Fixes the file path, the home folder and the default program, so that the expected values in the
// tests do not depend on the machine or user that runs them.
TOptions_Environment Test_Environment() {
    TOptions_Environment environment;
    environment.File_Path = "/nonexistent/brindle-test/Brindle.Ini";
    environment.Home_Folder = "/home/tester";
    // The argument is ignored, so a request for whatever kind of file gets the same path.
    // Program_Paths_Carry_Their_Service_Names expects this path after a reset.
    environment.Default_Application = [](std::string_view) { return std::string("/usr/bin/test-browser"); };
    return environment;
}

/// Options that are not read from any file, with a record of every change.
class Options_Test : public ::testing::Test {
protected:
    // The listener is added in the body, when both members exist, and it holds `this`. Anything
    // that happens while TOptions is being constructed is therefore not in `heard`.
    Options_Test() : options(Test_Environment()) {
        options.Add_Listener([this](const TOptions_Change& change) { heard.push_back(change); });
    }

    // Picks the box changes out of `heard` in the order they arrived, so a test can compare the
    // sequence of boxes without caring about changes of other kinds in between.
    std::vector<TOptions_Change> Heard_Boxes() const {
        std::vector<TOptions_Change> boxes;
        for (const TOptions_Change& change : heard)
            if (change.Kind == TOptions_Change_Kind::Check_Box) boxes.push_back(change);
        return boxes;
    }

    // Builds the record a listener is expected to get for a box: its kind, and the enum value of
    // the box narrowed to eight bits.
    static TOptions_Change Box_Change(B box) {
        return {TOptions_Change_Kind::Check_Box, static_cast<std::uint8_t>(box)};
    }

    // Begins at the defaults in each test, since GoogleTest creates a new fixture object for every
    // TEST_F.
    TOptions options;
    // Grows with every change, including those a test makes to set itself up; clear it before the
    // step whose changes are to be compared.
    std::vector<TOptions_Change> heard;
};

TEST_F(Options_Test, Starts_With_The_Defaults) {
    EXPECT_EQ(options.Depth(), 1);
    EXPECT_EQ(options.Expand(), 1);
    EXPECT_EQ(options.ErrorLimit(), 30);
    EXPECT_EQ(options.Load_Time_Limit(), 60);
    EXPECT_EQ(options.Modem_Speed(), 128000);
    EXPECT_EQ(options.Browser_Version(TBrowser::Netscape_Navigator), 4);
    EXPECT_EQ(options.Browser_Version(TBrowser::MS_Internet_Explorer), 4);
    EXPECT_TRUE(options.Checked(B::ShowRemoteFiles));
    EXPECT_FALSE(options.Checked(B::HideCommonLinks));
    EXPECT_FALSE(options.Checked(B::ReportHTMLHints));
    EXPECT_TRUE(options.Checked(B::OnlyOneHint));
    EXPECT_FALSE(options.Checked(B::ExtMSIE2));
    EXPECT_TRUE(options.Reporting_Enabled());
    EXPECT_FALSE(options.Options_Changed());
    // The home folder is given without a final slash and comes back with one, the form in which
    // folders are kept.
    EXPECT_EQ(options.Last_Directory(), "/home/tester/");
    EXPECT_EQ(options.Working_Directory(), "/home/tester/");
    EXPECT_EQ(options.Editor_Font(), (TEditor_Font{"Arial", 9}));
    EXPECT_TRUE(options.Common_Links().empty());
    EXPECT_TRUE(options.History().empty());
    EXPECT_EQ(options.Program_Path(TProgram::Browser1), "") << "the desktop is asked when the file is loaded";
    EXPECT_TRUE(options.Permitted_Elements().Contains(Tag_Id_Of("FORM")));
    EXPECT_TRUE(options.Permitted_Elements().Contains(Tag_Id_Of("BLINK")));
    // MARQUEE is out because ExtMSIE2 starts unchecked; checking that box brings it in, as
    // Standards_Boxes_Recompute_The_Permitted_Elements shows.
    EXPECT_FALSE(options.Permitted_Elements().Contains(Tag_Id_Of("MARQUEE")));
}

// Set_Number moves a value outside the range to the nearest bound: a Depth of 12 becomes 9 and -3
// becomes 0. For options that hold a chosen item, the lower bound is No_Choice, not the first
// item.
TEST_F(Options_Test, Keeps_Integers_In_Their_Ranges) {
    const struct {
        N option;
        // Wider than the kept value, so that the limit must be applied before narrowing. The low
        // 32 bits of 1LL << 40 are all zero, so narrowing first would keep 0 where 300 is
        // expected.
        std::int64_t value;
        std::int32_t kept;
    } cases[] = {
        {N::Depth, 12, 9},
        {N::Depth, -3, 0},
        {N::Expand, 9, 9},
        {N::ErrorLimit, 0, 1},
        {N::ErrorLimit, 100, 99},
        {N::LoadTime, 301, 300},
        {N::LoadTime, 1LL << 40, 300},
        {N::ModemSpeed, -5, No_Choice},
        {N::ModemSpeed, 9, 5},
        {N::NNRadio, -1, No_Choice},
        {N::MSIERadio, 7, 2},
        {N::WorkingDirectory, 2, 1},
    };
    for (const auto& c : cases) {
        options.Set_Number(c.option, c.value);
        EXPECT_EQ(options.Number(c.option), c.kept) << Number_Row(c.option).Name << " set to " << c.value;
    }
}

// The whole text must be a number, with blanks around it allowed: " 42 " gives 42, but "12s" gives
// the lower bound 0 and not 12. A text that is a number is then held to the range like any other
// value, so "1000" gives 300.
TEST_F(Options_Test, A_Spin_Edit_Text_That_Is_No_Number_Reads_As_The_Lower_Bound) {
    const struct {
        N option;
        const char* text;
        std::int32_t kept;
    } cases[] = {
        {N::ErrorLimit, "abc", 1},  {N::LoadTime, "", 0},     {N::ErrorLimit, " 42 ", 42},
        {N::LoadTime, "1000", 300}, {N::ErrorLimit, "-7", 1}, {N::LoadTime, "12s", 0},
    };
    for (const auto& c : cases) {
        // 50 lies inside both ranges and is the expected result of no row, so a text that was
        // simply ignored would show up as a failure.
        options.Set_Number(c.option, 50);
        options.Set_Number_Text(c.option, c.text);
        EXPECT_EQ(options.Number(c.option), c.kept) << '"' << c.text << '"';
    }
}

TEST_F(Options_Test, Standard_Levels_Are_Cumulative_And_Extensions_Independent) {
    // Unchecking a level also unchecks the levels above it and leaves those below alone. The
    // extension box ExtNS belongs to no level and keeps its state.
    options.Set_Checked(B::HTML2, false);
    EXPECT_TRUE(options.Checked(B::HTML1));
    EXPECT_FALSE(options.Checked(B::HTML2));
    EXPECT_FALSE(options.Checked(B::HTML3));
    EXPECT_FALSE(options.Checked(B::HTML3_2));
    EXPECT_TRUE(options.Checked(B::ExtNS));

    // After this no level is checked, so the three lower boxes found checked below can only have
    // been pulled in by HTML3_2.
    options.Set_Checked(B::HTML1, false);
    options.Set_Checked(B::HTML3_2, true);
    for (B box : {B::HTML1, B::HTML2, B::HTML3, B::HTML3_2}) EXPECT_TRUE(options.Checked(box));

    // Starts from all four checked and cuts in the middle, which shows both directions at once:
    // HTML2 below stays, HTML3_2 above goes.
    options.Set_Checked(B::HTML3, false);
    EXPECT_TRUE(options.Checked(B::HTML2));
    EXPECT_FALSE(options.Checked(B::HTML3_2));
    EXPECT_FALSE(options.Options_Changed()) << "standards boxes do not mark the options as changed";
}

TEST_F(Options_Test, Standards_Boxes_Recompute_The_Permitted_Elements) {
    const unsigned bold = Tag_Id_Of("B"), form = Tag_Id_Of("FORM"), center = Tag_Id_Of("CENTER"),
                   marquee = Tag_Id_Of("MARQUEE"), anchor = Tag_Id_Of("A");
    options.Set_Checked(B::HTML1, false);  // and every higher level with it
    // A local set that does not follow the options, which is why it is read again after the next
    // two changes.
    TElement_Set permitted = options.Permitted_Elements();
    EXPECT_TRUE(permitted.Contains(anchor)) << "HTML 0 is always permitted";
    EXPECT_FALSE(permitted.Contains(bold));
    EXPECT_FALSE(permitted.Contains(form));
    EXPECT_TRUE(permitted.Contains(center)) << "through the Netscape 1.1 extension";

    options.Set_Checked(B::ExtMSIE2, true);
    // Checking HTML2 also checks HTML1 again through the level rule, so the elements of both
    // levels return with this one call.
    options.Set_Checked(B::HTML2, true);
    permitted = options.Permitted_Elements();
    EXPECT_TRUE(permitted.Contains(marquee));
    EXPECT_TRUE(permitted.Contains(bold));
    EXPECT_TRUE(permitted.Contains(form));
    // The inspection gets the same set that the accessor returns, not one worked out separately.
    EXPECT_EQ(options.Make_Inspection_Settings().Permitted, permitted);
}

TEST_F(Options_Test, Reporting_Boxes_Check_And_Uncheck_Each_Other) {
    // Checking hints pulls in warnings and errors, so all three are checked and each has something
    // to change when errors are unchecked.
    options.Set_Checked(B::ReportHTMLHints, true);
    // Drops the records of the step above, so that the comparison below sees just the effect of
    // unchecking errors.
    heard.clear();
    options.Set_Checked(B::ReportHTMLErrors, false);
    EXPECT_FALSE(options.Checked(B::ReportHTMLWarnings));
    EXPECT_FALSE(options.Checked(B::ReportHTMLHints));
    // The box that was set is reported first, then those that follow from it, each with its own
    // record.
    EXPECT_EQ(Heard_Boxes(), (std::vector<TOptions_Change>{Box_Change(B::ReportHTMLErrors),
                                                           Box_Change(B::ReportHTMLWarnings),
                                                           Box_Change(B::ReportHTMLHints)}));

    // Checking works towards errors only: warnings pull in errors, but hints stay as they were.
    options.Set_Checked(B::ReportHTMLWarnings, true);
    EXPECT_TRUE(options.Checked(B::ReportHTMLErrors));
    EXPECT_FALSE(options.Checked(B::ReportHTMLHints));

    options.Set_Checked(B::ReportHTMLErrors, false);
    EXPECT_FALSE(options.Available(B::OnlyOneHint));
    options.Set_Checked(B::ReportHTMLHints, true);
    EXPECT_TRUE(options.Checked(B::ReportHTMLErrors));
    EXPECT_TRUE(options.Checked(B::ReportHTMLWarnings));
    EXPECT_TRUE(options.Available(B::OnlyOneHint));

    // Unchecking works the other way: hints need warnings and go with them, while errors do not
    // need warnings and stay.
    options.Set_Checked(B::ReportHTMLWarnings, false);
    EXPECT_FALSE(options.Checked(B::ReportHTMLHints));
    EXPECT_TRUE(options.Checked(B::ReportHTMLErrors));
}

// Options_Changed is a narrower thing than a change a listener hears. Setting Depth or a program
// path alters the options without raising the flag, and setting a box to the state it already has
// does not raise it either.
TEST_F(Options_Test, Only_Some_Changes_Mark_The_Options_As_Changed) {
    const struct {
        const char* change;
        // Makes one change on the object it is given, so that the loop can hand each row its own
        // options.
        std::function<void(TOptions&)> make;
        bool marks;
    } cases[] = {
        {"HTMLInspection", [](TOptions& o) { o.Set_Checked(B::HTMLInspection, false); }, true},
        {"ReportHTMLErrors", [](TOptions& o) { o.Set_Checked(B::ReportHTMLErrors, false); }, true},
        {"ReportHTMLHints", [](TOptions& o) { o.Set_Checked(B::ReportHTMLHints, true); }, true},
        {"OnlyOneHint", [](TOptions& o) { o.Set_Checked(B::OnlyOneHint, false); }, true},
        {"ReportBrowserCompatibility",
         [](TOptions& o) { o.Set_Checked(B::ReportBrowserCompatibility, true); }, true},
        {"ReportTimes", [](TOptions& o) { o.Set_Checked(B::ReportTimes, true); }, true},
        {"Add_Common_Link", [](TOptions& o) { o.Add_Common_Link("/site/top.html"); }, true},
        {"Add_To_History", [](TOptions& o) { o.Add_To_History("/site/index.html"); }, true},
        {"ReportStandards", [](TOptions& o) { o.Set_Checked(B::ReportStandards, true); }, false},
        {"ReportBrokenLinks", [](TOptions& o) { o.Set_Checked(B::ReportBrokenLinks, true); }, false},
        {"HTML2", [](TOptions& o) { o.Set_Checked(B::HTML2, false); }, false},
        {"ShowMailTo", [](TOptions& o) { o.Set_Checked(B::ShowMailTo, false); }, false},
        {"UseBothBrowsers", [](TOptions& o) { o.Set_Checked(B::UseBothBrowsers, true); }, false},
        {"Depth", [](TOptions& o) { o.Set_Number(N::Depth, 5); }, false},
        {"ModemSpeed", [](TOptions& o) { o.Set_Number(N::ModemSpeed, 3); }, false},
        {"program path", [](TOptions& o) { o.Set_Program_Path(TProgram::Editor, "/usr/bin/vi"); }, false},
        {"editor font",
         [](TOptions& o) {
             o.Set_Editor_Font({"Courier", 12});
         },
         false},
        {"last folder", [](TOptions& o) { o.Set_Last_Directory("/site/"); }, false},
        {"reporting switch", [](TOptions& o) { o.Set_Reporting_Enabled(false); }, false},
        {"a box set to what it is", [](TOptions& o) { o.Set_Checked(B::HTMLInspection, true); }, false},
    };
    for (const auto& c : cases) {
        // The fixture's options would not do here: once a row had raised the flag, the later rows
        // that expect false would find it still raised.
        TOptions fresh(Test_Environment());
        c.make(fresh);
        EXPECT_EQ(fresh.Options_Changed(), c.marks) << c.change;
    }
}

TEST_F(Options_Test, Reading_Does_Not_Look_Past_An_Unavailable_Box) {
    options.Set_Checked(B::ReportHTMLHints, true);
    options.Set_Checked(B::ReportBrokenLinks, true);
    // Unchecking the box that governs the others closes them without unchecking them. The
    // accessors take availability into account, so Report_Errors is false while
    // Checked(ReportHTMLErrors) is still true.
    options.Set_Checked(B::HTMLInspection, false);
    EXPECT_TRUE(options.Checked(B::ReportHTMLErrors)) << "the boxes keep their state";
    for (B box : {B::ReportHTMLErrors, B::ReportHTMLWarnings, B::ReportHTMLHints, B::ReportBrokenLinks,
                  B::OnlyOneHint})
        EXPECT_FALSE(options.Available(box)) << Check_Box_Row(box).Name;
    // Numbers and plain dialog controls such as a label follow the same box as the check boxes,
    // through their own overloads of Available.
    EXPECT_FALSE(options.Available(N::ErrorLimit));
    EXPECT_FALSE(options.Available(TDialog_Control::LimitLabel));
    EXPECT_FALSE(options.Inspect_HTML());
    EXPECT_FALSE(options.Report_Errors());
    EXPECT_FALSE(options.Report_Warnings());
    EXPECT_FALSE(options.Report_Hints());
    EXPECT_FALSE(options.Report_Broken_Links());

    // One call brings the reports back, because the boxes under it never lost their state.
    options.Set_Checked(B::HTMLInspection, true);
    EXPECT_TRUE(options.Report_Errors());
    EXPECT_TRUE(options.Report_Hints());
    EXPECT_TRUE(options.Report_Broken_Links());
}

TEST_F(Options_Test, Controls_Are_Available_Exactly_When_Their_Box_Is_Checked) {
    // The first half looks at the defaults, where the boxes that open these controls are
    // unchecked. Browser1 and Depth depend on none of them and are open from the start.
    EXPECT_FALSE(options.Available(B::InspectOverHTTP));
    EXPECT_FALSE(options.Available(N::NNRadio));
    EXPECT_FALSE(options.Available(N::MSIERadio));
    EXPECT_FALSE(options.Available(N::LoadTime));
    EXPECT_FALSE(options.Available(N::ModemSpeed));
    EXPECT_FALSE(options.Available(B::HTML1));
    EXPECT_FALSE(options.Available(B::ExtMSIE3));
    EXPECT_FALSE(options.Available(TDialog_Control::StandardHTMLGroup));
    EXPECT_FALSE(options.Available(TProgram::Browser2));
    EXPECT_FALSE(options.Available(TDialog_Control::FindBrowser2));
    EXPECT_TRUE(options.Available(TProgram::Browser1));
    EXPECT_TRUE(options.Available(N::Depth));

    // All four boxes are checked before the controls are looked at again. InspectOverHTTP is
    // expected to stay closed even then.
    options.Set_Checked(B::ReportBrowserCompatibility, true);
    options.Set_Checked(B::ReportTimes, true);
    options.Set_Checked(B::ReportStandards, true);
    options.Set_Checked(B::UseBothBrowsers, true);
    EXPECT_FALSE(options.Available(B::InspectOverHTTP));
    EXPECT_TRUE(options.Available(N::NNRadio));
    EXPECT_TRUE(options.Available(N::MSIERadio));
    EXPECT_TRUE(options.Available(N::LoadTime));
    EXPECT_TRUE(options.Available(N::ModemSpeed));
    EXPECT_TRUE(options.Available(B::HTML1));
    EXPECT_TRUE(options.Available(B::ExtMSIE3));
    EXPECT_TRUE(options.Available(TDialog_Control::ExtensionHTMLGroup));
    EXPECT_TRUE(options.Available(TProgram::Browser2));
    EXPECT_TRUE(options.Available(TDialog_Control::ResetBrowser2));
}

TEST_F(Options_Test, The_Reporting_Switch_Turns_Off_All_Reports_But_Two) {
    options.Set_Checked(B::ReportHTMLHints, true);
    options.Set_Checked(B::ReportBrokenLinks, true);
    options.Set_Checked(B::ReportBrowserCompatibility, true);
    options.Set_Checked(B::ReportTimes, true);
    options.Set_Checked(B::ReportStandards, true);
    // Report_All_Hints is the reverse of this box, so it has to be unchecked for that accessor to
    // be true below.
    options.Set_Checked(B::OnlyOneHint, false);
    heard.clear();
    options.Set_Reporting_Enabled(false);
    // Compares the whole record and not just the box changes: the switch causes a single change
    // and touches no box. Only the kind is given here, so the index of the expected record keeps
    // its default.
    EXPECT_EQ(heard, (std::vector<TOptions_Change>{{TOptions_Change_Kind::Reporting_Enabled}}));
    EXPECT_FALSE(options.Inspect_HTML());
    EXPECT_FALSE(options.Report_Errors());
    EXPECT_FALSE(options.Report_Warnings());
    EXPECT_FALSE(options.Report_Hints());
    EXPECT_FALSE(options.Report_Broken_Links());
    EXPECT_FALSE(options.Report_Browser_Compatibility());
    EXPECT_FALSE(options.Report_Load_Times());
    // These two do not look at the switch. The other accessors read above do, although their boxes
    // are still checked.
    EXPECT_TRUE(options.Report_All_Hints());
    EXPECT_TRUE(options.Report_Standards());

    options.Set_Reporting_Enabled(true);
    EXPECT_TRUE(options.Inspect_HTML());
    EXPECT_TRUE(options.Report_Hints());
    EXPECT_TRUE(options.Report_Browser_Compatibility());
    EXPECT_TRUE(options.Report_Load_Times());
}

TEST_F(Options_Test, Level_Labels_Say_Level_Only_For_One) {
    EXPECT_EQ(TOptions::Level_Label(0), "0 Levels");
    EXPECT_EQ(TOptions::Level_Label(1), "1 Level");
    EXPECT_EQ(TOptions::Level_Label(9), "9 Levels");
    // The two numbers differ so that a label taking the wrong one would be noticed: Depth feeds
    // the explore label, Expand the expand label.
    options.Set_Number(N::Depth, 0);
    options.Set_Number(N::Expand, 1);
    EXPECT_EQ(options.Explore_Level_Label(), "0 Levels");
    EXPECT_EQ(options.Expand_Level_Label(), "1 Level");
}

// The numbers hold the position of the chosen item, not the version or speed. For Netscape the two
// agree in these rows, but for Internet Explorer item 1 means version 3 and item 2 version 4.
// Having no choice reads as version 0.
TEST_F(Options_Test, Browser_Versions_And_Speeds_Follow_The_Chosen_Items) {
    const struct {
        N option;
        std::int32_t index;
        TBrowser browser;
        TBrowser_Version version;
    } versions[] = {
        {N::NNRadio, 0, TBrowser::Netscape_Navigator, 0},
        {N::NNRadio, No_Choice, TBrowser::Netscape_Navigator, 0},
        {N::NNRadio, 2, TBrowser::Netscape_Navigator, 2},
        {N::NNRadio, 3, TBrowser::Netscape_Navigator, 3},
        {N::MSIERadio, 0, TBrowser::MS_Internet_Explorer, 0},
        {N::MSIERadio, 1, TBrowser::MS_Internet_Explorer, 3},
        {N::MSIERadio, 2, TBrowser::MS_Internet_Explorer, 4},
        {N::MSIERadio, No_Choice, TBrowser::MS_Internet_Explorer, 0},
    };
    for (const auto& c : versions) {
        options.Set_Number(c.option, c.index);
        EXPECT_EQ(options.Browser_Version(c.browser), c.version)
            << Number_Row(c.option).Name << " " << c.index;
    }
    // Item 0 is the fastest speed here, not the slowest. With no choice the speed is 1 and not 0,
    // unlike the versions above.
    const std::pair<std::int32_t, std::int32_t> speeds[] = {
        {0, 128000}, {1, 56600}, {5, 9600}, {No_Choice, 1}};
    for (const auto& [index, speed] : speeds) {
        options.Set_Number(N::ModemSpeed, index);
        EXPECT_EQ(options.Modem_Speed(), speed) << index;
    }
}

TEST_F(Options_Test, Inspection_Settings_Take_The_Accessors) {
    // Also takes away warnings and hints, which is why the expected level switches below have just
    // the first one set.
    options.Set_Checked(B::ReportHTMLErrors, false);
    options.Set_Checked(B::ReportBrokenLinks, true);
    options.Set_Checked(B::OnlyOneHint, false);
    options.Set_Checked(B::ReportBrowserCompatibility, true);
    options.Set_Checked(B::ReportTimes, true);
    options.Set_Checked(B::ReportStandards, true);
    options.Set_Number(N::ErrorLimit, 12);
    options.Set_Number(N::LoadTime, 45);
    options.Set_Number(N::ModemSpeed, 2);
    options.Set_Number(N::NNRadio, 1);
    options.Set_Number(N::MSIERadio, 1);
    // Takes HTML3 and HTML3_2 away, so that the permitted set in the snapshot is not the default
    // one.
    options.Set_Checked(B::HTML3, false);

    TInspection_Settings expected;
    expected.Inspect = true;
    expected.Broken_Links = true;
    // Switch 0 is on in every snapshot of this test, whatever the boxes say. Switches 1 to 3
    // follow the errors, warnings and hints boxes, and the rest stay off.
    expected.Log_Settings.Level_Switches = {true, false, false, false, false, false, false, false};
    expected.Log_Settings.Message_Limit = 12;
    // The reverse of OnlyOneHint, which was unchecked above.
    expected.Log_Settings.Repeat_Hints = true;
    expected.Browser_Compatibility = true;
    // Both browsers have item 1 chosen, which is version 1 for Netscape and version 3 for Internet
    // Explorer.
    expected.Browser_Versions = {1, 3};
    expected.Load_Times = true;
    expected.Time_Limit = 45;
    expected.Bits_Per_Second = 33600;
    expected.Standards = true;
    // Taken from the options themselves, so this test shows that the set is passed on; what
    // belongs in it is checked in Standards_Boxes_Recompute_The_Permitted_Elements.
    expected.Permitted = options.Permitted_Elements();
    // Widened before multiplying, so that the product is computed in 64 bits. In 32 bits a limit
    // of 2048 would already overflow, since 2048 * 1024 * 1024 is 2 to the power 31.
    expected.Page_Size_Limit = std::int64_t{Default_Page_Size_Limit} * 1024 * 1024;
    const TInspection_Settings settings = options.Make_Inspection_Settings();
    EXPECT_EQ(settings, expected);

    // One box turns on switches 1 to 3, because hints bring warnings and errors with them.
    options.Set_Checked(B::ReportHTMLHints, true);
    EXPECT_EQ(options.Make_Inspection_Settings().Log_Settings.Level_Switches,
              (std::array<bool, Level_Switch_Count>{true, true, true, true, false, false, false, false}));
    EXPECT_EQ(settings, expected) << "a snapshot does not follow later changes";
    options.Set_Reporting_Enabled(false);
    const TInspection_Settings off = options.Make_Inspection_Settings();
    // With the reporting switch off these four are false though their boxes are checked. Standards
    // does not depend on the switch and stays true.
    EXPECT_FALSE(off.Inspect || off.Broken_Links || off.Browser_Compatibility || off.Load_Times);
    EXPECT_EQ(off.Log_Settings.Level_Switches,
              (std::array<bool, Level_Switch_Count>{true, false, false, false, false, false, false, false}));
    EXPECT_TRUE(off.Standards);
}

TEST_F(Options_Test, Show_Link_Follows_The_View_Boxes) {
    // Sets just the four fields that differ between the cases and leaves the others of the link at
    // their defaults.
    const auto link = [](TURL_Scheme scheme, TURL_Location location, TFile_Kind kind, TURL_State state) {
        TExpanded_URL url;
        url.Scheme = scheme;
        url.Location = location;
        url.File_Kind = kind;
        url.State = state;
        return url;
    };
    using S = TURL_Scheme;
    using L = TURL_Location;
    using K = TFile_Kind;
    using T = TURL_State;
    // Where a link points is decided before its file kind. The web and anchor rows both have the
    // kind HTML_File, yet ShowRemoteFiles and ShowAnchors hide them, while FilesHTML hides the
    // page found on disk.
    const struct {
        const char* name;
        TExpanded_URL url;
        B box;  ///< the box that hides it
    } cases[] = {
        {"mail", link(S::MAILTO, L::Scheme_URL, K::Mail_Address, T::Remote), B::ShowMailTo},
        {"web", link(S::HTTP, L::Scheme_URL, K::HTML_File, T::Remote), B::ShowRemoteFiles},
        {"news", link(S::NEWS, L::Scheme_URL, K::Other_File, T::Remote), B::ShowRemoteFiles},
        {"page", link(S::No_Scheme, L::Relative, K::HTML_File, T::Found), B::FilesHTML},
        {"image", link(S::No_Scheme, L::Relative, K::Image_File, T::Found), B::FilesImage},
        {"other file", link(S::No_Scheme, L::Root_Relative, K::Other_File, T::Found), B::FilesEXE},
        {"file url", link(S::No_Scheme, L::File_URL, K::HTML_File, T::Found), B::FilesHTML},
        {"anchor", link(S::No_Scheme, L::In_Page, K::HTML_File, T::Found), B::ShowAnchors},
    };
    for (const auto& c : cases) {
        // Each row needs all the boxes at their defaults, otherwise a box unchecked for an earlier
        // row could hide the link too soon.
        TOptions fresh(Test_Environment());
        EXPECT_TRUE(fresh.Show_Link(c.url)) << c.name;
        // Unchecks this one box and no other, so the link can have vanished for no other reason.
        fresh.Set_Checked(c.box, false);
        EXPECT_FALSE(fresh.Show_Link(c.url)) << c.name;
        // A missing target is shown while ForceBroken is checked, whatever its kind.
        TExpanded_URL broken = c.url;
        broken.State = T::Missing;
        EXPECT_TRUE(fresh.Show_Link(broken)) << c.name;
        // Without ForceBroken a missing target gets no special treatment and is hidden again by
        // the box unchecked above.
        fresh.Set_Checked(B::ForceBroken, false);
        EXPECT_FALSE(fresh.Show_Link(broken)) << c.name;
    }
}

TEST_F(Options_Test, Ignored_And_Hidden_Common_Links_Are_Left_Out) {
    TExpanded_URL link("/site/index.html", "archive/old.html");
    // The link text is resolved against the folder of the page. The rest of the test builds on
    // this path, so the test stops here if it is wrong.
    ASSERT_EQ(link.Path(), "/site/archive/old.html");
    EXPECT_FALSE(options.Is_Left_Out(link)) << "nothing is ignored until asked";
    options.Set_Ignored_Links({"*.zip", "archive/*"});
    EXPECT_TRUE(options.Is_Left_Out(link)) << "by the link text";
    EXPECT_TRUE(options.Is_Ignored_Link("/site/files/a.zip", "files/a.zip")) << "by the path";
    // The pattern must cover the text to its end, so a name that merely contains ".zip" does not
    // fit "*.zip".
    EXPECT_FALSE(options.Is_Ignored_Link("/site/files/a.zip.html", "a.zip.html"));
    EXPECT_FALSE(options.Options_Changed()) << "ignored links are never saved";

    // Empties the patterns, so that only the common links can leave the next link out.
    options.Set_Ignored_Links({});
    link = TExpanded_URL("/site/index.html", "top.html");
    // Being in the list is not enough to leave a link out; HideCommonLinks has to be checked as
    // well.
    options.Add_Common_Link("/site/top.html");
    EXPECT_FALSE(options.Is_Left_Out(link));
    options.Set_Checked(B::HideCommonLinks, true);
    EXPECT_TRUE(options.Is_Left_Out(link));
}

TEST_F(Options_Test, Common_Links_Are_Sorted_Without_Duplicates_And_Hidden_On_Request) {
    EXPECT_TRUE(options.Add_Common_Link("/site/top.html"));
    EXPECT_TRUE(options.Add_Common_Link("/site/about.html"));
    // The return value tells whether the link was added; a duplicate gives false and leaves the
    // list as it was.
    EXPECT_FALSE(options.Add_Common_Link("/site/top.html"));
    EXPECT_TRUE(options.Add_Common_Link("/site/TOP.HTML")) << "file names keep their letter case";
    // The order goes by character code, in which capitals come before small letters, so TOP.HTML
    // stands ahead of about.html.
    EXPECT_EQ(options.Common_Links(),
              (std::vector<std::string>{"/site/TOP.HTML", "/site/about.html", "/site/top.html"}));

    EXPECT_FALSE(options.Is_Hidden_Common_Link("/site/top.html")) << "only while HideCommonLinks is checked";
    options.Set_Checked(B::HideCommonLinks, true);
    EXPECT_TRUE(options.Is_Hidden_Common_Link("/site/top.html"));
    EXPECT_FALSE(options.Is_Hidden_Common_Link("/site/top.htm")) << "no prefix match";
    EXPECT_FALSE(options.Is_Hidden_Common_Link("/site/top.html5"));
    EXPECT_FALSE(options.Is_Hidden_Common_Link("/site/About.html"));

    options.Remove_Common_Link(0);
    // Two links are left after the first removal, so index 5 is past the end and the call changes
    // nothing.
    options.Remove_Common_Link(5);
    EXPECT_EQ(options.Common_Links(), (std::vector<std::string>{"/site/about.html", "/site/top.html"}));
    options.Clear_Common_Links();
    EXPECT_TRUE(options.Common_Links().empty());
}

TEST_F(Options_Test, History_Keeps_The_Four_Sites_Opened_Last) {
    for (const char* site : {"/a/index.html", "/b/index.html", "/c/index.html", "/d/index.html"})
        options.Add_To_History(site);
    // A site already in the list moves to the end, where the latest one stands, instead of
    // appearing twice.
    options.Add_To_History("/b/index.html");
    EXPECT_EQ(options.History(),
              (std::vector<std::string>{"/a/index.html", "/c/index.html", "/d/index.html", "/b/index.html"}));
    // A fifth site pushes out the one at the front, which was opened longest ago.
    options.Add_To_History("/e/index.html");
    EXPECT_EQ(options.History(),
              (std::vector<std::string>{"/c/index.html", "/d/index.html", "/b/index.html", "/e/index.html"}));
    // If /E and /e counted as the same site, nothing would be pushed out and /c would still be at
    // the front.
    options.Add_To_History("/E/index.html");
    EXPECT_EQ(options.History().front(), "/d/index.html") << "a path differing in case is another site";
}

TEST_F(Options_Test, Working_Directory_Is_The_Last_Folder_Or_The_Root) {
    options.Set_Last_Directory("/home/tester/sites/a");
    EXPECT_EQ(options.Last_Directory(), "/home/tester/sites/a/");
    EXPECT_EQ(options.Working_Directory(), "/home/tester/sites/a/");
    // Item 1 stands for the root, and the last folder then plays no part in the answer.
    options.Set_Number(N::WorkingDirectory, 1);
    EXPECT_EQ(options.Working_Directory(), "/");
    EXPECT_EQ(Working_Directory_Items[1].Caption, "Root of file system");
}

TEST_F(Options_Test, Program_Paths_Carry_Their_Service_Names) {
    // The service name is the last part of the path without its extension, so netscape.exe gives
    // "netscape".
    options.Set_Program_Path(TProgram::Browser2, "/opt/netscape/netscape.exe");
    EXPECT_EQ(options.Service(TProgram::Browser2), "netscape");
    // Asks Default_Application again, which in these tests returns the fixed path, and the service
    // name follows the new path.
    options.Reset_Program_Path(TProgram::Browser2);
    EXPECT_EQ(options.Program_Path(TProgram::Browser2), "/usr/bin/test-browser");
    EXPECT_EQ(options.Service(TProgram::Browser2), "test-browser");
    options.Set_Program_Path(TProgram::Browser2, "");
    EXPECT_EQ(options.Service(TProgram::Browser2), "");
}

TEST_F(Options_Test, The_Editor_Font_Is_Kept_Usable) {
    // The size is held between 5 and 48, so 100 becomes 48 and 2 becomes 5. An empty name is
    // replaced by Arial, and a name that is too long is cut to the limit rather than refused.
    options.Set_Editor_Font({"DejaVu Sans Mono", 100, true});
    EXPECT_EQ(options.Editor_Font(), (TEditor_Font{"DejaVu Sans Mono", 48, true}));
    options.Set_Editor_Font({"", 2});
    EXPECT_EQ(options.Editor_Font(), (TEditor_Font{"Arial", 5}));
    options.Set_Editor_Font({std::string(300, 'x'), 10});
    EXPECT_EQ(options.Editor_Font().Name.size(), Max_Font_Name_Length);
}

TEST_F(Options_Test, Listeners_Hear_Changes_Only_And_May_Read_The_Options) {
    std::vector<bool> seen;
    // The listener reads the options while it is being called. The new value must already be
    // stored by then, and reading must be possible from inside the call.
    const TOptions::TListener_Id id =
        options.Add_Listener([&](const TOptions_Change&) { seen.push_back(options.Checked(B::ShowMailTo)); });
    options.Set_Checked(B::ShowMailTo, true);  // already checked
    options.Set_Number(N::Depth, 1);           // already 1
    EXPECT_TRUE(seen.empty());
    options.Set_Checked(B::ShowMailTo, false);
    EXPECT_EQ(seen, std::vector<bool>{false});
    // Removes the listener that writes to the local `seen`; the one from the fixture stays.
    options.Remove_Listener(id);
    options.Set_Checked(B::ShowMailTo, true);
    EXPECT_EQ(seen.size(), 1u);
    // The two real changes, off and on again. The calls that set a value already held are not
    // counted.
    EXPECT_EQ(heard.size(), 2u) << "the other listener still hears";
}

TEST_F(Options_Test, A_Reader_On_Another_Thread_Never_Sees_Half_A_Rule) {
    // Unchecking errors unchecks warnings and hints in one change; a reader
    // must see all three or none of them changed.
    std::atomic<bool> stop = false;
    std::atomic<int> broken = 0;
    std::thread reader([&] {
        while (!stop) {
            // One snapshot per round, so that the three switches belong to the same moment.
            // Reading them through separate accessors could fall on both sides of a change even if
            // every change were made in one step.
            const auto switches = options.Make_Inspection_Settings().Log_Settings.Level_Switches;
            // A later switch may be on only if the one before it is on: hints without warnings, or
            // warnings without errors, would mean a change was seen half done.
            if ((switches[3] && !switches[2]) || (switches[2] && !switches[1])) ++broken;
        }
    });
    // Each round takes the three boxes from all off to all on and back, giving the reader two
    // changes to run into; in the first round errors are already on.
    for (int i = 0; i < 2000; ++i) {
        options.Set_Checked(B::ReportHTMLHints, true);
        options.Set_Checked(B::ReportHTMLErrors, false);
    }
    // Must come before join, since the reader loops until it sees the flag and join would
    // otherwise wait forever.
    stop = true;
    reader.join();
    EXPECT_EQ(broken, 0);
}

}  // namespace
}  // namespace brindle
