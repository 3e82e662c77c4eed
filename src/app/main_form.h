// The frame window: every other window of a run is one of its child windows
// (site windows, the page list, editors). It carries the File, Window and
// Help menus, the tool bar with the "Disable All Reporting" box, the status
// line that shows the hints of menu items and tool buttons, and the file
// history of the sites opened last.
//
// The options window belongs to the frame: made hidden with it, shown by
// "Options..." (also from a site window's popup), and closed before the frame
// closes, which writes the options when they changed. The "Disable All
// Reporting" box and the options' reporting switch follow each other.
//
// Quitting while explorations run: after the quit question is answered Yes,
// every site window stops its exploration, and the frame closes once the last
// exploration thread has ended; nothing waits for a thread on the window
// thread.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/tool_icons.h"
#include "app/window_places.h"

class QAction;
class QCheckBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace brindle {

class TAboutBox;
class TATEForm;
class TError_Log;
class TOptionsForm;
class TPageListForm;
class TSiteForm;
class THTML_Page_List;
struct TEditor_Font;

/// The kinds of child window Find_Child_Window looks for.
enum class TChild_Window_Kind : std::uint8_t { Editor_Window, Page_List_Window };

/// The commands of the frame.
enum class TFrame_Command : std::uint8_t {
    Open_Site,
    Close_Window,
    Close_All,
    Print_Setup,
    Options,
    Exit,
    Tile_Vertical,
    Tile_Horizontal,
    Cascade,
    Arrange,
    Help_Contents,
    Help_How_To_Use,
    Visit_Web_Site,
    About,
};
inline constexpr std::size_t Frame_Command_Count = 14;

enum class TFrame_Menu : std::uint8_t { File, Window, Help };

/// A command's menu item (in menu order), its hints and its tool button.
struct TFrame_Command_Row {
    TFrame_Command Command;
    TFrame_Menu Menu;
    std::string_view Caption;
    std::string_view Menu_Hint;    ///< empty for none
    std::string_view Button_Hint;  ///< empty: no tool button
    TTool_Icon Icon;
    bool Separator_After;  ///< a separator line follows the menu item
};

// clang-format off
inline constexpr std::array<TFrame_Command_Row, Frame_Command_Count> Frame_Command_Table = {{
    {TFrame_Command::Open_Site,       TFrame_Menu::File,   "&Open Site...",              "Open an existing file",            "Open Site",                       TTool_Icon::Open_Site,       false},
    {TFrame_Command::Close_Window,    TFrame_Menu::File,   "&Close Window",              "Close the active window",          "",                                TTool_Icon::Open_Site,       false},
    {TFrame_Command::Close_All,       TFrame_Menu::File,   "Close &All",                 "",                                 "",                                TTool_Icon::Open_Site,       true },
    {TFrame_Command::Print_Setup,     TFrame_Menu::File,   "P&rint Setup...",            "Change printer setup",             "Print Setup|",                    TTool_Icon::Print_Setup,     true },
    {TFrame_Command::Options,         TFrame_Menu::File,   "Options...",                 "",                                 "Options|Set User Options",        TTool_Icon::Options,         true },
    {TFrame_Command::Exit,            TFrame_Menu::File,   "E&xit",                      "Exit this application",            "Exit|Leave Brindle",              TTool_Icon::Exit,            false},
    {TFrame_Command::Tile_Vertical,   TFrame_Menu::Window, "&Tile Vertically",           "Tile all windows",                 "Tile Vertically",                 TTool_Icon::Tile_Vertical,   false},
    {TFrame_Command::Tile_Horizontal, TFrame_Menu::Window, "Tile Horizontally",          "Tile Horizontally",                "Tile Horizontally",               TTool_Icon::Tile_Horizontal, false},
    {TFrame_Command::Cascade,         TFrame_Menu::Window, "&Cascade",                   "Cascade all windows",              "Cascade|Cascade Windows",         TTool_Icon::Cascade,         false},
    {TFrame_Command::Arrange,         TFrame_Menu::Window, "&Arrange All",               "Arrange minimized windows",        "Arrange Icons",                   TTool_Icon::Arrange,         false},
    {TFrame_Command::Help_Contents,   TFrame_Menu::Help,   "The Brindle Help Page",      "Display the help contents screen", "Help|Opens the Brindle Help Page", TTool_Icon::Help,           false},
    {TFrame_Command::Help_How_To_Use, TFrame_Menu::Help,   "&How to Use Help",           "Help on using the help system",    "",                                TTool_Icon::Help,            true },
    {TFrame_Command::Visit_Web_Site,  TFrame_Menu::Help,   "Visit the Tallow Web Site",  "",                                 "",                                TTool_Icon::Help,            true },
    {TFrame_Command::About,           TFrame_Menu::Help,   "&About Brindle...",          "Show program information",         "About|About Brindle",             TTool_Icon::About,           false},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Frame_Command_Table.size(); ++i)
            if (static_cast<std::size_t>(Frame_Command_Table[i].Command) != i) return false;
        return true;
    }(),
    "frame command rows must be in TFrame_Command order");

