/*
 * Turns the four message calls into requests for whichever presenter is installed. Each call picks
 * a constant row with its kind, buttons and fallback caption, and goes through Show to
 * Message_Box, which fetches the presenter and returns its answer. The installed presenter is
 * shared by the whole process, so it is read and replaced under one mutex.
 */
#include "messages/message_boxes.h"

#include <mutex>
#include <utility>

#include "core/notice.h"

namespace brindle {
namespace {

/// How each of the four message functions shows its message.
struct TMessage_Function_Row {
    std::string_view Default_Caption;
    TMessage_Kind Kind;
    TMessage_Buttons Buttons;
};

constexpr TMessage_Buttons OK_Only = Button_Bit(TMessage_Button::OK);
// Yes is bit 0 and No is bit 1, so the set is 1 | 2 = 3.
constexpr TMessage_Buttons Yes_No = Button_Bit(TMessage_Button::Yes) | Button_Bit(TMessage_Button::No);

// clang-format off
constexpr TMessage_Function_Row Information_Row  = {"Information",    TMessage_Kind::Information,  OK_Only};
constexpr TMessage_Function_Row Warning_Row      = {"Warning",        TMessage_Kind::Warning,      OK_Only};
constexpr TMessage_Function_Row Error_Row        = {"Error",          TMessage_Kind::Error,        OK_Only};
constexpr TMessage_Function_Row Confirmation_Row = {"Are you sure ?", TMessage_Kind::Confirmation, Yes_No};
// clang-format on

TMessage_Result Show(const TMessage_Function_Row& row, std::string_view caption, std::string_view text) {
    // The fallback is chosen here because Message_Box does not replace an empty caption.
    return Message_Box(caption.empty() ? row.Default_Caption : caption, text, row.Kind, row.Buttons, 0);
}

// The installed presenter; null means the standard-error default. Message_Box
// takes its own reference under the lock and presents outside it, so a slow
// or modal presenter never blocks Set_Message_Presenter and is never
// destroyed while it is presenting.
constinit std::mutex Presenter_Lock;
constinit std::shared_ptr<TMessage_Presenter> Installed_Presenter;

TMessage_Presenter& Default_Presenter() {
    // Built on first use, which C++ makes safe when several threads arrive at once.
    static TStream_Presenter presenter(stderr);
    return presenter;
}

}  // namespace

TMessage_Result TStream_Presenter::Present(const TMessage_Request& request) {
    Write_Notice_Line(Stream, request.Caption, request.Text);
    // A box with only OK returns OK; one with Yes and No has no Cancel, so it returns No.
    return Unattended_Result(request.Buttons);
}

std::shared_ptr<TMessage_Presenter> Set_Message_Presenter(std::shared_ptr<TMessage_Presenter> presenter) {
    const std::lock_guard<std::mutex> lock(Presenter_Lock);
    // The parameter now holds the old presenter, and returning it leaves its release to the
    // caller, after the lock is gone.
    std::swap(presenter, Installed_Presenter);
    return presenter;
}

TMessage_Result Message_Box(std::string_view caption, std::string_view text, TMessage_Kind kind,
                            TMessage_Buttons buttons, int help_context) {
    std::shared_ptr<TMessage_Presenter> presenter;
    {
        const std::lock_guard<std::mutex> lock(Presenter_Lock);
        presenter = Installed_Presenter;
    }
    // The request owns copies of both texts, so it does not depend on the caller's views.
    const TMessage_Request request{std::string(caption), std::string(text), kind, buttons, help_context};
    return presenter ? presenter->Present(request) : Default_Presenter().Present(request);
}

void Show_Information(std::string_view caption, std::string_view text) {
    Show(Information_Row, caption, text);
}

void Show_Warning(std::string_view caption, std::string_view text) { Show(Warning_Row, caption, text); }

void Show_Error(std::string_view caption, std::string_view text) { Show(Error_Row, caption, text); }

bool Confirm(std::string_view caption, std::string_view text) {
    // Any other result, such as Cancel from a closed dialog, counts as a refusal.
    return Show(Confirmation_Row, caption, text) == TMessage_Result::Yes;
}

}  // namespace brindle
