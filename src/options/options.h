// The options of Brindle: every value the user sets in the options dialog,
// with its default and range, the few values that have no control of their
// own (the reporting switch, the history of opened sites, the last folder,
// the editor font, the permitted elements, the programs' service names), the
// rules that tie the check boxes together, which controls are available, and
// the accessors through which the rest of the program reads the options.
//
// One object, Options(), lives from start-up to the end of the program. It is
// the model behind the options dialog: the dialog shows its values and hands
// it the user's changes, and every rule runs here, so that loading the
// options file applies the same rules with no window at all. Listeners hear of
// each change, so a dialog can refresh its controls.
//
// Threads: the window thread changes the options while exploration threads
// read them. Every member function locks the object's mutex for the whole of
// one read or change, so a read sees a value as it stands between changes.
// Listeners are called after the mutex is released, on the thread that made
// the change; they may read or change the options themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/notice.h"
#include "html/element_table.h"
#include "html/standards.h"
#include "inspection/inspection_settings.h"

namespace brindle {

class TExpanded_URL;

// ---------------------------------------------------------------------------
// Check boxes

/// The check boxes of the options dialog, named after their controls.
enum class TCheck_Box : std::uint8_t {
    TraverseHTTP,  ///< never shown; stored only
    ShowRemoteFiles,
    ShowAnchors,
    ShowMailTo,
    FilesHTML,
    FilesImage,
    FilesEXE,
    ForceBroken,
    HideCommonLinks,
    HTMLInspection,
    ReportHTMLErrors,
    ReportHTMLWarnings,
    ReportHTMLHints,
    OnlyOneHint,
    ReportBrokenLinks,
    InspectOverHTTP,  ///< never available, never stored, never read
    ReportTimes,
    ReportBrowserCompatibility,
    ReportStandards,
    HTML1,
    HTML2,
    HTML3,
    HTML3_2,
    ExtNS,
    ExtNS2,
    ExtMSIE2,
    ExtMSIE3,
    UseBothBrowsers,
};
inline constexpr std::size_t Check_Box_Count = 28;

struct TCheck_Box_Row {
    TCheck_Box Box;
    std::string_view Name;
    bool Default;
    /// A change of the box marks the options as changed since the last save.
    bool Marks_Changed;
};

// clang-format off
/// Every check box with its default, in TCheck_Box order.
inline constexpr std::array<TCheck_Box_Row, Check_Box_Count> Check_Box_Table = {{
    {TCheck_Box::TraverseHTTP,               "TraverseHTTP",               false, false},
    {TCheck_Box::ShowRemoteFiles,            "ShowRemoteFiles",            true,  false},
    {TCheck_Box::ShowAnchors,                "ShowAnchors",                true,  false},
    {TCheck_Box::ShowMailTo,                 "ShowMailTo",                 true,  false},
    {TCheck_Box::FilesHTML,                  "FilesHTML",                  true,  false},
    {TCheck_Box::FilesImage,                 "FilesImage",                 true,  false},
    {TCheck_Box::FilesEXE,                   "FilesEXE",                   true,  false},
    {TCheck_Box::ForceBroken,                "ForceBroken",                true,  false},
    {TCheck_Box::HideCommonLinks,            "HideCommonLinks",            false, false},
    {TCheck_Box::HTMLInspection,             "HTMLInspection",             true,  true },
    {TCheck_Box::ReportHTMLErrors,           "ReportHTMLErrors",           true,  true },
    {TCheck_Box::ReportHTMLWarnings,         "ReportHTMLWarnings",         true,  true },
    {TCheck_Box::ReportHTMLHints,            "ReportHTMLHints",            false, true },
    {TCheck_Box::OnlyOneHint,                "OnlyOneHint",                true,  true },
    {TCheck_Box::ReportBrokenLinks,          "ReportBrokenLinks",          false, false},
    {TCheck_Box::InspectOverHTTP,            "InspectOverHTTP",            false, false},
    {TCheck_Box::ReportTimes,                "ReportTimes",                false, true },
    {TCheck_Box::ReportBrowserCompatibility, "ReportBrowserCompatibility", false, true },
    {TCheck_Box::ReportStandards,            "ReportStandards",            false, false},
    {TCheck_Box::HTML1,                      "HTML1",                      true,  false},
    {TCheck_Box::HTML2,                      "HTML2",                      true,  false},
    {TCheck_Box::HTML3,                      "HTML3",                      true,  false},
    {TCheck_Box::HTML3_2,                    "HTML3_2",                    true,  false},
    {TCheck_Box::ExtNS,                      "ExtNS",                      true,  false},
    {TCheck_Box::ExtNS2,                     "ExtNS2",                     true,  false},
    {TCheck_Box::ExtMSIE2,                   "ExtMSIE2",                   false, false},
    {TCheck_Box::ExtMSIE3,                   "ExtMSIE3",                   false, false},
    {TCheck_Box::UseBothBrowsers,            "UseBothBrowsers",            false, false},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Check_Box_Table.size(); ++i)
            if (static_cast<std::size_t>(Check_Box_Table[i].Box) != i || Check_Box_Table[i].Name.empty())
                return false;
        return true;
    }(),
    "check box rows must be in TCheck_Box order");

