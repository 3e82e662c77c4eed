/*
 * Runs the options dialog as a view of a TOptions model. The constructor builds the pages from
 * constant tables, fills the controls with Refresh and then listens to the model. A user's action
 * only writes to the model; the model's report comes back through the listener to
 * Options_Changed_Here, and Refresh copies the values into the controls without sending them round
 * again. The Make_ functions store each control in an array under its option's enumerator, where
 * Refresh and the lookups find it. Changes thus apply at once, and the closing buttons decide
 * whether they are saved or replaced by the saved ones.
 */
#include "app/options_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <string_view>

#include "app/hint.h"
#include "app/node_icons.h"
#include "app/notices.h"
#include "app/qt_text.h"
#include "messages/message_boxes.h"

namespace brindle {

namespace {

// --- Captions ---------------------------------------------------------------

struct TBox_Caption {
    // Repeats the row's own index so that the assertion below the table can check the order.
    TCheck_Box Box;
    std::string_view Caption;  ///< empty for a box that is never shown
    std::string_view Hint;     ///< "short|long", or one text for both
};

// clang-format off
/// The caption and hint of every check box, in TCheck_Box order.
constexpr std::array<TBox_Caption, Check_Box_Count> Box_Captions = {{
    {TCheck_Box::TraverseHTTP,               "",                                                   ""},
    {TCheck_Box::ShowRemoteFiles,            "Show Remote Files (http:,ftp:,etc.)",                ""},
    {TCheck_Box::ShowAnchors,                "Show Internal Anchor References",                    ""},
    {TCheck_Box::ShowMailTo,                 "Show E-Mail addresses",                              ""},
    {TCheck_Box::FilesHTML,                  "Repeated HTML Files (*.htm;*.html)",                 ""},
    {TCheck_Box::FilesImage,                 "Image Files (*.gif;*.jpg)",                          ""},
    {TCheck_Box::FilesEXE,                   "Other Files (*.cgi;*.exe)",                          ""},
    {TCheck_Box::ForceBroken,                "Force display of ALL broken links",                  ""},
    {TCheck_Box::HideCommonLinks,            "Hide Common Link References",                        ""},
    {TCheck_Box::HTMLInspection,             "Enable HTML Inspection",                             ""},
    {TCheck_Box::ReportHTMLErrors,           "Report HTML Errors",                                 "Report HTML that will NOT render correctly"},
    {TCheck_Box::ReportHTMLWarnings,         "Report HTML Warnings",                               "Report HTML that may render badly"},
    {TCheck_Box::ReportHTMLHints,            "Report Style Hints",                                 "Report Style issues"},
    {TCheck_Box::OnlyOneHint,                "Only one Hint of each kind per Page",                "Discard duplicate hints"},
    {TCheck_Box::ReportBrokenLinks,          "Report Broken Links",                                ""},
    {TCheck_Box::InspectOverHTTP,            "Inspect Pages received via HTTP",                    ""},
    {TCheck_Box::ReportTimes,                "Report Pages taking longer than;",                   ""},
    {TCheck_Box::ReportBrowserCompatibility, "Report Browser Compatibility",                       ""},
    {TCheck_Box::ReportStandards,            "Report use of standards other than those selected",  "Select to allow standards compliance reporting"},
    {TCheck_Box::HTML1,                      "HTML 1",                                             ""},
    {TCheck_Box::HTML2,                      "HTML 2",                                             ""},
    {TCheck_Box::HTML3,                      "HTML 3",                                             ""},
    {TCheck_Box::HTML3_2,                    "HTML 3.2",                                           ""},
    {TCheck_Box::ExtNS,                      "Netscape 1.1",                                       ""},
    {TCheck_Box::ExtNS2,                     "Netscape 2",                                         ""},
    {TCheck_Box::ExtMSIE2,                   "Microsoft IE 2",                                     ""},
    {TCheck_Box::ExtMSIE3,                   "Microsoft IE 3",                                     ""},
    {TCheck_Box::UseBothBrowsers,            "Open Pages in BOTH Browsers",                        "Check to open Pages in both browsers (e.g. for comparison)"},
}};
// clang-format on

static_assert(
    [] {
        // Make_Check_Box takes the row by index, so a misplaced row would put a wrong caption on a
        // box. The second test compares two truths: the caption must be empty for TraverseHTTP and
        // must not be empty for any other box, so a new box without a caption stops the build.
        for (std::size_t i = 0; i < Box_Captions.size(); ++i)
            if (static_cast<std::size_t>(Box_Captions[i].Box) != i ||
                Box_Captions[i].Caption.empty() != (Box_Captions[i].Box == TCheck_Box::TraverseHTTP))
                return false;
        return true;
    }(),
    "box captions must be in TCheck_Box order, every shown box with a caption");

/// The link boxes of the "View" page show the icon of their kind of link.
struct TBox_Icon {
    TCheck_Box Box;
    TNode_Icon Icon;
};
// Make_Check_Box searches this list by Box, so its order is free, and a box that is not in it gets
// no icon.
constexpr std::array<TBox_Icon, 6> Box_Icons = {{
    {TCheck_Box::ShowRemoteFiles, TNode_Icon::Remote},
    {TCheck_Box::ShowAnchors, TNode_Icon::Anchor},
    {TCheck_Box::ShowMailTo, TNode_Icon::Mail},
    {TCheck_Box::FilesHTML, TNode_Icon::Page},
    {TCheck_Box::FilesImage, TNode_Icon::Image},
    {TCheck_Box::FilesEXE, TNode_Icon::File},
}};

struct TRadio_Caption {
    TNumber_Option Option;
    std::string_view Caption;
    // The number of columns the buttons are spread over. It must be at least 1, because
    // Make_Radio_Group divides by it.
    int Columns;
};
constexpr std::array<TRadio_Caption, 5> Radio_Captions = {{
    {TNumber_Option::ModemSpeed, "Speed", 2},
    {TNumber_Option::NNRadio, "Netscape", 1},
    {TNumber_Option::MSIERadio, "Microsoft", 1},
    {TNumber_Option::OpenPageApp, "Double-click in Page List loads Page into...", 3},
    {TNumber_Option::WorkingDirectory, "Working directory defaults to...", 1},
}};

static_assert(
    [] {
        // Checks both directions. Each radio group in Number_Table must find exactly one caption,
        // and the final comparison of counts rules out a caption left over for an option that is
        // no radio group: five groups with six captions would fail there.
        std::size_t radio_groups = 0;
        for (const TNumber_Row& row : Number_Table)
            if (row.Control == TNumber_Control::Radio_Group) {
                ++radio_groups;
                std::size_t found = 0;
                for (const TRadio_Caption& caption : Radio_Captions)
                    if (caption.Option == row.Option) ++found;
                if (found != 1) return false;
            }
        return radio_groups == Radio_Captions.size();
    }(),
    "every radio group needs exactly one caption");

// The last line is never reached for a radio group, since the assertion above guarantees a match.
// For another option, such as Depth, it would return the "Speed" row, so call this for radio
// groups only.
const TRadio_Caption& Radio_Caption(TNumber_Option option) {
    for (const TRadio_Caption& caption : Radio_Captions)
        if (caption.Option == option) return caption;
    return Radio_Captions[0];
}

// The three names become object names of the controls and are not shown to the user. Find_Hint has
// the same "short|long" form as the hints of the check boxes.
struct TProgram_Controls {
    TProgram Program;
    std::string_view Path_Name;
    std::string_view Find_Name;
    std::string_view Reset_Name;
    std::string_view Find_Hint;
    std::string_view Chooser_Title;
};

// clang-format off
/// The controls of each program, in TProgram order.
constexpr std::array<TProgram_Controls, Program_Count> Program_Controls = {{
    {TProgram::Browser1, "BrowserPath1", "FindBrowser1", "ResetBrowser1",
     "Locate|Locate first Browser Application",  "Locate the Browser to use..."},
    {TProgram::Browser2, "BrowserPath2", "FindBrowser2", "ResetBrowser2",
     "Locate|Locate second Browser Application", "Locate the Browser to use..."},
    {TProgram::Editor,   "EditorPath",   "FindEditor",   "ResetEditor",
     "Locate|Locate Editor Application",         "Locate the HTML Editor to use..."},
}};
// clang-format on

static_assert(
    [] {
        // Make_Program_Row and FindProgramClick take the row by index, so a swapped pair would
        // give the editor a browser's names and chooser title.
        for (std::size_t i = 0; i < Program_Controls.size(); ++i)
            if (static_cast<std::size_t>(Program_Controls[i].Program) != i) return false;
        return true;
    }(),
    "program rows must be in TProgram order");

constexpr std::string_view Reset_Hint = "Use default|Reset to default application for *.html files";
constexpr std::string_view Reporting_Disabled_Text = "Reporting functions are currently disabled";
// The foot line of the Explore, View and Common Links pages. HTML, Browsers, Standards and Time
// carry Rescan_Note, while Applications and Brindle have no note.
constexpr const char* Redraw_Note = "Click re-draw to apply changes";
constexpr const char* Rescan_Note = "Re-scan from disk to apply changes";

// The box is created without a parent. The caller must put it in a layout, which gives it to the
// widget that owns the layout; until then nobody deletes it. The same holds for Label below.
QGroupBox* Group(const char* caption, const char* name = nullptr) {
    auto* group = new QGroupBox(QString::fromUtf8(caption));
    if (name != nullptr) group->setObjectName(QString::fromUtf8(name));
    return group;
}

QLabel* Label(const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text);
    if (name != nullptr) label->setObjectName(QString::fromUtf8(name));
    return label;
}

/// Lets the program choosers list folders and the files the user may run,
/// and nothing else.
class TExecutable_Filter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // The proxy asks this for each row of its source model. source_parent is an index of that
    // source model and not of the proxy, so it can be passed to files->index unchanged.
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Without a file system model there is nothing to judge a row by, so all rows pass.
        if (files == nullptr) return true;
        const QModelIndex index = files->index(source_row, 0, source_parent);
        // Folders must pass whatever they hold, or the user could not walk through them to a
        // program.
        if (files->isDir(index)) return true;
        // QFileInfo follows symbolic links, so a link to a program passes, while a broken link, a
        // device or a file without execute permission for this user does not.
        const QFileInfo file(files->filePath(index));
        return file.isFile() && file.isExecutable();
    }
};

