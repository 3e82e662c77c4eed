#include "inspection/tag_checks.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/ascii_case.h"
#include "core/char_scan.h"
#include "html/attribute_table.h"
#include "html/element_table.h"
#include "html/standards.h"
#include "html/tag_attribute.h"
#include "inspection/error_log.h"
#include "links/expanded_url.h"

namespace brindle {
namespace {

// Conventions for the attribute scan:
// - The scan walks the tag one character at a time from the blank that ended
//   the tag name up to the character before the ">". Four positions mark the
//   attribute being read: the first and last character of its name and of its
//   value. A value that begins with a quote still has its quotes there; they
//   are removed when the attribute is made.
// - Quoting follows the tokenizer's rule, so that both agree on where quoted
//   text ends: a double quote toggles the double-quoted stretch; a single quote
//   toggles the single-quoted one only outside double quotes. The scan is
//   quoted while either stretch is open.
// - Unlike the tokenizer, the scan does not let a quoted value run on past the
//   end of its line: the attribute is made with what the line holds and the
//   quotes are closed.
// - Every handler below changes the positions and the state and makes the
//   attribute that the character completes; faults are logged as found, each
//   at the one character that shows them.

/// Where the scan stands.
enum class TScan_State : std::uint8_t {
    Between,       ///< outside any attribute
    In_Name,       ///< reading a name
    After_Name,    ///< a name ended by a blank; "=" or a new name may follow
    After_Equals,  ///< a name and "="; the value comes next
    In_Value,      ///< reading a value
};

/// Comments, the document type and META carry no attributes worth checking.
constexpr bool Is_Left_Alone(TTag_Id id) { return id == Tag_Comment || id == Tag_Doctype || id == Tag_Meta; }

constexpr bool Is_Quote(char c) { return c == '"' || c == '\''; }

/// Inside quotes only a quote changes anything.
constexpr TChar_Table Quote_Stops = Char_Table("\"'");
/// A name or an unquoted value goes on up to a blank, "=" or a quote.
constexpr TChar_Table Word_Stops = Char_Table("\"' \t=");

class TAttribute_Scan {
public:
    TAttribute_Scan(TPage_Analysis& page, THtml_Object& element, TLexer_Walk walk)
        : Page(page), Lines(page.Lines), Element(element), Skipping(walk == TLexer_Walk::Fast) {}

    /// Scans from p, the blank after the tag name, up to and including last,
    /// which must follow p; gives the state at the end: Between, or
    /// After_Equals when the tag ends after a name and "=".
    TScan_State Run(TText_Position p, TText_Position last) {
        // The walk reads the line's characters directly: p stays before last,
        // which is before the end of the text, so there is always a next one.
        std::string_view line = Lines.Line(p.Line);
        for (;;) {
            if (Quoted() && Lines.Is_Line_End(p)) {
                // Seen the end of a line inside quotes: a quoted value cannot span lines.
                Finish_Pending(p);
                In_Double_Quote = false;
                In_Single_Quote = false;
                State = TScan_State::Between;
                Log_At(TInspection_Kind::Unclosed_String, p, " ");
            }
            if (static_cast<std::size_t>(p.Column) < line.size() && p.Column >= 0) {
                ++p.Column;
            } else {
                Lines.Next_Position(p);
                line = Lines.Line(p.Line);
            }
            const char c = line[static_cast<std::size_t>(p.Column) - 1];
            switch (c) {
                case '"':
                case '\'':
                    On_Quote(c, p);
                    break;
                case ' ':
                case '\t':
                    if (!Quoted()) On_Blank(p);
                    break;
                case '=':
                    if (!Quoted()) On_Equals(p);
                    break;
                default:
                    if (!Quoted() &&
                        (State != TScan_State::Between || !Skipping || !Read_Whole_Attribute(p, line, last)))
                        On_Other(p);
                    break;
            }
            if (p == last) break;
            if (Skipping) p.Column = Skip_Inert(line, p, last);
            if (p == last) break;
        }
        Finish_Pending(p);
        return State;
    }

private:
    bool Quoted() const { return In_Double_Quote || In_Single_Quote; }