constexpr const TFrame_Command_Row& Frame_Command_Row(TFrame_Command command) {
    return Frame_Command_Table[static_cast<std::size_t>(command)];
}

/// The hint of the "Disable All Reporting" box.
inline constexpr std::string_view Disable_Reporting_Hint =
    "Overrides Options selections to disable ALL validation reports";

/// The file of the help page, looked for in the program's folder.
inline constexpr std::string_view Help_File_Name = "brindle.html";

/// Asked on quitting when the options file could not be written.
inline constexpr std::string_view Quit_Without_Saving_Question =
    "The options could not be saved. Quit Brindle without saving them ?";

/// The maker's web page, opened by "Visit the Tallow Web Site".
inline constexpr std::string_view Maker_Web_Page = "https://www.tallow.example/brindle/";

/// A command-line argument as a root: empty stays empty; otherwise made
/// absolute against the current folder, letter case kept.
QString Command_Line_Root(const QString& argument);

/// The frame window.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    /// program_directory is where the help page is looked for (with a final
    /// "/"); empty stands for the folder of the program file.
    explicit TMainForm(QString program_directory = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    /// Opens a new site window for the root page path and starts its
    /// exploration; the path goes to the end of the file history.
    void OpenNamedSite(const QString& path);
    /// Rebuilds the file history block of the File menu: after "E&xit" one
    /// separator line, then one item per history entry, oldest first.
    void Update_File_History();
    /// The first editor window of the file name, or the page list window (the
    /// last one, name not used); null when there is none.
    QWidget* Find_Child_Window(TChild_Window_Kind kind, const QString& name = {}) const;
    /// Hands the pages of an exploration that has ended to the page list
    /// window, made first when there is none.
    void Update_Page_List(THTML_Page_List& pages, bool renamed);
    /// Brings up the editor window of the page at path, or makes one showing
    /// the page with the messages of log (none when log is null) in the
    /// options' editor font. Null when the file cannot be read.
    TATEForm* Edit_Page(const QString& path, const TError_Log* log);
    /// Gives font to every open editor window.
    void Apply_Editor_Font(const TEditor_Font& font);
    /// Asks for the root page of a site in the open dialog; on confirmation
    /// stores its folder as the last folder and returns its path, otherwise
    /// an empty text.
    QString Choose_Site_File();
    /// Places a child window in the frame and shows it.
    QMdiSubWindow* Add_Child(QWidget* child);
    /// Gives a child window that has just joined the frame its place (see
    /// window_places.h) and shows it; maximised when a sibling is, or when
    /// the last window of its kind was.
    void Place_Child(QMdiSubWindow* window);
    /// Shows the frame where it last was (read from the options file), or
    /// centred at its opening size the first time.
    void Show_Frame();
    /// The places of the frame and its kinds of child window so far.
    const TWindow_Places& Window_Places() const { return Places; }

    /// The folder of the help page, ending in "/".
    const QString& Program_Directory() const { return Program_Folder; }
    /// Makes the about box (once, at start-up; HelpAbout makes it if needed).
    void Create_About_Box();
    TAboutBox* About_Box() const { return About; }
    /// The options window: made hidden with the frame, shown by "Options...",
    /// kept until the frame goes.
    TOptionsForm* Options_Form() const { return OptionsForm; }
    /// Opens the help page of the program's folder in the first browser,
    /// at anchor when one is given ("brindle.html#Options"); a warning says
    /// so when the page is missing.
    void Open_Help_Page(const QString& anchor = {});

    QMdiArea* Mdi_Area() const { return Mdi; }
    /// The open site windows, in the frame's child order.
    std::vector<TSiteForm*> Site_Windows() const;
    QMenu* File_Menu() const { return FileMenu; }
    QMenu* Window_Menu() const { return WindowMenu; }
    QAction* Menu_Action(TFrame_Command command) const { return Menu_Actions[Slot(command)]; }
    /// The tool button of a command; null for a command without one.
    QAction* Button(TFrame_Command command) const { return Button_Actions[Slot(command)]; }
    QCheckBox* Disable_Reporting_Box() const { return DisableReporting; }
    /// The paths of the File menu's history items, in menu order.
    QStringList History_Items() const;

signals:
    /// The frame has closed for good: the program may end.
    void Closed();

public slots:
    void FileOpen();
    /// Asks the active child window to close (it asks its own question).
    void FileCloseWindowClick();
    void FileCloseAllClick();
    void FilePrintSetup();
    void OptionsItemClick();
    void FileExit();
    void WindowTileVertical();
    void WindowTileHorizontal();
    void WindowCascade();
    void WindowArrange();
    void HelpContents();
    void HelpHowToUse();
    void VisitWebSiteClick();
    void HelpAbout();
    void DisableReportingClick(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;
    /// The page list window asks its question before it closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::size_t Slot(TFrame_Command command) { return static_cast<std::size_t>(command); }

    void Create_Actions();
    void Create_Tool_Bar();
    void Connect_Command(TFrame_Command command, void (TMainForm::*handler)());
    /// Shows the active child's menu in the menu bar.
    void Update_Menus(QMdiSubWindow* active);
    /// Makes the page list window and connects its requests.
    TPageListForm* Create_Page_List();
    /// Lists the child windows at the end of the Window menu.
    void Update_Window_Menu();
    /// A site window's exploration has ended; the frame may now close.
    void Site_Exploration_Ended();
    bool Any_Exploring() const;
    /// Makes the options window and connects it to the frame.
    void Create_Options_Form();
    /// Lays the visible, not minimised children out side by side (columns)
    /// or one above the other.
    void Tile(bool side_by_side);
    /// The part of the client area a child window may take, in the area's
    /// coordinates.
    QRect Child_Area() const;
    /// Notes where a child window now is, as the place of its kind.
    void Remember_Place(const QMdiSubWindow* window);
    /// Writes the places of the frame and the children to the options file.
    void Save_Places();

    QString Program_Folder;
    QMdiArea* Mdi = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QCheckBox* DisableReporting = nullptr;
    TAboutBox* About = nullptr;
    TOptionsForm* OptionsForm = nullptr;
    std::array<QAction*, Frame_Command_Count> Menu_Actions{};
    std::array<QAction*, Frame_Command_Count> Button_Actions{};
    /// The history block of the File menu (its separator and entries).
    std::vector<QAction*> History_Block;
    /// The entries for the child windows at the end of the Window menu.
    std::vector<QAction*> Window_List;
    QPointer<QMenu> Merged_Menu;
    TWindow_Places Places;
    bool Quit_Confirmed = false;
    /// FileExit has closed the options window (or tried to) just before
    /// the quit question; closing the frame does not try again.
    bool Options_Closed_By_Exit = false;
    /// FileExit could not save the options and the user chose to quit
    /// without them: the quit question has been answered.
    bool Quit_Without_Saving = false;
    /// Closes the options window, saving changed options; when that fails,
    /// asks whether to quit without saving. True to go on quitting.
    bool Close_Options_Form();
};

}  // namespace brindle