constexpr const TCheck_Box_Row& Check_Box_Row(TCheck_Box box) {
    return Check_Box_Table[static_cast<std::size_t>(box)];
}

/// A standards box and the standard level or extension it permits.
struct TStandard_Box {
    TCheck_Box Box;
    TStandard Standard;
};

/// The four cumulative levels, lowest first: checking one checks every lower
/// level, unchecking one unchecks every higher level.
inline constexpr std::array<TStandard_Box, 4> Standard_Level_Boxes = {{
    {TCheck_Box::HTML1, TStandard::Html_1},
    {TCheck_Box::HTML2, TStandard::Html_2},
    {TCheck_Box::HTML3, TStandard::Html_3},
    {TCheck_Box::HTML3_2, TStandard::Html_3_2},
}};

/// The four independent extensions.
inline constexpr std::array<TStandard_Box, 4> Extension_Boxes = {{
    {TCheck_Box::ExtNS, TStandard::Netscape_1_1},
    {TCheck_Box::ExtNS2, TStandard::Netscape_2},
    {TCheck_Box::ExtMSIE2, TStandard::MSIE_2},
    {TCheck_Box::ExtMSIE3, TStandard::MSIE_3},
}};

// ---------------------------------------------------------------------------
// Integer options: track bars, spin edits and radio groups

enum class TNumber_Option : std::uint8_t {
    Depth,
    Expand,
    ErrorLimit,
    LoadTime,
    ModemSpeed,
    NNRadio,
    MSIERadio,
    OpenPageApp,  ///< stored only; nothing reads it
    WorkingDirectory,
};
inline constexpr std::size_t Number_Option_Count = 9;

enum class TNumber_Control : std::uint8_t { Track_Bar, Spin_Edit, Radio_Group };

/// The index of a radio group with no item chosen.
inline constexpr std::int32_t No_Choice = -1;

/// An item of a radio group and the value it stands for (bits per second, a
/// browser version on the scale of TBrowser_Version, or its own index).
struct TRadio_Item {
    std::string_view Caption;
    std::int32_t Value;
};

// clang-format off
inline constexpr std::array<TRadio_Item, 6> Modem_Speed_Items = {{
    {"ISDN", 128000}, {"56600", 56600}, {"33600", 33600}, {"28800", 28800}, {"14400", 14400}, {"  9600", 9600},
}};
inline constexpr std::array<TRadio_Item, 5> Netscape_Items = {{
    {"Navigator 1.0", 0}, {"Navigator 1.1", 1}, {"Navigator 1.22", 2}, {"Navigator 2.0", 3}, {"Navigator 3.0", 4},
}};
inline constexpr std::array<TRadio_Item, 3> Explorer_Items = {{
    {"Internet Explorer 1.0", 0}, {"Internet Explorer 2.0", 3}, {"Internet Explorer 3.0", 4},
}};
inline constexpr std::array<TRadio_Item, 3> Open_Page_Items = {{
    {"Browser", 0}, {"HTML Editor", 1}, {"Brindle", 2},
}};
inline constexpr std::array<TRadio_Item, 2> Working_Directory_Items = {{
    {"Last directory", 0}, {"Root of file system", 1},
}};
// clang-format on

