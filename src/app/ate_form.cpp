/*
 * Shows a page's source above its logged messages and ties the two together by document positions.
 * Loading fills the source first; messages then become rows, and Highlight collects the range of
 * each located one in Highlight_Ranges, which Show_Highlights turns into red selections.
 * Goto_Error borrows that same list to build one separate mark for the current row. Text has to be
 * loaded before messages, because columns are resolved against the text in the document at that
 * moment. Page saves go through Write_Source and print jobs through Print_Lines_To, while
 * Apply_Split derives the pane heights from Source_Share.
 */
#include "app/ate_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPalette>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/date_text.h"
#include "app/extended_list_view.h"
#include "app/hint.h"
#include "app/notices.h"
#include "app/options_form.h"
#include "app/printer_setup.h"
#include "app/qt_text.h"
#include "app/s_rich_edit.h"
#include "app/splitter.h"
#include "app/text_printer.h"
#include "options/ini_file.h"
#include "reports/inspection_report.h"
#include "messages/message_boxes.h"

namespace brindle {

namespace {

/// The busy cursor for as long as it lives.
class TBusy_Cursor {
public:
    // Qt keeps override cursors on a stack, so when Load_File calls Load_Text each object takes
    // off only the cursor it pushed itself.
    TBusy_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy_Cursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for one push.
    TBusy_Cursor(const TBusy_Cursor&) = delete;
    TBusy_Cursor& operator=(const TBusy_Cursor&) = delete;
};

struct TSpeed_Button_Row {
    TSpeed_Button Button;
    const char* Hint;  ///< "short|long"; without "|" both parts are the same
    QStyle::StandardPixmap Icon;
};

// clang-format off
constexpr std::array<TSpeed_Button_Row, Speed_Button_Count> Speed_Button_Table = {{
    {TSpeed_Button::SpeedSave,           "Save",                QStyle::SP_DialogSaveButton},
    {TSpeed_Button::SpeedSaveAs,         "Save As...",          QStyle::SP_DriveFDIcon},
    {TSpeed_Button::SpeedBrowser,        "Browser|Load Page into selected Browser", QStyle::SP_ComputerIcon},
    {TSpeed_Button::SpeedSplit,          "Split window 50:50",  QStyle::SP_TitleBarNormalButton},
    {TSpeed_Button::SpeedClearHighlight, "Clear Highlights|Clear Highlights (click re-draw to restore highlighting)",
                                                                QStyle::SP_DialogResetButton},
}};
// clang-format on

static_assert(
    [] {
        // Runs at compile time. With each row at its own button's index, no button is missing or
        // doubled, so Create_Actions leaves no null entry in Speed_Buttons.
        for (std::size_t i = 0; i < Speed_Button_Table.size(); ++i)
            if (static_cast<std::size_t>(Speed_Button_Table[i].Button) != i) return false;
        return true;
    }(),
    "speed button rows must be in TSpeed_Button order");

/// The folder of a path, for the last-folder option.
std::string Folder_Of(const std::string& path) {
    // "/site/a.htm" gives "/site"; "/a.htm" gives "/", because the root's slash is kept; a bare
    // "a.htm" gives an empty folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TATEForm* TATEForm::Create(QWidget* owner, const std::string& file_name, const TEditor_Font& font) {
    // The cast gives null for a null owner as well as for another kind of widget, so both take the
    // path of the free-standing window.
    if (auto* area = qobject_cast<QMdiArea*>(owner)) {
        auto* form = new TATEForm(file_name, font);
        form->setAttribute(Qt::WA_DeleteOnClose);
        // This makes the form a child of the new sub-window, which is how Sub_Window finds it
        // later.
        QMdiSubWindow* sub_window = area->addSubWindow(form);
        sub_window->setAttribute(Qt::WA_DeleteOnClose);
        sub_window->show();
        // Split again after the showing, since the constructor's Split ran before the panes had
        // been laid out.
        form->Split();
        return form;
    }
    auto* form = new TATEForm(file_name, font, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Without this flag a form with an owner would be embedded in the owner instead of being a
    // window of its own.
    form->setWindowFlag(Qt::Window);
    form->show();
    form->Split();
    return form;
}

TATEForm* TATEForm::Create_With_Text(QWidget* owner, const std::string& file_name, const TEditor_Font& font) {
    TATEForm* form = Create(owner, file_name, font);
    // Load_File has already shown the error when it returns false, so what is left is to take the
    // new window away.
    if (form->Load_File()) return form;
    // Hiding removes the window at once, while deleteLater leaves the deletion to the event loop.
    // The sub-window takes the form with it, as its parent.
    if (QMdiSubWindow* sub_window = form->Sub_Window()) {
        sub_window->hide();
        sub_window->deleteLater();
    } else {
        form->hide();
        form->deleteLater();
    }
    return nullptr;
}

TATEForm* TATEForm::Create_With_Messages(QWidget* owner, const TError_Log& log, const std::string& file_name,
                                         const TEditor_Font& font) {
    TATEForm* form = Create_With_Text(owner, file_name, font);
    // After a failed load there is no form to fill, and the null goes on to the caller.
    if (form) form->Load_Messages(log);
    return form;
}

TATEForm::TATEForm(const std::string& file_name, const TEditor_Font& font, QWidget* parent) : QWidget(parent) {
    resize(640, 480);
    // The order matters: Build_Panes puts the tool bar made here into its layout, and
    // Set_Editor_Font and Split work on the panes that Build_Panes makes.
    Create_Actions();
    Build_Panes();
    Set_File_Name(file_name);
    Set_Editor_Font(font);
    Update_Highlight_Button();
    Launcher = [](TLaunch_Kind kind, const std::string& document) { Open_Page_And_Tell(kind, document); };
    Split();
}

TATEForm::~TATEForm() = default;

// Fills both menus from the one command table, so a command has two actions that end in the same
// Run_Command call. A new command needs its table row and a case there.
void TATEForm::Create_Actions() {
    Menu = new QMenu(QString::fromLatin1(Page_Menu_Title), this);
    Popup = new QMenu(this);
    for (const TPage_Command_Row& row : Page_Command_Table) {
        if (row.Separator_Before) {
            Menu->addSeparator();
            Popup->addSeparator();
        }
        // The lambdas run long after this loop has ended, so they hold a copy of the command.
        const TPage_Command command = row.Command;
        const auto index = static_cast<std::size_t>(command);
        Menu_Actions[index] = Menu->addAction(QString::fromLatin1(row.Menu_Caption), this,
                                              [this, command] { Run_Command(command); });
        Popup_Actions[index] = Popup->addAction(QString::fromLatin1(row.Popup_Caption), this,
                                                [this, command] { Run_Command(command); });
    }
    // The keys work while the menu is in the frame's menu bar.
    Menu_Action(TPage_Command::Save)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Menu_Action(TPage_Command::Print_Page)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    Tool_Bar = new QToolBar(this);
    Tool_Bar->setIconSize(QSize(16, 16));
    for (const TSpeed_Button_Row& row : Speed_Button_Table) {
        QAction* action = Tool_Bar->addAction(style()->standardIcon(row.Icon), QString());
        Set_Hint(*action, row.Hint);
        Speed_Buttons[static_cast<std::size_t>(row.Button)] = action;
    }
    connect(Speed(TSpeed_Button::SpeedSave), &QAction::triggered, this, [this] { Save(); });
    // The lambda picks the Save_As overload that asks for a name, and drops the checked state that
    // triggered passes along.
    connect(Speed(TSpeed_Button::SpeedSaveAs), &QAction::triggered, this, [this] { Save_As(); });
    connect(Speed(TSpeed_Button::SpeedBrowser), &QAction::triggered, this,
            [this] { Open_In(TLaunch_Kind::Launch_Browsers); });
    connect(Speed(TSpeed_Button::SpeedSplit), &QAction::triggered, this, [this] { Split(); });
    connect(Speed(TSpeed_Button::SpeedClearHighlight), &QAction::triggered, this, [this] { Clear_Highlights(); });
}

// Stacks the tool bar over Pane_Area, and in that Upper_Panel over a lower panel holding the bar
// and the list. Only Upper_Panel ever gets a set height; the lower panel has the stretch and takes
// whatever is left.
void TATEForm::Build_Panes() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Tool_Bar);

