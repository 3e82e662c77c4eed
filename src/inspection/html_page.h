// One file of the site as the exploration met it. Creating a page loads the
// file as lines, tokenizes and pairs it, walks its elements, checking every
// tag and the content of every compound element as it meets them (no tree of
// them is kept), collects its links and anchor names and finishes with the
// page-wide pass (download time and document-level hints). All findings go to
// the page's own log. Unloading drops the text and tokens and keeps the
// summary (links, anchors, title, sizes, log) that the site tree, the page
// list and the reports need.
//
// One unreadable file never ends the exploration of a site: a page whose file
// is empty, holds no text, cannot be read or is not text stays a page, with one
// system message in its log saying what happened and no links. A file is not
// text when it holds a NUL byte anywhere. Something other than a regular file
// under the page's path (a folder, a device, a broken symbolic link) cannot be
// read; nothing at all under the path is a missing file, whose page is simply
// empty.
//
// The page list finds pages by path in constant time on average; paths keep
// their letter case and compare exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/extended_string_list.h"
#include "html/html_object.h"
#include "html/token.h"
#include "inspection/anchor_list.h"
#include "inspection/document_checks.h"
#include "inspection/html_error_log.h"
#include "inspection/inspection_settings.h"
#include "links/url_file.h"
#include "links/url_list.h"

namespace brindle {

class THTML_Page_List;

/// The tokens of a loaded page; they read tag names from the page's Lines (see TToken_List).
struct TStructure {
    TToken_List Tokens;
    /// Releases every token, with the memory that held them.
    void Clear();
};

/// Told of a page's elements as its walk meets them, in text order: the
/// shape of the page as the checks saw it. An element that takes an end tag
/// (a compound one) is followed by what stands inside it and then by End;
/// one whose content is not walked (none, or that of a SCRIPT) gets its End
/// at once. Free text comes with its characters, line breaks left out.
class TElement_Observer {
public:
    virtual ~TElement_Observer() = default;
    virtual void Element(TTag_Id id, std::string_view name, bool compound) = 0;
    virtual void Text(std::string_view text) = 0;
    virtual void End() = 0;
};

/// The start of the message logged for a page whose file cannot be read; the
/// path, ": " and the reason follow.
inline constexpr std::string_view Unable_To_Read_Text = "Unable to read ";

/// The start of the message logged for a page that could not be inspected
/// because the memory ran out; the path and Not_Enough_Memory_Reason follow.
inline constexpr std::string_view Unable_To_Inspect_Text = "Unable to inspect ";
inline constexpr std::string_view Not_Enough_Memory_Reason = ": not enough memory";

/// The reason given for a file larger than the page size limit of
/// `limit` bytes: "larger than the page size limit of 64 MB" (in bytes when
/// the limit is no whole number of megabytes).
std::string Too_Large_Reason(std::int64_t limit);

/// The reason given for a file that holds a NUL byte.
inline constexpr std::string_view Not_Text_Reason = "not a text file (it holds a NUL byte)";

class THtml_Page : public TURL_File {
public:
    /// The page for the file that `path` names, loaded and analysed; the facts
    /// of the file are read afresh. When they could not be read, its log
    /// keeps the notice `File_Access_Caption` / `File_Access_Warning`. Does
    /// not throw for a file that is missing, empty, unreadable or not text.
    THtml_Page(std::string_view path, const TInspection_Settings& settings);
    /// The page for the file that `source.Path` names, as above.
    THtml_Page(const TURL_File& source, const TInspection_Settings& settings)
        : THtml_Page(source.Path, settings) {}
    ~THtml_Page();
    THtml_Page(const THtml_Page&) = delete;
    THtml_Page& operator=(const THtml_Page&) = delete;

    /// Loads and analyses the file afresh: unloads first when loaded, resets
    /// the log with `settings`, and forgets the links, anchors, title, sizes
    /// and element flags of any earlier analysis. When the memory runs out
    /// meanwhile, everything the analysis made is dropped and the log holds
    /// one system message that says so: one page too large for the memory
    /// left is that page's problem, not the site's.
    /// An observer, when given, is told of the elements as the walk meets
    /// them.
    void Load(const TInspection_Settings& settings, TElement_Observer* observer = nullptr);
    /// Drops the text and tokens, memory included; the summary
    /// (links, anchors, title, sizes, element flags, log) stays.
    void Unload();
    /// Drops the links as well, memory included, for a caller that has no
    /// more use for them once the page has been walked; the anchor names,
    /// title, sizes, element flags and log stay. The next Load reads them
    /// again.
    void Release_Links();
    /// Renames the file: mode 0 to ".html", 1 to ".htm", any other mode asks
    /// for no change and returns true. A failed rename keeps the path and
    /// returns false, with `failure` set to the notice "Extension not
    /// changed". A page in a page list stays findable under its new path.
    bool Change_Extension(int mode, TNotice& failure);