/// `Modem_Speed` when no speed is chosen.
inline constexpr std::int32_t Unknown_Modem_Speed = 1;

struct TNumber_Row {
    TNumber_Option Option;
    std::string_view Name;
    TNumber_Control Control;
    std::int32_t Default;
    /// The range a value is kept in; for a radio group No_Choice up to the
    /// index of its last item.
    std::int32_t Low;
    std::int32_t High;
    /// The items of a radio group; empty for other controls.
    std::span<const TRadio_Item> Items;
};

// clang-format off
/// Every integer option with its default and range, in TNumber_Option order.
inline constexpr std::array<TNumber_Row, Number_Option_Count> Number_Table = {{
    {TNumber_Option::Depth,            "Depth",            TNumber_Control::Track_Bar,   1,  0,         9,   {}},
    {TNumber_Option::Expand,           "Expand",           TNumber_Control::Track_Bar,   1,  0,         9,   {}},
    {TNumber_Option::ErrorLimit,       "ErrorLimit",       TNumber_Control::Spin_Edit,   30, 1,         99,  {}},
    {TNumber_Option::LoadTime,         "LoadTime",         TNumber_Control::Spin_Edit,   60, 0,         300, {}},
    {TNumber_Option::ModemSpeed,       "ModemSpeed",       TNumber_Control::Radio_Group, 0,  No_Choice, 5,   Modem_Speed_Items},
    {TNumber_Option::NNRadio,          "NNRadio",          TNumber_Control::Radio_Group, 4,  No_Choice, 4,   Netscape_Items},
    {TNumber_Option::MSIERadio,        "MSIERadio",        TNumber_Control::Radio_Group, 2,  No_Choice, 2,   Explorer_Items},
    {TNumber_Option::OpenPageApp,      "OpenPageApp",      TNumber_Control::Radio_Group, 0,  No_Choice, 2,   Open_Page_Items},
    {TNumber_Option::WorkingDirectory, "WorkingDirectory", TNumber_Control::Radio_Group, 0,  No_Choice, 1,   Working_Directory_Items},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Number_Table.size(); ++i) {
            const TNumber_Row& row = Number_Table[i];
            if (static_cast<std::size_t>(row.Option) != i || row.Low > row.Default || row.Default > row.High)
                return false;
            const bool radio = row.Control == TNumber_Control::Radio_Group;
            if (radio != !row.Items.empty()) return false;
            if (radio &&
                (row.Low != No_Choice || row.High != static_cast<std::int32_t>(row.Items.size()) - 1))
                return false;
        }
        return true;
    }(),
    "number rows must be in TNumber_Option order, defaults in range, radio ranges matching their items");

namespace detail {
template <std::size_t N>
constexpr bool Are_Browser_Versions(const std::array<TRadio_Item, N>& items) {
    for (const TRadio_Item& item : items)
        if (item.Value < 0 || static_cast<std::size_t>(item.Value) >= Browser_Version_Count) return false;
    return true;
}
}  // namespace detail
static_assert(detail::Are_Browser_Versions(Netscape_Items) && detail::Are_Browser_Versions(Explorer_Items),
              "browser items must name versions on the version scale");

constexpr const TNumber_Row& Number_Row(TNumber_Option option) {
    return Number_Table[static_cast<std::size_t>(option)];
}

