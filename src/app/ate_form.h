// The annotated text editor: one page's source above the list of messages
// that inspection logged for it. Every located message is highlighted in red
// in the source and clicking its row scrolls the source to it. The user can
// correct the source, tick messages off, save the page (or save it under
// another name), open it in the browsers or the HTML editor, and save or
// print its inspection report or print the page.
//
// The editor is a child window of the frame, which finds it by File_Name and
// puts its Page_Menu into the menu bar while it is active. The same commands
// are on the pop-up menu of both panes.
//
// A page is shown with the characters it holds (see page_text.h) and written
// back in the same encoding and with the same line ends; an unedited page is
// written back byte for byte. Saving replaces the file in one step (a new
// file beside it, renamed over it), so a failed save leaves the old file as
// it was, and the old file's permissions carry over.
#pragma once

#include <QAction>
#include <QString>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_text.h"
#include "inspection/error_log.h"
#include "options/options.h"
#include "reports/launch.h"

class QMenu;
class QPrinter;
class QToolBar;
class QTreeWidgetItem;
class QMdiSubWindow;

namespace brindle {

class TExtendedListView;
class TSRichEdit;
class TSplitter;

/// The commands of the editor's "Page" menu and pop-up menu, in menu order.
enum class TPage_Command : std::uint8_t {
    Open_In_Browsers,
    Open_In_Editor,
    Save,
    Save_As,
    Save_Report,
    Print_Page,
    Print_Report,
    Close,
};
inline constexpr std::size_t Page_Command_Count = 8;

struct TPage_Command_Row {
    TPage_Command Command;
    const char* Menu_Caption;   ///< in the "Page" menu
    const char* Popup_Caption;  ///< in the pop-up menu
    bool Separator_Before;
};

// clang-format off
/// The menu items, in order, with the separators between groups.
inline constexpr std::array<TPage_Command_Row, Page_Command_Count> Page_Command_Table = {{
    {TPage_Command::Open_In_Browsers, "Open Page in Browser(s)",            "Open Page in Browser(s)",          false},
    {TPage_Command::Open_In_Editor,   "Open Page in HTML Editor",           "Open Page in HTML Editor",         false},
    {TPage_Command::Save,             "&Save Page",                         "Save Page",                        true },
    {TPage_Command::Save_As,          "Save Page &As...",                   "Save Page As...",                  false},
    {TPage_Command::Save_Report,      "&Save Inspection Report to File...", "Save Inspection Report to File...", true },
    {TPage_Command::Print_Page,       "Print Page...",                      "Print Page...",                    true },
    {TPage_Command::Print_Report,     "Print Inspection Report...",         "Print Inspection Report...",       false},
    {TPage_Command::Close,            "&Close Page",                        "Close Page",                       true },
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Page_Command_Table.size(); ++i)
            if (static_cast<std::size_t>(Page_Command_Table[i].Command) != i) return false;
        return true;
    }(),
    "page command rows must be in TPage_Command order");

/// The title of the editor's menu.
inline constexpr const char* Page_Menu_Title = "&Page";
/// The hint of the message list, shown in the frame's status line.
inline constexpr const char* Annotation_Hint = "Hint: use the check-boxes to tick off errors as you correct them !";

/// The editor's tool buttons.
enum class TSpeed_Button : std::uint8_t { SpeedSave, SpeedSaveAs, SpeedBrowser, SpeedSplit, SpeedClearHighlight };
inline constexpr std::size_t Speed_Button_Count = 5;

/// Columns of the message list.
enum class TAnnotation_Column : int { Position = 0, Severity = 1, Message = 2 };

/// A highlight: the characters [First, Last) of the source, as positions in
/// its document.
struct THighlight_Range {
    int First = 0;
    int Last = 0;
    friend bool operator==(const THighlight_Range&, const THighlight_Range&) = default;
};

/// The annotated text editor window.
class TATEForm : public QWidget {
    Q_OBJECT
public:
    // --- Creation -------------------------------------------------------
    // `owner` may be the frame's QMdiArea: the editor then becomes one of its
    // sub-windows (deleted when closed). With any other owner, or none, the
    // editor is a window of its own. Creation shows the window.

