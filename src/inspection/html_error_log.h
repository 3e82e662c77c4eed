// The inspection log of one page: the general message log plus the catalogue
// of message kinds that the lexer and the checks raise, the rules that decide
// whether a kind is logged (the level switches and one hint of each kind per
// page), and the messages composed from names found on the page (link not
// found, browser support, permitted content, non-standard attribute and
// download time).
//
// Callers pass positions already located (TText_Location, offset included);
// a tokenizer that walks the page's lines converts its text positions with
// the line list's Locate before calling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/chunked_list.h"
#include "core/text_position.h"
#include "html/lexer_findings.h"
#include "inspection/error_log.h"
#include "inspection/inspection_settings.h"

namespace brindle {

/// The kinds of the message catalogue, in catalogue order.
enum class TInspection_Kind : std::uint8_t {
    Unexpected_Character,       ///< a quote or "=" where attribute syntax has no place for it
    Bad_Attribute_Combination,  ///< a name and "=" with no value before the tag's end
    Invalid_Attribute_Value,    ///< a value outside its attribute's rules
    Unrecognized_Tag,           ///< a tag name not in the element table
    Close_Without_Open,         ///< an end tag with no open element to close
    Open_Without_Close,         ///< a required end tag is missing
    Unclosed_String,            ///< a quoted value reaches the end of a line
    Outside_Standards,          ///< an element outside the permitted standards
    Deprecated_Tag,             ///< LISTING, PLAINTEXT, STRIKE or XMP
    Image_Without_Alt,          ///< IMG without ALT
    Image_Without_Size,         ///< IMG without HEIGHT or WIDTH
    No_Noframes,                ///< frames used and no NOFRAMES
    Redundant_P,                ///< P directly before a block or the end of a list item
    Physical_Elements,          ///< B or I used and neither STRONG nor EM
    Larger_Font,                ///< no check raises it
    Optional_End_Tags,          ///< an optional end tag was implied
    Header_Increments,          ///< no check raises it
    No_Outbound_Links,          ///< no link other than to the page's own anchors
    Anchor_White_Space,         ///< no check raises it
    No_Title,                   ///< no TITLE element
    Meaningful_Link_Name,       ///< no check raises it
    Absolute_File_URL,          ///< a link written as an absolute "FILE:" URL
};
inline constexpr std::size_t Inspection_Kind_Count = 22;
static_assert(static_cast<std::size_t>(TInspection_Kind::Absolute_File_URL) + 1 == Inspection_Kind_Count);

struct TCatalogue_Row {
    TInspection_Kind Kind;
    TMessage_Level Level;
    std::string_view Text;
};

namespace detail {
constexpr std::array<TCatalogue_Row, Inspection_Kind_Count> Make_Message_Catalogue() {
    using enum TInspection_Kind;
    using enum TMessage_Level;
    // clang-format off
    return {{
        {Unexpected_Character,      Error,   "Unexpected Character"},
        {Bad_Attribute_Combination, Error,   "Bad combination of attributes and values"},
        {Invalid_Attribute_Value,   Error,   "Invalid value for attribute"},
        {Unrecognized_Tag,          Warning, "Unrecognized Tag or bad syntax"},
        {Close_Without_Open,        Warning, "Close Tag without matching Open"},
        {Open_Without_Close,        Warning, "Open Tag without matching Close"},
        {Unclosed_String,           Error,   "String without closing quote"},
        {Outside_Standards,         Warning, "Tag outside permitted standards"},
        {Deprecated_Tag,            Warning, "Tag deprecated (use <PRE> instead)"},
        {Image_Without_Alt,         Hint,    "Consider using the ALT attribute with Image"},
        {Image_Without_Size,        Hint,    "Use HEIGHT and WIDTH attributes with Image to speed page render"},
        {No_Noframes,               Hint,    "Consider providing a <NOFRAMES> alternative"},
        {Redundant_P,               Hint,    "Redundant <P> tag - use <BR> for a line break"},
        {Physical_Elements,         Hint,    "Consider using Logical Elements (e.g.<EM>) in place of Physical (e.g.<I>)"},
        {Larger_Font,               Hint,    "Consider using a larger Font with a background image"},
        {Optional_End_Tags,         Hint,    "Consider use of end tags, even where optional"},
        {Header_Increments,         Hint,    "Consider single Header increments"},
        {No_Outbound_Links,         Hint,    "There are no outbound links from this page"},
        {Anchor_White_Space,        Hint,    "Remove white space from this Anchor"},
        {No_Title,                  Hint,    "You should provide a <TITLE> for the page"},
        {Meaningful_Link_Name,      Hint,    "Consider using a more meaningful link name"},
        {Absolute_File_URL,         Hint,    "Relative URLs to local files are easier to maintain"},
    }};
    // clang-format on
}
}  // namespace detail

/// The message catalogue: level and text of every kind, indexed by kind.
inline constexpr std::array<TCatalogue_Row, Inspection_Kind_Count> Message_Catalogue =
    detail::Make_Message_Catalogue();

static_assert(
    [] {
        for (std::size_t i = 0; i < Message_Catalogue.size(); ++i) {
            const TCatalogue_Row& row = Message_Catalogue[i];
            if (static_cast<std::size_t>(row.Kind) != i || row.Text.empty()) return false;
            if (row.Level != TMessage_Level::Error && row.Level != TMessage_Level::Warning &&
                row.Level != TMessage_Level::Hint)
                return false;
        }
        return true;
    }(),
    "catalogue rows must be in kind order, each with a text and an error, warning or hint level");

/// The catalogue row of a kind: its level and text.
constexpr const TCatalogue_Row& Catalogue_Row(TInspection_Kind kind) {
    return Message_Catalogue[static_cast<std::size_t>(kind)];
}

/// The kinds of the composed messages, numbered on from the catalogue's.
enum class TComposed_Kind : std::uint8_t {
    Not_Found = Inspection_Kind_Count,  ///< "URL Not Found: ..."
    Anchor_Not_Found,                   ///< "Anchor name not found in page at URL ..."
    Browser,                            ///< "<TAG> tag will be ignored by ..."
    Enclosing,                          ///< "Element <OUTER> enclosing ... is non-standard HTML"
    Attribute,                          ///< "Attribute NAME for <TAG> is non-standard HTML"
    Download_Time,                      ///< "Typical download time ..."
};
inline constexpr std::size_t Composed_Kind_Count = 6;
static_assert(Inspection_Kind_Count + Composed_Kind_Count < No_Kind, "every kind has a code of its own");

constexpr TKind_Code Kind_Code(TInspection_Kind kind) { return static_cast<TKind_Code>(kind); }
constexpr TKind_Code Kind_Code(TComposed_Kind kind) { return static_cast<TKind_Code>(kind); }

/// A kind of message as reports name it: a stable name, a short text, and
/// the level and label its messages are logged with.
struct TKind_Row {
    std::string_view Name;
    std::string_view Text;
    TMessage_Level Level;
    std::string_view Label;
};

/// Every kind a message can have: the catalogue's in its order, the composed
/// messages', then the kinds of messages logged without one ("page-not-read"
/// for a SYSTEM message, "messages-discarded" for the notice that a log is
/// full, "other" for anything else).
std::span<const TKind_Row> Kind_Rows();

/// The row of the message's kind.
const TKind_Row& Kind_Row_Of(const TLogged_Message& message);
/// The index of the message's kind in Kind_Rows.
std::size_t Kind_Index_Of(const TLogged_Message& message);

/// Which lookup a link failed.
enum class TMissing_Kind : std::uint8_t {
    Target,  ///< the file the link names is not there
    Anchor,  ///< the page is there, the name the link leads to is not
};

/// A link of the page whose target was not found, as the page's checks met
/// it: its text as written and where it stands. The text is held by the log
/// that keeps the record, for as long as the log keeps it: a page may hold a
/// great many broken links, and their records are kept for the whole site.
class TMissing_Reference {
public:
    TMissing_Reference(TMissing_Kind kind, std::string_view reference, const TText_Location& start,
                       const TText_Location& finish)
        : Text(reference.data()),
          Length(static_cast<std::uint32_t>(reference.size())),
          Start(start),
          Finish(finish),
          Kind(kind) {}