/// `value` brought into the range of `option`: outside it, the nearest bound.
constexpr std::int32_t Clamp_Number(TNumber_Option option, std::int64_t value) {
    const TNumber_Row& row = Number_Row(option);
    return value < row.Low ? row.Low : value > row.High ? row.High : static_cast<std::int32_t>(value);
}

// ---------------------------------------------------------------------------
// Programs, the editor font and other values

/// The three programs a page can be opened in.
enum class TProgram : std::uint8_t { Browser1, Browser2, Editor };
inline constexpr std::size_t Program_Count = 3;

/// Controls with no value of their own whose availability follows a box.
enum class TDialog_Control : std::uint8_t {
    LimitLabel,
    StandardHTMLGroup,
    ExtensionHTMLGroup,
    FindBrowser2,
    ResetBrowser2,
};

inline constexpr std::string_view Default_Font_Name = "Arial";
inline constexpr std::int32_t Default_Font_Size = 9;
/// The font sizes the editor accepts, in points.
inline constexpr std::int32_t Min_Font_Size = 5;
inline constexpr std::int32_t Max_Font_Size = 48;
/// Font names are cut to this many characters.
inline constexpr std::size_t Max_Font_Name_Length = 255;

/// The font of the annotated text editor.
struct TEditor_Font {
    std::string Name{Default_Font_Name};
    std::int32_t Size = Default_Font_Size;  ///< points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike_Out = false;

    friend bool operator==(const TEditor_Font&, const TEditor_Font&) = default;
};

/// The largest page that is read, in megabytes of 1,048,576 bytes: a larger
/// file is refused with a system message instead of being read. Kept in
/// Min_Page_Size_Limit..Max_Page_Size_Limit.
inline constexpr std::int32_t Default_Page_Size_Limit = 64;
inline constexpr std::int32_t Min_Page_Size_Limit = 1;
inline constexpr std::int32_t Max_Page_Size_Limit = 1024;

/// The most sites Add_To_History keeps.
inline constexpr std::size_t History_Limit = 4;

/// The working folder when the user chose the root of the file system.
inline constexpr std::string_view Root_Folder = "/";

/// Every value the options hold, as one copy.
struct TOption_Values {
    std::array<bool, Check_Box_Count> Checks{};
    std::array<std::int32_t, Number_Option_Count> Numbers{};
    std::array<std::string, Program_Count> Program_Paths;
    /// Service_Name of each program path.
    std::array<std::string, Program_Count> Services;
    /// In ascending order of the locale's collation.
    std::vector<std::string> Common_Links;
    /// Root pages opened, oldest first.
    std::vector<std::string> History;
    /// Ends in "/".
    std::string Last_Directory;
    /// The folder that links beginning with "/" start from; empty for the
    /// root of the file system.
    std::string Site_Root;
    TEditor_Font Editor_Font;
    /// The largest page read, in megabytes; set only in the options file.
    std::int32_t Page_Size_Limit = Default_Page_Size_Limit;
    TElement_Set Permitted_Elements;
    bool Reporting_Enabled = true;
    bool Options_Changed = false;

    friend bool operator==(const TOption_Values&, const TOption_Values&) = default;
};

// ---------------------------------------------------------------------------
// Change notification and the environment

/// What a change touched.
enum class TOptions_Change_Kind : std::uint8_t {
    Check_Box,     ///< Index is a TCheck_Box
    Number,        ///< Index is a TNumber_Option
    Program_Path,  ///< Index is a TProgram; its service name changed with it
    Common_Links,
    History,
    Last_Directory,
    Site_Root,
    Editor_Font,
    Reporting_Enabled,
};

/// One change. Availability follows the check boxes, so a listener re-reads
/// it after any change of a box.
struct TOptions_Change {
    TOptions_Change_Kind Kind;
    std::uint8_t Index = 0;

    friend bool operator==(const TOptions_Change&, const TOptions_Change&) = default;
};

using TOptions_Listener = std::function<void(const TOptions_Change&)>;

