/*
 * Walks a site depth-first from its root link, reads or reuses the page behind each link and
 * reports the result to a sink as the nodes of a tree. Begin_Scan must succeed before Execute
 * runs, because it claims the exploring flag that Execute gives back at the end. For a renaming
 * walk Begin_Rename comes before both, and Follow_Renamed_Files has to follow before the next
 * Begin_Scan clears the list of renamed files. Stop and slow-down requests reach the walk through
 * flags that it polls. The free functions choose the icon, text and role of a link.
 */
#include "site/site_exploration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <unordered_map>

#include "options/options.h"
#include "site/page_prefetch.h"

namespace brindle {

namespace {
// Indexed by the value of TNode_Icon, so the order here must be that of the enumerators. A name
// too few would still compile and leave the last icon with an empty name.
constexpr std::array<std::string_view, Node_Icon_Count> Icon_Names = {
    "repeated", "missing-page", "page", "remote", "image", "missing-image",
    "anchor",   "missing-anchor", "mail", "file",  "missing-file",
};

// Where an exception that ends an exploration is reported.
constexpr int Exploration_Area = 3;
constexpr int Exploration_Place = 300;
constexpr int Settings_Place = 320;
constexpr int Page_List_Place = 400;
}  // namespace

std::string_view Icon_Name(TNode_Icon icon) { return Icon_Names[static_cast<std::size_t>(icon)]; }

// Repeated matters only for a link that was found: a missing or remote target keeps its own icon
// however often it is met.
TNode_Icon Page_Icon(const TExpanded_URL& link, bool repeated) {
    switch (link.State) {
        case TURL_State::Missing:
            return link.File_Kind == TFile_Kind::HTML_File ? TNode_Icon::Missing_Page : TNode_Icon::Missing_File;
        case TURL_State::Remote: return TNode_Icon::Remote;
        case TURL_State::Found:
            if (repeated) return TNode_Icon::Repeated_Page;
            return link.File_Kind == TFile_Kind::HTML_File ? TNode_Icon::Page : TNode_Icon::File;
    }
    return TNode_Icon::Missing_File;
}

TNode_Icon Page_Node_Icon(const TExpanded_URL& link, bool repeated) {
    // A link to another page with an anchor shows the anchor icon: the name is
    // checked only for links within the page.
    if (link.Has_Anchor && link.State == TURL_State::Found) return Anchor_Node_Icon(link);
    return Page_Icon(link, repeated);
}

TNode_Icon Anchor_Node_Icon(const TExpanded_URL& link) {
    return link.Anchor_State == Anchor_Missing ? TNode_Icon::Missing_Anchor : TNode_Icon::Anchor;
}

// Only images have leaf icons of their own for each state. A mail address shows the mail icon
// whatever its state.
TNode_Icon Leaf_Node_Icon(const TExpanded_URL& link) {
    switch (link.File_Kind) {
        case TFile_Kind::Image_File:
            switch (link.State) {
                case TURL_State::Missing: return TNode_Icon::Missing_Image;
                case TURL_State::Remote: return TNode_Icon::Remote;
                case TURL_State::Found: return TNode_Icon::Image;
            }
            break;
        case TFile_Kind::Mail_Address: return TNode_Icon::Mail;
        case TFile_Kind::HTML_File:
        case TFile_Kind::Other_File: break;
    }
    // Other files are shown like pages that are not repeated.
    return Page_Icon(link, false);
}

std::string Page_Node_Text(const TExpanded_URL& link, std::string_view title) {
    std::string text = link.HRef;
    if (!title.empty()) {
        text += " (";
        text += title;
        text += ")";
    }
    return text;
}

std::string Shortened_Node_Text(std::string_view text) {
    if (text.size() <= Node_Text_Limit) return std::string(text);
    // The limit counts bytes, and the three dots come on top of it. text[end] is the first byte
    // cut off: if a two-byte character straddles the limit, that byte is its second one, so end
    // moves back by one and the whole character is dropped.
    std::size_t end = Node_Text_Limit;
    // Back over continuation bytes (10xxxxxx) to the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// Decides for both the tree and the printed listing, so a change here alters the two alike.
// Repeats are recognized by the link's text, not its path: two spellings of one page both count,
// and the second is then met as a page visited before.
TLink_Role Link_Role(const TURL_List& links, std::size_t index, const TOptions& options) {
    const TExpanded_URL& target = links.Item(index);
    if (options.Is_Hidden_Common_Link(target.Path)) return TLink_Role::Skipped;
    // Only the first link of the page with a given text counts.
    if (links.IndexOf(target.HRef) != static_cast<int>(index)) return TLink_Role::Skipped;
    switch (target.File_Kind) {
        case TFile_Kind::HTML_File:
            if (target.Has_Anchor && target.Location == TURL_Location::In_Page)
                return options.Show_Link(target) ? TLink_Role::Anchor : TLink_Role::Skipped;
            // A page that is not a scheme URL is followed without asking Show_Link; the walk asks
            // that option only when it meets the page again.
            return target.Location != TURL_Location::Scheme_URL || options.Show_Link(target) ? TLink_Role::Page
                                                                                             : TLink_Role::Skipped;
        case TFile_Kind::Image_File:
        case TFile_Kind::Other_File:
        case TFile_Kind::Mail_Address: return options.Show_Link(target) ? TLink_Role::Leaf : TLink_Role::Skipped;
    }
    return TLink_Role::Skipped;
}

std::string Rename_Confirmation_Text(std::string_view question, const std::vector<std::string>& files) {
    std::string text(question);
    text += "\n\n";
    if (files.empty()) return text + "No file will be renamed.";
    text += files.size() == 1 ? std::string("1 file will be renamed:")
                              : std::to_string(files.size()) + " files will be renamed:";
    // With three files more than Rename_List_Limit, the list stops at the limit and the text ends
    // in "and 3 more."
    const std::size_t listed = std::min(files.size(), Rename_List_Limit);
    for (std::size_t i = 0; i < listed; ++i) text.append("\n").append(files[i]);
    if (files.size() > listed) text += "\nand " + std::to_string(files.size() - listed) + " more.";
    return text;
}

// Gives Root_Link an object from the start; the other methods use it without testing for null.
TSite_Exploration::TSite_Exploration() { Set_Root(""); }

void TSite_Exploration::Set_Root(std::string_view path) {
    Has_Root_Flag = !path.empty();
    Root_Link = std::make_unique<TExpanded_URL>(TExpanded_URL::Create_Root(path));
}

std::string TSite_Exploration::Caption() const {
    return Has_Root_Flag ? "Site View from " + Root_Link->Path : "Brindle - No Site open";
}

// The exchange lets just one of several simultaneous callers through, and only that one resets the
// shared state. A refused call changes nothing. After true, Execute has to run, since it is what
// lowers the flag again.
bool TSite_Exploration::Begin_Scan() {
    if (!Has_Root_Flag) return false;
    bool expected = false;
    if (!Exploring_Flag.compare_exchange_strong(expected, true)) return false;
    Counts.Clear();
    Renamed_Files.clear();
    // A stop or a slow-down asked for after the last exploration's end (a
    // window may ask before it hears of that end) does not carry over.
    Stop_Requested_Flag.store(false);
    Slowed_Flag.store(false);
    return true;
}

// 0 renames to .html and 1 to .htm; a larger value means no renaming and is stored as 2.
void TSite_Exploration::Set_Renaming(std::uint8_t rename_to) {
    Renaming = rename_to <= 1;
    Rename_To = rename_to <= 1 ? rename_to : 2;
}

std::vector<std::string> TSite_Exploration::Rename_Candidates(std::uint8_t rename_to) const {
    std::vector<std::string> files;
    if (!Has_Root_Flag || rename_to > 1) return files;
    const std::string_view replaced = rename_to == 0 ? ".htm" : ".html";
    const std::string folder(Directory_Of(Root_Link->Path));
    const auto qualifies = [&](const TURL_File& file) {
        return file.Exists && Equal_Ignoring_Case(Extension_Of(file.Path), replaced) &&
               Lies_Within_Folder(file.Path, folder);
    };
    // The root is put first and usually stands in Page_List as well; this set keeps it from being
    // listed twice. Pages that the last walk did not visit are passed over, even if the list still
    // holds them.
    std::unordered_set<std::string> listed;
    if (qualifies(*Root_Link)) {
        files.push_back(Root_Link->Path);
        listed.insert(Root_Link->Path);
    }
    for (std::size_t i = 0; i < Page_List.Count(); ++i) {
        const THtml_Page& page = Page_List.Item(i);
        if (Visited.Contains(page.Path) && qualifies(page) && listed.insert(page.Path).second)
            files.push_back(page.Path);
    }
    return files;
}

bool TSite_Exploration::Begin_Rename(std::uint8_t rename_to) {
    if (!Has_Root_Flag || Exploring() || rename_to > 1) return false;
    const std::vector<std::string> candidates = Rename_Candidates(rename_to);
    // Worked out before the pages are dropped, because the candidates come from Page_List. The
    // plan holds the old paths, which is what the walk compares with.
    Rename_Plan = std::unordered_set<std::string>(candidates.begin(), candidates.end());
    // The walk renames the root's page too, and says so when it cannot.
    if (Rename_Plan.contains(Root_Link->Path)) Root_Link->Set_Extension(rename_to == 0 ? ".html" : ".htm");
    const std::string root = Root_Link->Path;
    Set_Renaming(rename_to);
    // With the list empty, Page_For finds no known page, so the renaming walk reads each one
    // afresh.
    Drop_All_Pages();
    Set_Root(root);
    return true;
}

// Brings the root and the links of the held pages from the old paths to the new ones. It does
// nothing during an exploration, which may still be adding to Renamed_Files, and the clearing at
// the end makes a second call harmless.
void TSite_Exploration::Follow_Renamed_Files() {
    if (Exploring() || Renamed_Files.empty()) return;
    const std::unordered_map<std::string, std::string> new_paths(Renamed_Files.begin(), Renamed_Files.end());
    if (const auto renamed = new_paths.find(Root_Link->Path); renamed != new_paths.end())
        Root_Link->Path = renamed->second;
    for (std::size_t i = 0; i < Page_List.Count(); ++i) {
        TURL_List& links = Page_List.Item(i).Links;
        for (std::size_t k = 0; k < links.Count(); ++k) {
            TExpanded_URL& link = links.Item(k);
            if (link.State != TURL_State::Found) continue;
            if (const auto renamed = new_paths.find(link.Path); renamed != new_paths.end())
                link.Path = renamed->second;
        }
    }
    Renamed_Files.clear();
}

// The pages leave the list but are kept in Dropped_Pages, where the next drop of either kind
// replaces them.
void TSite_Exploration::Drop_All_Pages() {
    Dropped_Pages = Page_List.Extract_If([](const THtml_Page&) { return true; });
}

void TSite_Exploration::Drop_Stale_Pages() {
    Dropped_Pages = Page_List.Extract_If([](const THtml_Page& page) { return page.Is_Stale(); });
}

// Runs one exploration from start to finish. A standard exception ends the walk early, yet the
// counts, the status and the lowering of the flags still follow, so the next Begin_Scan can
// succeed.
void TSite_Exploration::Execute(TExploration_Sink& sink, const TOptions& options) {
    bool ended_early = false;
    try {
        sink.Exploration_Started();
        Visited.Clear();
        TInspection_Settings settings;
        // A failure here is reported but does not end the exploration: the walk goes on with
        // default settings.
        try {
            settings = options.Make_Inspection_Settings();
        } catch (const std::exception& error) {
            Report_Exception(error, Exploration_Area, Settings_Place);
        }
        // The pages of a site link to the same files over and over: each is looked at once.
        const TFile_Facts_Cache file_facts;
        // A walk that renames its pages changes the paths it would read ahead.
        std::optional<TPage_Prefetch> prefetch;
        // hardware_concurrency may give 0 when the number is unknown, and then nothing is read
        // ahead either. Being declared after file_facts, prefetch is destroyed before it.
        if (Read_Ahead && !Renaming && std::thread::hardware_concurrency() > 1) prefetch.emplace(settings, Slowed_Flag);
        // Points into a local object, so it must be null again before this block is left; that is
        // why the walk is wrapped in a catch that only resets it and throws on.
        Prefetch = prefetch ? &*prefetch : nullptr;
        Last_Page_Time = {};
        try {
            Walk_The_Web(sink, options, 0, *Root_Link, settings, options.Expand(), options.Depth());
        } catch (...) {
            Prefetch = nullptr;
            throw;
        }
        Prefetch = nullptr;
    } catch (const std::exception& error) {
        // One failure must not leave the site stuck in the exploring state.
        Report_Exception(error, Exploration_Area, Exploration_Place);
        ended_early = true;
    }

    // Summed afresh over the whole list, so pages held from an earlier exploration count too, as
    // they do in the number of files in the status.
    Counts.Clear();
    for (std::size_t i = 0; i < Page_List.Count(); ++i) Counts.Add(Page_List.Item(i).Log.Counts());
    const bool stopped = ended_early || Stop_Requested_Flag.load();
    Last_Completed = !stopped;
    Last_Status = std::string(stopped ? Terminated_Status : Complete_Status) + std::to_string(Page_List.Count()) +
                  " files with " + Counts.Summary();
    Stop_Requested_Flag.store(false);
    Slowed_Flag.store(false);
    // Lowered before the sink is told of the end, so Follow_Renamed_Files, which refuses to work
    // during an exploration, can already do so from there. Last_Completed and Last_Status are set
    // by then.
    Exploring_Flag.store(false);
    try {
        sink.Exploration_Finished(Last_Status);
        sink.Update_Page_List(Page_List, Renaming && Rename_To != 2);
    } catch (const std::exception& error) {
        Report_Exception(error, Exploration_Area, Page_List_Place);
    }
    // Reset only now because Update_Page_List above is still told whether this walk renamed files.
    Renaming = false;
    Rename_To = 2;
    Rename_Plan.clear();
}

// Tries the list, then the look ahead, and reads the page on the spot only when neither has it.
// The list owns the page afterwards. Title and Links are used by the walk after this returns, so
// Unload must leave them in place.
THtml_Page& TSite_Exploration::Page_For(const TExpanded_URL& link, const TInspection_Settings& settings) {
    const int index = Page_List.Index_Of(link.Path);
    if (index >= 0) {
        THtml_Page& known = Page_List.Item(static_cast<std::size_t>(index));
        // The walk is about to go through the page's links, so a page that let them go has to be
        // loaded again.
        if (known.Links_Released) {
            known.Load(settings);
            known.Unload();
        }
        return known;
    }
    std::unique_ptr<THtml_Page> page = Prefetch != nullptr ? Prefetch->Take(link.Path) : nullptr;
    if (!page) {
        page = std::make_unique<THtml_Page>(link, settings);
        page->Unload();
    }
    return Page_List.Add(std::move(page));
}

void TSite_Exploration::Pause_While_Slowed() const {
    // In short steps, so that Resume and Stop take effect at once even after a
    // page that took long to read.
    const auto until = std::chrono::steady_clock::now() + Slowed_Pause_After(Last_Page_Time);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (!Slowed_Flag.load() || Stop_Requested_Flag.load()) return;
        // The loop condition has just shown until to be later than now, so the step is positive,
        // and taking the smaller value keeps the last step from running past the end.
        std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(until - now, Slowed_Pause));
    }
}

