/*
 * Holds the program's options in one State behind a mutex and derives from it what other code
 * asks: which controls are available, what to report, which links to show. Public methods take
 * Lock, then call private helpers such as Box, Value and Change_Check, which expect it to be held
 * because a std::mutex cannot be locked twice by one thread. Setters such as Set_Checked drop a
 * change that alters nothing, record the others in a list and, once Lock is released, give that
 * list to Notify. Listeners sit behind a second lock, so they can call back into the options.
 */
#include "options/options.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>

#include "options/default_application.h"
#include "options/options_file.h"
#include "links/expanded_url.h"

namespace brindle {

namespace {

// An empty folder stays empty: adding a slash would turn "no folder" into "/", the root. So
// "/home/a" becomes "/home/a/", while "/" and "" come back unchanged.
std::string With_Trailing_Slash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

/// The order of the common links list: the locale's collation of texts.
bool Collates_Before(const std::string& a, const std::string& b) {
    // The result depends on the collation locale in force: under "C", "Zoo" sorts before "apple",
    // while many language locales put it after. Insert_Sorted needs the list to be in this same
    // order, so changing the locale while links are held would upset its search.
    return std::strcoll(a.c_str(), b.c_str()) < 0;
}

/// A font the editor can use: a name (the default for none) of limited
/// length and a size in the accepted range.
TEditor_Font Usable_Font(TEditor_Font font) {
    // The name is cut before the test for emptiness, so that test judges the name that will really
    // be kept.
    font.Name = Cut_Text(font.Name, Max_Font_Name_Length);
    if (font.Name.empty()) font.Name = Default_Font_Name;
    font.Size = std::clamp(font.Size, Min_Font_Size, Max_Font_Size);
    return font;
}

}  // namespace

// Collects the paths that TOptions needs from the desktop. The two folders are looked up at once,
// but the default application only when the stored function is called, as Reset_Program_Path does.
TOptions_Environment Desktop_Options_Environment() {
    TOptions_Environment environment;
    environment.File_Path = Options_File_Path();
    environment.Home_Folder = Home_Folder();
    environment.Default_Application = [](std::string_view extension) {
        return brindle::Default_Application(extension);
    };
    return environment;
}

// Fills State with the defaults of the tables. The values are written straight into their slots,
// so no rule runs, no change is recorded and Revision stays put; defaults that contradict each
// other, such as hints without warnings, would be kept as they are. No lock is needed because no
// other thread can know the object yet.
TOptions::TOptions(TOptions_Environment environment) : Environment(std::move(environment)) {
    for (const TCheck_Box_Row& row : Check_Box_Table)
        State.Checks[static_cast<std::size_t>(row.Box)] = row.Default;
    for (const TNumber_Row& row : Number_Table)
        State.Numbers[static_cast<std::size_t>(row.Option)] = row.Default;
    // Reads the member, not the parameter, which has been moved from by now.
    State.Last_Directory = With_Trailing_Slash(Environment.Home_Folder);
    // Must come after the check boxes are filled, since the set is worked out from them.
    Recompute_Permitted_Elements();
}

// --- Plain values ----------------------------------------------------------

bool TOptions::Checked(TCheck_Box box) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Box(box);
}

// Takes Lock itself, as Checked does, so neither may be called from a method that already holds
// it; such methods use Value and Box.
std::int32_t TOptions::Number(TNumber_Option option) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Value(option);
}

std::string TOptions::Program_Path(TProgram program) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Program_Paths[static_cast<std::size_t>(program)];
}

std::string TOptions::Service(TProgram program) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Services[static_cast<std::size_t>(program)];
}

// Returns a copy, as the other getters of lists and texts do: a reference would outlive the lock
// and could be read while another thread changes the list.
std::vector<std::string> TOptions::Common_Links() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Common_Links;
}

std::vector<std::string> TOptions::History() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.History;
}

std::string TOptions::Site_Root() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Site_Root;
}

std::string TOptions::Last_Directory() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Last_Directory;
}

TEditor_Font TOptions::Editor_Font() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Editor_Font;
}

std::int32_t TOptions::Page_Size_Limit() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Page_Size_Limit;
}