/// A check box that sits under another and belongs to it.
QWidget* Indented(QWidget* widget) {
    // The left margin of 20 pixels makes the indent. The holder takes ownership of the widget
    // through its layout, so callers only have to place the holder.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(widget);
    return holder;
}

}  // namespace

// --- Fonts ----------------------------------------------------------------

QFont Editor_QFont(const TEditor_Font& font) {
    QFont result(To_QString(font.Name));
    // Qt refuses a point size of zero or less and keeps the one it had, so Size has to be positive
    // to take effect.
    result.setPointSize(font.Size);
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.Strike_Out);
    return result;
}

TEditor_Font Editor_Font_Of(const QFont& font) {
    TEditor_Font result;
    result.Name = To_Std(font.family());
    // pointSize() is -1 for a font whose size was set in pixels. QFontInfo then gives the size of
    // the font really used: 16 pixels at 96 dots per inch come out as 12 points.
    result.Size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    result.Bold = font.bold();
    result.Italic = font.italic();
    result.Underline = font.underline();
    result.Strike_Out = font.strikeOut();
    return result;
}

// The tags are meant to be read as source. The text therefore belongs in a plain text widget; a
// rich text one would interpret them and show only the sentence.
QString Font_Sample_Text(const QString& family) {
    return QStringLiteral("<HTML>\n<BODY>\n<P>HTML source will look like this in ") + family +
           QStringLiteral("</P>\n</BODY>\n</HTML>");
}

// The controls are made without parents and become children of the dialog when its layouts take
// them in. The font given only sets their starting values; the caller fetches the outcome with
// Chosen_Font once exec() has returned Accepted.
TEditor_Font_Chooser::TEditor_Font_Chooser(const TEditor_Font& font, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font"));

    // The font must be installed and able to show Latin text; the size box
    // refuses sizes the editor cannot use.
    Family = new QFontComboBox;
    Family->setObjectName(QStringLiteral("Family"));
    // The filter comes before the selection so that the font is looked up in the list the user
    // will see.
    Family->setWritingSystem(QFontDatabase::Latin);
    Family->setEditable(false);
    Family->setCurrentFont(Editor_QFont(font));

    Size = new QSpinBox;
    Size->setObjectName(QStringLiteral("Size"));
    // A QSpinBox starts with the range 0 to 99 and forces each value into its range. With the
    // range set first, font.Size is held to the editor's limits alone.
    Size->setRange(Min_Font_Size, Max_Font_Size);
    Size->setValue(font.Size);

    Bold = new QCheckBox(QStringLiteral("&Bold"));
    Italic = new QCheckBox(QStringLiteral("&Italic"));
    Underline = new QCheckBox(QStringLiteral("&Underline"));
    Strike_Out = new QCheckBox(QStringLiteral("Stri&keout"));
    Bold->setChecked(font.Bold);
    Italic->setChecked(font.Italic);
    Underline->setChecked(font.Underline);
    Strike_Out->setChecked(font.Strike_Out);

    Sample = new QLineEdit(QStringLiteral("<P>AaBbYyZz 0123</P>"));
    Sample->setReadOnly(true);
    Sample->setMinimumHeight(Max_Font_Size + 16);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    fields->addWidget(Family, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Size:")), 1, 0);
    fields->addWidget(Size, 1, 1, Qt::AlignLeft);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* box : {Bold, Italic, Underline, Strike_Out}) styles->addWidget(box);
    fields->addLayout(styles, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("Sample:")));
    layout->addWidget(Sample);
    layout->addWidget(buttons);

    // These connections wait until all controls exist and have their values. Show_Sample reads
    // every one of them, so a signal during the set-up would reach pointers that are not set yet.
    // The call at the end makes up for the signals not heard.
    connect(Family, &QFontComboBox::currentFontChanged, this, [this] { Show_Sample(); });
    connect(Size, &QSpinBox::valueChanged, this, [this] { Show_Sample(); });
    for (QCheckBox* box : {Bold, Italic, Underline, Strike_Out})
        connect(box, &QCheckBox::toggled, this, [this] { Show_Sample(); });
    Show_Sample();
}

