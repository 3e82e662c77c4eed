/*
 * Collects messages in the order they arrive and keeps a count per level beside them. Log and
 * Log_At first ask Refuse whether the limit is reached, then pass the new message to Add, which
 * updates list and tally together. Refuse uses Add for its own notice, so that is counted too. The
 * last stamp and the set of interned labels are shared by the whole process, guarded by an atomic
 * and a mutex; a log's own members have no lock.
 */
#include "inspection/error_log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <set>
#include <utility>


namespace brindle {
namespace {

// The last stamp handed out, in clock ticks since the epoch.
std::atomic<TLog_Stamp::rep> Last_Stamp{0};

// Stamps strictly increase across threads, even when the clock stands still or steps back: if the
// last was 500 and the clock reads 500 or 490, the next is 501. A failed exchange reloads last, so
// next must be worked out again inside the loop.
TLog_Stamp Next_Stamp() {
    const TLog_Stamp::rep now = std::chrono::system_clock::now().time_since_epoch().count();
    TLog_Stamp::rep last = Last_Stamp.load(std::memory_order_relaxed);
    TLog_Stamp::rep next;
    do {
        next = std::max(now, last + 1);
    } while (!Last_Stamp.compare_exchange_weak(last, next, std::memory_order_relaxed));
    return TLog_Stamp(TLog_Stamp::duration(next));
}

// Appends a counter of the summary: the separator when the text has one
// already, the count, the word and, when asked, a plural "s".
void Append_Count(std::string& text, std::int32_t count, std::string_view separator, std::string_view word,
                  bool may_be_plural) {
    if (count <= 0) return;
    if (!text.empty()) text.append(separator);
    text.append(std::to_string(count)).append(word);
    if (may_be_plural && count > 1) text.push_back('s');
}

}  // namespace

void TErrors_By_Level::Increment(TMessage_Level level) {
    ++Counts[static_cast<std::size_t>(level)];
    ++Total;
}

// Total is stored rather than summed on demand, so whatever changes Counts must change it as well.
void TErrors_By_Level::Add(const TErrors_By_Level& other) {
    for (std::size_t level = 0; level < Counts.size(); ++level) Counts[level] += other.Counts[level];
    Total += other.Total;
}

std::string TErrors_By_Level::Summary() const {
    auto word = [](TMessage_Level level) {
        return Message_Level_Table[static_cast<std::size_t>(level)].Counted_As;
    };
    std::string text;
    // A system message says a page could not be read or inspected at all,
    // which must not pass for a clean page.
    Append_Count(text, Count_Of(TMessage_Level::System), ", ", System_Counted_As, true);
    Append_Count(text, Count_Of(TMessage_Level::Error), ", ", word(TMessage_Level::Error), true);
    Append_Count(text, Count_Of(TMessage_Level::Warning), ", ", word(TMessage_Level::Warning), true);
    Append_Count(text, Count_Of(TMessage_Level::Hint), ", ", word(TMessage_Level::Hint), true);
    // Joined by "and" and never given a plural "s"; when it is the only counter, the text is still
    // empty and no separator is written.
    Append_Count(text, Count_Of(TMessage_Level::Informational), " and ", word(TMessage_Level::Informational),
                 false);
    if (text.empty()) return "No Inspection comments.";
    text.push_back('.');
    return text;
}

TError_Log::TError_Log(const TLog_Settings& settings) { Reset(settings); }

// The constructor draws a new stamp, so the copy does not share the other's. Only the list of
// pointers is copied; both logs refer to the same messages.
TError_Log TError_Log::Create_Copy(const TError_Log& other) {
    TError_Log copy(other.Log_Settings);
    copy.Items = other.Items;
    copy.Tally = other.Tally;
    return copy;
}

// Clear on its own leaves settings and stamp as they are; only Reset renews them.
void TError_Log::Reset(const TLog_Settings& settings) {
    Log_Settings = settings;
    Stamp_Time = Next_Stamp();
    Clear();
}

void TError_Log::Clear() {
    Items.clear();
    Tally.Clear();
}

void TError_Log::Add(TMessage_Ptr message) {
    assert(message && "a log holds no null messages");
    Tally.Increment(message->Level);
    Items.push_back(std::move(message));
}

// With a limit of 100, the first 100 messages pass. The next is refused and the notice takes its
// place as item 101, so the count is then past the limit and later refusals add nothing. The
// notice must go through Add, not Log, which would call back here.
bool TError_Log::Refuse(bool located) {
    const auto count = static_cast<std::int64_t>(Items.size());
    const auto limit = static_cast<std::int64_t>(Log_Settings.Message_Limit);
    if (count < limit) return false;
    if (count == limit)
        Add(std::make_shared<const TLogged_Message>(TMessage_Level::Informational,
                                                    located ? std::string_view() : Discard_Notice_Severity,
                                                    Discard_Notice_Text));
    return true;
}

// Returns a view that outlives the caller's string: into the level table or the constants where
// the label is known, else into a set that is never emptied. Set nodes do not move, so earlier
// views stay valid as others are added.
std::string_view Lasting_Label(std::string_view label) {
    static constexpr std::array<std::string_view, 3> Words = {Browser_Severity, Time_Severity, Discard_Notice_Severity};
    for (const TMessage_Level_Row& row : Message_Level_Table)
        if (row.Label == label) return row.Label;
    for (std::string_view word : Words)
        if (word == label) return word;
    static std::mutex lock;
    static std::set<std::string, std::less<>> others;
    const std::lock_guard<std::mutex> guard(lock);
    return *others.emplace(label).first;
}

// The arguments "a", "" and "b" become a, NUL, NUL, b, and Arguments splits them into three again.
// An argument must not contain a NUL itself, or it would come back as two.
std::string TLogged_Message::Pack(const std::vector<std::string>& arguments) {
    std::string packed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) packed.push_back('\0');
        packed.append(arguments[i]);
    }
    return packed;
}