TElement_Set TOptions::Permitted_Elements() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Permitted_Elements;
}

bool TOptions::Reporting_Enabled() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Reporting_Enabled;
}

bool TOptions::Options_Changed() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Options_Changed;
}

// Copies everything under a single lock, so the values belong together. Separate getter calls
// could straddle a change made by another thread.
TOption_Values TOptions::Values() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State;
}

// --- Availability ----------------------------------------------------------

bool TOptions::Box_Available(TCheck_Box box) const {
    switch (box) {
        case TCheck_Box::ReportHTMLErrors:
        case TCheck_Box::ReportHTMLWarnings:
        case TCheck_Box::ReportHTMLHints:
        case TCheck_Box::ReportBrokenLinks:
            // Availability is worked out from the parent box at each call and never stored.
            // Turning HTMLInspection off leaves these boxes checked, so they take effect again
            // when it is turned back on.
            return Box(TCheck_Box::HTMLInspection);
        // Usable only where it has an effect: while hints are reported.
        case TCheck_Box::OnlyOneHint:
            return Box(TCheck_Box::HTMLInspection) && Box(TCheck_Box::ReportHTMLHints);
        case TCheck_Box::InspectOverHTTP:
            return false;
        case TCheck_Box::HTML1:
        case TCheck_Box::HTML2:
        case TCheck_Box::HTML3:
        case TCheck_Box::HTML3_2:
        case TCheck_Box::ExtNS:
        case TCheck_Box::ExtNS2:
        case TCheck_Box::ExtMSIE2:
        case TCheck_Box::ExtMSIE3:
            return Box(TCheck_Box::ReportStandards);
        case TCheck_Box::TraverseHTTP:
        case TCheck_Box::ShowRemoteFiles:
        case TCheck_Box::ShowAnchors:
        case TCheck_Box::ShowMailTo:
        case TCheck_Box::FilesHTML:
        case TCheck_Box::FilesImage:
        case TCheck_Box::FilesEXE:
        case TCheck_Box::ForceBroken:
        case TCheck_Box::HideCommonLinks:
        case TCheck_Box::HTMLInspection:
        case TCheck_Box::ReportTimes:
        case TCheck_Box::ReportBrowserCompatibility:
        case TCheck_Box::ReportStandards:
        case TCheck_Box::UseBothBrowsers:
            return true;
    }
    // Reached only for a value that is no named enumerator. The switch has no default, so a
    // compiler that checks enumeration switches can point out a box added later without a case.
    return true;
}

bool TOptions::Available(TCheck_Box box) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Box_Available(box);
}

// Follows the check box that gives the number its effect: the error limit counts only during HTML
// inspection, the two time settings only while load times are reported. Value and Set_Number do
// not look at this, so an unavailable number can still be read and set.
bool TOptions::Available(TNumber_Option option) const {
    const std::lock_guard<std::mutex> lock(Lock);
    switch (option) {
        case TNumber_Option::ErrorLimit:
            return Box(TCheck_Box::HTMLInspection);
        case TNumber_Option::LoadTime:
        case TNumber_Option::ModemSpeed:
            return Box(TCheck_Box::ReportTimes);
        case TNumber_Option::NNRadio:
        case TNumber_Option::MSIERadio:
            return Box(TCheck_Box::ReportBrowserCompatibility);
        case TNumber_Option::Depth:
        case TNumber_Option::Expand:
        case TNumber_Option::OpenPageApp:
        case TNumber_Option::WorkingDirectory:
            return true;
    }
    return true;
}

// Browser2 is the one program that depends on a box; the others can be set at all times.
bool TOptions::Available(TProgram program) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return program != TProgram::Browser2 || Box(TCheck_Box::UseBothBrowsers);
}

bool TOptions::Available(TDialog_Control control) const {
    const std::lock_guard<std::mutex> lock(Lock);
    switch (control) {
        case TDialog_Control::LimitLabel:
            return Box(TCheck_Box::HTMLInspection);
        case TDialog_Control::StandardHTMLGroup:
        case TDialog_Control::ExtensionHTMLGroup:
            return Box(TCheck_Box::ReportStandards);
        case TDialog_Control::FindBrowser2:
        case TDialog_Control::ResetBrowser2:
            return Box(TCheck_Box::UseBothBrowsers);
    }
    return true;
}

