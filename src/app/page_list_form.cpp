#include "app/page_list_form.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "app/extended_list_view.h"
#include "app/notices.h"
#include "app/qt_text.h"
#include "core/file_path.h"
#include "inspection/html_page.h"
#include "messages/message_boxes.h"

namespace brindle {
namespace {

constexpr std::string_view Confirm_Caption = "Are you sure ?";
constexpr std::string_view Close_Question = "Close HTML Page List ?";
constexpr std::string_view Clear_Question = "Do you really want to clear the page list ?";
constexpr std::string_view Cleared_Status = "Page List has been cleared";
constexpr std::string_view Totals_Status = " HTML pages with a total of ";

// Where exceptions while filling the list are reported.
constexpr int Fill_Area = 2;
constexpr int Fill_Place = 1;

/// One item of the popup menu and what it runs.
struct TCommand_Row {
    TPage_List_Command Command;
    std::string_view Caption;
    bool Separator_Before;
    void (TPageListForm::*Handler)();
};

// clang-format off
constexpr std::array<TCommand_Row, Page_List_Command_Count> Command_Table = {{
    {TPage_List_Command::Explore_From_Page,     "Explore From Page",         false, &TPageListForm::ExploreFromPageClick},
    {TPage_List_Command::Mark_As_Common_Link,   "Mark as Common Link",       true,  &TPageListForm::MarkasCommonLinkClick},
    {TPage_List_Command::Open_Page_In_Browsers, "Open Page in Browser(s)",   true,  &TPageListForm::OpenPageBrowserClick},
    {TPage_List_Command::Open_Page_In_Editor,   "Open Page in HTML Editor",  false, &TPageListForm::OpenPageEditorClick},
    {TPage_List_Command::Edit_Page,             "Edit Page in Brindle",      false, &TPageListForm::EditPageClick},
    {TPage_List_Command::View_HTML_Report,      "View HTML Report",          true,  &TPageListForm::ViewHTMLReportClick},
    {TPage_List_Command::Clear_Page_List,       "Clear Page List",           true,  &TPageListForm::ClearPageListClick},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Command_Table.size(); ++i)
            if (static_cast<std::size_t>(Command_Table[i].Command) != i) return false;
        return true;
    }(),
    "command rows must be in TPage_List_Command order");

/// The path without its extension.
std::string_view Stem_Of(std::string_view path) {
    return path.substr(0, path.size() - Extension_Of(path).size());
}

/// The local date of a file time. QDateTime would read the time zone file
/// again for every call (a third of the time a large site's list took to
/// fill); localtime_r reads it once.
QDate Local_Date_Of(TFile_Time time) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    if (::localtime_r(&seconds, &local) != nullptr)
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).date();
}

/// The list shows the busy cursor and the window does not draw while it
/// lives; both come back however the work ends.
class TBusy_Guard {
public:
    TBusy_Guard(QWidget* window, QWidget* list) : Window(window), List(list) {
        List->setCursor(Qt::WaitCursor);
        Window->setUpdatesEnabled(false);
    }
    ~TBusy_Guard() {
        Window->setUpdatesEnabled(true);
        List->unsetCursor();
        Window->update();
    }
    TBusy_Guard(const TBusy_Guard&) = delete;
    TBusy_Guard& operator=(const TBusy_Guard&) = delete;

private:
    QWidget* Window;
    QWidget* List;
};

}  // namespace

// --- TError_Data -------------------------------------------------------------

TError_Data::TError_Data(const THtml_Page& page) : Path(page.Path) { Refresh(page); }

bool TError_Data::Refresh(const THtml_Page& page) {
    // The path follows the page even when the log stays: a page renamed
    // without being inspected again keeps its log under its new name.
    Path = page.Path;
    if (Log && page.Log.Stamp() == Stamp) return false;
    // The copy is sorted once, before anyone sees it, so that every reader
    // (the report, an editor window) gets the messages in position order and
    // nobody changes a log that an editor window may be showing.
    auto copy = std::make_shared<TError_Log>(TError_Log::Create_Copy(page.Log));
    copy->Sort_By_Position();
    Log = std::move(copy);
    Stamp = page.Log.Stamp();
    return true;
}

// --- Row texts ---------------------------------------------------------------