std::vector<std::string> TLogged_Message::Arguments() const {
    std::vector<std::string> arguments;
    if (Packed_Arguments.empty()) return arguments;
    for (std::size_t from = 0;;) {
        const std::size_t end = Packed_Arguments.find('\0', from);
        arguments.push_back(Packed_Arguments.substr(from, end - from));
        if (end == std::string::npos) return arguments;
        from = end + 1;
    }
}

void TError_Log::Log(TMessage_Level level, std::string_view severity, std::string_view text, TKind_Code kind,
                     std::vector<std::string> arguments) {
    if (Refuse(false)) return;
    Add(std::make_shared<const TLogged_Message>(level, severity, text, kind, std::move(arguments)));
}

void TError_Log::Log_At(const TText_Location& start, const TText_Location& finish, TMessage_Level level,
                        std::string_view severity, std::string_view text, TKind_Code kind,
                        std::vector<std::string> arguments) {
    if (Refuse(true)) return;
    // Only the latest message is compared, and its finish, level, kind and arguments are ignored;
    // the same message logged again after a different one is kept.
    if (!Items.empty()) {
        const TLocated_Logged_Message* last = Items.back()->As_Located();
        if (last != nullptr && last->Start.Offset == start.Offset && last->Severity == severity &&
            last->Text == text)
            return;
    }
    Add(std::make_shared<const TLocated_Logged_Message>(start, finish, level, severity, text, kind,
                                                        std::move(arguments)));
}

void TError_Log::Sort_By_Position() { brindle::Sort_By_Position(Items); }

// Messages without a location come first, then the others by start offset. The sort is stable, so
// messages that tie keep the order they were logged in.
void Sort_By_Position(TMessage_List& messages) {
    std::stable_sort(messages.begin(), messages.end(), [](const TMessage_Ptr& a, const TMessage_Ptr& b) {
        const TLocated_Logged_Message* located_a = a->As_Located();
        const TLocated_Logged_Message* located_b = b->As_Located();
        // Two unlocated messages must compare as equal, hence false both ways; true here would
        // break the strict ordering that stable_sort requires.
        if (located_a == nullptr || located_b == nullptr) return located_a == nullptr && located_b != nullptr;
        return located_a->Start.Offset < located_b->Start.Offset;
    });
}

// Area 3, place 7, context "Load" and error "bad" read "Exception handled at 3/7: Load bad".
TNotice Exception_Notice(const std::exception& error, int area, int place, std::string_view context) {
    std::string text = "Exception handled at ";
    text.append(std::to_string(area)).append("/").append(std::to_string(place)).append(": ");
    text.append(context).append(" ").append(error.what());
    return {std::string(Exception_Caption), std::move(text)};
}

}  // namespace brindle