// Page nodes test expand against -1 and leaves against 0, because a child page is called with
// expand - 1: on a page with expand 0, its leaves and its child pages (now -1) both get true.
// Depth works as a countdown: a page reached with depth -1 is still read and shown, but its links
// are not.
void TSite_Exploration::Walk_The_Web(TExploration_Sink& sink, const TOptions& options, TNode_Handle parent,
                                     const TExpanded_URL& link, const TInspection_Settings& settings,
                                     int expand, int depth, bool known_visited) {
    if (known_visited || Visited.Contains(link.Path)) {
        if (options.Show_Link(link) && !options.Is_Hidden_Common_Link(link.Path))
            sink.Add_Repeated_Node(parent, link, link.HRef, Page_Node_Icon(link, true), expand >= -1);
        return;
    }
    if (Slowed_Flag.load()) Pause_While_Slowed();

    const auto reading_began = std::chrono::steady_clock::now();
    THtml_Page& page = Page_For(link, settings);
    Last_Page_Time = std::chrono::steady_clock::now() - reading_began;
    // Set before the links are followed, so that a link back to this page ends in a repeated node
    // and not in endless recursion.
    Visited.Set(link.Path, true);
    if (Renaming && page.Exists && Rename_Plan.contains(page.Path)) {
        const std::string old_path = page.Path;
        // Noted only when the path really changed, since Follow_Renamed_Files relies on the pairs
        // of old and new paths.
        if (page.Change_Extension(Rename_To) && page.Path != old_path) {
            Renamed_Files.emplace_back(old_path, page.Path);
            // A later link may name the file by its new name.
            Visited.Set(page.Path, true);
        }
    }

    const TNode_Handle node =
        sink.Add_Page_Node(parent, link, Page_Node_Text(link, page.Title), Page_Node_Icon(link, false), expand >= -1);
    sink.Page_Walked(page);
    if (depth < 0) {
        if (!Keep_Links) page.Release_Links();
        return;
    }

    // The links the look ahead found to lead to pages walked already. A walk
    // never forgets a page it has been to, so these need no second look.
    std::vector<bool> visited_before;
    if (Prefetch != nullptr && !Slowed_Flag.load()) {
        // The pages this walk goes down into next, in the order it will reach them.
        std::vector<std::string> ahead;
        // Stays empty when there is no look ahead or the walk is slowed; each call below then
        // looks in Visited for itself.
        visited_before.resize(page.Links.Count());
        for (std::size_t k = 0; k < page.Links.Count(); ++k) {
            const TExpanded_URL& target = page.Links.Item(k);
            if (!target.Is_Local_Page()) continue;
            if (Visited.Contains(target.Path)) {
                visited_before[k] = true;
                continue;
            }
            // A page already in the list is left out because Page_For would return that one and
            // never take the copy read ahead.
            if (Link_Role(page.Links, k, options) == TLink_Role::Page && Page_List.Index_Of(target.Path) < 0)
                ahead.push_back(target.Path);
        }
        Prefetch->Request(ahead);
    }

    // page and target are references held across recursive calls that add to Page_List, so the
    // list must not move its pages as it grows.
    for (std::size_t k = 0; k < page.Links.Count(); ++k) {
        const TExpanded_URL& target = page.Links.Item(k);
        switch (Link_Role(page.Links, k, options)) {
            case TLink_Role::Skipped: break;
            case TLink_Role::Anchor:
                sink.Add_Anchor_Node(node, target, target.HRef, Anchor_Node_Icon(target), expand >= 0);
                break;
            case TLink_Role::Page:
                // This break leaves only the switch. After a stop no further page is entered, but
                // the anchors and leaves of the pages already open are still added while the
                // recursion unwinds.
                if (Stop_Requested_Flag.load()) break;
                sink.Before_Descent();
                Walk_The_Web(sink, options, node, target, settings, expand - 1, depth - 1,
                             !visited_before.empty() && visited_before[k]);
                break;
            case TLink_Role::Leaf:
                sink.Add_Leaf_Node(node, target, target.HRef, Leaf_Node_Icon(target), expand >= 0);
                break;
        }
    }
    // Not before the loop is done, because target refers into these links.
    if (!Keep_Links) page.Release_Links();
}

}  // namespace brindle
