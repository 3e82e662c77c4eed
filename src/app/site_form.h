// The site window: one open site shown as a tree of pages and links, with a
// tool bar that controls the exploration (Rescan, Redraw, Idle, Resume,
// Halt), a status bar, a "Site" menu that the frame shows in its menu bar
// while the window is active, and a popup menu on the tree.
//
// The window owns the exploration state of its site (TSite_Exploration) and
// runs every exploration on a thread of its own (explore_thread.h). While an
// exploration runs the window does not touch the site's pages: the commands
// that would are unavailable until the thread has ended.
//
// Closing while an exploration runs: after the close question is answered
// Yes, the window asks the walk to stop, turns every further step of it into
// a no-op and stays until the thread has ended; then it closes for good.
// Nothing waits for the thread on the window thread.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/explore_thread.h"
#include "reports/launch.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QTreeView;

namespace brindle {

class TMainForm;
class TSite_Tree_Model;
struct TSite_Tree_Node;

/// The commands of the site window.
enum class TSite_Command : std::uint8_t {
    Open_Site,
    Close_Site,
    Print_Site,
    Rename_Long,
    Rename_Short,
    Rescan,
    Redraw,
    Make_Root,
    Make_Root_New,
    Mark_Common_Link,
    Open_File,
    Open_Browser,
    Open_Editor,
    Edit_In_Brindle,
    Options,
    Halt,
    Idle,
    Resume,
};
inline constexpr std::size_t Site_Command_Count = 18;

/// Where a command appears: its caption in the Site menu and in the popup
/// menu, and the hint of its tool button (empty where it does not appear).
struct TSite_Command_Row {
    TSite_Command Command;
    std::string_view Menu_Caption;
    std::string_view Popup_Caption;
    std::string_view Button_Hint;
};

// clang-format off
inline constexpr std::array<TSite_Command_Row, Site_Command_Count> Site_Command_Table = {{
    {TSite_Command::Open_Site,        "&Open Site",              "",                         ""},
    {TSite_Command::Close_Site,       "&Close Site",             "",                         ""},
    {TSite_Command::Print_Site,       "Print Site...",           "Print Site...",            ""},
    {TSite_Command::Rename_Long,      "Rename *.htm -> *.html",  "Rename *.htm -> *.html",   ""},
    {TSite_Command::Rename_Short,     "Rename *.html -> *.htm",  "Rename *.html -> *.htm",   ""},
    {TSite_Command::Rescan,           "&Rescan Site from disk",  "Re-scan Site from disk",   "Rescan|Re-read all files from disk"},
    {TSite_Command::Redraw,           "Redraw Site",             "Re-draw Site",             "Redraw|Re-draw, reading only files for extra depth from disk"},
    {TSite_Command::Make_Root,        "",                        "Use Page as Root",         ""},
    {TSite_Command::Make_Root_New,    "",                        "Use Page as New Root",     ""},
    {TSite_Command::Mark_Common_Link, "",                        "Mark File as Common Link", ""},
    {TSite_Command::Open_File,        "",                        "Open File",                ""},
    {TSite_Command::Open_Browser,     "",                        "Open Page in Browser(s)",  ""},
    {TSite_Command::Open_Editor,      "",                        "Open Page in HTML Editor", ""},
    {TSite_Command::Edit_In_Brindle,  "",                        "Edit Page in Brindle",     ""},
    {TSite_Command::Options,          "",                        "Options...",               ""},
    {TSite_Command::Halt,             "",                        "",                         "Halt|Abort Site Exploration"},
    {TSite_Command::Idle,             "",                        "",                         "Idle|Slow to Idle"},
    {TSite_Command::Resume,           "",                        "",                         "Resume|Raise process priority to normal"},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Site_Command_Table.size(); ++i)
            if (static_cast<std::size_t>(Site_Command_Table[i].Command) != i) return false;
        return true;
    }(),
    "site command rows must be in TSite_Command order");

constexpr const TSite_Command_Row& Site_Command_Row(TSite_Command command) {
    return Site_Command_Table[static_cast<std::size_t>(command)];
}

/// One window showing one site.
class TSiteForm final : public QWidget, private TExploration_Window {
    Q_OBJECT
public:
    /// A window with no root; frame opens sites and receives the pages.
    explicit TSiteForm(TMainForm& frame, QWidget* parent = nullptr);
    ~TSiteForm() override;

    // --- The exploration ---------------------------------------------------

    /// Sets the root and the caption ("Site View from " + path, or "Brindle -
    /// No Site open" for an empty path). Only while no exploration runs.
    void Set_Root(const QString& path);
    /// Sets the root, starts a scan, and adds the root to the file history.
    void Explore(const QString& path);
    /// Starts an exploration on a new thread unless there is no root or one
    /// runs; returns at once.
    void Scan_Current_Site();
    /// Drops every page, then scans.
    void Rescan();
    /// Drops the pages whose files changed, then scans.
    void Redraw();
    /// Asks "Really Abort Site Exploration ?"; the answer sets or clears the
    /// stop request. Only while exploring.
    void Request_Stop();
    /// The exploration yields the processor between pages. Only while exploring.
    void Slow_Down();
    /// The exploration runs at full speed again. Only while exploring.
    void Speed_Up();

    /// An exploration thread of this window has not yet ended.
    bool Exploring() const { return Explorer != nullptr; }
    /// The window was asked to close and waits for its exploration to end.
    bool Closing() const { return Close_Requested; }
    /// Stops the exploration without asking and closes the window once it
    /// has ended (the frame is quitting).
    void Shut_Down();

