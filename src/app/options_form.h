// The options dialog "Brindle Options": a non-modal window that stays on top
// of the others and shows the options in force on nine pages, with the
// buttons that save them to the options file, restore them from it, close the
// dialog and ask for help.
//
// The dialog is a view of a TOptions model and holds no option of its own:
// every control shows a value of the model and hands the user's changes to
// it, and the dialog refreshes itself from the model's listener. The rules
// that tie the check boxes together, which controls are available, the level
// labels and the changed mark all live in the model, so that a change made by
// another window (a common link marked from the site window, the frame's
// "Disable All Reporting" box) or by loading the file shows here at once.
//
// The dialog does not open the help page or the annotated editors itself: it
// asks the frame through its signals.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

#include "options/options.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QEvent;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace brindle {

/// The pages of the options dialog, in the order of their tabs.
enum class TOptions_Page : std::uint8_t {
    Explore,
    View,
    Common_Links,
    HTML,
    Browsers,
    Standards,
    Time,
    Applications,
    Brindle,
};
inline constexpr std::size_t Options_Page_Count = 9;

/// Where the program choosers start: the folder of the system's programs.
inline constexpr const char* Program_Start_Folder = "/usr/bin";
/// The file type of the program choosers, which list executable files only.
inline constexpr const char* Program_Filter = "Programs (*)";

/// The editor font as a Qt font: family, point size and style.
QFont Editor_QFont(const TEditor_Font& font);

/// A Qt font as an editor font (the size in points; a font sized in pixels
/// takes the point size it shows at).
TEditor_Font Editor_Font_Of(const QFont& font);

/// The five lines the font sample shows for a font of the family `family`.
QString Font_Sample_Text(const QString& family);

/// The chooser of the editor font: a family of the Latin writing system
/// that is installed, a size of Min_Font_Size to Max_Font_Size points and
/// the style. Sizes outside that range cannot be entered.
class TEditor_Font_Chooser final : public QDialog {
    Q_OBJECT
public:
    /// A chooser that starts with `font`.
    explicit TEditor_Font_Chooser(const TEditor_Font& font, QWidget* parent = nullptr);

    /// The font as the chooser shows it now.
    TEditor_Font Chosen_Font() const;

    QFontComboBox* Family_Box() const { return Family; }
    QSpinBox* Size_Box() const { return Size; }

private:
    void Show_Sample();

    QFontComboBox* Family = nullptr;
    QSpinBox* Size = nullptr;
    QCheckBox* Bold = nullptr;
    QCheckBox* Italic = nullptr;
    QCheckBox* Underline = nullptr;
    QCheckBox* Strike_Out = nullptr;
    QLineEdit* Sample = nullptr;
};