// --- Labels ----------------------------------------------------------------

std::string TOptions::Level_Label(std::int32_t levels) {
    // Only 1 takes the singular, so 0 gives "0 Levels" and 3 gives "3 Levels".
    return std::to_string(levels) + (levels == 1 ? " Level" : " Levels");
}

std::string TOptions::Explore_Level_Label() const { return Level_Label(Depth()); }

std::string TOptions::Expand_Level_Label() const { return Level_Label(Expand()); }

// --- Accessors -------------------------------------------------------------

bool TOptions::Reporting_Box(TCheck_Box box) const {
    // Three things must hold: the master switch is on, the parent box makes this one available,
    // and the box itself is checked. With ReportHTMLErrors checked but HTMLInspection off the
    // answer is false, though the stored check is still true. The caller must hold Lock.
    return State.Reporting_Enabled && Box_Available(box) && Box(box);
}

// Turns the radio button chosen for a browser into the version it stands for. The stored number is
// a position in the row's Items, not a version: with 2 stored, the Value of the third item is
// returned. A browser without a radio group, or a position outside the items, gives 0.
TBrowser_Version TOptions::Version_Of(TBrowser browser) const {
    TNumber_Option option = TNumber_Option::NNRadio;
    switch (browser) {
        case TBrowser::Netscape_Navigator:
            option = TNumber_Option::NNRadio;
            break;
        case TBrowser::MS_Internet_Explorer:
            option = TNumber_Option::MSIERadio;
            break;
        default:
            return 0;
    }
    const std::span<const TRadio_Item> items = Number_Row(option).Items;
    const std::int32_t index = Value(option);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return 0;
    return static_cast<TBrowser_Version>(items[static_cast<std::size_t>(index)].Value);
}

// Like Version_Of, this reads the stored number as a position, here in Modem_Speed_Items; a
// position outside that table gives Unknown_Modem_Speed instead of reading past its end. The
// caller must hold Lock.
std::int32_t TOptions::Speed() const {
    const std::int32_t index = Value(TNumber_Option::ModemSpeed);
    if (index < 0 || static_cast<std::size_t>(index) >= Modem_Speed_Items.size()) return Unknown_Modem_Speed;
    return Modem_Speed_Items[static_cast<std::size_t>(index)].Value;
}

bool TOptions::Inspect_HTML() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Reporting_Enabled && Box(TCheck_Box::HTMLInspection);
}

bool TOptions::Report_Errors() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Reporting_Box(TCheck_Box::ReportHTMLErrors);
}

bool TOptions::Report_Warnings() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Reporting_Box(TCheck_Box::ReportHTMLWarnings);
}

bool TOptions::Report_Hints() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Reporting_Box(TCheck_Box::ReportHTMLHints);
}

// Tells only whether repeated hints are wanted, whatever the other boxes say; whether hints are
// reported at all is the answer of Report_Hints.
bool TOptions::Report_All_Hints() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return !Box(TCheck_Box::OnlyOneHint);
}

bool TOptions::Report_Broken_Links() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Reporting_Box(TCheck_Box::ReportBrokenLinks);
}

bool TOptions::Report_Browser_Compatibility() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Reporting_Enabled && Box(TCheck_Box::ReportBrowserCompatibility);
}

TBrowser_Version TOptions::Browser_Version(TBrowser browser) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Version_Of(browser);
}

bool TOptions::Report_Load_Times() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return State.Reporting_Enabled && Box(TCheck_Box::ReportTimes);
}

// Takes no lock here because Number does; locking twice would block the thread on itself.
// Report_Standards leaves the locking to Checked in the same way.
std::int32_t TOptions::Load_Time_Limit() const { return Number(TNumber_Option::LoadTime); }

std::int32_t TOptions::Modem_Speed() const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Speed();
}

bool TOptions::Report_Standards() const { return Checked(TCheck_Box::ReportStandards); }