// Reads the controls anew on each call, so the same function serves the live sample and the final
// answer. Only the family is taken from the combo box's font; its size and styles are ignored in
// favour of the other controls.
TEditor_Font TEditor_Font_Chooser::Chosen_Font() const {
    TEditor_Font font;
    font.Name = To_Std(Family->currentFont().family());
    font.Size = Size->value();
    font.Bold = Bold->isChecked();
    font.Italic = Italic->isChecked();
    font.Underline = Underline->isChecked();
    font.Strike_Out = Strike_Out->isChecked();
    return font;
}

void TEditor_Font_Chooser::Show_Sample() { Sample->setFont(Editor_QFont(Chosen_Font())); }

// --- The dialog -------------------------------------------------------------

TOptionsForm::TOptionsForm(TOptions& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Options_Model(options) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Brindle Options"));
    // The rest of the program stays usable while the form is open. Options can therefore change
    // from elsewhere too, and the form has to follow the model instead of trusting its own
    // controls.
    setModal(false);
    setSizeGripEnabled(true);

    // This must come before Refresh, which uses the controls made here without testing them, check
    // boxes excepted.
    Build_Pages();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Page_Tabs, 1);
    layout->addWidget(Build_Buttons());

    Refresh();

    // The model reports each change on the thread that made it; the controls
    // follow on the window thread.
    QThread* const window_thread = thread();
    // A change made on the window thread is handled at once. One from another thread is copied
    // into a queued call, which runs later in the form's event loop; as the form is the context
    // object, Qt drops the call if the form is destroyed first.
    Listener = Options_Model.Add_Listener([this, window_thread](const TOptions_Change& change) {
        if (QThread::currentThread() == window_thread)
            Options_Changed_Here(change);
        else
            QMetaObject::invokeMethod(
                this, [this, change] { Options_Changed_Here(change); }, Qt::QueuedConnection);
    });
}

// The listener holds a plain pointer to this form, so it has to go before the form does. The form
// keeps only a reference to the model, which must therefore outlive it.
TOptionsForm::~TOptionsForm() { Options_Model.Remove_Listener(Listener); }

// --- Building ---------------------------------------------------------------

void TOptionsForm::Build_Pages() {
    Page_Tabs = new QTabWidget;
    Page_Tabs->setObjectName(QStringLiteral("Pages"));
    // Every tab stays in sight: the dialog is made wide enough for all of them.
    Page_Tabs->setUsesScrollButtons(false);

    // The order of these rows is the order of the tabs. The page arrays are filled by enumerator
    // instead, so moving a row moves only its tab.
    const std::array<std::pair<TOptions_Page, const char*>, Options_Page_Count> tabs = {{
        {TOptions_Page::Explore, "Explore"},
        {TOptions_Page::View, "View"},
        {TOptions_Page::Common_Links, "Common Links"},
        {TOptions_Page::HTML, "HTML"},
        {TOptions_Page::Browsers, "Browsers"},
        {TOptions_Page::Standards, "Standards"},
        {TOptions_Page::Time, "Time"},
        {TOptions_Page::Applications, "Applications"},
        {TOptions_Page::Brindle, "Brindle"},
    }};
    for (const auto& [page, caption] : tabs) {
        QWidget* widget = nullptr;
        // There is no default case, so a compiler can warn of a page without a builder. For such a
        // page widget would stay null and the lines after the switch would dereference it.
        switch (page) {
            case TOptions_Page::Explore:
                widget = Build_Explore_Page();
                break;
            case TOptions_Page::View:
                widget = Build_View_Page();
                break;
            case TOptions_Page::Common_Links:
                widget = Build_Common_Links_Page();
                break;
            case TOptions_Page::HTML:
                widget = Build_HTML_Page();
                break;
            case TOptions_Page::Browsers:
                widget = Build_Browsers_Page();
                break;
            case TOptions_Page::Standards:
                widget = Build_Standards_Page();
                break;
            case TOptions_Page::Time:
                widget = Build_Time_Page();
                break;
            case TOptions_Page::Applications:
                widget = Build_Applications_Page();
                break;
            case TOptions_Page::Brindle:
                widget = Build_Brindle_Page();
                break;
        }
        // The object name is the caption without spaces plus "Page": "Common Links" becomes
        // "CommonLinksPage". Changing a caption changes the name as well.
        widget->setObjectName(QString::fromUtf8(caption).remove(QLatin1Char(' ')) + QStringLiteral("Page"));
        Page_Widgets[static_cast<std::size_t>(page)] = widget;
        Page_Tabs->addTab(widget, QString::fromUtf8(caption));
    }
}

// Wraps a page's controls with an optional warning and note below them. The content is remembered
// apart from the page, because Show_Reporting disables it while warning and note, which lie
// outside it, stay readable. A warning_number of 0 means no warning, and a null note means no foot
// line.
QWidget* TOptionsForm::Page_Of(TOptions_Page which, QWidget* content, const char* note, int warning_number) {
    Page_Contents[static_cast<std::size_t>(which)] = content;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    // Takes up the spare height, so that the content stays at the top and the warning and note at
    // the foot.
    layout->addStretch(1);
    if (warning_number > 0) {
        auto* warning = Label(To_QString(Reporting_Disabled_Text));
        warning->setObjectName(QStringLiteral("Warning%1").arg(warning_number));
        warning->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
        warning->setAlignment(Qt::AlignCenter);
        warning->setHidden(true);
        // Numbers count from 1 and slots from 0, so "Warning1" of the HTML page sits in slot 0.
        // Show_Reporting uses every slot without a test; each number must therefore be given to
        // exactly one page.
        Warnings[static_cast<std::size_t>(warning_number - 1)] = warning;
        layout->addWidget(warning);
    }
    if (note != nullptr) {
        auto* foot = Label(QString::fromUtf8(note), "Note");
        foot->setAlignment(Qt::AlignCenter);
        layout->addWidget(foot);
    }
    return page;
}

// Make each box only once. A second control for the same option would take over the slot in
// Check_Boxes, and the first would no longer be refreshed.
QCheckBox* TOptionsForm::Make_Check_Box(TCheck_Box box) {
    const TBox_Caption& caption = Box_Captions[static_cast<std::size_t>(box)];
    auto* check_box = new QCheckBox(To_QString(caption.Caption));
    check_box->setObjectName(To_QString(Check_Box_Row(box).Name));
    Set_Hint(*check_box, caption.Hint);
    for (const TBox_Icon& icon : Box_Icons)
        if (icon.Box == box) check_box->setIcon(Node_Icon(icon.Icon));
    // toggled also fires when the program changes the box, not just on a click. That is why
    // Refresh blocks the box's signals while it sets it.
    connect(check_box, &QCheckBox::toggled, this,
            [this, box](bool checked) { Options_Model.Set_Checked(box, checked); });
    Check_Boxes[static_cast<std::size_t>(box)] = check_box;
    return check_box;
}