    Pane_Area = new QWidget(this);
    layout->addWidget(Pane_Area, 1);
    auto* panes = new QVBoxLayout(Pane_Area);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);

    Upper_Panel = new QWidget(Pane_Area);
    auto* upper = new QVBoxLayout(Upper_Panel);
    upper->setContentsMargins(0, 0, 0, 0);
    Source = new TSRichEdit(Upper_Panel);
    Source->setLineWrapMode(QPlainTextEdit::NoWrap);
    Source->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Source->setContextMenuPolicy(Qt::CustomContextMenu);
    // An edit makes the cached blocks and column counts stale. Line -1 matches no request, because
    // Column_Position turns negative lines away before it looks at the cache.
    connect(Source->document(), &QTextDocument::contentsChange, this, [this] { Column_Cache.Line = -1; });
    // For a scroll area Qt gives this point in viewport coordinates, so the viewport has to map it
    // to the screen.
    connect(Source, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup->popup(Source->viewport()->mapToGlobal(at)); });
    upper->addWidget(Source);
    panes->addWidget(Upper_Panel);

    auto* lower_panel = new QWidget(Pane_Area);
    auto* lower = new QVBoxLayout(lower_panel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    Splitter = new TSplitter(lower_panel);
    Splitter->Set_TargetControl(Upper_Panel);
    // A drag sets the proportion the panes keep from then on.
    connect(Splitter, &TSplitter::OnSized, this, [this](int source) {
        // The bar's own thickness belongs to neither pane. With a bar of 6 and an area 406 high
        // the panes share 400, and a source dragged to 100 gives a share of 0.25.
        const int panes = Pane_Area->height() - TSplitter::Thickness;
        // Before the area has a usable height the division below would be by zero or by a negative
        // number.
        if (panes <= 0) return;
        Source_Share = std::clamp(static_cast<double>(source) / panes, 0.0, 1.0);
        // Least_List_Height counts the bar and panes does not, so the bar is taken off before the
        // two are compared.
        Dragged_Below_Least =
            source < Least_Source_Height() || panes - source < Least_List_Height() - TSplitter::Thickness;
    });
    // As event filter the form sees the area's resizes and the source's key presses before those
    // widgets do; eventFilter handles both.
    Pane_Area->installEventFilter(this);
    Source->installEventFilter(this);
    lower->addWidget(Splitter);
    List = new TExtendedListView(lower_panel);
    List->setColumnCount(3);
    List->setHeaderLabels({QStringLiteral("Position"), QStringLiteral("Severity"), QStringLiteral("Message")});
    List->Set_ExtendedStyle({TExtendedStyles::lvexCheckBoxes, TExtendedStyles::lvexFullRowSelect});
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setStatusTip(QString::fromLatin1(Annotation_Hint));
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup->popup(List->viewport()->mapToGlobal(at)); });
    // A click on the row that is already current changes nothing and so sends no
    // currentItemChanged; this connection lets it scroll back to the error. The next one covers
    // moves by keyboard or from code.
    connect(List, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GotoErrorClick(item); });
    connect(List, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { GotoErrorClick(item); });
    // The selection stays visible when the list loses the focus.
    QPalette palette = List->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    List->setPalette(palette);
    lower->addWidget(List, 1);
    panes->addWidget(lower_panel, 1);
}