/// What the options take from outside.
struct TOptions_Environment {
    /// Full path of the options file.
    std::string File_Path;
    /// The initial last folder.
    std::string Home_Folder;
    /// The program the desktop opens files of an extension with, or empty.
    std::function<std::string(std::string_view extension)> Default_Application;
};

/// The environment of this process: the options file in the user's
/// configuration folder, the user's home folder and the desktop's programs.
TOptions_Environment Desktop_Options_Environment();

// ---------------------------------------------------------------------------

/// The options in force.
class TOptions {
public:
    /// Every option at its default, the reporting switch on, nothing changed,
    /// the last folder the home folder, the program paths empty. The file is
    /// not read: Load_Options does that.
    explicit TOptions(TOptions_Environment environment);
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;

    // --- Plain values ------------------------------------------------------

    bool Checked(TCheck_Box box) const;
    std::int32_t Number(TNumber_Option option) const;
    /// Levels of links explored below the root page.
    std::int32_t Depth() const { return Number(TNumber_Option::Depth); }
    /// Levels of the site tree expanded automatically.
    std::int32_t Expand() const { return Number(TNumber_Option::Expand); }
    /// Most messages logged per page.
    std::int32_t ErrorLimit() const { return Number(TNumber_Option::ErrorLimit); }
    std::string Program_Path(TProgram program) const;
    /// Service_Name of the program's path.
    std::string Service(TProgram program) const;
    std::vector<std::string> Common_Links() const;
    std::vector<std::string> History() const;
    /// The folder of the last page opened or saved, ending in "/".
    std::string Last_Directory() const;
    /// The folder that links beginning with "/" start from, as the user gave
    /// it; empty for the root of the file system.
    std::string Site_Root() const;
    TEditor_Font Editor_Font() const;
    /// The largest page read, in megabytes.
    std::int32_t Page_Size_Limit() const;
    TElement_Set Permitted_Elements() const;
    /// The master switch; false while "Disable All Reporting" is checked.
    bool Reporting_Enabled() const;
    /// An option changed since the last save or load.
    bool Options_Changed() const;
    /// A copy of every value at once.
    TOption_Values Values() const;
    /// Full path of the options file.
    const std::string& File_Path() const { return Environment.File_Path; }

    // --- Availability ------------------------------------------------------

    /// Whether the control can be used. InspectOverHTTP never can; the
    /// reporting boxes and the error limit follow HTMLInspection, OnlyOneHint
    /// needs ReportHTMLHints as well; the browser versions follow
    /// ReportBrowserCompatibility, the load time and speed ReportTimes, the
    /// standards boxes and groups ReportStandards, and the second browser's
    /// controls UseBothBrowsers. Everything else always can.
    bool Available(TCheck_Box box) const;
    bool Available(TNumber_Option option) const;
    bool Available(TProgram program) const;
    bool Available(TDialog_Control control) const;

    // --- Labels ------------------------------------------------------------

    /// "1 Level", else the number and " Levels" ("0 Levels", "9 Levels").
    static std::string Level_Label(std::int32_t levels);
    /// Level_Label of Depth.
    std::string Explore_Level_Label() const;
    /// Level_Label of Expand.
    std::string Expand_Level_Label() const;

    // --- Accessors ---------------------------------------------------------