// Decides by the first test that applies, so the order matters. A missing link with ForceBroken
// checked is shown before its kind is considered: a missing image appears even with FilesImage
// off. Mail links must be tested before the general scheme test, or ShowRemoteFiles would decide
// about them. Only links without a scheme reach the choice by location and file kind.
bool TOptions::Show_Link(const TExpanded_URL& link) const {
    const std::lock_guard<std::mutex> lock(Lock);
    if (link.State == TURL_State::Missing && Box(TCheck_Box::ForceBroken)) return true;
    if (link.Scheme == TURL_Scheme::MAILTO) return Box(TCheck_Box::ShowMailTo);
    if (link.Scheme != TURL_Scheme::No_Scheme) return Box(TCheck_Box::ShowRemoteFiles);
    switch (link.Location) {
        case TURL_Location::File_URL:
        case TURL_Location::Relative:
        case TURL_Location::Root_Relative:
            switch (link.File_Kind) {
                case TFile_Kind::HTML_File:
                    return Box(TCheck_Box::FilesHTML);
                case TFile_Kind::Image_File:
                    return Box(TCheck_Box::FilesImage);
                case TFile_Kind::Other_File:
                    return Box(TCheck_Box::FilesEXE);
                case TFile_Kind::Mail_Address:
                    return true;
            }
            return true;
        case TURL_Location::In_Page:
            return Box(TCheck_Box::ShowAnchors);
        case TURL_Location::Scheme_URL:
            // A scheme the table does not name, or another host: remote all the same.
            return Box(TCheck_Box::ShowRemoteFiles);
    }
    return true;
}

bool TOptions::Is_Hidden_Common_Link(std::string_view path) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Common_Link_Hidden(path);
}

// Compares whole paths exactly, with letter case. It searches from front to back because the list
// is placed by the locale's collation, in which a search by plain text comparison could miss an
// entry. The caller must hold Lock, which lets Is_Left_Out join this test with the ignored
// patterns under one lock.
bool TOptions::Common_Link_Hidden(std::string_view path) const {
    return Box(TCheck_Box::HideCommonLinks) &&
           std::find(State.Common_Links.begin(), State.Common_Links.end(), path) != State.Common_Links.end();
}

namespace {

// True when a shell pattern fits either the path or the link as written. An invalid pattern counts
// as no match, since fnmatch then returns something other than 0.
bool Matches_Any(const std::vector<std::string>& patterns, std::string_view path, std::string_view text) {
    if (patterns.empty()) return false;
    // fnmatch needs text ending in a null character, which a string_view does not promise. The
    // copies are made once, ahead of the loop, and not at all when there are no patterns.
    const std::string path_text(path);
    const std::string link_text(text);
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return ::fnmatch(pattern.c_str(), path_text.c_str(), 0) == 0 ||
               ::fnmatch(pattern.c_str(), link_text.c_str(), 0) == 0;
    });
}

}  // namespace

bool TOptions::Is_Ignored_Link(std::string_view path, std::string_view text) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Matches_Any(Ignored_Patterns, path, text);
}

bool TOptions::Is_Left_Out(const TExpanded_URL& link) const {
    const std::lock_guard<std::mutex> lock(Lock);
    return Common_Link_Hidden(link.Path()) || Matches_Any(Ignored_Patterns, link.Path(), link.HRef());
}

// Replaces the whole list. The patterns live outside State, so Values does not include them,
// Revision does not move and no listener is told.
void TOptions::Set_Ignored_Links(std::vector<std::string> patterns) {
    const std::lock_guard<std::mutex> lock(Lock);
    Ignored_Patterns = std::move(patterns);
}

std::string TOptions::Working_Directory() const {
    const std::lock_guard<std::mutex> lock(Lock);
    // Choice 0 means the last directory used; any other value means the root folder.
    return Value(TNumber_Option::WorkingDirectory) == 0 ? State.Last_Directory : std::string(Root_Folder);
}