// Null for a window of its own, and also until Create has put the form into the MDI area.
QMdiSubWindow* TATEForm::Sub_Window() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void TATEForm::Set_File_Name(const std::string& file_name) {
    Page_File_Name = file_name;
    const QString caption = Path_To_QString(file_name);
    setWindowTitle(caption);
    if (QMdiSubWindow* sub_window = Sub_Window()) sub_window->setWindowTitle(caption);
    // Nothing can be connected yet when the constructor comes through here, so in practice
    // listeners hear only of a later Save_As.
    emit File_Name_Changed(caption);
}

void TATEForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing gives the panes their real height.
    if (!Split_Done_On_Show) {
        // Done once only, so that hiding the window and showing it again does not undo a
        // proportion set by dragging.
        Split_Done_On_Show = true;
        Split();
    }
}

// ---------------------------------------------------------------------------
// Operations

void TATEForm::Bring_Up() {
    if (QMdiSubWindow* sub_window = Sub_Window()) {
        sub_window->showNormal();
        // Activation among sub-windows is the area's business; activateWindow below serves
        // top-level windows.
        if (QMdiArea* area = sub_window->mdiArea()) area->setActiveSubWindow(sub_window);
        sub_window->raise();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

bool TATEForm::Load_File() {
    std::string bytes;
    TBusy_Cursor busy;
    std::string reason;
    if (Read_Whole_File(Page_File_Name, bytes, No_Size_Limit, &reason) != TFile_Read_Result::Read) {
        Show_Error({}, "Cannot open file " + Page_File_Name + ". " + reason);
        return false;
    }
    // Has to come before the raw bytes are stored: it sets Cut_At_NUL, tested next, and fills
    // Saved_Bytes with a re-encoded copy that the raw bytes then replace.
    Load_Text(Decode_Page(bytes));
    // Until the text is edited it is written back as these bytes, so that
    // even a file with mixed line ends comes back unchanged.
    if (!Cut_At_NUL) Saved_Bytes = QByteArray::fromStdString(bytes);
    return true;
}

void TATEForm::Load_Text(const TPage_Text& page) {
    TBusy_Cursor busy;
    Text_Format = page.Format;
    Cut_At_NUL = page.Cut_At_NUL;
    Saved_Lines = page.Lines;
    // A null array stands for lines that this format cannot encode. Write_Source tests for it and
    // then encodes afresh instead of writing it.
    Saved_Bytes = Encode_Page(page.Lines, page.Format).value_or(QByteArray());
    Source->setUpdatesEnabled(false);
    Source->Set_Lines(page.Lines);
    Source->setUpdatesEnabled(true);
    Source->Caret_To_Line(0);
    // Cleared after the text is in place, so that filling the document does not count as an edit.
    Source->document()->setModified(false);
    // Highlight_Ranges is empty at this point, so this takes away the red drawn for the former
    // text and disables the clear button.
    Show_Highlights();
}

void TATEForm::Load_Messages(const TError_Log& log) { Load_Messages(log.Messages()); }

void TATEForm::Load_Messages(const TMessage_List& messages) {
    TBusy_Cursor busy;
    List->clear();
    Selected_Mark.reset();
    Clear_Highlights();
    // Must be in place before a row becomes current below, because Goto_Error looks the message up
    // in Rows.
    Rows = messages;
    for (const TMessage_Ptr& message : Rows) {
        auto* item = new QTreeWidgetItem(List);
        // A message without a position still gets its row, with the first column left empty and
        // nothing highlighted.
        if (const TLocated_Logged_Message* located = message->As_Located()) {
            item->setText(0, QString::fromStdString(Message_Position_Text(*message)));
            Highlight(*located);
        }
        item->setText(1, Text_Of_Bytes(message->Severity));
        item->setText(2, Text_Of_Bytes(message->Text));
        // The item joined the list in its constructor, so the count less one is its own index: 0
        // for the first message. Goto_Error uses this number to find the message in Rows.
        item->setData(0, Qt::UserRole, static_cast<int>(List->topLevelItemCount() - 1));
    }
    Show_Highlights();
    for (int column = 0; column < List->columnCount(); ++column) List->resizeColumnToContents(column);
    if (List->topLevelItemCount() > 0) {
        List->setCurrentItem(List->topLevelItem(0));
        // Making the item current normally runs Goto_Error through the signal already. A second
        // run gives the same mark and scroll, and the result does not hang on the signal.
        Goto_Error();
    }
}

// Finds the block of the line that holds the column, lets Char_Range turn the column within that
// block into text units, and adds the block's position. The source may show one long line as
// several blocks, so columns are counted on from block to block.
std::optional<int> TATEForm::Column_Position(int line, int column, bool after) {
    if (line < 0 || line >= Source->Line_Count()) return std::nullopt;
    if (Column_Cache.Line != line) {
        // The blocks of a long line with the columns before each, counted
        // once for all the messages on the line.
        Column_Cache.Line = line;
        Column_Cache.Blocks.clear();
        Column_Cache.Columns_Before.clear();
        int before = 0;
        // The first block is taken as it is; the walk then ends at the first block that does not
        // continue the line. Each entry of Columns_Before is the sum of the columns in the blocks
        // ahead of it.
        for (QTextBlock block = Source->Line_Block(line); block.isValid(); block = block.next()) {
            if (!Column_Cache.Blocks.empty() && !TSRichEdit::Continues_Line(block)) break;
            if (!Column_Cache.Blocks.empty()) before += Column_Count(Column_Cache.Blocks.back().text());
            Column_Cache.Blocks.push_back(block);
            Column_Cache.Columns_Before.push_back(before);
        }
    }
    const std::vector<int>& before = Column_Cache.Columns_Before;
    // Picks the last block with at most column - 1 columns before it. With 0, 1000 and 2000 before
    // the blocks, column 1000 is the last of block 0, and column 1001 falls in block 1 as its
    // column 1. A column of 0 or less would give index -1 and is held at block 0.
    const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
        0, std::upper_bound(before.begin(), before.end(), column - 1) - before.begin() - 1));
    const QTextBlock& block = Column_Cache.Blocks[index];
    const int in_block = column - before[index];
    const TChar_Range range = Char_Range(block.text(), Text_Format.Encoding, in_block, in_block);
    return block.position() + (after ? range.Last : range.First);
}

