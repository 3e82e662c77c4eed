// A general log of messages about one text. A message has a level, a severity
// label and a text; a located message also has the first and last character
// of the stretch it is about. The log keeps its counts per level equal to its
// messages, stops taking messages at a limit (adding one notice that it
// stopped), drops a located message that repeats the one just before it, can
// be copied and sorted by position, and renders its counts as a summary.
//
// Messages are immutable and shared: a copy of a log holds the same message
// objects, so copies are cheap and each keeps alive what it shows. The log
// itself has no lock; it is written by one thread and read afterwards.
//
// This module also holds Exception_Notice, what the user is told of an
// exception that the engine caught and carried on after.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/notice.h"
#include "core/text_position.h"
#include "inspection/inspection_settings.h"

namespace brindle {

/// Message levels. Informational is used only by the notice that a log is full.
enum class TMessage_Level : std::uint8_t { System = 0, Error = 1, Warning = 2, Hint = 3, Informational = 4 };
inline constexpr std::size_t Message_Level_Count = 5;

struct TMessage_Level_Row {
    std::string_view Label;       ///< the severity label of the level ("Level_Names")
    std::string_view Counted_As;  ///< the word of the summary; empty: never shown
};

// clang-format off
/// Labels and summary words of the levels, indexed by level.
inline constexpr std::array<TMessage_Level_Row, Message_Level_Count> Message_Level_Table = {{
    /* System        */ {"SYSTEM",  ""},
    /* Error         */ {"Error",   " Error"},
    /* Warning       */ {"Warning", " Warning"},
    /* Hint          */ {"Style",   " Hint"},
    /* Informational */ {"",        " Informational"},
}};
// clang-format on

static_assert(Message_Level_Count <= Level_Switch_Count, "every level needs a level switch");

/// The severity label of a level ("SYSTEM", "Error", "Warning", "Style"; empty for Informational).
constexpr std::string_view Level_Name(TMessage_Level level) {
    return Message_Level_Table[static_cast<std::size_t>(level)].Label;
}

/// The word that counts system messages in a summary.
inline constexpr std::string_view System_Counted_As = " System message";

/// The severity of the notice that a log adds when it fills up, if the
/// message that found it full came through Log; through Log_At it is empty.
inline constexpr std::string_view Discard_Notice_Severity = "contd.";
/// The labels of the composed messages that are no level's label.
inline constexpr std::string_view Browser_Severity = "Browser";
inline constexpr std::string_view Time_Severity = "Time";
inline constexpr std::string_view Discard_Notice_Text =
    "  ...further messages were discarded (max. reached).";

class TLocated_Logged_Message;

/// What a message is, as a number: a kind of the inspection catalogue or one
/// of the composed messages (html_error_log.h). No_Kind for a message logged
/// without one (a SYSTEM message, the notice that a log is full).
using TKind_Code = std::uint8_t;
inline constexpr TKind_Code No_Kind = 0xFF;

/// The label as text that lives as long as the program: the levels' labels
/// and the words of the composed messages are constants; any other label is
/// kept once, the first time it is asked for.
std::string_view Lasting_Label(std::string_view label);

/// An unlocated message.
class TLogged_Message {
public:
    TLogged_Message(TMessage_Level level, std::string_view severity, std::string_view text,
                    TKind_Code kind = No_Kind, std::vector<std::string> arguments = {})
        : Severity(Lasting_Label(severity)), Text(text), Level(level), Kind(kind), Packed_Arguments(Pack(arguments)) {}
    virtual ~TLogged_Message() = default;

    /// The located message this is, or null.
    virtual const TLocated_Logged_Message* As_Located() const noexcept { return nullptr; }

    /// The label shown as severity: a level label or a word such as "Browser".
    /// A page holds many messages and a handful of labels: each label is
    /// kept once for the whole program (see Lasting_Label).
    const std::string_view Severity;
    const std::string Text;
    /// What the text was made of beside its kind (names, numbers), in the
    /// order the kind's text takes them; none for a message without a kind.
    std::vector<std::string> Arguments() const;
    const TMessage_Level Level;
    /// The kind the message was logged as, or No_Kind.
    const TKind_Code Kind;

private:
    /// The arguments joined by NUL bytes, which no page text holds: most fit
    /// in the string itself, so a message costs no more memory for them.
    static std::string Pack(const std::vector<std::string>& arguments);
    const std::string Packed_Arguments;
};

/// A message about the stretch of text from Start to Finish (both included).
class TLocated_Logged_Message final : public TLogged_Message {
public:
    TLocated_Logged_Message(const TText_Location& start, const TText_Location& finish, TMessage_Level level,
                            std::string_view severity, std::string_view text, TKind_Code kind = No_Kind,
                            std::vector<std::string> arguments = {})
        : TLogged_Message(level, severity, text, kind, std::move(arguments)), Start(start), Finish(finish) {}