// Gathers all that an inspection needs under one lock, so that a change made meanwhile cannot give
// it half old and half new settings. The result is a separate object: later changes reach an
// inspection only through a new call. Only lock-free helpers may be used here, hence Version_Of
// and Speed instead of Browser_Version and Modem_Speed.
TInspection_Settings TOptions::Make_Inspection_Settings() const {
    const std::lock_guard<std::mutex> lock(Lock);
    TInspection_Settings settings;
    settings.Inspect = State.Reporting_Enabled && Box(TCheck_Box::HTMLInspection);
    settings.Broken_Links = Reporting_Box(TCheck_Box::ReportBrokenLinks);
    // The switches go by position: the first is always on, the next three follow errors, warnings
    // and hints, and the last four are always off. Moving an entry would switch a different level.
    settings.Log_Settings.Level_Switches = {true,
                                            Reporting_Box(TCheck_Box::ReportHTMLErrors),
                                            Reporting_Box(TCheck_Box::ReportHTMLWarnings),
                                            Reporting_Box(TCheck_Box::ReportHTMLHints),
                                            false,
                                            false,
                                            false,
                                            false};
    settings.Log_Settings.Message_Limit = Value(TNumber_Option::ErrorLimit);
    settings.Log_Settings.Repeat_Hints = !Box(TCheck_Box::OnlyOneHint);
    settings.Browser_Compatibility = State.Reporting_Enabled && Box(TCheck_Box::ReportBrowserCompatibility);
    settings.Browser_Versions = {Version_Of(TBrowser::Netscape_Navigator),
                                 Version_Of(TBrowser::MS_Internet_Explorer)};
    settings.Load_Times = State.Reporting_Enabled && Box(TCheck_Box::ReportTimes);
    settings.Time_Limit = Value(TNumber_Option::LoadTime);
    settings.Bits_Per_Second = Speed();
    settings.Standards = Box(TCheck_Box::ReportStandards);
    settings.Permitted = State.Permitted_Elements;
    // The root is stored as the user gave it and made absolute only here. Without one, the field
    // keeps its initial value.
    if (!State.Site_Root.empty()) settings.Site_Root = Make_Absolute(State.Site_Root);
    // Widened before multiplying because the product in bytes can exceed 32 bits: 2048 megabytes
    // are 2,147,483,648 bytes, one more than an int32_t can hold.
    settings.Page_Size_Limit = std::int64_t{State.Page_Size_Limit} * 1024 * 1024;
    return settings;
}

// --- Changes ---------------------------------------------------------------

void TOptions::Record(TChanges& changes, TOptions_Change change) {
    // Adds to the caller's list and raises Revision together, so a change listeners hear of also
    // moves the revision. One user action can raise it several times, once for each box that a
    // rule changes.
    changes.push_back(change);
    ++Revision;
}

// Sets one box and lets its rule set others, which come back here. The slot is written before the
// rule runs, and a box that already has the wanted value returns at once; together these end the
// recursion. Checking hints with all three report boxes off records hints, errors, warnings; the
// warnings rule asks for errors again and finds it set.
void TOptions::Change_Check(TCheck_Box box, bool checked, TChanges& changes) {
    bool& slot = State.Checks[static_cast<std::size_t>(box)];
    if (slot == checked) return;
    slot = checked;
    Record(changes, {TOptions_Change_Kind::Check_Box, static_cast<std::uint8_t>(box)});
    Run_Rule(box, changes);
}

