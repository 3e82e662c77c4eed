#include "app/site_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "app/hint.h"
#include "app/main_form.h"
#include "app/notices.h"
#include "app/qt_text.h"
#include "app/site_printout.h"
#include "app/site_tree_model.h"
#include "app/tool_icons.h"
#include "inspection/error_log.h"
#include "options/options.h"
#include "reports/launch.h"
#include "messages/message_boxes.h"
#include "reports/site_listing.h"

namespace brindle {

namespace {

/// An item of a menu and whether a separator line follows it.
struct TMenu_Entry {
    TSite_Command Command;
    bool Separator_After;
};

// clang-format off
constexpr std::array<TMenu_Entry, 7> Site_Menu_Layout = {{
    {TSite_Command::Open_Site,    false},
    {TSite_Command::Close_Site,   true },
    {TSite_Command::Print_Site,   true },
    {TSite_Command::Rename_Long,  false},
    {TSite_Command::Rename_Short, true },
    {TSite_Command::Rescan,       false},
    {TSite_Command::Redraw,       false},
}};

constexpr std::array<TMenu_Entry, 13> Popup_Layout = {{
    {TSite_Command::Make_Root,        false},
    {TSite_Command::Make_Root_New,    true },
    {TSite_Command::Mark_Common_Link, true },
    {TSite_Command::Open_File,        false},
    {TSite_Command::Open_Browser,     false},
    {TSite_Command::Open_Editor,      false},
    {TSite_Command::Edit_In_Brindle,  true },
    {TSite_Command::Print_Site,       true },
    {TSite_Command::Rename_Long,      false},
    {TSite_Command::Rename_Short,     true },
    {TSite_Command::Rescan,           false},
    {TSite_Command::Redraw,           true },
    {TSite_Command::Options,          false},
}};

struct TButton_Entry {
    TSite_Command Command;
    TTool_Icon Icon;
};

constexpr std::array<TButton_Entry, 5> Tool_Bar_Layout = {{
    {TSite_Command::Rescan, TTool_Icon::Rescan},
    {TSite_Command::Redraw, TTool_Icon::Redraw},
    {TSite_Command::Idle,   TTool_Icon::Idle},
    {TSite_Command::Resume, TTool_Icon::Resume},
    {TSite_Command::Halt,   TTool_Icon::Halt},
}};
// clang-format on

static_assert(
    [] {
        for (const TMenu_Entry& entry : Site_Menu_Layout)
            if (Site_Command_Row(entry.Command).Menu_Caption.empty()) return false;
        for (const TMenu_Entry& entry : Popup_Layout)
            if (Site_Command_Row(entry.Command).Popup_Caption.empty()) return false;
        for (const TButton_Entry& entry : Tool_Bar_Layout)
            if (Site_Command_Row(entry.Command).Button_Hint.empty()) return false;
        return true;
    }(),
    "every item of a menu or the tool bar has its caption or hint");

// Where the window's exceptions are reported.
constexpr int Site_Area = 3;
constexpr int Closing_Place = 200;
constexpr int Page_List_Place = 400;

/// The tree view, able to put its layout off until a batch of nodes is in,
/// with its one column as wide as its widest node or its viewport.
class TSite_Tree_View final : public QTreeView {
public:
    using QTreeView::QTreeView;
    /// The view lays its items out once, when next asked to show or scroll,
    /// instead of once per insertion and expansion: with thousands of open
    /// nodes each of those would walk the whole tree.
    void Defer_Layout() { scheduleDelayedItemsLayout(); }
    /// The width the widest node needs.
    void Set_Content_Width(int width) {
        Content_Width = width;
        Fit_Column();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        Fit_Column();
    }

private:
    void Fit_Column() {
        const int width = std::max(Content_Width, viewport()->width());
        if (header()->sectionSize(0) != width) header()->resizeSection(0, width);
    }
    int Content_Width = 0;
};

}  // namespace

TSiteForm::TSiteForm(TMainForm& frame, QWidget* parent)
    : QWidget(parent),
      Frame(frame),
      Site_State(std::make_unique<TSite_Exploration>()),
      Sink(std::make_unique<TWindow_Sink>(*this, static_cast<TExploration_Window&>(*this))) {
    setWindowTitle(QStringLiteral("Site"));
    setWindowIcon(Tool_Icon(TTool_Icon::Open_Site));
    resize(570, 300);
    // The tree keeps what it shows of each link (TNode_Target), and the
    // listing reads again the links of the pages it prints: a walked page
    // need not keep its links, which on a large site are most of the memory.
    Site_State->Set_Keep_Links(false);

    ToolBar = new QToolBar(this);
    ToolBar->setIconSize(QSize(20, 20));
    TreeView = new TSite_Tree_View(this);
    Model = new TSite_Tree_Model(this);
    TreeView->setModel(Model);
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(30);
    TreeView->setUniformRowHeights(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setIconSize(QSize(16, 16));
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Long paths scroll sideways rather than being cut off: the column is as
    // wide as the widest node so far (Show_Nodes), worked out per node as it
    // comes, because having the header measure the rows costs a walk over them.
    TreeView->header()->setSectionResizeMode(QHeaderView::Fixed);
    TreeView->header()->setStretchLastSection(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    Status_Label = new QLabel(StatusBar);
    Status_Label->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(Status_Label, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(TreeView, 1);
    layout->addWidget(StatusBar);

    Create_Actions();
    Set_Running_Controls(false);

    connect(TreeView, &QTreeView::clicked, this, &TSiteForm::TreeViewClick);
    connect(TreeView, &QTreeView::expanded, this, [this] { ++Open_Nodes; });
    connect(TreeView, &QTreeView::collapsed, this, [this] { Open_Nodes = std::max(0, Open_Nodes - 1); });
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = TreeView->indexAt(pos);
        if (index.isValid()) TreeView->setCurrentIndex(index);
        // The status bar names the node the popup acts on, as a click does.
        TreeViewClick();
        SelectionPopup->popup(TreeView->viewport()->mapToGlobal(pos));
    });
    connect(SelectionPopup, &QMenu::aboutToShow, this, &TSiteForm::SelectionPopupPopup);
    // A new window has no root yet: its caption says so.
    Set_Root(QString());
}

TSiteForm::~TSiteForm() {
    if (Explorer != nullptr) {
        // Only when the window goes without being closed (the frame is torn
        // down): the thread may be waiting for a step of this window or for a
        // message box, so events keep flowing until it has ended.
        disconnect(Explorer, nullptr, this, nullptr);
        Sink->Close();
        Site_State->Set_Stop_Requested(true);
        Site_State->Set_Slowed(false);
        while (!Explorer->wait(QDeadlineTimer(5)))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        delete Explorer;
        Explorer = nullptr;
    }
}

void TSiteForm::Create_Actions() {
    MainSiteMenu = new QMenu(QStringLiteral("&Site"), this);
    SelectionPopup = new QMenu(this);

    for (const TMenu_Entry& entry : Site_Menu_Layout) {
        QAction* action = MainSiteMenu->addAction(To_QString(Site_Command_Row(entry.Command).Menu_Caption));
        Menu_Actions[Slot(entry.Command)] = action;
        if (entry.Separator_After) MainSiteMenu->addSeparator();
    }
    for (const TMenu_Entry& entry : Popup_Layout) {
        QAction* action = SelectionPopup->addAction(To_QString(Site_Command_Row(entry.Command).Popup_Caption));
        Popup_Actions[Slot(entry.Command)] = action;
        if (entry.Separator_After) SelectionPopup->addSeparator();
    }
    for (const TButton_Entry& entry : Tool_Bar_Layout) {
        const std::string_view hint = Site_Command_Row(entry.Command).Button_Hint;
        QAction* action = ToolBar->addAction(Tool_Icon(entry.Icon), Split_Hint(hint).Tool_Tip);
        Set_Hint(*action, hint);
        Button_Actions[Slot(entry.Command)] = action;
    }

    // The keys work while the Site menu is in the frame's menu bar.
    Menu_Action(TSite_Command::Print_Site)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Menu_Action(TSite_Command::Rescan)->setShortcut(QKeySequence(Qt::Key_F5));

    Connect_Command(TSite_Command::Open_Site, &TSiteForm::OpenSiteClick);
    Connect_Command(TSite_Command::Close_Site, &TSiteForm::CloseSiteClick);
    Connect_Command(TSite_Command::Print_Site, &TSiteForm::PopupPrintSiteClick);
    Connect_Command(TSite_Command::Rename_Long, &TSiteForm::RenameLongClick);
    Connect_Command(TSite_Command::Rename_Short, &TSiteForm::RenameShortClick);
    Connect_Command(TSite_Command::Rescan, &TSiteForm::RescanClick);
    Connect_Command(TSite_Command::Redraw, &TSiteForm::SpeedRedrawClick);
    Connect_Command(TSite_Command::Make_Root, &TSiteForm::MakeRootClick);
    Connect_Command(TSite_Command::Make_Root_New, &TSiteForm::MakeRootNewClick);
    Connect_Command(TSite_Command::Mark_Common_Link, &TSiteForm::MarkAsCommonLinkClick);
    Connect_Command(TSite_Command::Open_File, &TSiteForm::OpenFileClick);
    Connect_Command(TSite_Command::Open_Browser, &TSiteForm::OpenPageBrowserClick);
    Connect_Command(TSite_Command::Open_Editor, &TSiteForm::OpenPageEditorClick);
    Connect_Command(TSite_Command::Edit_In_Brindle, &TSiteForm::OpenPageBrindleClick);
    Connect_Command(TSite_Command::Options, &TSiteForm::PopupOptionsClick);
    Connect_Command(TSite_Command::Halt, &TSiteForm::SpeedStopClick);
    Connect_Command(TSite_Command::Idle, &TSiteForm::SpeedPauseClick);
    Connect_Command(TSite_Command::Resume, &TSiteForm::SpeedResumeClick);
}

void TSiteForm::Connect_Command(TSite_Command command, void (TSiteForm::*handler)()) {
    for (QAction* action : {Menu_Action(command), Popup_Action(command), Button(command)})
        if (action != nullptr) connect(action, &QAction::triggered, this, handler);
}

void TSiteForm::Enable(TSite_Command command, bool enabled) {
    for (QAction* action : {Menu_Action(command), Popup_Action(command), Button(command)})
        if (action != nullptr) action->setEnabled(enabled);
}

void TSiteForm::Set_Running_Controls(bool running) {
    for (const TSite_Command command :
         {TSite_Command::Rescan, TSite_Command::Redraw, TSite_Command::Rename_Long,
          TSite_Command::Rename_Short, TSite_Command::Print_Site})
        Enable(command, !running);
    // The exploration tells the window it has started a moment after it
    // has; a slow-down asked for meanwhile is still in force then.
    const bool slowed = running && Site_State->Slowed();
    Enable(TSite_Command::Idle, running && !slowed);
    Enable(TSite_Command::Halt, running && !slowed);
    Enable(TSite_Command::Resume, slowed);
}

QString TSiteForm::Status_Text() const { return Status_Label->text(); }

void TSiteForm::Set_Status(const QString& text) { Status_Label->setText(text); }

const TNode_Target* TSiteForm::Selected_Link() const {
    const QModelIndexList selected = TreeView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : Model->Target(selected.front());
}

void TSiteForm::Clear_Tree() {
    Scroll_Target = nullptr;
    Model->Clear();
    Open_Nodes = 0;
    Column_Width = 0;
    static_cast<TSite_Tree_View*>(TreeView)->Set_Content_Width(0);
}

// --- The exploration -----------------------------------------------------

void TSiteForm::Set_Root(const QString& path) {
    if (Exploring()) return;
    // The root node refers to the root that is about to be replaced.
    Clear_Tree();
    Site_State->Set_Root(path.toStdString());
    setWindowTitle(QString::fromStdString(Site_State->Caption()));
}

void TSiteForm::Explore(const QString& path) {
    if (Exploring()) return;
    Set_Root(path);
    Scan_Current_Site();
    Options().Add_To_History(path.toStdString());
    Frame.Update_File_History();
}

void TSiteForm::Scan_Current_Site() {
    if (Exploring() || Close_Requested) return;
    if (!Site_State->Begin_Scan()) return;
    Set_Running_Controls(true);
    Explorer = new TExploreThread(*Site_State, *Sink, Options());
    connect(Explorer, &QThread::finished, this, &TSiteForm::Explorer_Finished, Qt::QueuedConnection);
    Explorer->start();
}

void TSiteForm::Rescan() {
    if (Exploring() || !Site_State->Has_Root()) return;
    Clear_Tree();
    Site_State->Drop_All_Pages();
    Scan_Current_Site();
}

void TSiteForm::Redraw() {
    if (Exploring() || !Site_State->Has_Root()) return;
    Clear_Tree();
    Site_State->Drop_Stale_Pages();
    Scan_Current_Site();
}

void TSiteForm::Request_Stop() {
    if (!Exploring()) return;
    // The walk waits while the question is open, so that the answer decides
    // how it ends.
    Site_State->Set_Held(true);
    const bool stop = Confirm("Are you sure ?", "Really Abort Site Exploration ?");
    if (Exploring()) Site_State->Set_Stop_Requested(stop);
    Site_State->Set_Held(false);
}

void TSiteForm::Slow_Down() {
    if (!Exploring() || Close_Requested) return;
    Site_State->Set_Slowed(true);
    Enable(TSite_Command::Idle, false);
    Enable(TSite_Command::Halt, false);
    Enable(TSite_Command::Resume, true);
}

void TSiteForm::Speed_Up() {
    if (!Exploring() || Close_Requested) return;
    Site_State->Set_Slowed(false);
    Enable(TSite_Command::Resume, false);
    Enable(TSite_Command::Idle, true);
    Enable(TSite_Command::Halt, true);
}

void TSiteForm::Explorer_Finished() {
    if (Explorer == nullptr) return;
    // The thread has finished its work: this wait returns at once.
    Explorer->wait();
    delete Explorer;
    Explorer = nullptr;
    // A slow-down asked for after the exploration's last page was read is
    // dropped with it, as the engine dropped its own at the end.
    Site_State->Set_Slowed(false);
    TreeView->viewport()->unsetCursor();
    if (Close_Requested) {
        Close_Confirmed = true;
        Close_Window();
    } else {
        // The nodes of the tree now lead to the files a rename run renamed.
        Model->Follow_Renamed(Site_State->Follow_Renamed_Files());
        Set_Running_Controls(false);
        if (Print_After_Exploring) {
            Print_After_Exploring = false;
            // Once this step is over: the print dialog waits for the user.
            QTimer::singleShot(0, this, [this] {
                if (!Exploring() && !Close_Requested) Print_Site(this, *Site_State);
            });
        }
    }
    emit Exploration_Ended();
}

void TSiteForm::Begin_Shut_Down() {
    Close_Requested = true;
    Sink->Close();
    Site_State->Set_Stop_Requested(true);
    Site_State->Set_Slowed(false);
    for (const TSite_Command_Row& row : Site_Command_Table) Enable(row.Command, false);
    Enable(TSite_Command::Options, true);
}

void TSiteForm::Shut_Down() {
    if (Exploring() && !Close_Requested) Begin_Shut_Down();
}

void TSiteForm::Close_Window() {
    if (auto* frame_window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame_window->close();
    else
        close();
}

// --- Steps of the exploration, on the window thread ---------------------------

void TSiteForm::Show_Running() {
    Set_Running_Controls(true);
    TreeView->viewport()->setCursor(Qt::WaitCursor);
    Clear_Tree();
}

void TSiteForm::Keep_Pool(std::shared_ptr<TNode_Pool> pool) { Model->Keep_Pool(std::move(pool)); }

void TSiteForm::Show_Nodes(TSite_Tree_Nodes nodes, const QString& walked_path) {
    // Nodes to be made visible open their ancestors: the view lays itself
    // out once for all of them. Nodes that only join closed ones change
    // nothing the view shows, and left to itself the view neither lays itself
    // out nor draws again; it looks for the parent of each run of them among
    // the rows it shows, though, which is quick only while few nodes are open.
    const bool any_visible =
        std::any_of(nodes.begin(), nodes.end(), [](const TSite_Tree_Node* node) { return node->Visible; });
    if (any_visible || Open_Nodes >= Few_Open_Nodes) static_cast<TSite_Tree_View*>(TreeView)->Defer_Layout();
    Widen_Column(nodes);
    const QModelIndexList visible = Model->Append(std::move(nodes));
    for (const QModelIndex& index : visible)
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            if (!TreeView->isExpanded(parent)) TreeView->expand(parent);
    if (!visible.isEmpty()) {
        // Scrolling lays the whole tree out; that can wait until the walk
        // goes on, since the nodes no longer change.
        Scroll_Target = Model->Node(visible.back());
        if (!Scroll_Pending) {
            Scroll_Pending = true;
            QTimer::singleShot(0, this, [this] {
                Scroll_Pending = false;
                if (Scroll_Target != nullptr)
                    TreeView->scrollTo(Model->Index_Of(Scroll_Target), QAbstractItemView::EnsureVisible);
            });
        }
    }
    if (!walked_path.isEmpty()) Set_Status(walked_path);
}

void TSiteForm::Widen_Column(const TSite_Tree_Nodes& nodes) {
    if (Char_Widths.empty()) {
        // Measuring each text as a whole costs more than the rest of the
        // step; adding up the widths of its characters is close enough for a
        // scroll range, with a margin for what kerning would take away.
        const QFontMetrics metrics(TreeView->font());
        Char_Widths.resize(128);
        for (int c = 32; c < 128; ++c)
            Char_Widths[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
        Wide_Char_Width = metrics.maxWidth();
    }
    const int extra = TreeView->iconSize().width() + 24;
    const int indentation = TreeView->indentation();
    const int* const widths = Char_Widths.data();
    for (const auto& node : nodes) {
        // A node is indented once for itself and once for each ancestor.
        int width = extra + indentation * (node->Depth + 1);
        for (const QChar c : Node_Text(*node))
            width += c.unicode() < 128 ? widths[c.unicode()] : Wide_Char_Width;
        Column_Width = std::max(Column_Width, width);
    }
    static_cast<TSite_Tree_View*>(TreeView)->Set_Content_Width(Column_Width);
}

void TSiteForm::Show_Finished(const QString& status) {
    Scroll_Target = nullptr;
    TreeView->scrollToTop();
    TreeView->viewport()->unsetCursor();
    Set_Status(status);
}

void TSiteForm::Hand_Over_Pages(THTML_Page_List& pages, bool renamed) {
    try {
        Frame.Update_Page_List(pages, renamed);
    } catch (const std::exception& error) {
        Report_Exception(error, Site_Area, Page_List_Place);
    }
}

// --- Commands ------------------------------------------------------------

void TSiteForm::OpenSiteClick() {
    const QString path = Frame.Choose_Site_File();
    if (!path.isEmpty()) Frame.OpenNamedSite(path);
}

void TSiteForm::CloseSiteClick() {
    // While exploring, the pages belong to the exploring thread; they go with
    // the window.
    if (!Exploring()) Site_State->Drop_All_Pages();
    Close_Window();
}

void TSiteForm::closeEvent(QCloseEvent* event) {
    if (Close_Confirmed) {
        event->accept();
        return;
    }
    if (Close_Requested) {
        // Already answered; the window goes when its exploration has ended.
        event->ignore();
        return;
    }
    bool close = true;
    try {
        close = Confirm("Are you sure ?", "Close Site at " + std::string(Site_State->Root().Path()) + " ?");
    } catch (const std::exception& error) {
        Report_Exception(error, Site_Area, Closing_Place, "Closing Site");
    }
    if (!close) {
        event->ignore();
        return;
    }
    if (Exploring()) {
        Begin_Shut_Down();
        event->ignore();
        return;
    }
    Close_Confirmed = true;
    event->accept();
}

void TSiteForm::PopupPrintSiteClick() {
    if (Exploring()) return;
    // Options that reach further than the last exploration (a greater Depth,
    // links now shown) would cut the listing short: the site is drawn again
    // first, and printed once that has ended.
    if (!Whole_Site_Listing(*Site_State, Options())) {
        Redraw();
        Print_After_Exploring = Exploring();
        if (Print_After_Exploring) return;
    }
    Print_Site(this, *Site_State);
}

void TSiteForm::Rename_Site(std::uint8_t rename_to, std::string_view question) {
    if (Exploring() || Close_Requested || !Site_State->Has_Root()) return;
    if (!Confirm("Confirm Rename",
                 Rename_Confirmation_Text(question, Site_State->Rename_Candidates(rename_to))))
        return;
    // The tree refers to the pages and the root that are about to go.
    Clear_Tree();
    if (!Site_State->Begin_Rename(rename_to)) return;
    setWindowTitle(QString::fromStdString(Site_State->Caption()));
    Scan_Current_Site();
}

void TSiteForm::RenameLongClick() {
    Rename_Site(0, "Do you really want to rename ALL *.htm files to *.html ?");
}

void TSiteForm::RenameShortClick() {
    Rename_Site(1, "Do you really want to rename ALL *.html files to *.htm ?");
}

void TSiteForm::RescanClick() { Rescan(); }

void TSiteForm::SpeedRedrawClick() { Redraw(); }

void TSiteForm::MakeRootClick() {
    const TNode_Target* link = Selected_Link();
    if (Exploring() || link == nullptr || !link->Is_Local_Page()) return;
    Explore(QString::fromStdString(link->Path));
}

void TSiteForm::MakeRootNewClick() {
    const TNode_Target* link = Selected_Link();
    if (Exploring() || link == nullptr || !link->Is_Local_Page()) return;
    Frame.OpenNamedSite(QString::fromStdString(link->Path));
}

void TSiteForm::MarkAsCommonLinkClick() {
    const TNode_Target* link = Selected_Link();
    if (Exploring() || link == nullptr || !link->Is_Found()) return;
    Options().Add_Common_Link(link->Path);
}

void TSiteForm::Open_Selected_In(TLaunch_Kind kind) {
    if (const TNode_Target* link = Selected_Link()) Open_Page_And_Tell(kind, link->Path);
}

void TSiteForm::OpenFileClick() { Open_Selected_In(TLaunch_Kind::Launch_Default); }

void TSiteForm::OpenPageBrowserClick() { Open_Selected_In(TLaunch_Kind::Launch_Browsers); }

void TSiteForm::OpenPageEditorClick() { Open_Selected_In(TLaunch_Kind::Launch_Editor); }

void TSiteForm::OpenPageBrindleClick() {
    const TNode_Target* link = Selected_Link();
    if (link == nullptr) return;
    const std::string path = link->Path;
    // The page's messages, in position order; while the site is being
    // explored its pages belong to the exploring thread, and the editor shows
    // the page alone.
    std::optional<TError_Log> messages;
    if (!Exploring()) {
        const int index = Site_State->Pages().Index_Of(path);
        if (index >= 0) {
            messages = TError_Log::Create_Copy(Site_State->Pages().Item(static_cast<std::size_t>(index)).Log);
            messages->Sort_By_Position();
        }
    }
    Frame.Edit_Page(QString::fromStdString(path), messages ? &*messages : nullptr);
}

void TSiteForm::PopupOptionsClick() { Frame.OptionsItemClick(); }

void TSiteForm::SpeedStopClick() { Request_Stop(); }

void TSiteForm::SpeedPauseClick() { Slow_Down(); }

void TSiteForm::SpeedResumeClick() { Speed_Up(); }

void TSiteForm::TreeViewClick() {
    const TNode_Target* link = Selected_Link();
    if (Exploring() || link == nullptr) {
        Set_Status(QString());
        return;
    }
    std::string text = link->Path;
    if (link->Has_Anchor) text += "#" + link->Anchor;
    Set_Status(QString::fromStdString(text));
}

void TSiteForm::SelectionPopupPopup() {
    const auto set = [this](TSite_Command command, bool enabled) {
        Popup_Action(command)->setEnabled(enabled);
    };
    const auto show = [this](TSite_Command command, bool visible) {
        Popup_Action(command)->setVisible(visible);
    };
    const TNode_Target* link = Selected_Link();
    const bool exploring = Exploring();

    for (const TSite_Command command :
         {TSite_Command::Rename_Long, TSite_Command::Rename_Short, TSite_Command::Rescan,
          TSite_Command::Redraw, TSite_Command::Print_Site})
        set(command, !exploring && !Close_Requested);

    const bool local_page = link != nullptr && link->Is_Local_Page();
    const bool found = link != nullptr && link->Is_Found();
    set(TSite_Command::Make_Root, !exploring && local_page);
    set(TSite_Command::Make_Root_New, !exploring && local_page);
    set(TSite_Command::Mark_Common_Link, !exploring && found);
    set(TSite_Command::Open_File, !exploring && found);
    // A page offers the browsers and the editors; any other target the program
    // the desktop opens it with.
    for (const TSite_Command command :
         {TSite_Command::Open_Browser, TSite_Command::Open_Editor, TSite_Command::Edit_In_Brindle}) {
        show(command, local_page);
        set(command, true);
    }
    show(TSite_Command::Open_File, !local_page);
    set(TSite_Command::Options, true);
}

}  // namespace brindle
