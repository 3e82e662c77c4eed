/*
 * Runs the frame window: it builds the menus and tool bar from one command table, hosts sites,
 * page lists and editors as MDI children, and sees to their places, menus and closing. A menu item
 * and its tool button lead to the same handler. Opening a site adds a child, starts its
 * exploration and renews the file history. Events of the children pass through an event filter,
 * which records their geometry so that the next window of the same kind can return there. Quitting
 * may take two passes of closeEvent: the first asks the questions and stops the sites, and the
 * second follows when the last exploration has ended.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <optional>

#include "app/about_box.h"
#include "app/ate_form.h"
#include "app/hint.h"
#include "app/notices.h"
#include "app/options_form.h"
#include "app/page_list_form.h"
#include "app/printer_setup.h"
#include "app/qt_text.h"
#include "app/site_form.h"
#include "inspection/error_log.h"
#include "inspection/html_page.h"
#include "options/options.h"
#include "reports/launch.h"
#include "messages/message_boxes.h"

namespace brindle {

namespace {

// Where the frame's exceptions are reported.
constexpr int Frame_Area = 4;
constexpr int Close_All_Place = 1;

/// The kind of a child window.
TWindow_Kind Child_Kind(const QWidget* child) {
    // A child that is neither a page list nor an editor counts as a site, and so does a null
    // child, because qobject_cast gives null for null.
    if (qobject_cast<const TPageListForm*>(child) != nullptr) return TWindow_Kind::Page_List;
    if (qobject_cast<const TATEForm*>(child) != nullptr) return TWindow_Kind::Editor;
    return TWindow_Kind::Site;
}

/// The tool bar: buttons in this order, with the "Disable All Reporting" box
/// after Print Setup and separator lines between the groups.
struct TTool_Bar_Entry {
    TFrame_Command Command;
    bool Separator_After;
};

// clang-format off
constexpr std::array<TTool_Bar_Entry, 10> Tool_Bar_Layout = {{
    {TFrame_Command::Open_Site,       false},
    {TFrame_Command::Print_Setup,     true },
    {TFrame_Command::Options,         true },
    {TFrame_Command::Tile_Vertical,   false},
    {TFrame_Command::Tile_Horizontal, false},
    {TFrame_Command::Cascade,         false},
    {TFrame_Command::Arrange,         true },
    {TFrame_Command::Help_Contents,   false},
    {TFrame_Command::About,           true },
    {TFrame_Command::Exit,            false},
}};
// clang-format on

static_assert(
    [] {
        // The hint also supplies the button's text, and Set_Hint skips an empty one, so a button
        // without a hint would have neither text nor tip. This check stops the build instead.
        for (const TTool_Bar_Entry& entry : Tool_Bar_Layout)
            if (Frame_Command_Row(entry.Command).Button_Hint.empty()) return false;
        return true;
    }(),
    "every tool button has its hint");

}  // namespace

// Makes the argument absolute against the current directory and removes "." and ".." parts:
// "docs/../index.htm" given in /home/web becomes /home/web/index.htm. An empty argument stays
// empty, which tells main to open no site.
QString Command_Line_Root(const QString& argument) {
    if (argument.isEmpty()) return {};
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}

TMainForm::TMainForm(QString program_directory, QWidget* parent)
    : QMainWindow(parent),
      Program_Folder(program_directory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : program_directory) {
    // Open_Help_Page joins the help file's name straight on to this folder, so the closing slash
    // must be there.
    if (!Program_Folder.endsWith(QLatin1Char('/'))) Program_Folder += QLatin1Char('/');
    setWindowTitle(QStringLiteral("Brindle - Web Site Validation"));
    setWindowIcon(QIcon(Program_Picture(64)));
    // Windows without a parent (message boxes shown while no window is
    // active) show the program's picture too.
    QApplication::setWindowIcon(windowIcon());
    // The size is set before the move because the centring takes half of the window's current rect
    // from the centre of the screen's free area.
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Mdi = new QMdiArea(this);
    Mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(Mdi);
    // The one-panel status line; the hints of menu items and tool buttons go
    // there by themselves.
    statusBar()->setSizeGripEnabled(true);

    // The order of these three calls matters. Create_Tool_Bar connects the menu actions made by
    // Create_Actions, and Create_Options_Form sets the reporting box made by Create_Tool_Bar.
    Create_Actions();
    Create_Tool_Bar();
    Create_Options_Form();
    // There is nothing to close yet; OpenNamedSite enables the command with the first site.
    Menu_Action(TFrame_Command::Close_All)->setEnabled(false);

    connect(Mdi, &QMdiArea::subWindowActivated, this, &TMainForm::Update_Menus);
    connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::Update_Window_Menu);
    Update_File_History();
}

TMainForm::~TMainForm() {
    // The MDI area tells of a change of the active child while it is being
    // destroyed, after this object has gone.
    disconnect(Mdi, nullptr, this, nullptr);
    // The children are destroyed by the base classes, after this class's members have gone, so
    // they must stop reporting to eventFilter, which writes to Places.
    for (QMdiSubWindow* window : Mdi->subWindowList()) window->removeEventFilter(this);
}

void TMainForm::Create_Actions() {
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    WindowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    // The table's order is the order within each menu. Each action is stored under its command's
    // slot, where Menu_Action finds it for the shortcuts below and for Connect_Command.
    for (const TFrame_Command_Row& row : Frame_Command_Table) {
        QMenu* menu = row.Menu == TFrame_Menu::File     ? FileMenu
                      : row.Menu == TFrame_Menu::Window ? WindowMenu
                                                        : HelpMenu;
        QAction* action = menu->addAction(To_QString(row.Caption));
        if (!row.Menu_Hint.empty()) Set_Hint(*action, row.Menu_Hint);
        Menu_Actions[Slot(row.Command)] = action;
        if (row.Separator_After) menu->addSeparator();
    }
    // This line stays in place between the commands and the list of open windows, which
    // Update_Window_Menu appends after it.
    WindowMenu->addSeparator();
    // The keys every desktop user tries; the active child's menu adds its own
    // (Save, Print, Rescan).
    Menu_Action(TFrame_Command::Open_Site)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // A sub-window's system menu may use Ctrl+W as well. Place_Child takes it away there, since Qt
    // runs neither action when two active ones share a key.
    Menu_Action(TFrame_Command::Close_Window)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    Menu_Action(TFrame_Command::Exit)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TMainForm::Create_Tool_Bar() {
    QToolBar* speed_bar = addToolBar(QStringLiteral("SpeedBar"));
    speed_bar->setObjectName(QStringLiteral("SpeedBar"));
    speed_bar->setMovable(false);
    speed_bar->setIconSize(QSize(20, 20));
    for (const TTool_Bar_Entry& entry : Tool_Bar_Layout) {
        const TFrame_Command_Row& row = Frame_Command_Row(entry.Command);
        // The short part of the hint becomes the button's text; Set_Hint then adds both tips.
        QAction* action = speed_bar->addAction(Tool_Icon(row.Icon), Split_Hint(row.Button_Hint).Tool_Tip);
        Set_Hint(*action, row.Button_Hint);
        Button_Actions[Slot(row.Command)] = action;
        // Print Setup brings the reporting box with it. The line drawn here and the one from its
        // own Separator_After enclose the box, which gives button, line, box, line.
        if (entry.Command == TFrame_Command::Print_Setup) {
            DisableReporting = new QCheckBox(QStringLiteral("Disable All Reporting"), speed_bar);
            Set_Hint(*DisableReporting, Disable_Reporting_Hint);
            speed_bar->addSeparator();
            speed_bar->addWidget(DisableReporting);
            connect(DisableReporting, &QCheckBox::toggled, this, &TMainForm::DisableReportingClick);
        }
        if (entry.Separator_After) speed_bar->addSeparator();
    }

    // Connecting has to wait until the loop above has recorded the buttons, because each call
    // looks up both the menu item and the button of its command.
    Connect_Command(TFrame_Command::Open_Site, &TMainForm::FileOpen);
    Connect_Command(TFrame_Command::Close_Window, &TMainForm::FileCloseWindowClick);
    Connect_Command(TFrame_Command::Close_All, &TMainForm::FileCloseAllClick);
    Connect_Command(TFrame_Command::Print_Setup, &TMainForm::FilePrintSetup);
    Connect_Command(TFrame_Command::Options, &TMainForm::OptionsItemClick);
    Connect_Command(TFrame_Command::Exit, &TMainForm::FileExit);
    Connect_Command(TFrame_Command::Tile_Vertical, &TMainForm::WindowTileVertical);
    Connect_Command(TFrame_Command::Tile_Horizontal, &TMainForm::WindowTileHorizontal);
    Connect_Command(TFrame_Command::Cascade, &TMainForm::WindowCascade);
    Connect_Command(TFrame_Command::Arrange, &TMainForm::WindowArrange);
    Connect_Command(TFrame_Command::Help_Contents, &TMainForm::HelpContents);
    Connect_Command(TFrame_Command::Help_How_To_Use, &TMainForm::HelpHowToUse);
    Connect_Command(TFrame_Command::Visit_Web_Site, &TMainForm::VisitWebSiteClick);
    Connect_Command(TFrame_Command::About, &TMainForm::HelpAbout);
}

void TMainForm::Connect_Command(TFrame_Command command, void (TMainForm::*handler)()) {
    // A command may lack a tool button: Close_Window, for one, is not in Tool_Bar_Layout, so only
    // its menu item is connected.
    for (QAction* action : {Menu_Action(command), Button(command)})
        if (action != nullptr) connect(action, &QAction::triggered, this, handler);
}

// --- Child windows ---------------------------------------------------------

QMdiSubWindow* TMainForm::Add_Child(QWidget* child) {
    // The area wraps the child in a sub-window that takes ownership of it, so callers can pass a
    // widget made without a parent.
    QMdiSubWindow* window = Mdi->addSubWindow(child);
    // Closing the window destroys it together with its child. That is why the methods here ask the
    // area for its windows each time and keep no list of their own.
    window->setAttribute(Qt::WA_DeleteOnClose);
    Place_Child(window);
    return window;
}

QRect TMainForm::Child_Area() const {
    // Before the frame is first shown the area's viewport has not been laid
    // out; the area's own size is what it will have.
    if (!Mdi->isVisible()) {
        // Without this the layout might not have run yet, and the contents rect would still have
        // its size from before the frame was laid out.
        if (QLayout* frame_layout = layout()) frame_layout->activate();
        return QRect(QPoint(0, 0), Mdi->contentsRect().size());
    }
    return QRect(QPoint(0, 0), Mdi->viewport()->size());
}

void TMainForm::Place_Child(QMdiSubWindow* window) {
    // Chooses the geometry of a new child and shows it. When no other window of its kind is open
    // it returns to the remembered place; otherwise, or when nothing is remembered, it is cascaded
    // from the newest child of normal size.
    const TWindow_Kind kind = Child_Kind(window->widget());
    // The child opened last that shows at its normal size; whether a child
    // of the same kind is open; whether one is maximised.
    std::optional<QPoint> previous;
    bool kind_open = false;
    bool sibling_maximized = false;
    for (QMdiSubWindow* other : Mdi->subWindowList(QMdiArea::CreationOrder)) {
        // The window itself is already in the area's list and must not count as its own sibling;
        // hidden windows do not count either.
        if (other == window || other->isHidden()) continue;
        if (Child_Kind(other->widget()) == kind) kind_open = true;
        // The list runs from oldest to newest, so the last assignment to previous is that of the
        // newest child that is neither maximised nor minimised.
        if (other->isMaximized())
            sibling_maximized = true;
        else if (!other->isMinimized())
            previous = other->pos();
    }
    const QRect area = Child_Area();
    // The first window of a kind comes back where the last one was.
    const std::optional<TWindow_Place> saved = kind_open ? std::nullopt : Places.Place(kind);
    // The cascade steps by the height of a title bar, measured in the window's own style.
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // A remembered place may come from a time when the frame was larger, so it is fitted into the
    // present area before use.
    window->setGeometry(saved ? Fit_Inside(saved->Geometry, area)
                              : Cascade_Place(Opening_Size(kind), area, previous, step));
    // The filter goes in after the geometry has been set, so eventFilter does not see this first
    // placing; Remember_Place below records it.
    window->installEventFilter(this);
    // Ctrl+W is the frame's "Close Window" for whichever child is active; the
    // child's own menu keeps Ctrl+F4.
    const QKeySequence close_key(Qt::CTRL | Qt::Key_W);
    if (QMenu* system_menu = window->systemMenu())
        for (QAction* action : system_menu->actions())
            if (action->shortcuts().contains(close_key)) {
                // Only Ctrl+W is dropped from the action; its other keys are put back unchanged.
                QList<QKeySequence> keys = action->shortcuts();
                keys.removeAll(close_key);
                action->setShortcuts(keys);
            }
    // The window is not maximised yet, so this stores its normal geometry, which Remember_Place
    // keeps once it is maximised. The stored flag becomes false here, but the test below reads the
    // copy in saved, taken earlier.
    Remember_Place(window);
    // A new child joins in when any visible sibling is maximised. The remembered flag counts only
    // for the first window of a kind, because saved is empty when another one is open.
    if (sibling_maximized || (saved && saved->Maximized))
        window->showMaximized();
    else
        window->show();
}

void TMainForm::Remember_Place(const QMdiSubWindow* window) {
    const TWindow_Kind kind = Child_Kind(window->widget());
    // The small size of a minimised window is not a place to come back to, so the last place of
    // its kind stands.
    if (window->isMinimized()) return;
    if (window->isMaximized()) {
        // A maximised window keeps the place it had before.
        TWindow_Place place = Places.Place(kind).value_or(TWindow_Place{window->geometry(), true});
        // Only the flag changes. A window of 600 by 400 that is maximised is kept as 600 by 400
        // with Maximized set, so it can be restored to that size. Its maximised geometry is used
        // only when nothing was stored for its kind.
        place.Maximized = true;
        Places.Set_Place(kind, place);
        return;
    }
    Places.Set_Place(kind, TWindow_Place{window->geometry(), false});
}

void TMainForm::Show_Frame() {
    // Loading comes first because the frame's place below and those of children opened later are
    // all read from Places. A site opened before this call would not find its remembered place.
    Places.Load(Options().File_Path());
    const std::optional<TWindow_Place> saved = Places.Place(TWindow_Kind::Frame);
    if (saved) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        setGeometry(screen != nullptr ? Fit_Inside(saved->Geometry, screen->availableGeometry())
                                      : saved->Geometry);
    }
    // The geometry set above is what the frame returns to when the user restores it from its
    // maximised state.
    if (saved && saved->Maximized) {
        showMaximized();
        return;
    }
    show();
    // Once shown the window's frame is known: the whole window must fit.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (saved && screen != nullptr) {
        const QRect inner = geometry();
        const QRect outer = frameGeometry();
        // The saved geometry leaves out the title bar and borders. If the inside starts at 130 and
        // the whole window at 100, the top margin is 30. The margins are added before fitting and
        // taken off afterwards, because setGeometry again expects the inside only.
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        setGeometry(Fit_Inside(saved->Geometry.marginsAdded(frame), screen->availableGeometry())
                        .marginsRemoved(frame));
    }
}

void TMainForm::Save_Places() {
    // normalGeometry gives the size the frame has when restored, even while it is maximised, so
    // both that size and the flag survive.
    Places.Set_Place(TWindow_Kind::Frame, TWindow_Place{normalGeometry(), isMaximized()});
    // There is one place for each kind, so among several open windows of a kind the newest that is
    // not minimised decides.
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder)) Remember_Place(window);
    // A place that cannot be kept is no reason to keep Brindle open.
    Places.Save(Options().File_Path());
}

std::vector<TSiteForm*> TMainForm::Site_Windows() const {
    std::vector<TSiteForm*> sites;
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* site = qobject_cast<TSiteForm*>(window->widget())) sites.push_back(site);
    return sites;
}

QWidget* TMainForm::Find_Child_Window(TChild_Window_Kind kind, const QString& name) const {
    // An editor is found by its file name, compared exactly, so two spellings of one path count as
    // two pages. For the page list the name is ignored and the newest one is returned. Null means
    // that no such window is open.
    QWidget* found = nullptr;
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder)) {
        QWidget* child = window->widget();
        switch (kind) {
            case TChild_Window_Kind::Editor_Window:
                if (const auto* editor = qobject_cast<const TATEForm*>(child);
                    editor != nullptr && QString::fromStdString(editor->File_Name()) == name)
                    return child;
                break;
            case TChild_Window_Kind::Page_List_Window:
                if (qobject_cast<TPageListForm*>(child) != nullptr) found = child;
                break;
        }
    }
    return found;
}

TPageListForm* TMainForm::Create_Page_List() {
    auto* list = new TPageListForm;
    // This filter sits on the list itself, not on its sub-window, so that eventFilter can put the
    // list's own question before it closes.
    list->installEventFilter(this);
    connect(list, &TPageListForm::Explore_From_Page_Requested, this, &TMainForm::OpenNamedSite);
    connect(list, &TPageListForm::Mark_As_Common_Link_Requested, this,
            [](const QString& path) { Options().Add_Common_Link(path.toStdString()); });
    connect(list, &TPageListForm::Open_In_Browser_Requested, this,
            [](const QString& path) { Open_Page_And_Tell(TLaunch_Kind::Launch_Browsers, path.toStdString()); });
    connect(list, &TPageListForm::Open_In_Editor_Requested, this,
            [](const QString& path) { Open_Page_And_Tell(TLaunch_Kind::Launch_Editor, path.toStdString()); });
    // Editing a page and viewing its report both open the editor. Edit_Page accepts a null log and
    // then opens the page's text without messages.
    const auto edit = [this](const QString& path, const TShared_Log& log) { Edit_Page(path, log.get()); };
    connect(list, &TPageListForm::Edit_Page_Requested, this, edit);
    connect(list, &TPageListForm::View_Report_Requested, this, edit);
    // A refreshed log goes to an editor already open on that page; none is opened for it.
    connect(list, &TPageListForm::Log_Refreshed, this, [this](const QString& path, const TShared_Log& log) {
        if (auto* editor =
                qobject_cast<TATEForm*>(Find_Child_Window(TChild_Window_Kind::Editor_Window, path)))
            editor->Load_Messages(*log);
    });
    Add_Child(list);
    return list;
}

void TMainForm::Update_Page_List(THTML_Page_List& pages, bool renamed) {
    // An open page list is reused for the new pages, and one is created only when there is none.
    auto* list = qobject_cast<TPageListForm*>(Find_Child_Window(TChild_Window_Kind::Page_List_Window));
    if (list == nullptr) list = Create_Page_List();
    list->Update_Page_List(pages, renamed);
}

// Watches two kinds of object: sub-windows, whose changes are only recorded, and page lists, whose
// closing can be refused.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (const auto* window = qobject_cast<const QMdiSubWindow*>(watched)) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
            case QEvent::Close:
                // Recording on Close catches the window's final place before it is destroyed, so
                // the next first window of its kind opens there.
                Remember_Place(window);
                break;
            default:
                break;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close) {
        // Once quitting has been confirmed the list is no longer asked, so it cannot hold up the
        // end of the program.
        if (auto* list = qobject_cast<TPageListForm*>(watched); list != nullptr && !Quit_Confirmed) {
            if (!list->Close_Query()) {
                // Both steps are needed: the ignored event makes close() report failure, and
                // returning true keeps the list from handling the event and accepting it after
                // all.
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

TATEForm* TMainForm::Edit_Page(const QString& path, const TError_Log* log) {
    // A page already open in an editor is only brought to the front, and the log passed in is not
    // loaded into it.
    auto* editor = qobject_cast<TATEForm*>(Find_Child_Window(TChild_Window_Kind::Editor_Window, path));
    if (editor == nullptr) {
        const TEditor_Font font = Options().Editor_Font();
        editor = log != nullptr ? TATEForm::Create_With_Messages(Mdi, *log, path.toStdString(), font)
                                : TATEForm::Create_With_Text(Mdi, path.toStdString(), font);
        // The editor was made inside the MDI area and already has its sub-window, so it is only
        // placed here and does not go through Add_Child. An editor that could not be made is
        // returned as null.
        if (editor != nullptr)
            if (auto* window = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) Place_Child(window);
    }
    if (editor != nullptr) editor->Bring_Up();
    return editor;
}

void TMainForm::Apply_Editor_Font(const TEditor_Font& font) {
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* editor = qobject_cast<TATEForm*>(window->widget())) editor->Set_Editor_Font(font);
}

void TMainForm::Update_Menus(QMdiSubWindow* active) {
    // While the frame itself is not the active window, no child is active;
    // the menu bar then keeps the menu of the child that was.
    if (active == nullptr) active = Mdi->currentSubWindow();
    // The previous child's menu leaves the bar first, so that at most one child menu is there.
    // With no child left, or with a page list in front, only the frame's own menus remain.
    if (Merged_Menu) menuBar()->removeAction(Merged_Menu->menuAction());
    Merged_Menu = nullptr;
    if (active == nullptr) return;
    if (const auto* site = qobject_cast<const TSiteForm*>(active->widget()))
        Merged_Menu = site->Site_Menu();
    else if (const auto* editor = qobject_cast<const TATEForm*>(active->widget()))
        Merged_Menu = editor->Page_Menu();
    if (Merged_Menu) menuBar()->insertMenu(WindowMenu->menuAction(), Merged_Menu);
}

void TMainForm::Update_Window_Menu() {
    // Runs each time the menu is about to show, so titles, order and the check mark are current
    // without following every change of the children.
    for (QAction* action : Window_List) {
        WindowMenu->removeAction(action);
        action->deleteLater();
    }
    Window_List.clear();
    int number = 1;
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder)) {
        QString caption = Literal_Caption(window->windowTitle());
        // Only the first nine windows get a digit as shortcut. It is added after the caption's own
        // "&" signs have been doubled: a third window titled "R&D" appears as "&3 R&&D".
        if (number < 10) caption = QStringLiteral("&%1 ").arg(number) + caption;
        QAction* action = WindowMenu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(window == Mdi->activeSubWindow());
        // The window may be destroyed while its entry still exists, so the handler holds a guarded
        // pointer, which becomes null in that case.
        connect(action, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target) Mdi->setActiveSubWindow(target);
        });
        Window_List.push_back(action);
        ++number;
    }
}

// --- Sites and the file history ------------------------------------------------

void TMainForm::OpenNamedSite(const QString& path) {
    auto* site = new TSiteForm(*this);
    // The signal is connected before Explore is called, so that an exploration that ends at once
    // is still noticed; a quit waiting for the last site depends on it.
    connect(site, &TSiteForm::Exploration_Ended, this, &TMainForm::Site_Exploration_Ended);
    Add_Child(site);
    site->Explore(path);
    // The history changes before the File menu is rebuilt from it, so the site just opened can
    // already appear there.
    Options().Add_To_History(path.toStdString());
    Update_File_History();
    Menu_Action(TFrame_Command::Close_All)->setEnabled(true);
}

void TMainForm::Update_File_History() {
    for (QAction* action : History_Block) {
        FileMenu->removeAction(action);
        // Choosing a history entry leads through OpenNamedSite back to here while that entry is
        // still running its handler. Deleting it at once would destroy the handler and the path it
        // holds; deleteLater waits until control is back in the event loop.
        action->deleteLater();
    }
    History_Block.clear();
    // The separator belongs to the block, so it is removed and made anew together with the
    // entries.
    History_Block.push_back(FileMenu->addSeparator());
    for (const std::string& entry : Options().History()) {
        const QString path = QString::fromStdString(entry);
        QAction* action = FileMenu->addAction(Literal_Caption(path));
        // The caption has its "&" signs doubled, so the plain path is kept as data, where
        // History_Items reads it.
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenNamedSite(path); });
        History_Block.push_back(action);
    }
}

QStringList TMainForm::History_Items() const {
    QStringList items;
    for (const QAction* action : History_Block)
        if (!action->isSeparator()) items.push_back(action->data().toString());
    return items;
}

QString TMainForm::Choose_Site_File() {
    QFileDialog dialog(this, QStringLiteral("Open the page you want to explore from..."),
                       QString::fromStdString(Options().Working_Directory()),
                       QStringLiteral("HTML (Web pages) (*.htm *.html)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling gives an empty path, which FileOpen takes as a sign to do nothing; the last
    // directory then stays as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().front();
    // absolutePath drops the file name and the slash before it, so a slash is added:
    // /home/web/a.htm is remembered as /home/web/.
    Options().Set_Last_Directory(QFileInfo(path).absolutePath().toStdString() + "/");
    return path;
}

// --- Commands ------------------------------------------------------------

void TMainForm::FileOpen() {
    const QString path = Choose_Site_File();
    if (!path.isEmpty()) OpenNamedSite(path);
}

void TMainForm::FileCloseWindowClick() {
    // The area has no active child while the frame itself is inactive; the current one is then the
    // child the user last worked in.
    if (QMdiSubWindow* window = Mdi->activeSubWindow() ? Mdi->activeSubWindow() : Mdi->currentSubWindow())
        window->close();
}

void TMainForm::FileCloseAllClick() {
    // The loop works on its own copy of the list, so windows that leave the area meanwhile do not
    // disturb it. Closing runs from the newest to the oldest.
    const QList<QMdiSubWindow*> windows = Mdi->subWindowList(QMdiArea::CreationOrder);
    try {
        // Each child asks its own question and stays open when it is declined.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            if (*window != nullptr) (*window)->close();
    } catch (const std::exception& error) {
        Report_Exception(error, Frame_Area, Close_All_Place);
    }
}

void TMainForm::FilePrintSetup() { Show_Print_Setup(this); }

void TMainForm::Create_Options_Form() {
    OptionsForm = new TOptionsForm(Options(), this);
    // The options hold the font; the signal only says that it changed.
    connect(OptionsForm, &TOptionsForm::Apply_Editor_Font, this,
            [this](const QFont&) { Apply_Editor_Font(OptionsForm->Model().Editor_Font()); });
    connect(OptionsForm, &TOptionsForm::Help_Requested, this, [this] { Open_Help_Page(QStringLiteral("Options")); });
    connect(OptionsForm, &TOptionsForm::Status_Hint, this,
            [this](const QString& hint) { statusBar()->showMessage(hint); });
    // The box shows the reporting switch whoever turns it.
    const auto show_switch = [this](bool on) {
        // Without the blocker, setting the box would emit toggled and send the change back to the
        // options form through DisableReportingClick. The box says "disable", so it shows the
        // opposite of the switch.
        const QSignalBlocker blocker(DisableReporting);
        DisableReporting->setChecked(!on);
    };
    connect(OptionsForm, &TOptionsForm::Reporting_Enabled_Changed, this, show_switch);
    // The signal tells only of changes, so the box is given its starting state here.
    show_switch(OptionsForm->Model().Reporting_Enabled());
}

void TMainForm::OptionsItemClick() { OptionsForm->Show_Form(); }

bool TMainForm::Close_Options_Form() {
    if (OptionsForm->Close_Form()) return true;
    // The failure has been shown: the user decides whether the changes go.
    return Confirm("About to leave Brindle", Quit_Without_Saving_Question);
}

void TMainForm::FileExit() {
    // The options window closes first, writing the options when they
    // changed; then the frame asks the quit question, unless the user has
    // just chosen to quit without saving them.
    const bool saved = OptionsForm->Close_Form();
    // Declining leaves Brindle open, with the options window's changes still unsaved.
    if (!saved && !Confirm("About to leave Brindle", Quit_Without_Saving_Question)) return;
    // close() runs closeEvent before it returns, so these flags reach it like arguments. The first
    // keeps the options form from being closed twice; the second skips the "Really Quit" question,
    // as the user has just answered a similar one.
    Options_Closed_By_Exit = true;
    Quit_Without_Saving = !saved;
    close();
    // The flags are cleared even when the close was refused; otherwise a later close from the
    // title bar would skip its questions.
    Options_Closed_By_Exit = false;
    Quit_Without_Saving = false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The questions belong to the first pass only. When closeEvent runs again after the last
    // exploration has ended, Quit_Confirmed is set and it goes straight on.
    if (!Quit_Confirmed) {
        if (!Quit_Without_Saving && !Confirm("About to leave Brindle", "Really Quit Brindle ?")) {
            event->ignore();
            return;
        }
        // A page edited and not saved would be lost: its editor asks whether
        // to save it first, and a page that could not be saved keeps Brindle open.
        for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder)) {
            const auto* editor = qobject_cast<const TATEForm*>(window->widget());
            // close() returns false when the editor stays open, and that ends the attempt to quit.
            // Editors without changes are left alone here.
            if (editor != nullptr && editor->Modified() && !window->close()) {
                event->ignore();
                return;
            }
        }
        // The options window closes before the frame and writes the options
        // when they changed; when that fails Brindle ends only if the user
        // lets the changes go.
        if (!Options_Closed_By_Exit && !Close_Options_Form()) {
            event->ignore();
            return;
        }
        // Set only after every question has been settled, because from here on nothing asks again.
        // The sites are then told to stop, which may take a while.
        Quit_Confirmed = true;
        for (TSiteForm* site : Site_Windows()) site->Shut_Down();
    }
    if (Any_Exploring()) {
        // Closes once the last exploration has ended (Site_Exploration_Ended).
        event->ignore();
        return;
    }
    OptionsForm->hide();
    if (About != nullptr) About->hide();
    // Places are saved while the children still exist, since their geometry is read from the open
    // windows.
    Save_Places();
    event->accept();
    // Comes last because main answers it by closing the start-up window and leaving the message
    // loop.
    emit Closed();
}

bool TMainForm::Any_Exploring() const {
    const std::vector<TSiteForm*> sites = Site_Windows();
    return std::any_of(sites.begin(), sites.end(), [](const TSiteForm* site) { return site->Exploring(); });
}

void TMainForm::Site_Exploration_Ended() {
    // Each site reports here when its exploration ends. Before a confirmed quit this does nothing;
    // afterwards the last site to end starts the second pass of closeEvent.
    if (Quit_Confirmed && !Any_Exploring()) close();
}

void TMainForm::Tile(bool side_by_side) {
    std::vector<QMdiSubWindow*> windows;
    // Hidden and minimised children get no share of the area.
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
    if (windows.empty()) return;
    // The whole area, scroll bars included: once the windows fit, the scroll
    // bars go.
    const QRect area(QPoint(0, 0), Mdi->contentsRect().size());
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
        // A maximised window has to return to its normal state first, or it would go on filling
        // the area instead of taking its tile.
        if (window->isMaximized()) window->showNormal();
        if (side_by_side) {
            // Each edge is computed from the whole width, so rounding leaves no gaps. For three
            // windows in a width of 1000 the edges are 0, 333, 666 and 1000, and the last window
            // gets the extra pixel.
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / count;
            const int bottom = area.height() * (i + 1) / count;
            window->setGeometry(0, top, area.width(), bottom - top);
        }
    }
}

// Vertical means upright tiles standing side by side; horizontal means tiles stacked from top to
// bottom.
void TMainForm::WindowTileVertical() { Tile(true); }

void TMainForm::WindowTileHorizontal() { Tile(false); }

void TMainForm::WindowCascade() { Mdi->cascadeSubWindows(); }

void TMainForm::WindowArrange() {
    // Minimised children line up along the bottom of the area, left to right.
    const QRect area = Mdi->viewport()->rect();
    int x = 0;
    // bottom() is the last row of pixels inside the area: 599 for a height of 600. Hence the + 1
    // below, which puts a window 30 high at 570, filling rows 570 to 599.
    int y = area.bottom();
    for (QMdiSubWindow* window : Mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized()) continue;
        const QSize size = window->size();
        // Starts a new row above when the window would pass the right edge. In a width of 500,
        // windows 200 wide stand at 0 and 200, and the third moves up to 0. Testing x > 0 keeps a
        // window wider than the area from leaving an empty row.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void TMainForm::Open_Help_Page(const QString& anchor) {
    const QString help = Program_Folder + To_QString(Help_File_Name);
    // The file is looked for first, because a browser started on a missing page could not give the
    // user this explanation.
    if (!QFileInfo(help).isFile()) {
        Show_Warning("File Not Found", "Sorry - no suitable Help file is present");
        return;
    }
    // The browser is given the path as it is, with its anchor, not a URL.
    Open_In_First_Browser_And_Tell(
        QFile::encodeName(anchor.isEmpty() ? help : help + QLatin1Char('#') + anchor).toStdString());
}

void TMainForm::HelpContents() { Open_Help_Page(); }

void TMainForm::HelpHowToUse() {
    Show_Information(
        "Using Brindle Help",
        "Brindle Help is provided in the form of an HTML file (brindle.html), which must be present in "
        "the Tallow installation directory. You must have a Web browser set-up in the "
        "Options/Applications Tab in order to use it. Brindle will have tried to set this up "
        "automatically but you may need to review the setting if Help does not work");
}

void TMainForm::VisitWebSiteClick() { Open_In_First_Browser_And_Tell(std::string(Maker_Web_Page)); }

void TMainForm::Create_About_Box() {
    // The box is made once and kept, with the frame as its owner. main creates it during start-up,
    // and HelpAbout calls this again so that it does not depend on that.
    if (About == nullptr) About = new TAboutBox(this);
}

void TMainForm::HelpAbout() {
    Create_About_Box();
    About->show();
    About->raise();
    About->activateWindow();
}

// The box only passes the change to the options form, which holds the switch; show_switch then
// brings the box into line whenever the form signals a change.
void TMainForm::DisableReportingClick(bool checked) { OptionsForm->Set_Reporting_Enabled(!checked); }

}  // namespace brindle