/// The options dialog. Created hidden; the frame shows it with Show_Form and
/// keeps it until the program ends. Every control carries the name of its
/// option or control as its object name ("Depth", "ReportHTMLErrors",
/// "ExploreLevelLabel", "Warning1", "OKBtn", ...).
class TOptionsForm final : public QDialog {
    Q_OBJECT
public:
    /// The dialog of `options`, which must outlive it.
    explicit TOptionsForm(TOptions& options, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    /// The options the dialog shows.
    TOptions& Model() const { return Options_Model; }

    /// Shows the dialog at its normal size (restoring it when minimised)
    /// and brings it to the front.
    void Show_Form();

    /// Closes the dialog as its close box does: saves the options first
    /// when they changed since the last save, then hides the dialog. A save
    /// that fails is reported and leaves the dialog open. True when the
    /// dialog is hidden now. The frame calls this before it closes itself.
    bool Close_Form();

    QTabWidget* Pages() const { return Page_Tabs; }
    /// The page's widget inside the tab widget.
    QWidget* Page(TOptions_Page page) const { return Page_Widgets[static_cast<std::size_t>(page)]; }

    /// The check box of an option; null for TraverseHTTP, which has none.
    QCheckBox* Check_Box(TCheck_Box box) const { return Check_Boxes[static_cast<std::size_t>(box)]; }
    /// The track bar of Depth or Expand, else null.
    QSlider* Track_Bar(TNumber_Option option) const;
    /// The spin edit of ErrorLimit or LoadTime, else null.
    QSpinBox* Spin_Edit(TNumber_Option option) const;
    /// The buttons of a radio group (id = item index), else null.
    QButtonGroup* Radio_Group(TNumber_Option option) const;
    /// The box that frames a radio group, else null.
    QGroupBox* Radio_Frame(TNumber_Option option) const;
    /// The read-only field of a program path.
    QLineEdit* Program_Edit(TProgram program) const {
        return Program_Edits[static_cast<std::size_t>(program)];
    }
    /// The button that shows the program chooser.
    QPushButton* Find_Button(TProgram program) const {
        return Find_Buttons[static_cast<std::size_t>(program)];
    }
    /// The button that resets the program to the desktop's program.
    QPushButton* Reset_Button(TProgram program) const {
        return Reset_Buttons[static_cast<std::size_t>(program)];
    }
    /// Shows the chooser of a program (executable files, starting in
    /// Program_Start_Folder); on OK the program's path becomes the file
    /// chosen. A cancelled chooser changes nothing.
    void FindProgramClick(TProgram program);
    /// Sets the program's path to the desktop's program for ".html" files.
    void ResetProgramClick(TProgram program);

    /// The widget of a control that has no value of its own.
    QWidget* Dialog_Control(TDialog_Control control) const;
    /// Warning1 to Warning4 ("Reporting functions are currently disabled").
    QLabel* Warning(int number) const { return Warnings.at(static_cast<std::size_t>(number - 1)); }
    QLabel* Explore_Level_Label() const { return Explore_Level; }
    /// The field of the site's root folder and the button that chooses it.
    QLineEdit* Site_Root_Edit() const { return Site_Root; }
    QPushButton* Find_Site_Root_Button() const { return Find_Site_Root; }
    /// Shows a folder chooser; on OK the site root becomes the folder chosen.
    void FindSiteRootClick();
    QLabel* Expand_Level_Label() const { return Expand_Level; }
    QListWidget* Common_Links_List() const { return Common_Links; }
    QPushButton* Remove_Common_Link_Button() const { return Remove_Common_Link; }
    /// The pop-up menu of the common links list and its actions.
    QMenu* Common_Links_Menu() const { return Links_Menu; }
    QAction* Remove_Action() const { return Remove_Link_Action; }
    QAction* Add_Common_Link_Action() const { return Add_Link_Action; }
    QAction* Clear_Common_Links_Action() const { return Clear_Links_Action; }
    QPlainTextEdit* Font_Display() const { return Editor_Font_Display; }
    QPushButton* Select_Font_Button() const { return Select_Editor_Font; }

signals:
    /// The editor font changed: the frame hands it to every open editor.
    void Apply_Editor_Font(const QFont& font);
    /// The reporting switch of the options changed (from the frame's box,
    /// or anywhere else).
    void Reporting_Enabled_Changed(bool on);
    /// The Help button: the frame opens the help page on the options.
    void Help_Requested();
    /// The long hint of the control under the mouse, for a status bar;
    /// empty when it leaves the control.
    void Status_Hint(const QString& hint);

public slots:
    /// Turns all reporting on or off in the options; the dialog follows
    /// through the model's listener. The frame's "Disable All Reporting"
    /// box calls this with the opposite of its state.
    void Set_Reporting_Enabled(bool on);

    /// Saves the options; the dialog stays open.
    void SaveBtnClick();
    /// Reloads the options from the file; the dialog stays open.
    void RestoreOptionsClick();
    /// Saves the options and closes; a failed save leaves the dialog open.
    void OKBtnClick();
    /// Reloads the options from the file and closes.
    void CancelBtnClick();
    /// Asks the frame for the help page.
    void HelpBtnClick();

    /// Shows the font chooser; on OK the editor font becomes the font chosen.
    void SelectEditorFontClick();
    /// Removes the selected common link, if any.
    void RemoveCommonLinkClick();
    /// Shows the chooser of files to mark as common links and adds each file
    /// chosen, its path as it is.
    void AddCommonLinkClick();
    /// Asks first, then empties the common links list.
    void ClearCommonLinksClick();

    /// The close box and Esc: as Close_Form.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void Build_Pages();
    QWidget* Build_Explore_Page();
    QWidget* Build_View_Page();
    QWidget* Build_Common_Links_Page();
    QWidget* Build_HTML_Page();
    QWidget* Build_Browsers_Page();
    QWidget* Build_Standards_Page();
    QWidget* Build_Time_Page();
    QWidget* Build_Applications_Page();
    QWidget* Build_Brindle_Page();
    QWidget* Build_Buttons();
    /// A page: its content, then at the foot its warning (0 for none) and note.
    QWidget* Page_Of(TOptions_Page which, QWidget* content, const char* note, int warning_number);

    QCheckBox* Make_Check_Box(TCheck_Box box);
    QSlider* Make_Track_Bar(TNumber_Option option);
    QSpinBox* Make_Spin_Edit(TNumber_Option option);
    QGroupBox* Make_Radio_Group(TNumber_Option option);
    QWidget* Make_Program_Row(TProgram program);

    /// Runs on the window thread for every change the model reports.
    void Options_Changed_Here(const TOptions_Change& change);
    /// Sets every control's value and availability from the model.
    void Refresh();
    void Refresh_Common_Links();
    void Show_Reporting(bool on);
    void Show_Font_Sample();
    void Update_Common_Links_Menu();
    /// Saves the options, reporting a failure. True when saved.
    bool Save();

    TOptions& Options_Model;
    TOptions::TListener_Id Listener = 0;

    QTabWidget* Page_Tabs = nullptr;
    std::array<QWidget*, Options_Page_Count> Page_Widgets{};
    /// The part of each page that the reporting switch makes unusable.
    std::array<QWidget*, Options_Page_Count> Page_Contents{};
    std::array<QCheckBox*, Check_Box_Count> Check_Boxes{};
    std::array<QWidget*, Number_Option_Count> Number_Controls{};
    std::array<QButtonGroup*, Number_Option_Count> Radio_Groups{};
    std::array<QLineEdit*, Program_Count> Program_Edits{};
    std::array<QPushButton*, Program_Count> Find_Buttons{};
    std::array<QPushButton*, Program_Count> Reset_Buttons{};
    std::array<QLabel*, 4> Warnings{};
    QLabel* Explore_Level = nullptr;
    QLineEdit* Site_Root = nullptr;
    QPushButton* Find_Site_Root = nullptr;
    QLabel* Expand_Level = nullptr;
    QLabel* Limit_Label = nullptr;
    QGroupBox* Standard_HTML_Group = nullptr;
    QGroupBox* Extension_HTML_Group = nullptr;
    QListWidget* Common_Links = nullptr;
    QPushButton* Remove_Common_Link = nullptr;
    QMenu* Links_Menu = nullptr;
    QAction* Remove_Link_Action = nullptr;
    QAction* Add_Link_Action = nullptr;
    QAction* Clear_Links_Action = nullptr;
    QPushButton* Select_Editor_Font = nullptr;
    QPlainTextEdit* Editor_Font_Display = nullptr;
    /// The font the sample shows, so that an unchanged font is not redrawn.
    TEditor_Font Shown_Font;
    bool Font_Shown = false;
};

}  // namespace brindle