QSlider* TOptionsForm::Make_Track_Bar(TNumber_Option option) {
    const TNumber_Row& row = Number_Row(option);
    auto* slider = new QSlider(Qt::Vertical);
    slider->setObjectName(To_QString(row.Name));
    slider->setRange(row.Low, row.High);
    // One level for a click beside the handle or a page key; the default of QSlider is 10.
    slider->setPageStep(1);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBothSides);
    // The lowest level sits at the top end.
    slider->setInvertedAppearance(true);
    // Goes with the inverted appearance: the Up key and Page Up now lower the value, and so still
    // move the handle upwards.
    slider->setInvertedControls(true);
    slider->setMinimumHeight(180);
    // Connected after setRange, which may move the value into the range. Made earlier, the
    // connection would write that value to the model before the form has read it.
    connect(slider, &QSlider::valueChanged, this,
            [this, option](int value) { Options_Model.Set_Number(option, value); });
    Number_Controls[static_cast<std::size_t>(option)] = slider;
    return slider;
}

QSpinBox* TOptionsForm::Make_Spin_Edit(TNumber_Option option) {
    const TNumber_Row& row = Number_Row(option);
    auto* spin = new QSpinBox;
    spin->setObjectName(To_QString(row.Name));
    spin->setRange(row.Low, row.High);
    // QSpinBox reports each keystroke that gives a valid number, so typing 25 sends 2 and then 25
    // when the range allows 2. As on the track bar, the connection follows setRange so that the
    // start value is not sent.
    connect(spin, &QSpinBox::valueChanged, this,
            [this, option](int value) { Options_Model.Set_Number(option, value); });
    Number_Controls[static_cast<std::size_t>(option)] = spin;
    return spin;
}

// A button's id is the index of its item, and the same number is the option's value in the model.
// Reordering Items therefore changes what a stored number means.
QGroupBox* TOptionsForm::Make_Radio_Group(TNumber_Option option) {
    const TNumber_Row& row = Number_Row(option);
    const TRadio_Caption& caption = Radio_Caption(option);
    auto* frame = new QGroupBox(To_QString(caption.Caption));
    frame->setObjectName(To_QString(row.Name));
    auto* layout = new QGridLayout(frame);
    auto* group = new QButtonGroup(frame);
    // Rounds up, and the grid is filled column by column. Five items in 2 columns give (5 + 1) / 2
    // = 3 rows: items 0 to 2 go into the first column, and item 3 into row 3 % 3 = 0 of column 3 /
    // 3 = 1.
    const int rows = (static_cast<int>(row.Items.size()) + caption.Columns - 1) / caption.Columns;
    for (std::size_t i = 0; i < row.Items.size(); ++i) {
        auto* button = new QRadioButton(To_QString(row.Items[i].Caption));
        const int index = static_cast<int>(i);
        group->addButton(button, index);
        layout->addWidget(button, index % rows, index / rows);
    }
    // idClicked comes only from a click and not from setChecked, so Refresh can set these buttons
    // without a signal blocker.
    connect(group, &QButtonGroup::idClicked, this,
            [this, option](int id) { Options_Model.Set_Number(option, id); });
    // The frame is kept for enabling the whole group, the button group for reading and setting the
    // choice. Refresh needs both under the same index.
    Number_Controls[static_cast<std::size_t>(option)] = frame;
    Radio_Groups[static_cast<std::size_t>(option)] = group;
    return frame;
}

QWidget* TOptionsForm::Make_Program_Row(TProgram program) {
    const TProgram_Controls& names = Program_Controls[static_cast<std::size_t>(program)];
    const auto index = static_cast<std::size_t>(program);

    auto* edit = new QLineEdit;
    edit->setObjectName(To_QString(names.Path_Name));
    // The path cannot be typed. It changes through the chooser, the Default button or the model,
    // and Refresh then writes it here.
    edit->setReadOnly(true);
    edit->setMinimumWidth(260);
    auto* find = new QPushButton(QStringLiteral("Locate..."));
    find->setObjectName(To_QString(names.Find_Name));
    Set_Hint(*find, names.Find_Hint);
    auto* reset = new QPushButton(QStringLiteral("Default"));
    reset->setObjectName(To_QString(names.Reset_Name));
    Set_Hint(*reset, Reset_Hint);
    // In a QDialog push buttons are auto-default, and Enter could press one of these by accident.
    for (QPushButton* button : {find, reset}) button->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this, program] { FindProgramClick(program); });
    connect(reset, &QPushButton::clicked, this, [this, program] { ResetProgramClick(program); });

    Program_Edits[index] = edit;
    Find_Buttons[index] = find;
    Reset_Buttons[index] = reset;

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(find);
    layout->addWidget(reset);
    return row;
}

QWidget* TOptionsForm::Build_Explore_Page() {
    auto* group = Group("Site Exploration Options");
    auto* layout = new QHBoxLayout(group);
    // Builds one column for a track bar. level is a reference to the member pointer, so the label
    // made here is stored in the form, where Refresh later writes its text.
    const auto column = [this](TNumber_Option option, const char* caption, QLabel*& level,
                               const char* level_name) {
        // The caption above the track bar, its end values beside its ends,
        // the level label below.
        auto* ends = new QVBoxLayout;
        // The 0 stands at the top because the track bar is inverted. Both end values are fixed
        // text, so a new range in Number_Table has to be carried over here by hand.
        ends->addWidget(Label(QStringLiteral("0")));
        ends->addStretch(1);
        ends->addWidget(Label(QStringLiteral("9")));
        auto* bar = new QHBoxLayout;
        bar->addStretch(1);
        bar->addWidget(Make_Track_Bar(option));
        bar->addLayout(ends);
        bar->addStretch(1);

        level = Label(QString(), level_name);
        level->setAlignment(Qt::AlignHCenter);
        // The width is reserved for a text like "0 Levels" plus 8 pixels, because the label is
        // still empty here and would otherwise make the column shift once it is filled.
        level->setMinimumWidth(level->fontMetrics().horizontalAdvance(QStringLiteral("0 Levels")) + 8);

        auto* holder = new QWidget;
        auto* column_layout = new QVBoxLayout(holder);
        column_layout->addWidget(Label(QString::fromUtf8(caption)), 0, Qt::AlignHCenter);
        column_layout->addLayout(bar);
        column_layout->addWidget(level, 0, Qt::AlignHCenter);
        return holder;
    };
    layout->addWidget(column(TNumber_Option::Depth, "Explore Site thru", Explore_Level, "ExploreLevelLabel"));
    layout->addWidget(
        column(TNumber_Option::Expand, "Auto Expand View thru", Expand_Level, "ExpandLevelLabel"));

    // The folder a link beginning with "/" starts from; empty, the root of the file system.
    auto* root_group = Group("Site Root Folder", "SiteRootGroup");
    auto* root_layout = new QHBoxLayout(root_group);
    Site_Root = new QLineEdit;
    Site_Root->setObjectName(QStringLiteral("SiteRoot"));
    Site_Root->setPlaceholderText(QStringLiteral("Root of file system"));
    Set_Hint(*Site_Root, "Folder that links beginning with \"/\" start from");
    // Comes on Enter or when the field loses the focus, so half-typed paths do not reach the
    // model. setText does not cause it, and Refresh needs no blocker for this field.
    connect(Site_Root, &QLineEdit::editingFinished, this,
            [this] { Options_Model.Set_Site_Root(To_Std(Site_Root->text())); });
    Find_Site_Root = new QPushButton(QStringLiteral("Browse..."));
    Find_Site_Root->setObjectName(QStringLiteral("FindSiteRoot"));
    connect(Find_Site_Root, &QPushButton::clicked, this, &TOptionsForm::FindSiteRootClick);
    root_layout->addWidget(Site_Root, 1);
    root_layout->addWidget(Find_Site_Root);

    auto* content = new QWidget;
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->addWidget(group);
    content_layout->addWidget(root_group);
    return Page_Of(TOptions_Page::Explore, content, Redraw_Note, 0);
}