    TStructure Structure;
    /// Per element id: a start tag of the element was met by the walk.
    TElement_Presence Element_Present{};
    /// Text and tokens are held.
    bool Loaded = false;
    /// Release_Links dropped the links of the last analysis.
    bool Links_Released = false;
    /// The page's own size plus the size of every image link (each time it is
    /// linked), in bytes. 0 for a missing file; the file's own size for a file
    /// that could not be analysed.
    std::int64_t Total_Size = 0;
    /// The text of the page's TITLE element (the last one met); empty when none.
    std::string Title;
    /// The file's text, one entry per line, each with one blank appended.
    TExtended_String_List Lines;
    TAnchor_List Anchors;
    TURL_List Links;
    /// The links to names in other pages that are still to be looked up
    /// there; the exploration takes out each one it has looked up.
    std::vector<TAnchor_Reference> Anchor_References;
    THTML_Error_Log Log;

private:
    friend class THTML_Page_List;

    // A page is renamed through Change_Extension, which keeps its page list's
    // index right; renaming it through the base class would not.
    using TURL_File::Set_Extension;

    /// Reads the file and logs why when it cannot be analysed; true when Lines
    /// now hold its text. A file of more than size_limit bytes (0: no limit)
    /// is not read.
    bool Read_Lines(std::int64_t size_limit);
    /// Logs why the file could not be analysed, as a system message.
    void Log_System_Message(std::string_view text);

    /// The list that holds the page, told when the page's path changes.
    THTML_Page_List* Owner = nullptr;
};

/// Whether the page belongs in the reports: its file exists, or its log says
/// why it could not be read (a pipe or a device in place of the file, say).
/// Missing and remote pages do not.
inline bool Is_Reported(const THtml_Page& page) {
    return page.Exists || page.Log.Counts().Count_Of(TMessage_Level::System) > 0;
}

/// The pages of one site, in the order the exploration created them. The list
/// owns its pages.
class THTML_Page_List {
public:
    THTML_Page_List() = default;
    ~THTML_Page_List();
    THTML_Page_List(const THTML_Page_List&) = delete;
    THTML_Page_List& operator=(const THTML_Page_List&) = delete;

    /// Appends a page and returns it; throws std::invalid_argument for a null
    /// page or one that is already in a list.
    THtml_Page& Add(std::unique_ptr<THtml_Page> page);
    /// The index of the first page whose path equals `path` exactly (letter
    /// case counts), or -1. Constant time on average.
    int Index_Of(std::string_view path) const;
    /// The page at index; throws std::out_of_range past the end.
    THtml_Page& Item(std::size_t index) { return *Pages.at(index); }
    const THtml_Page& Item(std::size_t index) const { return *Pages.at(index); }
    std::size_t Count() const { return Pages.size(); }
    /// Destroys every page.
    void Clear();
    /// Takes out every page for which `drop` is true, keeping the order of the
    /// others, and hands them to the caller, who decides how long they live
    /// (a window may still show them).
    std::vector<std::unique_ptr<THtml_Page>> Extract_If(const std::function<bool(const THtml_Page&)>& drop);
    /// Files `page` under its Path instead of `old_path`. A page renamed by its
    /// Change_Extension has already told its list, so calling this afterwards
    /// changes nothing; nor does it for a page that is not in the list.
    void Path_Changed(const THtml_Page& page, const std::string& old_path);

private:
    void Rebuild_Index();

    std::vector<std::unique_ptr<THtml_Page>> Pages;
    struct TPath_Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const noexcept {
            return std::hash<std::string_view>{}(path);
        }
    };
    /// For each path, the indices of its pages in ascending order (almost
    /// always exactly one).
    std::unordered_map<std::string, std::vector<int>, TPath_Hash, std::equal_to<>> Indices_By_Path;
};

}  // namespace brindle