    /// Reads at once an attribute that begins at p, between attributes, in
    /// one of the two shapes nearly every tag uses: name="value", or
    /// name=value ended by a blank, all on p's line and not past last. Makes
    /// it and leaves p on its last character (the closing quote or the
    /// blank), with the scan between attributes, just as the walk one
    /// character at a time would. False, with nothing changed, for any other
    /// shape, which that walk then reads.
    bool Read_Whole_Attribute(TText_Position& p, std::string_view line, TText_Position last) {
        std::int32_t end = static_cast<std::int32_t>(line.size());
        if (p.Line == last.Line) end = std::min(end, last.Column);
        const char* const text = line.data();
        const char* const stop = text + end;
        const char* const name = text + p.Column - 1;
        const char* const equals = Find_Listed(name + 1, stop, Word_Stops);
        if (equals == stop || *equals != '=' || equals + 1 == stop) return false;
        const char* const value = equals + 1;
        const char* value_end = nullptr;
        if (*value == '"') {
            // Inside double quotes only the closing one counts.
            value_end = Find_One(value + 1, stop, '"');
            if (value_end == stop) return false;
        } else {
            if (Word_Stops[static_cast<unsigned char>(*value)]) return false;
            const char* const blank = Find_Listed(value + 1, stop, Word_Stops);
            if (blank == stop || (*blank != ' ' && *blank != '\t')) return false;
            value_end = blank;
        }
        const auto column = [text](const char* at) { return static_cast<std::int32_t>(at - text) + 1; };
        const bool quoted = *value == '"';
        Name_Start = p;
        Name_End = {p.Line, column(equals) - 1};
        Value_Start = {p.Line, column(value)};
        // A blank ends an unquoted value and is not part of it.
        Value_End = {p.Line, quoted ? column(value_end) : column(value_end) - 1};
        if (Lines.May_Hold_NUL()) {
            Make_Attribute(true);
        } else {
            // The quotes around a value are not part of it.
            const char* const first = quoted ? value + 1 : value;
            Make_Viewing_Attribute(std::string_view(name, static_cast<std::size_t>(equals - name)),
                                   std::string_view(first, static_cast<std::size_t>(value_end - first)));
        }
        p.Column = column(value_end);
        return true;
    }

    /// The column of the last character after p, on p's line and not past
    /// last, up to which every character would change nothing: text inside
    /// quotes, and the rest of a name or unquoted value. p's own column when
    /// the next one matters. A skipped character at the end of its line is
    /// still seen by the check for quotes left open there.
    std::int32_t Skip_Inert(std::string_view line, TText_Position p, TText_Position last) const {
        const TChar_Table* stops = nullptr;
        if (Quoted())
            stops = &Quote_Stops;
        else if (State == TScan_State::In_Name || State == TScan_State::In_Value)
            stops = &Word_Stops;
        else
            return p.Column;
        std::int32_t end = static_cast<std::int32_t>(line.size());
        if (p.Line == last.Line) end = std::min(end, last.Column);
        if (end <= p.Column) return p.Column;
        // The characters after p are those from index p.Column of the line on.
        const char* const from = line.data() + p.Column;
        const char* const stop = line.data() + end;
        // Inside double quotes only the closing one changes anything.
        const char* const found = In_Double_Quote ? Find_One(from, stop, '"') : Find_Listed(from, stop, *stops);
        return p.Column + static_cast<std::int32_t>(found - from);
    }