QString Short_Date_Text(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString Page_Cell_Text(const TPage_Row& row, TPage_Column column) {
    switch (column) {
        case TPage_Column::Name:
            return QString::fromStdString(row.Data.Path);
        case TPage_Column::Size:
            return QString::number(row.Size);
        case TPage_Column::Load_Size:
            return QString::number(row.Load_Size);
        case TPage_Column::Updated:
            return Short_Date_Text(row.Updated);
        case TPage_Column::Inspected:
            return Short_Date_Text(row.Inspected);
        case TPage_Column::Inspection_Result:
            return QString::fromStdString(row.Data.Log->Counts().Summary());
    }
    return {};
}

// --- The items ---------------------------------------------------------------

/// The item of one row. It keeps no texts of its own: a list of thousands
/// of rows would hold a dozen values per row that the view only ever asks
/// for on the few rows it shows. The item makes a cell's text and alignment
/// from its row when asked; whatever else is set on it is kept as usual.
class TPageListForm::TPage_Item final : public QTreeWidgetItem {
public:
    TPage_Item(const std::vector<TPage_Row>& rows, std::size_t row) : Rows(&rows), Row(row) {}

    QVariant data(int column, int role) const override {
        if (column >= 0 && column < static_cast<int>(Page_Column_Count)) {
            const TPage_Column_Row& cell = Page_Column_Table[static_cast<std::size_t>(column)];
            switch (role) {
                case Qt::DisplayRole:
                case Qt::EditRole:
                    return Page_Cell_Text((*Rows)[Row], cell.Column);
                case Qt::TextAlignmentRole:
                    // As setTextAlignment keeps it.
                    return QVariant::fromValue(Qt::Alignment(cell.Alignment | Qt::AlignVCenter));
                default:
                    break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    const std::vector<TPage_Row>* Rows;
    std::size_t Row;
};

// --- The window --------------------------------------------------------------

TPageListForm::TPageListForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(Form_Object_Name));
    setWindowTitle(QString::fromLatin1(Form_Caption));

    List_View = new TExtendedListView(this);
    List_View->setObjectName(QStringLiteral("PageListView"));
    List_View->Set_ExtendedStyle({TExtendedStyles::lvexFullRowSelect});
    List_View->setColumnCount(static_cast<int>(Page_Column_Count));
    QTreeWidgetItem* header = List_View->headerItem();
    for (const TPage_Column_Row& column : Page_Column_Table) {
        const int index = static_cast<int>(column.Column);
        header->setText(index, To_QString(column.Caption));
        header->setTextAlignment(index, column.Alignment | Qt::AlignVCenter);
    }
    List_View->header()->setSectionsClickable(false);
    List_View->setContextMenuPolicy(Qt::CustomContextMenu);

    Status_Bar = new QStatusBar(this);
    Status_Bar->setObjectName(QStringLiteral("StatusBar"));
    Status_Bar->setSizeGripEnabled(false);
    Status_Panel = new QLabel(Status_Bar);
    Status_Bar->addWidget(Status_Panel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(List_View, 1);
    layout->addWidget(Status_Bar);

    Build_Popup();
    connect(List_View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Popup->popup(List_View->viewport()->mapToGlobal(pos)); });
    connect(List_View, &QTreeWidget::itemDoubleClicked, this, [this] { ViewHTMLReportClick(); });

    Fit_Columns();
    resize(640, 200);
}

TPageListForm::~TPageListForm() {
    // The items read the rows, which go first.
    List_View->clear();
}

void TPageListForm::Build_Popup() {
    Popup = new QMenu(this);
    for (const TCommand_Row& row : Command_Table) {
        if (row.Separator_Before) Popup->addSeparator();
        QAction* action = Popup->addAction(To_QString(row.Caption));
        connect(action, &QAction::triggered, this, row.Handler);
        Actions[static_cast<std::size_t>(row.Command)] = action;
    }
    connect(Popup, &QMenu::aboutToShow, this, &TPageListForm::PopupMenuPopup);
}

void TPageListForm::Fit_Columns() {
    QHeaderView* header = List_View->header();
    for (const TPage_Column_Row& column : Page_Column_Table) {
        const int index = static_cast<int>(column.Column);
        switch (column.Width) {
            case TColumn_Width::Fit_Contents:
                List_View->resizeColumnToContents(index);
                break;
            case TColumn_Width::Fit_Header:
                header->resizeSection(index, header->sectionSizeHint(index));
                break;
            case TColumn_Width::Date:
                List_View->resizeColumnToContents(index);
                header->resizeSection(index, std::max(Date_Column_Width, header->sectionSize(index)));
                break;
        }
    }
}

// --- Filling -----------------------------------------------------------------

void TPageListForm::Add_Site_Pages(const THTML_Page_List& pages, bool renamed) {
    std::optional<std::string> failure;
    {
        TBusy_Guard busy(this, List_View);
        // The rows are merged in one pass: the old rows that no page replaces
        // keep their order, the new rows join them by name, and the list view
        // is filled once, so that a site of thousands of pages takes no
        // longer than its rows take to sort.
        TRow_Merge merge(std::move(Page_Rows), renamed);
        Page_Rows.clear();
        try {
            for (std::size_t i = 0; i < pages.Count(); ++i) {
                const THtml_Page& page = pages.Item(i);
                // Missing and remote pages get no row; one that could not be read does.
                if (Is_Reported(page)) Add_Page(page, merge);
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // The rows made before a failure stay, and the totals count them.
        Show_Rows(merge);
        Fit_Columns();
        Show_Totals();
        // An editor window open for a page shows the new copy of its log
        // from now on.
        for (const auto& [path, log] : merge.Refreshed) emit Log_Refreshed(path, log);
    }
    // Reported once the window draws again, so that it looks right behind
    // the message.
    if (failure) Report_Exception(std::runtime_error(*failure), Fill_Area, Fill_Place);
}

TPageListForm::TRow_Merge::TRow_Merge(std::vector<TPage_Row> rows, bool renamed)
    : Old_Rows(std::move(rows)), Taken(Old_Rows.size(), false), Renamed(renamed) {
    // The first row of each name (and of each name without its extension),
    // in the order shown.
    for (std::size_t i = 0; i < Old_Rows.size(); ++i) {
        By_Path.emplace(Old_Rows[i].Data.Path, i);
        if (renamed) By_Stem[std::string(Stem_Of(Old_Rows[i].Data.Path))].push_back(i);
    }
}

std::optional<TError_Data> TPageListForm::TRow_Merge::Take_Old_Data(const std::string& path) {
    std::optional<std::size_t> old;
    if (const auto found = By_Path.find(path); found != By_Path.end() && !Taken[found->second])
        old = found->second;
    // The same file before a rename differs from it in its extension alone;
    // a row made by this update never stands for an old name.
    if (!old && Renamed) {
        if (const auto found = By_Stem.find(std::string(Stem_Of(path))); found != By_Stem.end())
            for (const std::size_t i : found->second)
                if (!Taken[i]) {
                    old = i;
                    break;
                }
    }
    if (!old) return std::nullopt;
    Taken[*old] = true;
    return std::move(Old_Rows[*old].Data);
}

void TPageListForm::Add_Page(const THtml_Page& page, TRow_Merge& merge) {
    std::optional<TError_Data> kept = merge.Take_Old_Data(page.Path);
    bool new_copy = true;
    if (kept) new_copy = kept->Refresh(page);
    // A page that is no file of its own (a pipe, a device, a broken link) has
    // no date to show: its cell stays empty rather than read 1 January 1970.
    const QDate updated = page.Exists ? Local_Date_Of(page.Date) : QDate();
    TPage_Row row{kept ? std::move(*kept) : TError_Data(page), page.Size, page.Total_Size, updated,
                  merge.Today};
    if (new_copy) merge.Refreshed.emplace_back(QString::fromStdString(row.Data.Path), row.Data.Log);
    merge.New_Rows.push_back(std::move(row));
}

void TPageListForm::Show_Rows(TRow_Merge& merge) {
    const int selected = Selected_Row();
    std::optional<std::size_t> kept_selection;
    if (selected >= 0 && !merge.Taken[static_cast<std::size_t>(selected)])
        kept_selection = static_cast<std::size_t>(selected);

    // Old rows first, in their order, then the new ones in page order: a
    // stable sort by name puts each new row after the rows of an equal name.
    struct TKeyed_Row {
        QString Name;
        std::size_t Old_Index;  ///< old rows: their index; new rows: none
        TPage_Row* Row;
    };
    constexpr std::size_t No_Index = static_cast<std::size_t>(-1);
    std::vector<TKeyed_Row> keyed;
    keyed.reserve(merge.Old_Rows.size() + merge.New_Rows.size());
    for (std::size_t i = 0; i < merge.Old_Rows.size(); ++i)
        if (!merge.Taken[i])
            keyed.push_back({QString::fromStdString(merge.Old_Rows[i].Data.Path), i, &merge.Old_Rows[i]});
    for (TPage_Row& row : merge.New_Rows)
        keyed.push_back({QString::fromStdString(row.Data.Path), No_Index, &row});
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed_Row& left, const TKeyed_Row& right) {
        return QString::localeAwareCompare(left.Name, right.Name) < 0;
    });

    List_View->clear();
    Page_Rows.clear();
    Page_Rows.reserve(keyed.size());
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(keyed.size()));
    int select = -1;
    for (TKeyed_Row& entry : keyed) {
        if (kept_selection && entry.Old_Index == *kept_selection) select = static_cast<int>(Page_Rows.size());
        Page_Rows.push_back(std::move(*entry.Row));
        auto* item = new TPage_Item(Page_Rows, Page_Rows.size() - 1);
        List_View->Apply_Check_Box(*item);
        items.push_back(item);
    }
    List_View->addTopLevelItems(items);
    if (select >= 0) Select_Row(select);
}

void TPageListForm::Show_Totals() {
    TErrors_By_Level totals;
    for (const TPage_Row& row : Page_Rows) totals.Add(row.Data.Log->Counts());
    Set_Status(QString::number(Page_Rows.size()) + To_QString(Totals_Status) +
               QString::fromStdString(totals.Summary()));
}

void TPageListForm::Set_Status(const QString& text) {
    Status_Panel->setText(text);
    Status_Panel->repaint();
}

QString TPageListForm::Status_Text() const { return Status_Panel->text(); }

// --- Selection and commands --------------------------------------------------

int TPageListForm::Selected_Row() const {
    const QList<QTreeWidgetItem*> items = List_View->selectedItems();
    return items.isEmpty() ? -1 : List_View->indexOfTopLevelItem(items.front());
}

void TPageListForm::Select_Row(int row) {
    if (row < 0 || row >= List_View->topLevelItemCount()) {
        List_View->clearSelection();
        return;
    }
    List_View->setCurrentItem(List_View->topLevelItem(row));
}

const TPage_Row* TPageListForm::Selected() const {
    const int row = Selected_Row();
    return row < 0 ? nullptr : &Page_Rows[static_cast<std::size_t>(row)];
}

void TPageListForm::PopupMenuPopup() {
    const TPage_Row* row = Selected();
    for (const TCommand_Row& command : Command_Table) {
        bool enabled = row != nullptr;
        switch (command.Command) {
            case TPage_List_Command::Explore_From_Page:
            case TPage_List_Command::Mark_As_Common_Link:
            case TPage_List_Command::Open_Page_In_Browsers:
            case TPage_List_Command::Open_Page_In_Editor:
            case TPage_List_Command::Edit_Page:
                break;
            case TPage_List_Command::View_HTML_Report:
                enabled = row && row->Data.Has_Messages();
                break;
            case TPage_List_Command::Clear_Page_List:
                enabled = true;
                break;
        }
        Command_Action(command.Command)->setEnabled(enabled);
    }
}

void TPageListForm::ExploreFromPageClick() {
    if (const TPage_Row* row = Selected())
        emit Explore_From_Page_Requested(QString::fromStdString(row->Data.Path));
}

void TPageListForm::MarkasCommonLinkClick() {
    if (const TPage_Row* row = Selected())
        emit Mark_As_Common_Link_Requested(QString::fromStdString(row->Data.Path));
}

void TPageListForm::OpenPageBrowserClick() {
    if (const TPage_Row* row = Selected())
        emit Open_In_Browser_Requested(QString::fromStdString(row->Data.Path));
}

void TPageListForm::OpenPageEditorClick() {
    if (const TPage_Row* row = Selected())
        emit Open_In_Editor_Requested(QString::fromStdString(row->Data.Path));
}

void TPageListForm::EditPageClick() {
    if (const TPage_Row* row = Selected())
        emit Edit_Page_Requested(QString::fromStdString(row->Data.Path), row->Data.Log);
}

void TPageListForm::ViewHTMLReportClick() {
    const TPage_Row* row = Selected();
    if (row && row->Data.Has_Messages())
        emit View_Report_Requested(QString::fromStdString(row->Data.Path), row->Data.Log);
}

void TPageListForm::ClearPageListClick() {
    if (!Confirm(Confirm_Caption, Clear_Question)) return;
    TBusy_Guard busy(this, List_View);
    List_View->clear();
    Page_Rows.clear();
    Set_Status(To_QString(Cleared_Status));
}

bool TPageListForm::Close_Query() { return Confirm(Confirm_Caption, Close_Question); }

}  // namespace brindle
