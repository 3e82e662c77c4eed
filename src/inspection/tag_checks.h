// The checks applied to each start tag and each compound element of a page:
// the attribute scan (quoting and syntax faults), accepted attributes, links
// and anchor names, attribute values, IMG usage, deprecated elements, browser
// support, permitted standards, and permitted content.
#pragma once

#include <string>

#include "core/extended_string_list.h"
#include "html/html_object.h"
#include "html/token.h"
#include "inspection/anchor_list.h"
#include "inspection/html_error_log.h"
#include "options/inspection_settings.h"
#include "site/url_list.h"

namespace brindle {

/// What the checks of one page read and write.
struct TPage_Analysis {
    const TExtended_String_List& Lines;
    THTML_Error_Log& Log;
    TURL_List& Links;
    TAnchor_List& Anchors;
    const std::string& Path;
    const TInspection_Settings& Settings;
};

/// Splits a start tag's attribute text into attributes of element, then runs
/// Analyse_Tag unless the attribute text is faulty.
void Parse_Attributes(TPage_Analysis& page, const TToken& token, THtml_Object& element);

/// The per-tag checks and the collection of links and anchor names; start and
/// finish are the tag's "<" and ">".
void Analyse_Tag(TPage_Analysis& page, THtml_Object& element, TText_Position start, TText_Position finish);

/// Checks every direct child of element against its permitted content; start
/// is the "<" of its start tag, finish the last character of its partner token.
void Check_Content(TPage_Analysis& page, const TCompound_Tag_Object& element, TText_Position start,
                   TText_Position finish);

}  // namespace brindle