int TATEForm::Column_Count(const QString& text) const {
    // A QString is counted in UTF-16 units: "a" and one character stored as a surrogate pair have
    // size 3, but take 2 columns in UTF-8. In any other encoding the units are counted as they
    // are, and a lone surrogate stays one column.
    auto count = static_cast<int>(text.size());
    if (Text_Format.Encoding == TText_Encoding::UTF_8) {
        // A character of two units is one column.
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) --count;
    }
    return count;
}

// Only adds a range to Highlight_Ranges; nothing is drawn until the caller makes selections of it.
void TATEForm::Highlight(const TLocated_Logged_Message& message) {
    const int first_column = message.Start.Column;
    const std::optional<int> first = Column_Position(message.Start.Line, first_column, false);
    // The message starts on a line the text does not have, so there is nothing to colour.
    if (!first) return;
    // A message without a proper end covers its first character.
    const bool has_end = message.Finish.Line > message.Start.Line ||
                         (message.Finish.Line == message.Start.Line && message.Finish.Column >= first_column);
    // Qt counts the closing paragraph mark as a character, so the last position a cursor can take
    // is the count less one. The branch without an end needs no fallback, as first has shown that
    // the start line exists. A start at column 10 with a finish at column 9 of the same line thus
    // covers just column 10.
    const int end = has_end ? Column_Position(message.Finish.Line, message.Finish.Column, true)
                                  // past the end: up to the end of the text
                                  .value_or(Source->document()->characterCount() - 1)
                            : *Column_Position(message.Start.Line, first_column, true);
    const THighlight_Range range{*first, std::max(end, *first)};
    // Empty ranges, as at the end of a line, would show nothing, and several messages on the same
    // characters need only one selection.
    if (range.Last > range.First &&
        std::find(Highlight_Ranges.begin(), Highlight_Ranges.end(), range) == Highlight_Ranges.end())
        Highlight_Ranges.push_back(range);
}