QWidget* TOptionsForm::Build_View_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* kinds = Group("Show link types");
    auto* kinds_layout = new QVBoxLayout(kinds);
    for (TCheck_Box box : {TCheck_Box::ShowRemoteFiles, TCheck_Box::ShowAnchors, TCheck_Box::ShowMailTo})
        kinds_layout->addWidget(Make_Check_Box(box));

    auto* files = Group("Show links to files of type");
    auto* files_layout = new QVBoxLayout(files);
    for (TCheck_Box box : {TCheck_Box::FilesHTML, TCheck_Box::FilesImage, TCheck_Box::FilesEXE})
        files_layout->addWidget(Make_Check_Box(box));

    layout->addWidget(kinds);
    layout->addWidget(files);
    layout->addWidget(Make_Check_Box(TCheck_Box::ForceBroken));
    return Page_Of(TOptions_Page::View, content, Redraw_Note, 0);
}

QWidget* TOptionsForm::Build_Common_Links_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Check_Box(TCheck_Box::HideCommonLinks));

    auto* text =
        Label(QStringLiteral("The files below are marked as common links, and hyperlinks to them may be "
                             "excluded from the Site Tree by checking above."));
    text->setWordWrap(true);
    layout->addWidget(text);

    Common_Links = new QListWidget;
    Common_Links->setObjectName(QStringLiteral("CommonLinks"));
    Common_Links->setSelectionMode(QAbstractItemView::SingleSelection);
    Common_Links->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the list opens no menu itself but emits customContextMenuRequested, which
    // is connected below.
    Common_Links->setContextMenuPolicy(Qt::CustomContextMenu);
    Common_Links->setMinimumHeight(140);
    layout->addWidget(Common_Links, 1);

    Remove_Common_Link = new QPushButton(QStringLiteral("Remove from Common Links List"));
    Remove_Common_Link->setObjectName(QStringLiteral("RemoveCommonLink"));
    Remove_Common_Link->setAutoDefault(false);
    Remove_Common_Link->setEnabled(false);
    layout->addWidget(Remove_Common_Link, 0, Qt::AlignLeft);

    // The form is the menu's parent and deletes it.
    Links_Menu = new QMenu(this);
    Links_Menu->setObjectName(QStringLiteral("CommonLinksMenu"));
    Remove_Link_Action = Links_Menu->addAction(QStringLiteral("Remove"));
    Add_Link_Action = Links_Menu->addAction(QStringLiteral("Add Common Link..."));
    Add_Link_Action->setToolTip(QStringLiteral("Find a file to mark as a Common Link"));
    Add_Link_Action->setStatusTip(QStringLiteral("Find a file to mark as a Common Link"));
    Links_Menu->addSeparator();
    Clear_Links_Action = Links_Menu->addAction(QStringLiteral("Clear Common Links List"));

    // The button follows the selection through this signal. Refresh_Common_Links blocks the signal
    // while it rebuilds the list and must set the button itself.
    connect(Common_Links, &QListWidget::itemSelectionChanged, this,
            [this] { Remove_Common_Link->setEnabled(!Common_Links->selectedItems().isEmpty()); });
    connect(Remove_Common_Link, &QPushButton::clicked, this, &TOptionsForm::RemoveCommonLinkClick);
    connect(Remove_Link_Action, &QAction::triggered, this, &TOptionsForm::RemoveCommonLinkClick);
    connect(Add_Link_Action, &QAction::triggered, this, &TOptionsForm::AddCommonLinkClick);
    connect(Clear_Links_Action, &QAction::triggered, this, &TOptionsForm::ClearCommonLinksClick);
    // The actions are enabled just before the menu opens, so nothing has to keep them up to date
    // while it is closed.
    connect(Links_Menu, &QMenu::aboutToShow, this, &TOptionsForm::Update_Common_Links_Menu);
    connect(Common_Links, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // For a scrolling view the position is relative to the viewport and not to the widget, so
        // the viewport has to convert it. popup() returns at once; the actions act through their
        // own connections.
        Links_Menu->popup(Common_Links->viewport()->mapToGlobal(position));
    });
    return Page_Of(TOptions_Page::Common_Links, content, Redraw_Note, 0);
}

QWidget* TOptionsForm::Build_HTML_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Check_Box(TCheck_Box::HTMLInspection));

    auto* limit = new QHBoxLayout;
    // Kept in a member, unlike most labels, because the model decides through
    // TDialog_Control::LimitLabel whether it is enabled.
    Limit_Label = Label(QStringLiteral("Max. errors per file to:"), "LimitLabel");
    limit->addWidget(Limit_Label);
    limit->addWidget(Make_Spin_Edit(TNumber_Option::ErrorLimit));
    limit->addStretch(1);
    layout->addLayout(limit);

    auto* group = Group("HTML Inspection Options");
    auto* group_layout = new QVBoxLayout(group);
    group_layout->addWidget(Make_Check_Box(TCheck_Box::ReportHTMLErrors));
    group_layout->addWidget(Make_Check_Box(TCheck_Box::ReportHTMLWarnings));
    group_layout->addWidget(Make_Check_Box(TCheck_Box::ReportHTMLHints));
    // The indent shows that this box refines the hints box above it.
    group_layout->addWidget(Indented(Make_Check_Box(TCheck_Box::OnlyOneHint)));
    group_layout->addWidget(Make_Check_Box(TCheck_Box::ReportBrokenLinks));
    group_layout->addWidget(Make_Check_Box(TCheck_Box::InspectOverHTTP));
    layout->addWidget(group);
    return Page_Of(TOptions_Page::HTML, content, Rescan_Note, 1);
}

QWidget* TOptionsForm::Build_Browsers_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Check_Box(TCheck_Box::ReportBrowserCompatibility));

    auto* group = Group("Report compatibility issues with...");
    auto* group_layout = new QHBoxLayout(group);
    group_layout->addWidget(Make_Radio_Group(TNumber_Option::NNRadio), 0, Qt::AlignTop);
    group_layout->addWidget(Make_Radio_Group(TNumber_Option::MSIERadio), 0, Qt::AlignTop);
    layout->addWidget(group);
    return Page_Of(TOptions_Page::Browsers, content, Rescan_Note, 2);
}