    /// An empty editor for `file_name`: the font applied, the caption set to
    /// the file name, the panes split 50:50.
    static TATEForm* Create(QWidget* owner, const std::string& file_name, const TEditor_Font& font);
    /// Create, then the file's text. When the file cannot be read the error
    /// is shown, no editor is made and the result is null.
    static TATEForm* Create_With_Text(QWidget* owner, const std::string& file_name, const TEditor_Font& font);
    /// Create_With_Text, then Load_Messages(log). The messages are shared
    /// with the log, so the log may go before the editor.
    static TATEForm* Create_With_Messages(QWidget* owner, const TError_Log& log, const std::string& file_name,
                                          const TEditor_Font& font);

    TATEForm(const std::string& file_name, const TEditor_Font& font, QWidget* parent = nullptr);
    ~TATEForm() override;

    // --- Operations -----------------------------------------------------

    /// Restores the window to its normal size and brings it to the front.
    void Bring_Up();
    /// Reads the file `File_Name` and shows its text; the modified flag is
    /// cleared. False, with the error shown, when it cannot be read; the
    /// editor then keeps what it showed.
    bool Load_File();
    /// Shows `page`'s lines and keeps its format for saving.
    void Load_Text(const TPage_Text& page);
    /// Replaces the message rows and the highlights by the log's messages,
    /// in log order.
    void Load_Messages(const TError_Log& log);
    void Load_Messages(const TMessage_List& messages);
    /// Changes the source's font; the modified flag and colours stay.
    void Set_Editor_Font(const TEditor_Font& font);
    /// The page's full path: the caption, and the key the frame finds the
    /// editor by.
    const std::string& File_Name() const { return Page_File_Name; }

    /// The "Page" menu, for the frame's menu bar while the editor is active.
    /// Owned by the editor.
    QMenu* Page_Menu() const { return Menu; }
    /// The pop-up menu of both panes. Owned by the editor.
    QMenu* Popup_Menu() const { return Popup; }

    // --- Commands -------------------------------------------------------

    /// Runs a command of the menus.
    void Run_Command(TPage_Command command);
    /// Writes the source to File_Name. False, with the error shown, when it
    /// could not; the old file is then intact.
    bool Save();
    /// Asks for a new name and saves under it.
    void Save_As();
    /// Saves under `file_name`, which becomes the editor's name and caption.
    bool Save_As(const std::string& file_name);
    /// Asks whether to save first when modified, then opens the file with
    /// the browsers (or the HTML editor).
    void Open_In(TLaunch_Kind kind);
    /// Sets the source pane's height to (height of both panes - 6) / 2.
    /// The panes keep that proportion when the window's size changes.
    void Split();
    /// The source pane's share of the panes' height, kept when the window's
    /// size changes: 0.5 after Split, set by dragging the bar.
    double Split_Ratio() const { return Source_Share; }
    /// The least height of each pane when the window's size changes, unless
    /// the bar was dragged below it: a few lines of source, and the message
    /// list's header with a few rows.
    int Least_Source_Height() const;
    int Least_List_Height() const;
    /// Removes every highlight.
    void Clear_Highlights();
    /// Scrolls the source so that the line of the selected row's message is
    /// the first line in view; nothing for a row without a position.
    void Goto_Error();

    /// Asks for a report file name and writes the report.
    void Save_Messages();
    /// Writes the report file, replacing the file; false, with the error
    /// shown, when it cannot.
    bool Save_Report_To(const std::string& file_name);
    /// Shows the print dialog and prints the report (or the page).
    void PrintReportClick();
    void PrintPageClick();
    /// Prints the report (or the page) on a printer already set up; false,
    /// with the error shown, when printing failed.
    bool Print_Report_To(QPrinter& printer);
    bool Print_Page_To(QPrinter& printer);

    // --- State, for the frame and for tests -------------------------------