void TATEForm::Show_Highlights() {
    // Highlights are drawn over the text, not stored in it: they never touch
    // the modified flag or the undo history, and they follow edits.
    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    for (const THighlight_Range& range : Highlight_Ranges) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(Source->document());
        selection.cursor.setPosition(range.First);
        selection.cursor.setPosition(range.Last, QTextCursor::KeepAnchor);
        selection.format = red;
        selections.push_back(selection);
    }
    // The list only collects. From here the cursors in Red_Selections carry the positions, since
    // plain numbers would go stale at the next edit.
    Highlight_Ranges.clear();
    // Set before the two calls below, which both read it.
    Red_Selections = selections;
    Show_Selections();
    Update_Highlight_Button();
}

void TATEForm::Show_Selections() {
    QList<QTextEdit::ExtraSelection> selections = Red_Selections;
    if (Selected_Mark) selections.push_back(*Selected_Mark);
    // This call replaces the whole set, so the red ranges and the mark have to be passed together
    // each time.
    Source->setExtraSelections(selections);
}

std::vector<THighlight_Range> TATEForm::Highlights() const {
    std::vector<THighlight_Range> ranges;
    // Read back from the cursors, so the ranges reflect edits made since they were drawn; one
    // whose text was deleted comes back empty.
    for (const QTextEdit::ExtraSelection& selection : Red_Selections)
        ranges.push_back({selection.cursor.selectionStart(), selection.cursor.selectionEnd()});
    return ranges;
}

std::optional<THighlight_Range> TATEForm::Selected_Highlight() const {
    if (!Selected_Mark) return std::nullopt;
    return THighlight_Range{Selected_Mark->cursor.selectionStart(), Selected_Mark->cursor.selectionEnd()};
}

void TATEForm::Clear_Highlights() {
    Highlight_Ranges.clear();
    Red_Selections.clear();
    Show_Selections();
    Update_Highlight_Button();
}

void TATEForm::Update_Highlight_Button() {
    Speed(TSpeed_Button::SpeedClearHighlight)->setEnabled(!Red_Selections.isEmpty());
}