    /// Reporting is on and HTMLInspection is checked.
    bool Inspect_HTML() const;
    /// Reporting is on and ReportHTMLErrors is available and checked.
    bool Report_Errors() const;
    /// Reporting is on and ReportHTMLWarnings is available and checked.
    bool Report_Warnings() const;
    /// Reporting is on and ReportHTMLHints is available and checked.
    bool Report_Hints() const;
    /// OnlyOneHint is not checked (reporting and availability aside).
    bool Report_All_Hints() const;
    /// Reporting is on and ReportBrokenLinks is available and checked.
    bool Report_Broken_Links() const;
    /// Reporting is on and ReportBrowserCompatibility is checked.
    bool Report_Browser_Compatibility() const;
    /// The oldest version of `browser` to be served, from its radio group;
    /// 0 when no item is chosen.
    TBrowser_Version Browser_Version(TBrowser browser) const;
    /// Reporting is on and ReportTimes is checked.
    bool Report_Load_Times() const;
    /// LoadTime, in seconds.
    std::int32_t Load_Time_Limit() const;
    /// The chosen connection speed in bits per second; 1 when none is chosen.
    std::int32_t Modem_Speed() const;
    /// ReportStandards is checked (reporting aside).
    bool Report_Standards() const;
    /// Whether the site tree shows `link`: a missing target while ForceBroken
    /// is checked always; a mail address by ShowMailTo; a link without a
    /// scheme by its location and kind of file; any other scheme by
    /// ShowRemoteFiles.
    bool Show_Link(const TExpanded_URL& link) const;
    /// HideCommonLinks is checked and `path` is in the common links list
    /// (whole text, compared exactly).
    bool Is_Hidden_Common_Link(std::string_view path) const;
    /// The path or the text of a link matches one of the ignored patterns
    /// (shell patterns, as fnmatch reads them without flags).
    bool Is_Ignored_Link(std::string_view path, std::string_view text) const;
    /// Whether the walk leaves the link out: a hidden common link, or an
    /// ignored one.
    bool Is_Left_Out(const TExpanded_URL& link) const;
    /// The folder a file dialog starts in: the last folder, or the root of
    /// the file system when the user chose that.
    std::string Working_Directory() const;
    /// The inspection options for one exploration.
    TInspection_Settings Make_Inspection_Settings() const;

    // --- Changes -----------------------------------------------------------
    // A value set to what it already is changes nothing and tells nobody.

    /// Checks or unchecks `box` and runs its rule: the reporting and the
    /// standards boxes check or uncheck others, whose rules run in turn; the
    /// standards boxes recompute the permitted elements; some boxes mark the
    /// options as changed (Check_Box_Row(box).Marks_Changed).
    void Set_Checked(TCheck_Box box, bool checked);
    /// Sets an integer option, brought into its range.
    void Set_Number(TNumber_Option option, std::int64_t value);
    /// Sets an integer option from the text of its spin edit: text that is
    /// not a number stands for the lower bound.
    void Set_Number_Text(TNumber_Option option, std::string_view text);
    /// Sets a program path and its service name.
    void Set_Program_Path(TProgram program, std::string path);
    /// Sets a program path to the program the desktop opens ".html" files
    /// with (empty when there is none) and its service name.
    void Reset_Program_Path(TProgram program);
    /// Sets the editor font; the size is brought into Min_Font_Size..
    /// Max_Font_Size and the name cut to Max_Font_Name_Length characters.
    void Set_Editor_Font(TEditor_Font font);
    /// Sets the largest page read, in megabytes, brought into
    /// Min_Page_Size_Limit..Max_Page_Size_Limit. No control shows it, so no
    /// listener hears of it; it takes effect at the next exploration.
    void Set_Page_Size_Limit(std::int64_t megabytes);
    /// Stores the folder of the last page opened or saved; a "/" is added
    /// when it does not end in one.
    void Set_Last_Directory(std::string folder);
    /// Sets the site's root folder (empty: the root of the file system) and
    /// marks the options as changed.
    void Set_Site_Root(std::string folder);
    /// Sets the patterns of the links to leave out, for this run only: they
    /// are never saved, and no listener is told.
    void Set_Ignored_Links(std::vector<std::string> patterns);
    /// Adds `path` to the common links unless an equal entry is there; the
    /// list stays sorted. Marks the options as changed when it adds. True
    /// when it added.
    bool Add_Common_Link(std::string path);
    /// Removes the entry at `index` (nothing when past the end) and marks the
    /// options as changed.
    void Remove_Common_Link(std::size_t index);
    /// Empties the common links list, without marking the options as changed.
    void Clear_Common_Links();
    /// Moves `path` to the end of the history (the oldest entry goes when
    /// there are already History_Limit others) and marks the options as
    /// changed.
    void Add_To_History(std::string path);
    /// Turns all reporting on or off.
    void Set_Reporting_Enabled(bool on);
    /// Recomputes the permitted elements from the standards boxes (whether
    /// they are available or not).
    void Update_Permitted_Elements();

