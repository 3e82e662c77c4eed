// The page list window: one row for every page file that an exploration read
// and inspected, in any site window, with its sizes, dates and the summary of
// its inspection messages, and the total over all rows in its status bar.
// Rows accumulate over all explorations; a page met again replaces its old
// row, and after a rename run the row of the file's old name.
//
// Each row keeps its own copy of the page's log, taken when the page was
// inspected, so that the row and the report opened from it stay as they were
// even when the site is rescanned and its pages are dropped. The copy shares
// the page's message objects and is held through a shared pointer: an editor
// window that shows it keeps it alive after the row has gone.
//
// The window does what it can by itself (listing, clearing, removing rows,
// the questions before clearing and closing). What needs other windows or
// the program's services (editor windows, new site windows, browsers, the
// options) is asked for through signals, which the frame connects.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "inspection/error_log.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTreeWidgetItem;

namespace brindle {

class THtml_Page;
class THTML_Page_List;
class TExtendedListView;

/// A log copy that a row holds and hands out; never changed once made.
using TShared_Log = std::shared_ptr<const TError_Log>;

/// The data of one row: the page's path and a copy of its log.
class TError_Data {
public:
    /// The data for a page: its path and a copy of its log.
    explicit TError_Data(const THtml_Page& page);

    /// Takes the page's path, and a new copy of its log when the page was
    /// inspected again since the last copy (its log has another stamp). True
    /// when a new copy was taken.
    bool Refresh(const THtml_Page& page);
    /// The copy holds at least one message.
    bool Has_Messages() const { return Log->Count() > 0; }

    /// The page's path; the row's name.
    std::string Path;
    /// The copy of the page's log, its messages in position order.
    TShared_Log Log;
    /// The stamp of the page's log when the copy was made.
    TLog_Stamp Stamp{};
};

/// Everything one row shows.
struct TPage_Row {
    TError_Data Data;
    std::int64_t Size = 0;       ///< the file's size in bytes
    std::int64_t Load_Size = 0;  ///< the page with its images, in bytes
    QDate Updated;               ///< the file's modification date
    QDate Inspected;             ///< the day the row was made
};

/// The columns of the list, left to right.
enum class TPage_Column : std::uint8_t { Name, Size, Load_Size, Updated, Inspected, Inspection_Result };
inline constexpr std::size_t Page_Column_Count = 6;

/// How a column's width is chosen.
enum class TColumn_Width : std::uint8_t {
    Fit_Contents,  ///< wide enough for its widest cell
    Fit_Header,    ///< wide enough for its header
    /// Date_Column_Width pixels, or wider when a cell would be cut (a short
    /// date takes more room in some locales and fonts than in others).
    Date,
};
inline constexpr int Date_Column_Width = 75;

struct TPage_Column_Row {
    TPage_Column Column;
    std::string_view Caption;
    Qt::AlignmentFlag Alignment;
    TColumn_Width Width;
};

// clang-format off
/// Every column with its header, alignment and width rule, in column order.
inline constexpr std::array<TPage_Column_Row, Page_Column_Count> Page_Column_Table = {{
    {TPage_Column::Name,              "Name",              Qt::AlignLeft,    TColumn_Width::Fit_Contents},
    {TPage_Column::Size,              "Size",              Qt::AlignLeft,    TColumn_Width::Fit_Contents},
    {TPage_Column::Load_Size,         "Load Size",         Qt::AlignLeft,    TColumn_Width::Fit_Header},
    {TPage_Column::Updated,           "Updated",           Qt::AlignHCenter, TColumn_Width::Date},
    {TPage_Column::Inspected,         "Inspected",         Qt::AlignHCenter, TColumn_Width::Date},
    {TPage_Column::Inspection_Result, "Inspection Result", Qt::AlignLeft,    TColumn_Width::Fit_Contents},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Page_Column_Table.size(); ++i)
            if (static_cast<std::size_t>(Page_Column_Table[i].Column) != i) return false;
        return true;
    }(),
    "column rows must be in TPage_Column order");

/// The commands of the popup menu, in menu order.
enum class TPage_List_Command : std::uint8_t {
    Explore_From_Page,
    Mark_As_Common_Link,
    Open_Page_In_Browsers,
    Open_Page_In_Editor,
    Edit_Page,
    View_HTML_Report,
    Clear_Page_List,
};
inline constexpr std::size_t Page_List_Command_Count = 7;

/// The text of one cell of a row.
QString Page_Cell_Text(const TPage_Row& row, TPage_Column column);

/// A date in the system's short date format, without the time of day.
QString Short_Date_Text(const QDate& date);

/// The window. Give it its pages with Add_Site_Pages at the end of each
/// exploration; host it in the frame's MDI area.
class TPageListForm final : public QWidget {
    Q_OBJECT
public:
    /// The object name by which the frame finds the window among its children.
    static constexpr const char* Form_Object_Name = "PageListForm";
    /// The window's caption.
    static constexpr const char* Form_Caption = "HTML Pages Inspected";

    explicit TPageListForm(QWidget* parent = nullptr);
    ~TPageListForm() override;