void TOptions::Run_Rule(TCheck_Box box, TChanges& changes) {
    // Runs for boxes changed by a rule too, so a box that marks the options as changed does so
    // even when the user clicked a different one.
    if (Check_Box_Row(box).Marks_Changed) State.Options_Changed = true;
    const bool checked = Box(box);
    switch (box) {
        // Errors, warnings and hints are reported cumulatively: hints need
        // warnings, warnings need errors.
        case TCheck_Box::ReportHTMLErrors:
            if (!checked) {
                Change_Check(TCheck_Box::ReportHTMLWarnings, false, changes);
                Change_Check(TCheck_Box::ReportHTMLHints, false, changes);
            }
            break;
        case TCheck_Box::ReportHTMLWarnings:
            if (checked)
                Change_Check(TCheck_Box::ReportHTMLErrors, true, changes);
            else
                Change_Check(TCheck_Box::ReportHTMLHints, false, changes);
            break;
        case TCheck_Box::ReportHTMLHints:
        case TCheck_Box::OnlyOneHint:
            // Tests the hints box, not `checked`, because the case also serves OnlyOneHint.
            // Unchecking hints therefore leaves errors and warnings alone, and OnlyOneHint pulls
            // them in only while hints are on.
            if (Box(TCheck_Box::ReportHTMLHints)) {
                Change_Check(TCheck_Box::ReportHTMLErrors, true, changes);
                Change_Check(TCheck_Box::ReportHTMLWarnings, true, changes);
            }
            break;
        // The standard levels are cumulative: a level includes those below it.
        case TCheck_Box::HTML1:
        case TCheck_Box::HTML2:
        case TCheck_Box::HTML3:
        case TCheck_Box::HTML3_2: {
            // The box must have a row in Standard_Level_Boxes, since `level + 1` below is valid
            // only if the search found one. The rows must run from the lowest level to the
            // highest, as position alone decides what is switched.
            const auto level = std::find_if(Standard_Level_Boxes.begin(), Standard_Level_Boxes.end(),
                                            [box](const TStandard_Box& row) { return row.Box == box; });
            if (checked) {
                for (auto lower = Standard_Level_Boxes.begin(); lower != level; ++lower)
                    Change_Check(lower->Box, true, changes);
            } else {
                // With all four levels checked, unchecking HTML2 also unchecks HTML3 and HTML3_2
                // and leaves HTML1 checked.
                for (auto higher = level + 1; higher != Standard_Level_Boxes.end(); ++higher)
                    Change_Check(higher->Box, false, changes);
            }
            // Nested calls have recomputed the set halfway through; this last pass sees all the
            // boxes in their final state.
            Recompute_Permitted_Elements();
            break;
        }
        case TCheck_Box::ExtNS:
        case TCheck_Box::ExtNS2:
        case TCheck_Box::ExtMSIE2:
        case TCheck_Box::ExtMSIE3:
            Recompute_Permitted_Elements();
            break;
        // Availability follows the boxes by itself (see Box_Available).
        case TCheck_Box::TraverseHTTP:
        case TCheck_Box::ShowRemoteFiles:
        case TCheck_Box::ShowAnchors:
        case TCheck_Box::ShowMailTo:
        case TCheck_Box::FilesHTML:
        case TCheck_Box::FilesImage:
        case TCheck_Box::FilesEXE:
        case TCheck_Box::ForceBroken:
        case TCheck_Box::HideCommonLinks:
        case TCheck_Box::HTMLInspection:
        case TCheck_Box::ReportBrokenLinks:
        case TCheck_Box::InspectOverHTTP:
        case TCheck_Box::ReportTimes:
        case TCheck_Box::ReportBrowserCompatibility:
        case TCheck_Box::ReportStandards:
        case TCheck_Box::UseBothBrowsers:
            break;
    }
}

void TOptions::Change_Number(TNumber_Option option, std::int64_t value, TChanges& changes) {
    std::int32_t& slot = State.Numbers[static_cast<std::size_t>(option)];
    // The comparison uses the clamped value, so asking for more than the maximum when the maximum
    // is already set counts as no change and nobody is told.
    const std::int32_t clamped = Clamp_Number(option, value);
    if (slot == clamped) return;
    slot = clamped;
    Record(changes, {TOptions_Change_Kind::Number, static_cast<std::uint8_t>(option)});
}

void TOptions::Change_Program_Path(TProgram program, std::string path, TChanges& changes) {
    const auto index = static_cast<std::size_t>(program);
    // Derived before the path is moved away below. Path and service are stored together so that
    // the service always belongs to the path beside it.
    std::string service = Service_Name(path);
    if (State.Program_Paths[index] == path && State.Services[index] == service) return;
    State.Program_Paths[index] = std::move(path);
    State.Services[index] = std::move(service);
    Record(changes, {TOptions_Change_Kind::Program_Path, static_cast<std::uint8_t>(program)});
}

void TOptions::Change_Editor_Font(TEditor_Font font, TChanges& changes) {
    font = Usable_Font(std::move(font));
    if (State.Editor_Font == font) return;
    State.Editor_Font = std::move(font);
    Record(changes, {TOptions_Change_Kind::Editor_Font});
}