QWidget* TOptionsForm::Build_Standards_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Check_Box(TCheck_Box::ReportStandards));

    auto* allowed = Group("Allowed HTML Standards levels...");
    auto* allowed_layout = new QHBoxLayout(allowed);
    Standard_HTML_Group = Group("Standard HTML", "StandardHTMLGroup");
    auto* standard_layout = new QVBoxLayout(Standard_HTML_Group);
    // The boxes come from the model's own tables, here and in the loop for the extensions. A level
    // added there appears on this page once it has a row in Box_Captions.
    for (const TStandard_Box& row : Standard_Level_Boxes) standard_layout->addWidget(Make_Check_Box(row.Box));
    Extension_HTML_Group = Group("Extensions", "ExtensionHTMLGroup");
    auto* extension_layout = new QVBoxLayout(Extension_HTML_Group);
    for (const TStandard_Box& row : Extension_Boxes) extension_layout->addWidget(Make_Check_Box(row.Box));
    allowed_layout->addWidget(Standard_HTML_Group, 0, Qt::AlignTop);
    allowed_layout->addWidget(Extension_HTML_Group, 0, Qt::AlignTop);
    layout->addWidget(allowed);
    // The 4 only names the warning and picks its slot. It does not follow the order of the tabs,
    // where this page stands before Time, which has 3.
    return Page_Of(TOptions_Page::Standards, content, Rescan_Note, 4);
}

QWidget* TOptionsForm::Build_Time_Page() {
    auto* group = Group("Connection Times");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(Make_Check_Box(TCheck_Box::ReportTimes));
    auto* time = new QHBoxLayout;
    time->addWidget(Make_Spin_Edit(TNumber_Option::LoadTime));
    time->addWidget(Label(QStringLiteral("seconds to load at")));
    time->addStretch(1);
    layout->addLayout(time);
    layout->addWidget(Make_Radio_Group(TNumber_Option::ModemSpeed));
    return Page_Of(TOptions_Page::Time, group, Rescan_Note, 3);
}

QWidget* TOptionsForm::Build_Applications_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* browsers = Group("Browser(s) to View HTML");
    auto* browsers_layout = new QVBoxLayout(browsers);
    browsers_layout->addWidget(Make_Program_Row(TProgram::Browser1));
    browsers_layout->addWidget(Make_Check_Box(TCheck_Box::UseBothBrowsers));
    browsers_layout->addWidget(Make_Program_Row(TProgram::Browser2));

    auto* editor = Group("Editor to Edit HTML");
    auto* editor_layout = new QVBoxLayout(editor);
    editor_layout->addWidget(Make_Program_Row(TProgram::Editor));

    layout->addWidget(browsers);
    layout->addWidget(editor);
    layout->addWidget(Make_Radio_Group(TNumber_Option::OpenPageApp));
    return Page_Of(TOptions_Page::Applications, content, nullptr, 0);
}

QWidget* TOptionsForm::Build_Brindle_Page() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Radio_Group(TNumber_Option::WorkingDirectory));

    auto* font = Group("Editor Font");
    auto* font_layout = new QHBoxLayout(font);
    Select_Editor_Font = new QPushButton(QStringLiteral("Select "));
    Select_Editor_Font->setObjectName(QStringLiteral("SelectEditorFont"));
    Select_Editor_Font->setAutoDefault(false);
    Editor_Font_Display = new QPlainTextEdit;
    Editor_Font_Display->setObjectName(QStringLiteral("EditorFontDisplay"));
    Editor_Font_Display->setReadOnly(true);
    // Without wrapping, the sample keeps the line breaks of its source text even in a wide font.
    Editor_Font_Display->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor_Font_Display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor_Font_Display->setMinimumHeight(120);
    font_layout->addWidget(Select_Editor_Font, 0, Qt::AlignTop);
    font_layout->addWidget(Editor_Font_Display, 1);
    connect(Select_Editor_Font, &QPushButton::clicked, this, &TOptionsForm::SelectEditorFontClick);

    layout->addWidget(font, 1);
    return Page_Of(TOptions_Page::Brindle, content, nullptr, 0);
}

// Save and Restore work on the options file and leave the form open; OK saves and closes, Cancel
// loads the saved options again and closes. The buttons need no members, since nothing changes
// them after this.
QWidget* TOptionsForm::Build_Buttons() {
    const auto button = [this](const char* caption, const char* name, std::string_view hint) {
        auto* push = new QPushButton(QString::fromUtf8(caption));
        push->setObjectName(QString::fromUtf8(name));
        push->setAutoDefault(false);
        Set_Hint(*push, hint);
        return push;
    };
    auto* save = button("Save", "SaveBtn", "Save current settings");
    auto* restore = button("Restore", "RestoreOptions", "Restore Saved Options");
    auto* ok = button("OK", "OKBtn", "Close and Keep current settings");
    auto* cancel = button("Cancel", "CancelBtn", "Close and discard current settings");
    auto* help = button("Help", "HelpBtn", "");
    connect(save, &QPushButton::clicked, this, &TOptionsForm::SaveBtnClick);
    connect(restore, &QPushButton::clicked, this, &TOptionsForm::RestoreOptionsClick);
    connect(ok, &QPushButton::clicked, this, &TOptionsForm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TOptionsForm::CancelBtnClick);
    connect(help, &QPushButton::clicked, this, &TOptionsForm::HelpBtnClick);

    auto* saved = Group("Saved Options");
    auto* saved_layout = new QHBoxLayout(saved);
    saved_layout->addWidget(save);
    saved_layout->addWidget(restore);
    auto* current = Group("Current Options");
    auto* current_layout = new QHBoxLayout(current);
    current_layout->addWidget(ok);
    current_layout->addWidget(cancel);
    current_layout->addWidget(help);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(saved);
    layout->addStretch(1);
    layout->addWidget(current);
    return row;
}

// --- Looking controls up ----------------------------------------------------

QSlider* TOptionsForm::Track_Bar(TNumber_Option option) const {
    // Number_Controls holds plain widgets, so the cast is right only if the table says that the
    // option has a track bar. The kind is therefore tested first, and another option gives null.
    // Spin_Edit and Radio_Frame work the same way.
    return Number_Row(option).Control == TNumber_Control::Track_Bar
               ? static_cast<QSlider*>(Number_Controls[static_cast<std::size_t>(option)])
               : nullptr;
}

QSpinBox* TOptionsForm::Spin_Edit(TNumber_Option option) const {
    return Number_Row(option).Control == TNumber_Control::Spin_Edit
               ? static_cast<QSpinBox*>(Number_Controls[static_cast<std::size_t>(option)])
               : nullptr;
}

QButtonGroup* TOptionsForm::Radio_Group(TNumber_Option option) const {
    return Radio_Groups[static_cast<std::size_t>(option)];
}

QGroupBox* TOptionsForm::Radio_Frame(TNumber_Option option) const {
    return Number_Row(option).Control == TNumber_Control::Radio_Group
               ? static_cast<QGroupBox*>(Number_Controls[static_cast<std::size_t>(option)])
               : nullptr;
}