    /// The link as written.
    std::string_view Reference() const { return {Text, Length}; }

private:
    const char* Text;
    std::uint32_t Length;

public:
    TText_Location Start;
    TText_Location Finish;
    TMissing_Kind Kind;
};

/// The broken links of a page. Most pages have none or a few, so the first
/// chunk holds one.
using TMissing_List = TChunked_List<TMissing_Reference, 1>;

/// The text of a message of a catalogue or composed kind, made from its
/// arguments: every message text of the log is made here.
///   a catalogue kind        its text, then ":" and the first argument if any
///   Not_Found               reference
///   Anchor_Not_Found        reference
///   Browser                 tag name, browser text
///   Enclosing               outer tag name, inner tag name (empty: free text)
///   Attribute               tag name, attribute name
///   Download_Time           bits per second, seconds, size in bytes
/// Names are shown in upper case. A missing argument reads as empty.
std::string Message_Text(TKind_Code kind, std::span<const std::string> arguments);

/// The text of the message for a link whose file is not there.
std::string Not_Found_Text(std::string_view reference);
/// The text of the message for a link whose anchor name is not there.
std::string Anchor_Not_Found_Text(std::string_view reference);

/// The catalogue kind of each of the lexer's findings.
TInspection_Kind Kind_Of(TLexer_Finding finding);

/// A page's inspection log. It takes the lexer's findings as the messages of
/// their kinds.
class THTML_Error_Log final : public TError_Log, public TLexer_Findings {
public:
    /// An empty log with the settings' log block, Inspect and Broken_Links;
    /// no kind reported yet.
    explicit THTML_Error_Log(const TInspection_Settings& settings);

