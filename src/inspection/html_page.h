// One file of the site as the exploration met it. Creating a page loads the
// file as lines, tokenizes and pairs it, builds its tree of element objects,
// checks every tag, collects its links and anchor names and finishes with the
// page-wide pass (download time and document-level hints). All findings go to
// the page's own log. Unloading drops the text, tokens and element tree and
// keeps the summary (links, anchors, title, sizes, log) that the site tree, the
// page list and the reports need.
//
// One unreadable file never ends the exploration of a site: a page whose file
// is empty, holds no text, cannot be read or is not text stays a page, with one
// system message in its log saying what happened and no links.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/extended_string_list.h"
#include "html/element_table.h"
#include "html/html_object.h"
#include "html/token.h"
#include "inspection/anchor_list.h"
#include "inspection/html_error_log.h"
#include "options/inspection_settings.h"
#include "site/url_file.h"
#include "site/url_list.h"

namespace brindle {

/// The tokens and the element tree of a loaded page.
struct TStructure {
    THtml_Object_List Objects;  ///< top-level element objects, in document order
    TToken_List Tokens;
    void Clear();
};

class THtml_Page : public TURL_File {
public:
    /// Creates the page for the file `source.Path` names and loads it.
    THtml_Page(const TURL_File& source, const TInspection_Settings& settings);
    ~THtml_Page();
    THtml_Page(const THtml_Page&) = delete;
    THtml_Page& operator=(const THtml_Page&) = delete;

    /// Loads and analyses the file afresh (unloading first when loaded).
    void Load(const TInspection_Settings& settings);
    /// Drops the text, tokens and element tree; the summary stays.
    void Unload();
    /// Renames the file: mode 0 to ".html", 1 to ".htm", 2 no change. A failed
    /// rename shows the warning "Extension not changed" and returns false.
    bool Change_Extension(int mode);

    TStructure Structure;
    /// Per element id: a start tag of the element was met by the walk.
    std::array<bool, Tag_Id_Count> Element_Present{};
    bool Loaded = false;
    /// The page's own size plus the size of every image link, in bytes.
    std::int64_t Total_Size = 0;
    std::string Title;
    TExtended_String_List Lines;
    TAnchor_List Anchors;
    TURL_List Links;
    THTML_Error_Log Log;
};

/// The pages of one site, in the order the exploration created them.
class THTML_Page_List {
public:
    /// Appends a page; the list owns it.
    THtml_Page& Add(std::unique_ptr<THtml_Page> page);
    /// The index of the first page whose path equals `path` exactly, or -1.
    /// Constant time on average.
    int Index_Of(std::string_view path) const;
    THtml_Page& Item(std::size_t index) { return *Pages.at(index); }
    const THtml_Page& Item(std::size_t index) const { return *Pages.at(index); }
    std::size_t Count() const { return Pages.size(); }
    void Clear();

private:
    std::vector<std::unique_ptr<THtml_Page>> Pages;
    std::unordered_map<std::string, int> First_Index;
};

}  // namespace brindle