    /// Adds or refreshes the rows for the pages of one site: one row per page
    /// whose file exists, replacing the row of the same file (and, when
    /// `renamed`, the row of the file's name before the rename), then the
    /// totals over all rows in the status bar. Call on the window thread
    /// while no exploration writes `pages`.
    void Add_Site_Pages(const THTML_Page_List& pages, bool renamed);
    /// The hand-over at the end of an exploration; the same as Add_Site_Pages.
    void Update_Page_List(const THTML_Page_List& pages, bool renamed) { Add_Site_Pages(pages, renamed); }

    /// Asks "Close HTML Page List ?"; true when the user answered Yes and the
    /// window may close. The frame's subwindow calls this from its closeEvent.
    bool Close_Query();

    /// The rows, in the order shown (ascending names).
    const std::vector<TPage_Row>& Rows() const { return Page_Rows; }
    /// The index of the selected row, or -1.
    int Selected_Row() const;
    /// Selects a row (-1: none).
    void Select_Row(int row);
    /// The text of the status bar.
    QString Status_Text() const;

    TExtendedListView* PageListView() const { return List_View; }
    QMenu* PopupMenu() const { return Popup; }
    /// The popup menu's item for a command.
    QAction* Command_Action(TPage_List_Command command) const {
        return Actions[static_cast<std::size_t>(command)];
    }

signals:
    /// "Explore From Page": the frame opens a new site window that explores
    /// `path` as its root.
    void Explore_From_Page_Requested(const QString& path);
    /// "Mark as Common Link": `path` is to be added to the options' common
    /// links (nothing happens when they hold it already).
    void Mark_As_Common_Link_Requested(const QString& path);
    /// "Open Page in Browser(s)": `path` is to be opened in the configured
    /// browser or browsers.
    void Open_In_Browser_Requested(const QString& path);
    /// "Open Page in HTML Editor": `path` is to be opened in the configured
    /// HTML editor.
    void Open_In_Editor_Requested(const QString& path);
    /// "Edit Page in Brindle": an editor window already open for `path` is
    /// brought up; otherwise an editor window is made for `path` showing
    /// `log` (which may be empty). The editor may keep `log` as long as it
    /// likes.
    void Edit_Page_Requested(const QString& path, brindle::TShared_Log log);
    /// "View HTML Report" or a double click on a row whose log has messages:
    /// the frame acts as for Edit_Page_Requested.
    void View_Report_Requested(const QString& path, brindle::TShared_Log log);
    /// A row took a new copy of its page's log: an editor window open for
    /// `path` is to show `log` from now on (its Load_Messages).
    void Log_Refreshed(const QString& path, brindle::TShared_Log log);

public slots:
    /// Sets the availability of the popup's items for the current selection;
    /// runs each time the popup opens.
    void PopupMenuPopup();
    void ExploreFromPageClick();
    void MarkasCommonLinkClick();
    void OpenPageBrowserClick();
    void OpenPageEditorClick();
    void EditPageClick();
    void ViewHTMLReportClick();
    /// Asks "Do you really want to clear the page list ?" and on Yes removes
    /// every row.
    void ClearPageListClick();

private:
    void Build_Popup();
    /// Gives each column its width by its rule.
    void Fit_Columns();
    /// One update of the rows: the rows shown before it, which of them a
    /// page has replaced, and the rows it made.
    struct TRow_Merge {
        TRow_Merge(std::vector<TPage_Row> rows, bool renamed);
        /// The data of the row that a page of `path` replaces, taken from
        /// it, or none: the row of the same name; failing that, when the run
        /// renamed files, the first row shown before this update whose name
        /// is `path` with another extension.
        std::optional<TError_Data> Take_Old_Data(const std::string& path);

        std::vector<TPage_Row> Old_Rows;
        std::vector<bool> Taken;
        bool Renamed;
        std::unordered_map<std::string, std::size_t> By_Path;
        std::unordered_map<std::string, std::vector<std::size_t>> By_Stem;
        std::vector<TPage_Row> New_Rows;
        /// The rows that took a new copy of their page's log.
        std::vector<std::pair<QString, TShared_Log>> Refreshed;
        /// The date every row of this update was inspected on.
        QDate Today = QDate::currentDate();
    };
    /// Makes the row of one page, with the data of the row it replaces.
    void Add_Page(const THtml_Page& page, TRow_Merge& merge);
    /// Shows the rows the merge leaves, in order of their names; a selected
    /// row that no page replaced stays selected.
    void Show_Rows(TRow_Merge& merge);
    class TPage_Item;
    void Show_Totals();
    void Set_Status(const QString& text);
    /// The selected row, or null when none is selected.
    const TPage_Row* Selected() const;

    std::vector<TPage_Row> Page_Rows;
    TExtendedListView* List_View = nullptr;
    QStatusBar* Status_Bar = nullptr;
    QLabel* Status_Panel = nullptr;
    QMenu* Popup = nullptr;
    std::array<QAction*, Page_List_Command_Count> Actions{};
};

}  // namespace brindle
