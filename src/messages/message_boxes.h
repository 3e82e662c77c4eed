// The program's own messages to the user: information, warning, error and a
// yes/no confirmation, each with a caption that falls back to a fixed one.
//
// The core never opens a window. Every message is handed, as a
// TMessage_Request, to the presenter installed for the process: the desktop
// application installs one that shows its modal dialog, the command-line
// checker and the default write to standard error and answer as Esc would,
// and tests install one that records and answers as told. The model here
// (kinds, buttons, results, default and cancel buttons) is what the dialog
// builds on.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

/// What a message is about; the dialog shows the matching standard icon.
enum class TMessage_Kind : std::uint8_t {
    Warning,       ///< exclamation
    Error,         ///< stop (hand)
    Information,   ///< information (asterisk)
    Confirmation,  ///< question mark
    Custom,        ///< no icon
};

/// Dialog buttons, in the order in which they appear from left to right.
enum class TMessage_Button : std::uint8_t { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, Help };
inline constexpr std::size_t Message_Button_Count = 9;

/// The result of the button that closed the dialog.
enum class TMessage_Result : std::uint8_t {
    None = 0,  ///< the Help button: it shows help and leaves the dialog open
    OK = 1,
    Cancel = 2,  ///< also the result of closing the dialog by its close box
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
};

/// A set of buttons, bit n for TMessage_Button value n.
using TMessage_Buttons = std::uint16_t;

constexpr TMessage_Buttons Button_Bit(TMessage_Button button) {
    return static_cast<TMessage_Buttons>(1u << static_cast<unsigned>(button));
}
constexpr bool Has_Button(TMessage_Buttons buttons, TMessage_Button button) {
    return (buttons & Button_Bit(button)) != 0;
}

struct TMessage_Button_Row {
    TMessage_Button Button;
    std::string_view Caption;  ///< "&" marks the accelerator letter
    TMessage_Result Result;
};

// clang-format off
/// Every button with its caption and result, in left-to-right order.
inline constexpr std::array<TMessage_Button_Row, Message_Button_Count> Message_Button_Table = {{
    {TMessage_Button::Yes,    "&Yes",    TMessage_Result::Yes},
    {TMessage_Button::No,     "&No",     TMessage_Result::No},
    {TMessage_Button::OK,     "OK",      TMessage_Result::OK},
    {TMessage_Button::Cancel, "Cancel",  TMessage_Result::Cancel},
    {TMessage_Button::Abort,  "&Abort",  TMessage_Result::Abort},
    {TMessage_Button::Retry,  "&Retry",  TMessage_Result::Retry},
    {TMessage_Button::Ignore, "&Ignore", TMessage_Result::Ignore},
    {TMessage_Button::All,    "&All",    TMessage_Result::All},
    {TMessage_Button::Help,   "&Help",   TMessage_Result::None},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Message_Button_Table.size(); ++i)
            if (static_cast<std::size_t>(Message_Button_Table[i].Button) != i) return false;
        return true;
    }(),
    "button rows must be in TMessage_Button order");

/// The row of a button.
constexpr const TMessage_Button_Row& Button_Row(TMessage_Button button) {
    return Message_Button_Table[static_cast<std::size_t>(button)];
}

/// The button that Enter presses: OK when present, else Yes, else Retry.
constexpr std::optional<TMessage_Button> Default_Button(TMessage_Buttons buttons) {
    for (TMessage_Button button : {TMessage_Button::OK, TMessage_Button::Yes, TMessage_Button::Retry})
        if (Has_Button(buttons, button)) return button;
    return std::nullopt;
}

/// The button that Esc presses: Cancel when present, else No, else OK.
constexpr std::optional<TMessage_Button> Cancel_Button(TMessage_Buttons buttons) {
    for (TMessage_Button button : {TMessage_Button::Cancel, TMessage_Button::No, TMessage_Button::OK})
        if (Has_Button(buttons, button)) return button;
    return std::nullopt;
}

/// The answer of a box that nobody can see: the result of its cancel button,
/// or Cancel (the close box) when it has none.
constexpr TMessage_Result Unattended_Result(TMessage_Buttons buttons) {
    const std::optional<TMessage_Button> button = Cancel_Button(buttons);
    return button ? Button_Row(*button).Result : TMessage_Result::Cancel;
}

/// One message to put in front of the user.
struct TMessage_Request {
    std::string Caption;
    std::string Text;
    TMessage_Kind Kind = TMessage_Kind::Custom;
    TMessage_Buttons Buttons = 0;
    int Help_Context = 0;  ///< 0 for none
};

/// Shows messages and returns the result of the button pressed. Present is
/// called on whichever thread raised the message; an implementation that
/// needs a particular thread must arrange that itself.
class TMessage_Presenter {
public:
    virtual ~TMessage_Presenter() = default;
    virtual TMessage_Result Present(const TMessage_Request& request) = 0;
};

/// Writes "caption: text" and a line end to a stream and answers as Esc
/// would (see Unattended_Result), so a confirmation is answered No.
class TStream_Presenter final : public TMessage_Presenter {
public:
    /// The stream is not owned and must outlive the presenter.
    explicit TStream_Presenter(std::FILE* stream) : Stream(stream) {}
    TMessage_Result Present(const TMessage_Request& request) override;

private:
    std::FILE* Stream;
};

/// Installs the presenter for the whole process and returns the one it
/// replaces (null when that was the default). Null installs the default,
/// which writes to standard error. Safe to call from any thread; a message
/// being shown while the presenter is replaced finishes with the old one.
std::shared_ptr<TMessage_Presenter> Set_Message_Presenter(std::shared_ptr<TMessage_Presenter> presenter);

/// Hands a message to the installed presenter and returns its result. The
/// caption is used as given.
TMessage_Result Message_Box(std::string_view caption, std::string_view text, TMessage_Kind kind,
                            TMessage_Buttons buttons, int help_context);

/// An OK box of kind information; an empty caption gives "Information".
void Show_Information(std::string_view caption, std::string_view text);

/// An OK box of kind warning; an empty caption gives "Warning".
void Show_Warning(std::string_view caption, std::string_view text);

/// An OK box of kind error; an empty caption gives "Error".
void Show_Error(std::string_view caption, std::string_view text);

/// A Yes/No box of kind confirmation; an empty caption gives "Are you sure ?".
/// True exactly when Yes was pressed.
bool Confirm(std::string_view caption, std::string_view text);

}  // namespace brindle