    TSite_Exploration& Site() { return *Site_State; }
    const TSite_Exploration& Site() const { return *Site_State; }

    // --- Controls --------------------------------------------------------

    QTreeView* Tree_View() const { return TreeView; }
    TSite_Tree_Model* Tree_Model() const { return Model; }
    /// The text of the status bar.
    QString Status_Text() const;
    /// The "Site" menu that the frame shows while the window is active.
    QMenu* Site_Menu() const { return MainSiteMenu; }
    QMenu* Selection_Popup() const { return SelectionPopup; }
    /// The item of a command in the Site menu, the popup menu or the tool
    /// bar; null where the command does not appear there.
    QAction* Menu_Action(TSite_Command command) const { return Menu_Actions[Slot(command)]; }
    QAction* Popup_Action(TSite_Command command) const { return Popup_Actions[Slot(command)]; }
    QAction* Button(TSite_Command command) const { return Button_Actions[Slot(command)]; }
    /// How many steps the explorations of this window carried to the window
    /// thread, waited for or posted (for measurements).
    int Window_Calls() const { return Sink->Window_Calls(); }
    /// How long the explorations waited for the window thread in all.
    std::chrono::nanoseconds Window_Wait() const { return Sink->Window_Wait(); }
    /// The link of the selected node, or null.
    const TNode_Target* Selected_Link() const;

    /// Sets what the popup items offer for the selection and the state of the
    /// exploration; runs each time the popup opens.
    void SelectionPopupPopup();

signals:
    /// The exploration thread has ended (the window may be about to close).
    void Exploration_Ended();

public slots:
    void OpenSiteClick();
    void CloseSiteClick();
    void PopupPrintSiteClick();
    void RenameLongClick();
    void RenameShortClick();
    void RescanClick();
    void SpeedRedrawClick();
    void MakeRootClick();
    void MakeRootNewClick();
    void MarkAsCommonLinkClick();
    void OpenFileClick();
    void OpenPageBrowserClick();
    void OpenPageEditorClick();
    void OpenPageBrindleClick();
    void PopupOptionsClick();
    void SpeedStopClick();
    void SpeedPauseClick();
    void SpeedResumeClick();
    /// A click on the tree: the status bar shows the selected link's path
    /// (and "#" and its anchor), or nothing while exploring.
    void TreeViewClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static std::size_t Slot(TSite_Command command) { return static_cast<std::size_t>(command); }

    // TExploration_Window: the steps of the exploration, on this thread.
    void Show_Running() override;
    void Keep_Pool(std::shared_ptr<TNode_Pool> pool) override;
    void Show_Nodes(TSite_Tree_Nodes nodes, const QString& walked_path) override;
    void Show_Finished(const QString& status) override;
    void Hand_Over_Pages(THTML_Page_List& pages, bool renamed) override;

    void Create_Actions();
    /// Asks question and, on Yes, renames the root's file and explores the
    /// site again, renaming every page file walked to extension mode
    /// rename_to (0 ".html", 1 ".htm").
    void Rename_Site(std::uint8_t rename_to, std::string_view question);
    void Connect_Command(TSite_Command command, void (TSiteForm::*handler)());
    /// Opens the selected link's file with the programs of kind.
    void Open_Selected_In(TLaunch_Kind kind);
    /// Enables or disables a command in every place it appears.
    void Enable(TSite_Command command, bool enabled);
    /// The controls of a running or of an idle exploration.
    void Set_Running_Controls(bool running);
    void Set_Status(const QString& text);
    /// Makes the tree's column as wide as the widest of the nodes.
    void Widen_Column(const TSite_Tree_Nodes& nodes);
    /// Empties the tree (before anything its nodes refer to may go).
    void Clear_Tree();
    void Explorer_Finished();
    /// Stops the exploration and closes the window once it has ended.
    void Begin_Shut_Down();
    void Close_Window();

    TMainForm& Frame;
    std::unique_ptr<TSite_Exploration> Site_State;
    std::unique_ptr<TWindow_Sink> Sink;
    TExploreThread* Explorer = nullptr;
    bool Close_Requested = false;
    bool Close_Confirmed = false;
    /// "Print Site..." started the exploration that runs: print at its end.
    bool Print_After_Exploring = false;
    int Column_Width = 0;
    /// How many nodes are open, as the view tells (only to choose how new
    /// nodes join it).
    int Open_Nodes = 0;
    /// Up to this many open nodes, nodes joining closed ones leave the view as it is.
    static constexpr int Few_Open_Nodes = 256;
    /// The node to scroll to once the window thread is free; null for none.
    const TSite_Tree_Node* Scroll_Target = nullptr;
    bool Scroll_Pending = false;
    /// The widths of the ASCII characters in the tree's font, and of any other.
    std::vector<int> Char_Widths;
    int Wide_Char_Width = 0;

    QToolBar* ToolBar = nullptr;
    QTreeView* TreeView = nullptr;
    TSite_Tree_Model* Model = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* Status_Label = nullptr;
    QMenu* MainSiteMenu = nullptr;
    QMenu* SelectionPopup = nullptr;
    std::array<QAction*, Site_Command_Count> Menu_Actions{};
    std::array<QAction*, Site_Command_Count> Popup_Actions{};
    std::array<QAction*, Site_Command_Count> Button_Actions{};
};

}  // namespace brindle