    /// Empties the log and takes the settings afresh, as for a new analysis
    /// of the page: the reported kinds are forgotten too, so the hints of the
    /// new analysis are logged again.
    void Reset(const TInspection_Settings& settings);

    /// False exactly when the kind is a hint already reported on this page and
    /// not (repeatable and Repeat_Hints). Errors and warnings are never held back.
    bool May_Log(TInspection_Kind kind, bool repeatable) const;

    /// A catalogue message from start to finish; a non-empty extra is joined
    /// to the kind's text by ":". Needs the level switch of the kind's level;
    /// a hint kind repeats only when Repeat_Hints.
    void Log_Kind_At(TInspection_Kind kind, const TText_Location& start, const TText_Location& finish,
                     std::string_view extra = {});
    /// A page-wide catalogue message; a hint kind is logged at most once per page.
    void Log_Kind(TInspection_Kind kind);

    // The composed messages below ignore the level switches and the one-hint
    // rule: their callers decide whether to raise them.

    /// "URL Not Found: URL "reference"", level warning, severity "Error";
    /// only when Broken_Links. The link is kept among Missing_References
    /// either way, whatever the limit.
    void Log_Not_Found(std::string_view reference, const TText_Location& start, const TText_Location& finish);
    /// "Anchor name not found in page at URL "reference"", as Log_Not_Found
    /// (kept among Missing_References as well).
    void Log_Anchor_Not_Found(std::string_view reference, const TText_Location& start,
                              const TText_Location& finish);
    /// Keeps a link to a name missing in the page itself among
    /// Missing_References, as an anchor, without a message: such a link is
    /// only struck out in the site tree.
    void Keep_Missing_Anchor(std::string_view reference, const TText_Location& start, const TText_Location& finish);
    /// "<TAG> tag will be ignored by BROWSER and earlier versions", severity "Browser".
    void Log_Browser(std::string_view tag_name, std::string_view browser_text, const TText_Location& start,
                     const TText_Location& finish);
    /// "Element <OUTER> enclosing <INNER> is non-standard HTML"; an empty
    /// inner name means free text.
    void Log_Enclosing(std::string_view outer_name, std::string_view inner_name, const TText_Location& start,
                       const TText_Location& finish);
    /// "Attribute NAME for <TAG> is non-standard HTML".
    void Log_Attribute(std::string_view tag_name, std::string_view attribute_name,
                       const TText_Location& start, const TText_Location& finish);
    /// The page-wide download time message, severity "Time".
    void Log_Time(std::int32_t size, std::int32_t bits_per_second, std::int32_t seconds);

    /// HTML inspection is on for this page.
    bool Inspect() const override { return Inspect_On; }
    void Found_At(TLexer_Finding finding, const TText_Location& start, const TText_Location& finish,
                  std::string_view subject) override {
        Log_Kind_At(Kind_Of(finding), start, finish, subject);
    }
    void Found(TLexer_Finding finding) override { Log_Kind(Kind_Of(finding)); }
    /// Links to missing files are reported.
    bool Broken_Links() const { return Broken_Links_On; }
    /// Every link of the page found broken so far, in the order the checks
    /// met them: kept whether or not its message is logged (Broken_Links
    /// off, the limit reached), for reports of all broken links.
    const TMissing_List& Missing_References() const { return Missing; }
    /// Keeps what the user is to be told in a box of its own about this
    /// analysis of the page (an exception carried on after, say).
    void Keep_Notice(TNotice notice) { Notices_Kept.push_back(std::move(notice)); }
    /// The notices of this analysis of the page, in the order they were kept.
    const std::vector<TNotice>& Notices() const { return Notices_Kept; }
    /// The kind has been logged on this page (or was dropped only by the limit
    /// or the repeat test).
    bool Reported(TInspection_Kind kind) const { return Reported_Kinds[static_cast<std::size_t>(kind)]; }

private:
    /// A located message of kind whose text Message_Text makes of arguments.
    void Log_Composed_At(const TText_Location& start, const TText_Location& finish, TMessage_Level level,
                         std::string_view severity, TKind_Code kind, std::vector<std::string> arguments);
    bool Switched_On(TMessage_Level level) const {
        return Settings().Level_Switches[static_cast<std::size_t>(level)];
    }

    /// Keeps a broken link, its text copied into Missing_Texts.
    void Keep_Missing(TMissing_Kind kind, std::string_view reference, const TText_Location& start,
                      const TText_Location& finish);

    std::array<bool, Inspection_Kind_Count> Reported_Kinds{};
    TMissing_List Missing;
    /// The texts of Missing, one after the other in blocks that never move.
    std::vector<std::unique_ptr<char[]>> Missing_Texts;
    /// The bytes used and left at the end of the last block of Missing_Texts.
    std::size_t Missing_Text_Used = 0;
    std::size_t Missing_Text_Room = 0;
    /// The size of the last block of Missing_Texts that texts share.
    std::size_t Missing_Text_Block = 0;
    std::vector<TNotice> Notices_Kept;
    bool Inspect_On = false;
    bool Broken_Links_On = false;
};

}  // namespace brindle