void TOptions::Change_Last_Directory(std::string folder, TChanges& changes) {
    // The slash is added before comparing, so "/srv/www" after "/srv/www/" is no change.
    folder = With_Trailing_Slash(std::move(folder));
    if (State.Last_Directory == folder) return;
    State.Last_Directory = std::move(folder);
    Record(changes, {TOptions_Change_Kind::Last_Directory});
}

void TOptions::Change_Site_Root(std::string folder, TChanges& changes) {
    if (State.Site_Root == folder) return;
    State.Site_Root = std::move(folder);
    Record(changes, {TOptions_Change_Kind::Site_Root});
}

void TOptions::Insert_Sorted(std::vector<std::string>& links, std::string path) {
    // A link that collates equal to others goes after them. Using `path` twice in one call is
    // sound: std::move only makes a reference, and the text is taken inside insert, after
    // upper_bound has found the place.
    links.insert(std::upper_bound(links.begin(), links.end(), path, Collates_Before), std::move(path));
}

// Builds the set afresh from the Html_0 elements plus those of each checked standard and
// extension. Taking one box's elements out of the old set would be wrong where two boxes permit
// the same element: it must stay while either is checked.
void TOptions::Recompute_Permitted_Elements() {
    TElement_Set permitted = Standard_Elements(TStandard::Html_0);
    for (const auto& boxes : {Standard_Level_Boxes, Extension_Boxes})
        for (const TStandard_Box& row : boxes)
            if (Box(row.Box)) permitted |= Standard_Elements(row.Standard);
    State.Permitted_Elements = permitted;
}

// The pattern of the setters that tell listeners: change under Lock, let the inner block end, then
// notify. Calling Notify inside the block would hang as soon as a listener read an option, because
// that needs Lock again.
void TOptions::Set_Checked(TCheck_Box box, bool checked) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Check(box, checked, changes);
    }
    Notify(changes);
}

void TOptions::Set_Number(TNumber_Option option, std::int64_t value) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Number(option, value, changes);
    }
    Notify(changes);
}

// Text that is not an integer sets the lowest value the option accepts, so an emptied input field
// does not keep the old number.
void TOptions::Set_Number_Text(TNumber_Option option, std::string_view text) {
    Set_Number(option, Decode_Integer(text).value_or(Number_Row(option).Low));
}

void TOptions::Set_Program_Path(TProgram program, std::string path) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Program_Path(program, std::move(path), changes);
    }
    Notify(changes);
}

// Where the environment has no lookup function, the path is set to empty.
void TOptions::Reset_Program_Path(TProgram program) {
    // The desktop is asked before the lock is taken: that runs a program.
    Set_Program_Path(program,
                     Environment.Default_Application ? Environment.Default_Application(".html") : "");
}

void TOptions::Set_Editor_Font(TEditor_Font font) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Editor_Font(std::move(font), changes);
    }
    Notify(changes);
}

void TOptions::Set_Page_Size_Limit(std::int64_t megabytes) {
    const std::lock_guard<std::mutex> lock(Lock);
    Change_Page_Size_Limit(megabytes);
}

// Raises Revision by itself and records no change, so listeners do not hear of a new page size
// limit. The caller must hold Lock.
void TOptions::Change_Page_Size_Limit(std::int64_t megabytes) {
    // Clamped as 64 bits and only then narrowed. The other way round, 4,294,967,297 would wrap to
    // 1 and pass for a small limit.
    const auto limit = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(megabytes, Min_Page_Size_Limit, Max_Page_Size_Limit));
    if (State.Page_Size_Limit == limit) return;
    State.Page_Size_Limit = limit;
    ++Revision;
}

void TOptions::Set_Last_Directory(std::string folder) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Last_Directory(std::move(folder), changes);
    }
    Notify(changes);
}

void TOptions::Set_Site_Root(std::string folder) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Change_Site_Root(std::move(folder), changes);
        // The list is non-empty only if the folder differed, so setting the same root again does
        // not mark the options as changed.
        if (!changes.empty()) State.Options_Changed = true;
    }
    Notify(changes);
}