    /// A quote opens a value after "=" and closes a quoted value; anywhere else
    /// outside quotes it is out of place.
    void On_Quote(char quote, TText_Position p) {
        if (!Quoted()) {
            switch (State) {
                case TScan_State::After_Equals:
                    Value_Start = p;
                    State = TScan_State::In_Value;
                    break;
                case TScan_State::Between:
                case TScan_State::In_Name:
                case TScan_State::After_Name:
                case TScan_State::In_Value:
                    Log_At(TInspection_Kind::Unexpected_Character, p, std::string_view(&quote, 1));
                    break;
            }
        }
        if (quote == '"')
            In_Double_Quote = !In_Double_Quote;
        else if (!In_Double_Quote)
            In_Single_Quote = !In_Single_Quote;
        if (!Quoted() && State == TScan_State::In_Value) {
            Value_End = p;
            Make_Attribute(true);
            State = TScan_State::Between;
        }
    }

    /// A blank ends a name or an unquoted value.
    void On_Blank(TText_Position p) {
        switch (State) {
            case TScan_State::In_Name:
                Name_End = Lines.Position_Before(p);
                State = TScan_State::After_Name;
                break;
            case TScan_State::In_Value:
                Value_End = Lines.Position_Before(p);
                State = TScan_State::Between;
                Make_Attribute(true);
                break;
            case TScan_State::Between:
            case TScan_State::After_Name:
            case TScan_State::After_Equals:
                break;
        }
    }

    /// "=" belongs after a name; a second one before or inside the value is
    /// out of place (and stays part of an unquoted value).
    void On_Equals(TText_Position p) {
        switch (State) {
            case TScan_State::In_Name:
                Name_End = Lines.Position_Before(p);
                State = TScan_State::After_Equals;
                break;
            case TScan_State::After_Name:
                State = TScan_State::After_Equals;
                break;
            case TScan_State::Between:
            case TScan_State::After_Equals:
            case TScan_State::In_Value:
                Log_At(TInspection_Kind::Unexpected_Character, p, "=");
                break;
        }
    }

    /// Any other character begins a name or a value, or continues one.
    void On_Other(TText_Position p) {
        switch (State) {
            case TScan_State::Between:
                Name_Start = p;
                State = TScan_State::In_Name;
                break;
            case TScan_State::After_Name:
                // The name before the blank had no value.
                Make_Attribute(false);
                Name_Start = p;
                State = TScan_State::In_Name;
                break;
            case TScan_State::After_Equals:
                Value_Start = p;
                State = TScan_State::In_Value;
                break;
            case TScan_State::In_Name:
            case TScan_State::In_Value:
                break;
        }
    }

    /// Makes the attribute that is being read when the text stops at p (the
    /// end of the tag, or the end of a line inside quotes). A name and "="
    /// with nothing after them are left pending: that is the caller's fault
    /// to report. Only an attribute whose name (and value) began is made;
    /// the positions of an earlier attribute are never reused.
    void Finish_Pending(TText_Position p) {
        switch (State) {
            case TScan_State::In_Value:
                Value_End = p;
                Make_Attribute(true);
                State = TScan_State::Between;
                break;
            case TScan_State::In_Name:
                Name_End = p;
                Make_Attribute(false);
                State = TScan_State::Between;
                break;
            case TScan_State::After_Name:
                Make_Attribute(false);
                State = TScan_State::Between;
                break;
            case TScan_State::Between:
            case TScan_State::After_Equals:
                break;
        }
    }