    /// Sets every option from the options file, or to its default where the
    /// file has no readable entry, running the rules of the boxes as their
    /// values change; empty program paths become the desktop's program for
    /// ".html". A missing file gives every default. So does a file that
    /// cannot be read, is not a regular file (a pipe, a device) or is too
    /// large (Max_Options_File_Size); the notice "Options file not read",
    /// naming the file and the reason, is then returned and kept for
    /// Load_Notice. Ends with nothing marked as changed.
    std::optional<TNotice> Load_Options();
    /// What the last Load_Options had to tell the user, if anything.
    const std::optional<TNotice>& Load_Notice() const { return Last_Load_Notice; }
    /// Writes every option to the options file, keeping whatever else the
    /// file holds, and clears the changed mark. The file is replaced whole
    /// or not at all: on failure the old file is intact, the changed mark
    /// stays, and EOptions_File_Error ("Unable to write to " and the path)
    /// is thrown for the caller to show. A file that is there but would not
    /// be read (see Load_Options) is not replaced either.
    void Save_Options();

    // --- Listeners ---------------------------------------------------------

    using TListener_Id = std::uint64_t;
    /// Calls `listener` after each change, on the thread that made it, with
    /// no lock held. Returns the id to remove it with.
    TListener_Id Add_Listener(TOptions_Listener listener);
    /// Stops calling a listener. A call already under way on another thread
    /// may still finish.
    void Remove_Listener(TListener_Id id);

private:
    std::optional<TNotice> Last_Load_Notice;
    using TChanges = std::vector<TOptions_Change>;

    // Helpers below expect Lock to be held; they record what they change.
    void Record(TChanges& changes, TOptions_Change change);
    void Change_Check(TCheck_Box box, bool checked, TChanges& changes);
    void Run_Rule(TCheck_Box box, TChanges& changes);
    void Change_Number(TNumber_Option option, std::int64_t value, TChanges& changes);
    void Change_Program_Path(TProgram program, std::string path, TChanges& changes);
    void Change_Editor_Font(TEditor_Font font, TChanges& changes);
    void Change_Last_Directory(std::string folder, TChanges& changes);
    void Change_Site_Root(std::string folder, TChanges& changes);
    void Change_Page_Size_Limit(std::int64_t megabytes);
    /// Inserts `path` into `links` at its place in the locale's collation.
    static void Insert_Sorted(std::vector<std::string>& links, std::string path);
    void Recompute_Permitted_Elements();
    bool Box(TCheck_Box box) const { return State.Checks[static_cast<std::size_t>(box)]; }
    std::int32_t Value(TNumber_Option option) const {
        return State.Numbers[static_cast<std::size_t>(option)];
    }
    bool Common_Link_Hidden(std::string_view path) const;
    bool Box_Available(TCheck_Box box) const;
    bool Reporting_Box(TCheck_Box box) const;
    TBrowser_Version Version_Of(TBrowser browser) const;
    std::int32_t Speed() const;

    /// Calls every listener for every change, in order. Lock must be free.
    void Notify(const TChanges& changes) const;

    const TOptions_Environment Environment;
    mutable std::mutex Lock;
    TOption_Values State;
    std::vector<std::string> Ignored_Patterns;
    /// Counts changes, so that a save can tell whether the options changed
    /// while it was writing.
    std::uint64_t Revision = 0;

    mutable std::mutex Listener_Lock;
    std::vector<std::pair<TListener_Id, std::shared_ptr<const TOptions_Listener>>> Listeners;
    TListener_Id Next_Listener_Id = 1;
};

/// The options of the program: made from Desktop_Options_Environment and
/// loaded from the file on first use, then kept until the program ends.
TOptions& Options();

}  // namespace brindle