// Translates the model's names for parts of the dialog into widgets. Refresh uses the result
// without testing it, so a new enumerator needs a case here; the null at the end is only for
// values without one.
QWidget* TOptionsForm::Dialog_Control(TDialog_Control control) const {
    switch (control) {
        case TDialog_Control::LimitLabel:
            return Limit_Label;
        case TDialog_Control::StandardHTMLGroup:
            return Standard_HTML_Group;
        case TDialog_Control::ExtensionHTMLGroup:
            return Extension_HTML_Group;
        case TDialog_Control::FindBrowser2:
            return Find_Button(TProgram::Browser2);
        case TDialog_Control::ResetBrowser2:
            return Reset_Button(TProgram::Browser2);
    }
    return nullptr;
}

// --- Following the model ------------------------------------------------------

void TOptionsForm::Options_Changed_Here(const TOptions_Change& change) {
    // Everything is refreshed whatever the change was, because one option may decide whether
    // controls of others are available. Refresh also comes before the signals below, so that their
    // receivers find the form up to date.
    Refresh();
    switch (change.Kind) {
        case TOptions_Change_Kind::Editor_Font:
            emit Apply_Editor_Font(Editor_QFont(Options_Model.Editor_Font()));
            break;
        case TOptions_Change_Kind::Reporting_Enabled:
            emit Reporting_Enabled_Changed(Options_Model.Reporting_Enabled());
            break;
        // The remaining kinds need nothing beyond Refresh. They are listed instead of covered by a
        // default, so that a compiler can point out a new kind.
        case TOptions_Change_Kind::Check_Box:
        case TOptions_Change_Kind::Number:
        case TOptions_Change_Kind::Program_Path:
        case TOptions_Change_Kind::Common_Links:
        case TOptions_Change_Kind::History:
        case TOptions_Change_Kind::Last_Directory:
        case TOptions_Change_Kind::Site_Root:
            break;
    }
}

void TOptionsForm::Refresh() {
    // A single copy of the values, so that the controls filled from it agree with each other.
    // Availability, common links and editor font are asked for separately; if another thread
    // changes the model in between, its report leads to another Refresh.
    const TOption_Values values = Options_Model.Values();

    for (std::size_t i = 0; i < Check_Box_Count; ++i) {
        QCheckBox* box = Check_Boxes[i];
        // A box that no page shows, such as TraverseHTTP, has no control.
        if (box == nullptr) continue;
        // Unblocked, setChecked would emit toggled and write the value back to the model from
        // within the handling of the model's own change.
        const QSignalBlocker blocker(box);
        box->setChecked(values.Checks[i]);
        box->setEnabled(Options_Model.Available(static_cast<TCheck_Box>(i)));
    }

    for (const TNumber_Row& row : Number_Table) {
        const auto index = static_cast<std::size_t>(row.Option);
        const std::int32_t value = values.Numbers[index];
        // Every option in Number_Table must have been given a control by one of the pages, since
        // it is used below without a test.
        QWidget* control = Number_Controls[index];
        switch (row.Control) {
            case TNumber_Control::Track_Bar: {
                auto* slider = static_cast<QSlider*>(control);
                const QSignalBlocker blocker(slider);
                if (slider->value() != value) slider->setValue(value);
                break;
            }
            case TNumber_Control::Spin_Edit: {
                auto* spin = static_cast<QSpinBox*>(control);
                const QSignalBlocker blocker(spin);
                // The comparison matters while the user types: each keystroke reaches the model
                // and comes back here, and setting the same value again would rewrite the text
                // under the cursor.
                if (spin->value() != value) spin->setValue(value);
                break;
            }
            case TNumber_Control::Radio_Group: {
                QButtonGroup* group = Radio_Groups[index];
                // The group finds the button by its id, the item's index. A value without an item,
                // for example a negative one, gives null and leads to the branch that clears the
                // choice.
                if (QAbstractButton* chosen = group->button(value)) {
                    if (!chosen->isChecked()) chosen->setChecked(true);
                } else if (QAbstractButton* checked = group->checkedButton()) {
                    // No item chosen: an exclusive group cannot uncheck its
                    // last button by itself.
                    group->setExclusive(false);
                    checked->setChecked(false);
                    group->setExclusive(true);
                }
                break;
            }
        }
        // Set after the value, so a control that is not available still shows what its option
        // holds.
        control->setEnabled(Options_Model.Available(row.Option));
    }
    Explore_Level->setText(
        To_QString(TOptions::Level_Label(values.Numbers[static_cast<std::size_t>(TNumber_Option::Depth)])));
    Expand_Level->setText(
        To_QString(TOptions::Level_Label(values.Numbers[static_cast<std::size_t>(TNumber_Option::Expand)])));
    if (Site_Root->text() != To_QString(values.Site_Root)) Site_Root->setText(To_QString(values.Site_Root));

    for (std::size_t i = 0; i < Program_Count; ++i) {
        const QString path = To_QString(values.Program_Paths[i]);
        if (Program_Edits[i]->text() != path) {
            Program_Edits[i]->setText(path);
            // setText leaves the cursor at the end, which would show only the tail of a long path.
            // Moving it to 0 shows the beginning.
            Program_Edits[i]->setCursorPosition(0);
        }
        Program_Edits[i]->setEnabled(Options_Model.Available(static_cast<TProgram>(i)));
    }
    // These parts belong to no option of their own, so the loops above do not reach them. The two
    // buttons of the second browser are among them, while its path field was handled with the
    // other programs. A new TDialog_Control must be added to this list as well.
    for (TDialog_Control control :
         {TDialog_Control::LimitLabel, TDialog_Control::StandardHTMLGroup,
          TDialog_Control::ExtensionHTMLGroup, TDialog_Control::FindBrowser2, TDialog_Control::ResetBrowser2})
        Dialog_Control(control)->setEnabled(Options_Model.Available(control));

    Refresh_Common_Links();
    Show_Font_Sample();
    Show_Reporting(values.Reporting_Enabled);
}

void TOptionsForm::Refresh_Common_Links() {
    const std::vector<std::string> links = Options_Model.Common_Links();
    // Compares the count first, then the texts in order, and stops at the first difference.
    // Refresh runs after every change of any option, and rebuilding an unchanged list would each
    // time lose the user's selection and scroll position.
    bool same = static_cast<std::size_t>(Common_Links->count()) == links.size();
    for (std::size_t i = 0; same && i < links.size(); ++i)
        same = Common_Links->item(static_cast<int>(i))->text() == To_QString(links[i]);
    if (!same) {
        const QSignalBlocker blocker(Common_Links);
        Common_Links->clear();
        for (const std::string& link : links) Common_Links->addItem(To_QString(link));
    }
    // Done in every case, because a rebuild clears the selection while the list's signals are
    // blocked.
    Remove_Common_Link->setEnabled(!Common_Links->selectedItems().isEmpty());
}

void TOptionsForm::Show_Reporting(bool on) {
    // A page whose reporting is off can still be looked at; its controls
    // cannot be used.
    for (TOptions_Page page : {TOptions_Page::HTML, TOptions_Page::Browsers, TOptions_Page::Time}) {
        // Qt keeps a child's own enabled setting apart from its parent's. Disabling the content
        // greys all its controls, and enabling it again brings back just those that Refresh left
        // enabled.
        Page_Contents[static_cast<std::size_t>(page)]->setEnabled(on);
    }
    for (QLabel* warning : Warnings) warning->setHidden(on);
}