    const TLocated_Logged_Message* As_Located() const noexcept override { return this; }

    const TText_Location Start;
    const TText_Location Finish;
};

/// A shared, immutable message; logs and their copies hold these.
using TMessage_Ptr = std::shared_ptr<const TLogged_Message>;
using TMessage_List = std::vector<TMessage_Ptr>;

/// Counts of messages per level, with their total.
struct TErrors_By_Level {
    std::array<std::int32_t, Message_Level_Count> Counts{};
    std::int32_t Total = 0;

    /// Sets every counter to zero.
    void Clear() { *this = TErrors_By_Level{}; }
    /// Adds 1 to the level's counter and to Total.
    void Increment(TMessage_Level level);
    /// Adds each of the other's counters and its Total to this one.
    void Add(const TErrors_By_Level& other);
    /// The count of one level.
    std::int32_t Count_Of(TMessage_Level level) const { return Counts[static_cast<std::size_t>(level)]; }
    /// "1 System message, 2 Errors, 1 Warning." and so on; "No Inspection
    /// comments." when no message was counted. System messages come first:
    /// each says a page could not be read or inspected.
    std::string Summary() const;

    friend bool operator==(const TErrors_By_Level&, const TErrors_By_Level&) = default;
};

/// When a log was created or last reset. Stamps handed out by this process
/// never repeat and always increase, so a log reset twice within one clock
/// tick still reads as new.
using TLog_Stamp = std::chrono::system_clock::time_point;

/// A log of messages with a limit.
class TError_Log {
public:
    /// An empty log with its own copy of the settings.
    explicit TError_Log(const TLog_Settings& settings);
    virtual ~TError_Log() = default;
    TError_Log(TError_Log&&) noexcept = default;
    TError_Log& operator=(TError_Log&&) noexcept = default;
    // Copies go through Create_Copy, which gives the copy a stamp of its own.
    TError_Log(const TError_Log&) = delete;
    TError_Log& operator=(const TError_Log&) = delete;

    /// A log with the other's settings holding the other's messages (the same
    /// shared objects, all of them, past the limit too) and a new stamp.
    static TError_Log Create_Copy(const TError_Log& other);

    /// Copies the settings, takes a new stamp and empties the log.
    void Reset(const TLog_Settings& settings);
    /// Empties the log and zeroes the counts.
    void Clear();
    /// Appends the message, with no limit and no repeat test; must not be null.
    void Add(TMessage_Ptr message);

    /// An unlocated message, subject to the limit.
    void Log(TMessage_Level level, std::string_view severity, std::string_view text,
             TKind_Code kind = No_Kind, std::vector<std::string> arguments = {});
    /// A located message, subject to the limit and dropped when the last
    /// message is located at the same start offset with the same severity
    /// and text.
    void Log_At(const TText_Location& start, const TText_Location& finish, TMessage_Level level,
                std::string_view severity, std::string_view text, TKind_Code kind = No_Kind,
                std::vector<std::string> arguments = {});

    /// Puts the messages in position order (see the free Sort_By_Position).
    void Sort_By_Position();

    const TMessage_List& Messages() const { return Items; }
    std::size_t Count() const { return Items.size(); }
    /// The tally of the messages, by level.
    const TErrors_By_Level& Counts() const { return Tally; }
    const TLog_Settings& Settings() const { return Log_Settings; }
    TLog_Stamp Stamp() const { return Stamp_Time; }
    /// True when Log and Log_At drop every further message; stays true until
    /// the log is reset or cleared.
    bool Is_Full() const { return Past_Limit(); }

protected:
    /// When the log takes no more messages, adds the discard notice if it is
    /// due and answers true: the caller then drops its message without
    /// composing it. Cheap once the notice is in.
    bool Refuse(bool located);

private:
    bool Past_Limit() const {
        return static_cast<std::int64_t>(Items.size()) >
               static_cast<std::int64_t>(Log_Settings.Message_Limit);
    }

    TMessage_List Items;
    TErrors_By_Level Tally;
    TLog_Settings Log_Settings;
    TLog_Stamp Stamp_Time;
};

/// Reorders messages in place: unlocated messages first, in the order they
/// had, then located messages by ascending start offset, equal offsets
/// keeping their order.
void Sort_By_Position(TMessage_List& messages);

/// The caption of the notice of an exception carried on after.
inline constexpr std::string_view Exception_Caption = "Continuing after Exception";

/// "Exception handled at AREA/PLACE: CONTEXT MESSAGE", captioned
/// "Continuing after Exception": what the user is told of an exception that
/// was caught and carried on after.
TNotice Exception_Notice(const std::exception& error, int area, int place, std::string_view context = {});

}  // namespace brindle