void TATEForm::Set_Editor_Font(const TEditor_Font& font) {
    Font_Of_Editor = font;
    // Read before the font changes and put back after it, so that a change of font neither counts
    // as an edit nor hides one.
    const bool modified = Modified();
    Source->setFont(Editor_QFont(font));
    Source->document()->setModified(modified);
    // The least height of the source pane is counted in lines of the font.
    Apply_Split();
}

bool TATEForm::Modified() const { return Source->document()->isModified(); }

QStringList TATEForm::Source_Lines() const { return Source->Lines(); }

void TATEForm::GotoErrorClick(QTreeWidgetItem* item) {
    // The item is null when the list has lost its current row, and a click that did not make its
    // item current is ignored.
    if (item != nullptr && item == List->currentItem()) Goto_Error();
}

void TATEForm::Goto_Error() {
    const QTreeWidgetItem* item = List->currentItem();
    if (item == nullptr) return;
    const int row = item->data(0, Qt::UserRole).toInt();
    if (row < 0 || static_cast<std::size_t>(row) >= Rows.size()) return;
    const TLocated_Logged_Message* located = Rows[static_cast<std::size_t>(row)]->As_Located();
    // The selected message's range is marked over the red of the others, so
    // that it shows even inside a wider highlight.
    Selected_Mark.reset();
    if (located != nullptr) {
        // Highlight_Ranges serves as scratch space here. Emptied first, it cannot make Highlight
        // drop this range as a duplicate, and back() is sure to be this message's range.
        Highlight_Ranges.clear();
        Highlight(*located);
        if (!Highlight_Ranges.empty()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(Source->document());
            mark.cursor.setPosition(Highlight_Ranges.back().First);
            mark.cursor.setPosition(Highlight_Ranges.back().Last, QTextCursor::KeepAnchor);
            mark.format.setForeground(QColor(255, 0, 0));
            mark.format.setBackground(QColor(255, 224, 96));
            mark.format.setFontUnderline(true);
            Selected_Mark = mark;
        }
        // Left in the list, the range would be drawn in red by the next Show_Highlights.
        Highlight_Ranges.clear();
    }
    // Called even without a new mark, to take the former one off the screen. A located message can
    // lack a mark, for instance on an empty line; the scroll then goes by its line number.
    Show_Selections();
    // The block that holds the start of the range, which in a long line
    // shown in several blocks may lie far below the line's first.
    if (Selected_Mark)
        Source->Scroll_To_Position(Selected_Mark->cursor.selectionStart());
    else if (located != nullptr)
        Source->Scroll_To_Line(located->Start.Line);
}

void TATEForm::Split() {
    Source_Share = 0.5;
    // After a drag below the least height, this puts the least heights in force again.
    Dragged_Below_Least = false;
    Apply_Split();
}

int TATEForm::Least_Source_Height() const {
    const int frame = 2 * Source->frameWidth();
    // Lines are not wrapped, so a horizontal bar may cover part of the pane and its height is
    // allowed for. Line spacing 15, frame width 1 and a bar of 14 make 60 + 2 + 14 = 76.
    const int scroll_bar = Source->horizontalScrollBar()->sizeHint().height();
    return 4 * Source->fontMetrics().lineSpacing() + frame + scroll_bar;
}

int TATEForm::Least_List_Height() const {
    const int header = List->header()->sizeHint().height();
    // An empty list gives -1 as its row hint, and the font's height then stands in.
    const int row = std::max(List->fontMetrics().height(), List->sizeHintForRow(0));
    // Includes the bar, which shares the lower panel with the list; both users of this value take
    // it off again to compare with the panes' height.
    return TSplitter::Thickness + header + 3 * row + 2 * List->frameWidth();
}

void TATEForm::Apply_Split() {
    const int panes = std::max(0, Pane_Area->height() - TSplitter::Thickness);
    // Truncated: a 50:50 split gives the source (height - 6) / 2.
    int source = static_cast<int>(panes * Source_Share);
    const int least_source = Least_Source_Height();
    const int least_list = Least_List_Height() - TSplitter::Thickness;
    // With 400 for the panes and least heights of 76 and 90, a share of 0.1 gives 40, raised to
    // 76, and 0.9 gives 360, lowered to 310. When both least heights do not fit, the plain share
    // is used; the test also keeps the clamp's lower bound from passing its upper one.
    // Source_Share itself is not touched, so the proportion returns when the window grows.
    if (!Dragged_Below_Least && panes >= least_source + least_list)
        source = std::clamp(source, least_source, panes - least_list);
    Upper_Panel->setFixedHeight(std::max(0, source));
}