    /// Appends the attribute read to the element and reports a name the
    /// element does not accept. A failure here costs only this attribute.
    void Make_Attribute(bool with_value) {
        try {
            std::optional<std::string_view> name = Lines.Substring_View(Name_Start, Name_End);
            std::optional<std::string_view> value = std::string_view();
            TText_Position value_start = Value_Start;
            TText_Position value_end = Value_End;
            if (with_value) {
                // The quotes around a value are not part of it.
                if (Is_Quote(Lines.Char_At(Value_Start))) {
                    value_start = Lines.Position_After(Value_Start);
                    value_end = Lines.Position_Before(Value_End);
                }
                value = Lines.Substring_View(value_start, value_end);
            }
            // Nearly every attribute lies on one line and refers to it; one
            // that spans lines keeps a copy of its text.
            Check_Name(name && value
                           ? Element.Attributes().Add_Viewing(*name, *value)
                           : Element.Attributes().Add(TTag_Attribute_Value(
                                 Lines.Substring(Name_Start, Name_End),
                                 with_value ? Lines.Substring(value_start, value_end) : std::string())));
        } catch (const std::exception& error) {
            Page.Log.Keep_Notice(Exception_Notice(error, 1, 1));
        }
    }

    /// Make_Attribute for a name and value already cut from their line.
    void Make_Viewing_Attribute(std::string_view name, std::string_view value) {
        try {
            Check_Name(Element.Attributes().Add_Viewing(name, value));
        } catch (const std::exception& error) {
            Page.Log.Keep_Notice(Exception_Notice(error, 1, 1));
        }
    }

    /// Reports an attribute, just made, that the element does not accept.
    void Check_Name(const TTag_Attribute_Value& attribute) {
        if (Page.Log.Inspect() && !Accepts_Attribute(Element.Tag_Id(), attribute.Attribute_Id()))
            Page.Log.Log_Attribute(Element.Name(), attribute.Name(), Lines.Locate(Name_Start),
                                   Lines.Locate(Name_End));
    }

    void Log_At(TInspection_Kind kind, TText_Position p, std::string_view extra) {
        const TText_Location at = Lines.Locate(p);
        Page.Log.Log_Kind_At(kind, at, at, extra);
    }