void TOptionsForm::Show_Font_Sample() {
    const TEditor_Font font = Options_Model.Editor_Font();
    // Skips the work while the font is the same, so that the sample does not jump back to its
    // start on every Refresh. Font_Shown covers the first call, when the untouched Shown_Font
    // might happen to equal the model's font.
    if (Font_Shown && font == Shown_Font) return;
    Shown_Font = font;
    Font_Shown = true;
    const QFont qt_font = Editor_QFont(font);
    Editor_Font_Display->setFont(qt_font);
    Editor_Font_Display->setPlainText(Font_Sample_Text(qt_font.family()));
}

void TOptionsForm::Update_Common_Links_Menu() {
    Remove_Link_Action->setEnabled(!Common_Links->selectedItems().isEmpty());
    Clear_Links_Action->setEnabled(Common_Links->count() > 0);
}

// --- Showing and closing ------------------------------------------------------

void TOptionsForm::Show_Form() {
    // Brings the form back at its normal size even if it was minimised or maximised. When it is
    // already visible, the calls only bring it to the front; raising and activating come after
    // show() because they need a visible window.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)));
    show();
    raise();
    activateWindow();
}

// Reports a failure to the user itself and returns false, so callers need only decide whether to
// stay open. Exceptions not derived from std::exception pass through.
bool TOptionsForm::Save() {
    try {
        Options_Model.Save_Options();
        return true;
    } catch (const std::exception& error) {
        Show_Error("", error.what());
        return false;
    }
}

bool TOptionsForm::Close_Form() {
    // Writes the file only when something differs. If the writing fails, the form stays open with
    // the user's settings and the caller gets false.
    if (Options_Model.Options_Changed() && !Save()) return false;
    // The qualified name is essential: this class's own reject() calls Close_Form, and an
    // unqualified call would recurse without end.
    QDialog::reject();
    return true;
}

// Esc and the window's close box both arrive here, so they keep and save the changes, unlike the
// Cancel button. After a failed save the form is still visible, and QDialog then ignores the close
// event.
void TOptionsForm::reject() { Close_Form(); }

// Qt passes a status tip up from the widget under the pointer no further than its window. Since
// that is this dialog, the text is handed on as a signal. When the pointer leaves the widget an
// empty tip arrives, with which the receiver can clear its line.
bool TOptionsForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        emit Status_Hint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// --- Buttons ------------------------------------------------------------------

void TOptionsForm::Set_Reporting_Enabled(bool on) { Options_Model.Set_Reporting_Enabled(on); }

// The result is not needed, since the form stays open either way and Save has already reported a
// failure.
void TOptionsForm::SaveBtnClick() { Save(); }

// There is no Refresh here: the controls follow through the changes the model reports.
void TOptionsForm::RestoreOptionsClick() { Load_Options_And_Tell(Options_Model); }

void TOptionsForm::OKBtnClick() {
    // Unlike Close_Form, this saves even if nothing has changed. A failed save keeps the form
    // open.
    if (Save()) QDialog::accept();
}

// Changes have already reached the model, so discarding them means loading the file again. The
// result is the state last saved, which includes anything stored with the Save button since the
// form was opened. The form closes even if loading had something to tell.
void TOptionsForm::CancelBtnClick() {
    Load_Options_And_Tell(Options_Model);
    // Calls the base class directly, because this class's reject() would go through Close_Form and
    // could save.
    QDialog::reject();
}

void TOptionsForm::HelpBtnClick() { emit Help_Requested(); }

void TOptionsForm::FindProgramClick(TProgram program) {
    const TProgram_Controls& names = Program_Controls[static_cast<std::size_t>(program)];
    QFileDialog chooser(this, To_QString(names.Chooser_Title), QString::fromUtf8(Program_Start_Folder));
    chooser.setObjectName(QStringLiteral("ProgramChooser"));
    // The proxy model set below works only in Qt's own file dialog; a native one would ignore it
    // and list every file.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QString::fromUtf8(Program_Filter));
    // The chooser is the filter's parent and deletes it on return. The chooser also connects the
    // filter to its file system model, which filterAcceptsRow relies on.
    chooser.setProxyModel(new TExecutable_Filter(&chooser));
    if (chooser.exec() != QDialog::Accepted) return;
    const QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty()) return;
    // Only the model is told. The path field is filled by the Refresh that follows its report.
    Options_Model.Set_Program_Path(program, To_Std(chosen.first()));
}

void TOptionsForm::ResetProgramClick(TProgram program) { Options_Model.Reset_Program_Path(program); }

void TOptionsForm::SelectEditorFontClick() {
    TEditor_Font_Chooser chooser(Options_Model.Editor_Font(), this);
    // Cancelling leaves the model untouched. After OK, the sample on the page and the
    // Apply_Editor_Font signal both follow from the model's report of the new font.
    if (chooser.exec() != QDialog::Accepted) return;
    Options_Model.Set_Editor_Font(chooser.Chosen_Font());
}

void TOptionsForm::RemoveCommonLinkClick() {
    const int row = Common_Links->currentRow();
    // A list can have a current row with nothing selected, so both are tested. Otherwise the menu
    // action could remove an entry that is not highlighted.
    if (row < 0 || Common_Links->selectedItems().isEmpty()) return;
    // The row serves as the index in the model's list, which is right because Refresh_Common_Links
    // fills the widget in the model's order. Sorting the widget would break this.
    Options_Model.Remove_Common_Link(static_cast<std::size_t>(row));
}

void TOptionsForm::AddCommonLinkClick() {
    QFileDialog chooser(this, QStringLiteral("Select a file to add to the Common Links List..."),
                        To_QString(Options_Model.Working_Directory()));
    chooser.setObjectName(QStringLiteral("CommonLinkChooser"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files may be chosen at once; each is then added by a call of its own.
    chooser.setFileMode(QFileDialog::ExistingFiles);
    if (chooser.exec() != QDialog::Accepted) return;
    // Paths keep their letter case: file names on this system are case
    // sensitive.
    for (const QString& file : chooser.selectedFiles()) Options_Model.Add_Common_Link(To_Std(file));
}

void TOptionsForm::FindSiteRootClick() {
    // The chooser opens in the present root, or in the working directory when no root is set.
    const std::string current = Options_Model.Site_Root();
    QFileDialog chooser(this, QStringLiteral("Select the root folder of the site..."),
                        To_QString(current.empty() ? Options_Model.Working_Directory() : current));
    chooser.setObjectName(QStringLiteral("SiteRootChooser"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::Directory);
    // Has an effect only in Directory mode, which is set just above.
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    // A chosen folder is never empty text, so this button cannot take the root away again;
    // emptying the field does that.
    Options_Model.Set_Site_Root(To_Std(chooser.selectedFiles().front()));
}

void TOptionsForm::ClearCommonLinksClick() {
    // Removing a single link happens without a question, but this drops the whole list and asks
    // first. Any answer that Confirm does not return as true leaves the list as it is.
    if (Confirm("", "Clear the Common Links list ?")) Options_Model.Clear_Common_Links();
}

}  // namespace brindle
