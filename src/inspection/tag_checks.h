// The checks applied to each start tag and each compound element of a page:
// the attribute scan (quoting and syntax faults), accepted attributes, links
// and anchor names, attribute values, IMG usage, deprecated elements, browser
// support, permitted standards, and permitted content.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended_string_list.h"
#include "html/html_object.h"
#include "html/token.h"
#include "html/tokenizer.h"
#include "inspection/anchor_list.h"
#include "inspection/html_error_log.h"
#include "inspection/inspection_settings.h"
#include "links/url_list.h"

namespace brindle {

/// What the checks of one page read and write: the page's lines (whose
/// positions the tokens use), its log, links, anchor names, path, and the
/// settings of the exploration.
struct TPage_Analysis {
    const TExtended_String_List& Lines;
    THTML_Error_Log& Log;
    TURL_List& Links;
    TAnchor_List& Anchors;
    const std::string& Path;
    const TInspection_Settings& Settings;
    /// Where links to names in other pages are noted; none when null.
    std::vector<TAnchor_Reference>* Anchor_References = nullptr;
    /// Where links to names in the page itself ("#name") are noted, to be
    /// looked up once all its names are known; none when null.
    std::vector<TAnchor_Reference>* In_Page_References = nullptr;
};

/// Splits the text after a start tag's name into attributes of element (the
/// tag's "<" is at start, its ">" at finish), logging quoting and syntax
/// faults, then runs Analyse_Tag. A name and "=" with no value before the ">"
/// make the tag faulty: it is logged and gets no per-tag checks, links or
/// anchor names. Comments, !DOCTYPE and META are left alone.
/// `walk` chooses how the scan passes over the text (see TLexer_Walk); the
/// result is the same either way.
void Parse_Attributes(TPage_Analysis& page, THtml_Object& element, TText_Position start,
                      TText_Position finish, TLexer_Walk walk = TLexer_Walk::Fast);

/// Marks the attributes present, collects the links and anchor names of
/// element, then runs the per-tag checks (values, IMG usage, deprecated
/// elements, browser support, permitted standards) as the settings ask. start
/// and finish are the tag's "<" and ">", where every finding is located.
/// Comments, !DOCTYPE and META are left alone.
void Analyse_Tag(TPage_Analysis& page, THtml_Object& element, TText_Position start, TText_Position finish);

/// An element or a run of free text (id Tag_Text, no name) standing directly
/// inside another element.
struct TContent_Child {
    TTag_Id Id;
    std::string_view Name;
};

/// Checks every direct child of the element of id `id` and name `name`
/// against its permitted content, in order; start is the "<" of its start
/// tag, finish the last character of its partner token. A caller may pass
/// only the children that Permits refuses: the others log nothing. Does
/// nothing unless the log's Inspect is on.
void Check_Content(TPage_Analysis& page, TTag_Id id, std::string_view name,
                   std::span<const TContent_Child> children, TText_Position start, TText_Position finish);

}  // namespace brindle