// False means that exactly this path is already in the list; nothing is changed or announced then.
bool TOptions::Add_Common_Link(std::string path) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        const auto& links = State.Common_Links;
        if (std::find(links.begin(), links.end(), path) != links.end()) return false;
        Insert_Sorted(State.Common_Links, std::move(path));
        State.Options_Changed = true;
        Record(changes, {TOptions_Change_Kind::Common_Links});
    }
    Notify(changes);
    return true;
}

// The index counts in the order that Common_Links returns. One past the end is ignored, which also
// covers a caller whose copy of the list is longer than the present one; an index from an outdated
// copy can still name a different link.
void TOptions::Remove_Common_Link(std::size_t index) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        if (index >= State.Common_Links.size()) return;
        State.Common_Links.erase(State.Common_Links.begin() + static_cast<std::ptrdiff_t>(index));
        State.Options_Changed = true;
        Record(changes, {TOptions_Change_Kind::Common_Links});
    }
    Notify(changes);
}

void TOptions::Clear_Common_Links() {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        if (State.Common_Links.empty()) return;
        State.Common_Links.clear();
        Record(changes, {TOptions_Change_Kind::Common_Links});
    }
    Notify(changes);
}

// Keeps the oldest path first and the newest last, each path once. Adding "a" to a, b, c gives b,
// c, a. In a full history, removing the earlier copy already makes room, so the oldest entry is
// dropped only for a path that is new. The change is announced even if the path was already the
// last.
void TOptions::Add_To_History(std::string path) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        State.Options_Changed = true;
        auto& history = State.History;
        const auto found = std::find(history.begin(), history.end(), path);
        if (found != history.end())
            history.erase(found);
        else if (history.size() == History_Limit)
            history.erase(history.begin());
        history.push_back(std::move(path));
        Record(changes, {TOptions_Change_Kind::History});
    }
    Notify(changes);
}

void TOptions::Set_Reporting_Enabled(bool on) {
    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        if (State.Reporting_Enabled == on) return;
        State.Reporting_Enabled = on;
        Record(changes, {TOptions_Change_Kind::Reporting_Enabled});
    }
    Notify(changes);
}

// Rebuilds the set from the boxes as they stand, without moving Revision or telling listeners.
void TOptions::Update_Permitted_Elements() {
    const std::lock_guard<std::mutex> lock(Lock);
    Recompute_Permitted_Elements();
}

// --- Listeners -------------------------------------------------------------

TOptions::TListener_Id TOptions::Add_Listener(TOptions_Listener listener) {
    const std::lock_guard<std::mutex> lock(Listener_Lock);
    const TListener_Id id = Next_Listener_Id++;
    Listeners.emplace_back(id, std::make_shared<const TOptions_Listener>(std::move(listener)));
    return id;
}

// An unknown id does nothing. A Notify already under way on another thread may have copied the
// listener and can still call it after this returns, so what the listener uses must live on until
// then.
void TOptions::Remove_Listener(TListener_Id id) {
    const std::lock_guard<std::mutex> lock(Listener_Lock);
    std::erase_if(Listeners, [id](const auto& entry) { return entry.first == id; });
}

// Calls each listener once for each change, in the order recorded, and must run without Lock held.
// By then the whole batch is in State, and other threads may have gone further, so a change says
// what to read again, not which value it had.
void TOptions::Notify(const TChanges& changes) const {
    if (changes.empty()) return;
    std::vector<std::shared_ptr<const TOptions_Listener>> listeners;
    {
        // Held only while the pointers are copied. Listeners can thus add or remove listeners,
        // themselves included, without blocking; such edits count from the next Notify on.
        const std::lock_guard<std::mutex> lock(Listener_Lock);
        for (const auto& entry : Listeners) listeners.push_back(entry.second);
    }
    for (const TOptions_Change& change : changes)
        for (const auto& listener : listeners)
            if (*listener) (*listener)(change);
}

// The one set of options for the whole program, made and loaded on the first call; other threads
// calling meanwhile wait until loading is done. Nothing that Load_Options runs may call Options(),
// because it would enter this unfinished initialisation again.
TOptions& Options() {
    static TOptions& options = []() -> TOptions& {
        static TOptions instance(Desktop_Options_Environment());
        instance.Load_Options();
        return instance;
    }();
    return options;
}

}  // namespace brindle