bool TATEForm::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on afterwards, so the area still handles its own resize.
    if (watched == Pane_Area && event->type() == QEvent::Resize) Apply_Split();
    if (watched == Source && event->type() == QEvent::KeyPress) {
        // Alt with a letter is a menu's key: one that no menu took is
        // dropped rather than typed (AltGr characters come without Alt).
        const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        // Alt together with Ctrl is let through, since that pair is how Windows reports AltGr.
        if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Commands

TOptions& TATEForm::The_Options() const { return Form_Options ? *Form_Options : Options(); }

void TATEForm::Run_Command(TPage_Command command) {
    switch (command) {
        case TPage_Command::Open_In_Browsers: Open_In(TLaunch_Kind::Launch_Browsers); break;
        case TPage_Command::Open_In_Editor: Open_In(TLaunch_Kind::Launch_Editor); break;
        case TPage_Command::Save: Save(); break;
        case TPage_Command::Save_As: Save_As(); break;
        case TPage_Command::Save_Report: Save_Messages(); break;
        case TPage_Command::Print_Page: PrintPageClick(); break;
        case TPage_Command::Print_Report: PrintReportClick(); break;
        case TPage_Command::Close:
            // The sub-window is closed rather than the form inside it, so that no empty frame
            // stays behind. Qt closes the inner widget as part of this, so closeEvent still gets
            // to ask about changes.
            if (QMdiSubWindow* sub_window = Sub_Window())
                sub_window->close();
            else
                close();
            break;
    }
}

bool TATEForm::Write_Source(const std::string& file_name) {
    const QStringList lines = Source_Lines();
    QByteArray bytes;
    // Compares the text and not the modified flag, so edits that were taken back by hand also lead
    // to the original bytes. A page cut at a NUL is encoded from the lines shown instead.
    if (lines == Saved_Lines && !Saved_Bytes.isNull() && !Cut_At_NUL) {
        bytes = Saved_Bytes;
    } else {
        std::optional<QByteArray> encoded = Encode_Page(lines, Text_Format);
        if (!encoded) {
            if (!Confirm("Save Page", "The page now holds characters that its file's character set (Latin-1) "
                                      "cannot hold. Save it as UTF-8 ?"))
                return false;
            // Kept in Text_Format, so later saves use UTF-8 too.
            Text_Format.Encoding = TText_Encoding::UTF_8;
            encoded = Encode_Page(lines, Text_Format);
        }
        bytes = *encoded;
    }
    // Asked before anything is written, for a new file name as well as the old one; a refusal
    // leaves the file and the modified flag alone.
    if (Cut_At_NUL &&
        !Confirm("Save Page", "The file " + file_name +
                                  " holds a NUL byte: the text after it is not shown and would be lost. Save anyway ?"))
        return false;
    if (!Replace_File(file_name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        // Read at once, before building or showing the message can change errno.
        const std::string reason = std::strerror(errno);
        Show_Error({}, "Cannot create file " + file_name + ". " + reason);
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the page modified and the
    // saved copy as it was. The file now holds just what is shown, so the NUL question is not
    // asked again.
    Saved_Lines = lines;
    Saved_Bytes = bytes;
    Cut_At_NUL = false;
    Source->document()->setModified(false);
    return true;
}

bool TATEForm::Save() { return Write_Source(Page_File_Name); }

void TATEForm::Save_As() {
    // The dialog starts in the page's own folder, with its name.
    QFileDialog dialog(this, QStringLiteral("Save HTML Page as..."), Path_To_QString(Folder_Of(Page_File_Name)),
                       QStringLiteral("HTML Pages (*.htm *.html)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension, such as "index", becomes "index.htm".
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(Path_To_QString(Page_File_Name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Save_As(Path_To_Std(dialog.selectedFiles().constFirst()));
}

bool TATEForm::Save_As(const std::string& file_name) {
    // Name, caption and last folder change only once the file is written; after a failure the
    // editor still belongs to its old file.
    if (!Write_Source(file_name)) return false;
    Set_File_Name(file_name);
    The_Options().Set_Last_Directory(Folder_Of(file_name));
    return true;
}

void TATEForm::Open_In(TLaunch_Kind kind) {
    if (Modified()) {
        const char* caption =
            kind == TLaunch_Kind::Launch_Editor ? "Show Changes in Editor" : "Show Changes in Browser";
        // After a "no" the other program gets the file as it was last saved, without the edits.
        if (Confirm(caption, "Do you want to save the file first ?")) Save();
    }
    // Set_Launcher may have stored an empty function, and calling one would throw.
    if (Launcher) Launcher(kind, Page_File_Name);
}

void TATEForm::closeEvent(QCloseEvent* event) {
    // The tests run left to right: the question comes only for a modified page, and the save only
    // after a "yes". A "no" lets the window close and drops the edits.
    if (Modified() && Confirm("Save Changes", "Save changes to " + Page_File_Name + " ?") && !Save()) {
        // The edits would be lost: the window stays.
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Reports

std::vector<std::string> TATEForm::Report_Lines(std::string_view date_time) const {
    // Built from Rows and not from the list, so it makes no difference which rows are ticked.
    return Report_File_Lines(Page_File_Name, date_time, Rows);
}

std::vector<std::string> TATEForm::Printed_Report(std::string_view date_time) const {
    return Printed_Report_Lines(Page_File_Name, date_time, Rows);
}

std::vector<std::string> TATEForm::Printed_Page(std::string_view date_time) const {
    std::vector<std::string> source;
    // Takes the text now in the editor, so a printed page includes edits not yet saved.
    for (const QString& line : Source_Lines()) source.push_back(To_Std(line));
    return Printed_Page_Lines(Page_File_Name, date_time, source);
}

void TATEForm::Save_Messages() {
    QFileDialog dialog(this, QStringLiteral("Save Comment Log As..."), QString(), QStringLiteral("Log files (*.log)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(Path_To_QString(Proposed_Report_Name(Page_File_Name)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Save_Report_To(Path_To_Std(dialog.selectedFiles().constFirst()));
}

bool TATEForm::Save_Report_To(const std::string& file_name) {
    const std::string text =
        Report_File_Text(Page_File_Name, Report_Date_Time_Text(QDateTime::currentDateTime()), Rows);
    if (!Replace_File(file_name, text)) {
        Show_Error({}, "Cannot create file " + file_name);
        return false;
    }
    return true;
}

void TATEForm::Set_Print_Commands_Enabled(bool enabled) {
    for (const TPage_Command command : {TPage_Command::Print_Page, TPage_Command::Print_Report}) {
        Menu_Action(command)->setEnabled(enabled);
        Popup_Action(command)->setEnabled(enabled);
    }
}

bool TATEForm::Print_Lines_To(QPrinter& printer, const std::vector<std::string>& lines) {
    TBusy_Cursor busy;
    // Off during the job, so that neither menu can start a second one before this one has ended.
    Set_Print_Commands_Enabled(false);
    std::vector<TPrint_Line> print_lines;
    print_lines.reserve(lines.size());
    for (const std::string& line : lines) print_lines.push_back(Plain_Print_Line(line));
    QString error;
    const bool printed = Print_Lines(printer, print_lines, &error);
    // Comes before the error message and on both outcomes, so a failed job does not leave the
    // commands disabled.
    Set_Print_Commands_Enabled(true);
    if (!printed) Show_Error({}, To_Std(error));
    return printed;
}

bool TATEForm::Print_Report_To(QPrinter& printer) {
    return Print_Lines_To(printer, Printed_Report(Report_Date_Time_Text(QDateTime::currentDateTime())));
}

bool TATEForm::Print_Page_To(QPrinter& printer) {
    return Print_Lines_To(printer, Printed_Page(Report_Date_Time_Text(QDateTime::currentDateTime())));
}

void TATEForm::Print_With_Dialog(bool report) {
    QPrinter printer(QPrinter::HighResolution);
    const std::string base = Proposed_Report_Name(Page_File_Name);
    // Relies on the proposed name ending in Report_Extension: that many characters are cut off the
    // end and ".pdf" is put in their place.
    Prepare_Printer(printer, Path_To_QString(base.substr(0, base.size() - Report_Extension.size()) + ".pdf"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(report ? QStringLiteral("Print Inspection Report") : QStringLiteral("Print Page"));
    if (dialog.exec() != QDialog::Accepted) return;
    // Only an accepted dialog gets this far, so cancelling leaves the remembered setup unchanged.
    Remember_Printer_Setup(printer);
    if (report)
        Print_Report_To(printer);
    else
        Print_Page_To(printer);
}

void TATEForm::PrintReportClick() { Print_With_Dialog(true); }

void TATEForm::PrintPageClick() { Print_With_Dialog(false); }

}  // namespace brindle