    bool Modified() const;
    TSRichEdit* Editor() const { return Source; }
    TExtendedListView* AnnotationListView() const { return List; }
    QWidget* Source_Panel() const { return Upper_Panel; }
    QWidget* Panes() const { return Pane_Area; }
    QAction* Speed(TSpeed_Button button) const { return Speed_Buttons[static_cast<std::size_t>(button)]; }
    /// The menu's (or the pop-up's) action of a command.
    QAction* Menu_Action(TPage_Command command) const { return Menu_Actions[static_cast<std::size_t>(command)]; }
    QAction* Popup_Action(TPage_Command command) const {
        return Popup_Actions[static_cast<std::size_t>(command)];
    }
    /// The message of each row, in row order.
    const TMessage_List& Row_Messages() const { return Rows; }
    /// The highlights now shown.
    std::vector<THighlight_Range> Highlights() const;
    /// The range of the selected row's message, marked apart from the
    /// highlights (it stays when they are cleared); none for a row without
    /// a position.
    std::optional<THighlight_Range> Selected_Highlight() const;
    /// The source as lines.
    QStringList Source_Lines() const;
    /// How the source is written to its file.
    const TText_Format& Format() const { return Text_Format; }
    /// The lines of the report file, the printed report and the printed page
    /// with the given date and time.
    std::vector<std::string> Report_Lines(std::string_view date_time) const;
    std::vector<std::string> Printed_Report(std::string_view date_time) const;
    std::vector<std::string> Printed_Page(std::string_view date_time) const;

    /// What opens the file in other programs; Open_Page_In by default.
    using TLauncher = std::function<void(TLaunch_Kind, const std::string&)>;
    void Set_Launcher(TLauncher launcher) { Launcher = std::move(launcher); }
    /// The options the editor reads (the working folder, the last folder);
    /// Options() by default. Must outlive the editor.
    void Set_Options(TOptions& options) { Form_Options = &options; }

signals:
    /// The editor's file name changed (save as); the frame's index of
    /// editors by file name may need it.
    void File_Name_Changed(const QString& file_name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// The panes keep their proportion when their height changes; an Alt
    /// key that no menu takes never types into the source.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Create_Actions();
    void Build_Panes();
    QMdiSubWindow* Sub_Window() const;
    void Set_File_Name(const std::string& file_name);
    void Highlight(const TLocated_Logged_Message& message);
    /// The document position of column (from 1) of line: of the column's
    /// first unit, or past its last with `after`; a column past the end of
    /// the line stops at its end. None past the last line.
    std::optional<int> Column_Position(int line, int column, bool after);
    /// The columns text takes in the page's encoding.
    int Column_Count(const QString& text) const;
    /// The blocks of the line last asked for and the columns before each;
    /// dropped when the text changes.
    struct TLine_Blocks {
        int Line = -1;
        std::vector<QTextBlock> Blocks;
        std::vector<int> Columns_Before;
    };
    TLine_Blocks Column_Cache;
    void Show_Highlights();
    void Update_Highlight_Button();
    void Set_Print_Commands_Enabled(bool enabled);
    bool Write_Source(const std::string& file_name);
    bool Print_Lines_To(QPrinter& printer, const std::vector<std::string>& lines);
    void Print_With_Dialog(bool report);
    TOptions& The_Options() const;
    void GotoErrorClick(QTreeWidgetItem* item);

    std::string Page_File_Name;
    TEditor_Font Font_Of_Editor;
    TText_Format Text_Format;
    /// The file's bytes and text as loaded or last saved: an unedited page is
    /// written back as these bytes exactly.
    QByteArray Saved_Bytes;
    QStringList Saved_Lines;
    bool Cut_At_NUL = false;
    TMessage_List Rows;
    std::vector<THighlight_Range> Highlight_Ranges;
    /// The red highlights and the mark of the selected message's range, drawn
    /// over the source in that order.
    QList<QTextEdit::ExtraSelection> Red_Selections;
    std::optional<QTextEdit::ExtraSelection> Selected_Mark;
    void Show_Selections();
    bool Split_Done_On_Show = false;
    double Source_Share = 0.5;
    /// The bar was dragged to where a pane is smaller than its least height.
    bool Dragged_Below_Least = false;
    /// Sets the source pane's height from Source_Share.
    void Apply_Split();

    QToolBar* Tool_Bar = nullptr;
    QWidget* Pane_Area = nullptr;
    QWidget* Upper_Panel = nullptr;
    TSRichEdit* Source = nullptr;
    TSplitter* Splitter = nullptr;
    TExtendedListView* List = nullptr;
    QMenu* Menu = nullptr;
    QMenu* Popup = nullptr;
    std::array<QAction*, Page_Command_Count> Menu_Actions{};
    std::array<QAction*, Page_Command_Count> Popup_Actions{};
    std::array<QAction*, Speed_Button_Count> Speed_Buttons{};

    TLauncher Launcher;
    TOptions* Form_Options = nullptr;
};

}  // namespace brindle