    TPage_Analysis& Page;
    const TExtended_String_List& Lines;
    THtml_Object& Element;
    /// Skip_Inert and Read_Whole_Attribute pass over what the walk one
    /// character at a time would read to the same end.
    const bool Skipping;
    TScan_State State = TScan_State::Between;
    bool In_Double_Quote = false;
    bool In_Single_Quote = false;
    TText_Position Name_Start;
    TText_Position Name_End;
    TText_Position Value_Start;
    TText_Position Value_End;
};

}  // namespace

void Parse_Attributes(TPage_Analysis& page, THtml_Object& element, TText_Position start,
                      TText_Position finish, TLexer_Walk walk) {
    if (Is_Left_Alone(element.Tag_Id())) return;
    const TExtended_String_List& lines = page.Lines;
    const TFound_Char blank = lines.Find_Blank(start, finish);
    TScan_State state = TScan_State::Between;
    if (blank.Found) {
        // The last character before ">"; a tag with nothing after its blank has no attributes.
        const TText_Position last = lines.Position_Before(finish);
        if (Position_Less(blank.At, last)) state = TAttribute_Scan(page, element, walk).Run(blank.At, last);
    }
    if (state == TScan_State::Between) {
        Analyse_Tag(page, element, start, finish);
    } else if (blank.Found) {
        // A name and "=" with no value before ">": the tag as a whole is faulty.
        page.Log.Log_Kind_At(TInspection_Kind::Bad_Attribute_Combination, lines.Locate(start),
                             lines.Locate(finish), lines.Substring(start, finish));
    }
}

void Analyse_Tag(TPage_Analysis& page, THtml_Object& element, TText_Position start, TText_Position finish) {
    const TTag_Id id = element.Tag_Id();
    if (Is_Left_Alone(id)) return;
    const TText_Location from = page.Lines.Locate(start);
    const TText_Location to = page.Lines.Locate(finish);

    // Links and anchor names are collected whatever the settings say.
    for (const TTag_Attribute_Value& attribute : element.Attributes()) {
        const TAttribute_Id attribute_id = attribute.Attribute_Id();
        element.Set_Attribute_Present(attribute_id);
        if (attribute.Value().empty()) continue;
        if (Is_Url_Attribute(attribute_id)) {
            const TExpanded_URL& link = page.Links.Add(page.Path, attribute.Value(), page.Settings.Site_Root);
            // A mail address names no file, so it is never missing.
            if (link.State == TURL_State::Missing && link.Scheme != TURL_Scheme::MAILTO)
                page.Log.Log_Not_Found(link.HRef(), from, to);
            // A name in another page is looked up once the walk has read that page.
            const std::string_view anchor = link.Anchor();
            if (page.Anchor_References != nullptr && link.Has_Anchor && !anchor.empty() &&
                link.Location != TURL_Location::In_Page && link.Is_Local_Page())
                page.Anchor_References->push_back(
                    {std::string(link.Path()), std::string(anchor), std::string(link.HRef()), from, to});
            if (page.In_Page_References != nullptr && link.Location == TURL_Location::In_Page && !anchor.empty())
                page.In_Page_References->push_back(
                    {std::string(link.Path()), std::string(anchor), std::string(link.HRef()), from, to});
        } else if (attribute_id == Attribute_Name || attribute_id == Attribute_Element_Id) {
            // An ID on any element is a place a link can lead to, as a NAME is.
            page.Anchors.Add(std::string(attribute.Value()));
        }
    }

    const TInspection_Settings& settings = page.Settings;
    if (settings.Inspect) {
        for (const TTag_Attribute_Value& attribute : element.Attributes()) {
            const TAttribute_Id attribute_id = attribute.Attribute_Id();
            if (Takes_Value(attribute_id) && !Value_Is_Valid(attribute_id, attribute.Value())) {
                std::string extra(attribute.Name());
                extra.append("=").append(attribute.Value());
                page.Log.Log_Kind_At(TInspection_Kind::Invalid_Attribute_Value, from, to, extra);
            }
        }
        if (id == Tag_Img) {
            if (!element.Attribute_Present(Attribute_Alt))
                page.Log.Log_Kind_At(TInspection_Kind::Image_Without_Alt, from, to);
            if (!element.Attribute_Present(Attribute_Height) || !element.Attribute_Present(Attribute_Width))
                page.Log.Log_Kind_At(TInspection_Kind::Image_Without_Size, from, to);
        }
        if (Is_Deprecated(id)) {
            std::string extra = "<";
            extra.append(element.Name()).append(">");
            page.Log.Log_Kind_At(TInspection_Kind::Deprecated_Tag, from, to, extra);
        }
    }

    if (settings.Browser_Compatibility) {
        for (const TBrowser browser : {TBrowser::Netscape_Navigator, TBrowser::MS_Internet_Explorer}) {
            const TBrowser_Version version = settings.Browser_Versions[static_cast<std::size_t>(browser)];
            if (Browser_Supports(id, browser, version)) continue;
            std::string browser_text(Browser_Name(browser));
            browser_text.append(" ").append(Version_Name(version));
            page.Log.Log_Browser(element.Name(), browser_text, from, to);
        }
    }

    // A tag that names no element is reported by the tokenizer; no standard
    // level defines it, so there is no level to name here.
    if (settings.Standards && id != Tag_Unknown && !settings.Permitted.Contains(id)) {
        std::string extra = "<";
        Append_Upper(extra, element.Name());
        extra.append("> is an ").append(Standard_Name_Of(id)).append(" Element");
        page.Log.Log_Kind_At(TInspection_Kind::Outside_Standards, from, to, extra);
    }
}

void Check_Content(TPage_Analysis& page, TTag_Id id, std::string_view name,
                   std::span<const TContent_Child> children, TText_Position start, TText_Position finish) {
    if (!page.Log.Inspect()) return;
    for (const TContent_Child& child : children) {
        if (Permits(child.Id, id)) continue;
        page.Log.Log_Enclosing(name, child.Name, page.Lines.Locate(start), page.Lines.Locate(finish));
    }
}

}  // namespace brindle
