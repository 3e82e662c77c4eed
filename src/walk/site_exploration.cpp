#include "walk/site_exploration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "options/options.h"
#include "walk/page_prefetch.h"

namespace brindle {

namespace {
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
    // A link with an anchor to a page that is there shows the anchor icon,
    // crossed out once the name was looked up there and not found.
    if (link.Has_Anchor && link.State == TURL_State::Found) return Anchor_Node_Icon(link);
    return Page_Icon(link, repeated);
}

TNode_Icon Anchor_Node_Icon(const TExpanded_URL& link) {
    return link.Anchor_State == Anchor_Missing ? TNode_Icon::Missing_Anchor : TNode_Icon::Anchor;
}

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
    std::string text(link.HRef());
    if (!title.empty()) {
        text += " (";
        text += title;
        text += ")";
    }
    return text;
}

std::string Shortened_Node_Text(std::string_view text) {
    if (text.size() <= Node_Text_Limit) return std::string(text);
    std::size_t end = Node_Text_Limit;
    // Back over continuation bytes (10xxxxxx) to the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

TLink_Role Link_Role(const TURL_List& links, std::size_t index, const TOptions& options) {
    const TExpanded_URL& target = links.Item(index);
    if (options.Is_Left_Out(target)) return TLink_Role::Skipped;
    // Only the first link of the page with a given text counts.
    if (links.IndexOf(target.HRef()) != static_cast<int>(index)) return TLink_Role::Skipped;
    switch (target.File_Kind) {
        case TFile_Kind::HTML_File:
            if (target.Has_Anchor && target.Location == TURL_Location::In_Page)
                return options.Show_Link(target) ? TLink_Role::Anchor : TLink_Role::Skipped;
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
    const std::size_t listed = std::min(files.size(), Rename_List_Limit);
    for (std::size_t i = 0; i < listed; ++i) text.append("\n").append(files[i]);
    if (files.size() > listed) text += "\nand " + std::to_string(files.size() - listed) + " more.";
    return text;
}

TSite_Exploration::TSite_Exploration() { Set_Root(""); }

void TSite_Exploration::Set_Root(std::string_view path) {
    Has_Root_Flag = !path.empty();
    Root_Link = std::make_unique<TExpanded_URL>(TExpanded_URL::Create_Root(path));
}

std::string TSite_Exploration::Caption() const {
    return Has_Root_Flag ? "Site View from " + std::string(Root_Link->Path()) : "Brindle - No Site open";
}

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

void TSite_Exploration::Set_Renaming(std::uint8_t rename_to) {
    Renaming = rename_to <= 1;
    Rename_To = rename_to <= 1 ? rename_to : 2;
}

std::vector<std::string> TSite_Exploration::Rename_Candidates(std::uint8_t rename_to) const {
    std::vector<std::string> files;
    if (!Has_Root_Flag || rename_to > 1) return files;
    const std::string_view replaced = rename_to == 0 ? ".htm" : ".html";
    const std::string folder(Directory_Of(Root_Link->Path()));
    const auto qualifies = [&](bool exists, std::string_view path) {
        return exists && Equal_Ignoring_Case(Extension_Of(path), replaced) &&
               Lies_Within_Folder(std::string(path), folder);
    };
    std::unordered_set<std::string> listed;
    if (qualifies(Root_Link->Exists, Root_Link->Path())) {
        files.emplace_back(Root_Link->Path());
        listed.emplace(Root_Link->Path());
    }
    for (std::size_t i = 0; i < Page_List.Count(); ++i) {
        const THtml_Page& page = Page_List.Item(i);
        if (Visited.Contains(page.Path) && qualifies(page.Exists, page.Path) && listed.insert(page.Path).second)
            files.push_back(page.Path);
    }
    return files;
}

bool TSite_Exploration::Begin_Rename(std::uint8_t rename_to) {
    if (!Has_Root_Flag || Exploring() || rename_to > 1) return false;
    const std::vector<std::string> candidates = Rename_Candidates(rename_to);
    Rename_Plan = std::unordered_set<std::string>(candidates.begin(), candidates.end());
    // The walk renames the root's page too, and says so when it cannot.
    const std::string root_path(Root_Link->Path());
    if (Rename_Plan.contains(root_path)) Root_Link->Set_Extension(rename_to == 0 ? ".html" : ".htm");
    const std::string root(Root_Link->Path());
    Set_Renaming(rename_to);
    Drop_All_Pages();
    Set_Root(root);
    return true;
}

std::unordered_map<std::string, std::string> TSite_Exploration::Follow_Renamed_Files() {
    if (Exploring() || Renamed_Files.empty()) return {};
    std::unordered_map<std::string, std::string> new_paths(Renamed_Files.begin(), Renamed_Files.end());
    if (const auto renamed = new_paths.find(std::string(Root_Link->Path())); renamed != new_paths.end())
        Root_Link->Set_Path(renamed->second);
    for (std::size_t i = 0; i < Page_List.Count(); ++i) {
        TURL_List& links = Page_List.Item(i).Links;
        for (std::size_t k = 0; k < links.Count(); ++k) {
            TExpanded_URL& link = links.Item(k);
            if (link.State != TURL_State::Found) continue;
            if (const auto renamed = new_paths.find(std::string(link.Path())); renamed != new_paths.end())
                link.Set_Path(renamed->second);
        }
    }
    Renamed_Files.clear();
    return new_paths;
}

void TSite_Exploration::Drop_All_Pages() {
    Dropped_Pages = Page_List.Extract_If([](const THtml_Page&) { return true; });
}

void TSite_Exploration::Drop_Stale_Pages() {
    Dropped_Pages = Page_List.Extract_If([](const THtml_Page& page) { return page.Is_Stale(); });
}

void TSite_Exploration::Execute(TExploration_Sink& sink, const TOptions& options) {
    bool ended_early = false;
    try {
        sink.Exploration_Started();
        Visited.Clear();
        TInspection_Settings settings;
        try {
            settings = options.Make_Inspection_Settings();
        } catch (const std::exception& error) {
            sink.Notice(Exception_Notice(error, Exploration_Area, Settings_Place));
        }
        // The pages of a site link to the same files over and over: each is looked at once.
        const TFile_Facts_Cache file_facts;
        // A walk that renames its pages changes the paths it would read ahead.
        std::optional<TPage_Prefetch> prefetch;
        if (Read_Ahead && !Renaming && std::thread::hardware_concurrency() > 1) {
            try {
                prefetch.emplace(settings, Slowed_Flag);
            } catch (const std::system_error&) {
                // No second thread to be had (a process limit, say): the walk
                // reads every page itself, as it does on one processor.
            }
        }
        Prefetch = prefetch ? &*prefetch : nullptr;
        Last_Page_Time = {};
        try {
            Walk_The_Web(sink, options, 0, *Root_Link, settings, options.Expand(), options.Depth());
            Judge_Anchor_References();
        } catch (...) {
            Prefetch = nullptr;
            throw;
        }
        Prefetch = nullptr;
    } catch (const std::exception& error) {
        // One failure must not leave the site stuck in the exploring state.
        sink.Notice(Exception_Notice(error, Exploration_Area, Exploration_Place));
        ended_early = true;
    }

    // A question whether to stop that is still open decides how the walk ended.
    Wait_While_Held();
    Counts.Clear();
    for (std::size_t i = 0; i < Page_List.Count(); ++i) Counts.Add(Page_List.Item(i).Log.Counts());
    const bool stopped = ended_early || Stop_Requested_Flag.load();
    Last_Completed = !stopped;
    Last_Status = std::string(stopped ? Terminated_Status : Complete_Status) + std::to_string(Page_List.Count()) +
                  " files with " + Counts.Summary();
    Stop_Requested_Flag.store(false);
    Slowed_Flag.store(false);
    Exploring_Flag.store(false);
    try {
        sink.Exploration_Finished(Last_Status);
        sink.Update_Page_List(Page_List, Renaming && Rename_To != 2);
    } catch (const std::exception& error) {
        sink.Notice(Exception_Notice(error, Exploration_Area, Page_List_Place));
    }
    Renaming = false;
    Rename_To = 2;
    Rename_Plan.clear();
}

THtml_Page& TSite_Exploration::Page_For(TExploration_Sink& sink, const TExpanded_URL& link,
                                        const TInspection_Settings& settings) {
    // A page read here, or read ahead, tells its notices as the walk comes to it.
    const auto tell = [&sink](const THtml_Page& page) {
        for (const TNotice& notice : page.Log.Notices()) sink.Notice(notice);
    };
    const int index = Page_List.Index_Of(link.Path());
    if (index >= 0) {
        THtml_Page& known = Page_List.Item(static_cast<std::size_t>(index));
        if (known.Links_Released) {
            known.Load(settings);
            known.Unload();
            tell(known);
        }
        return known;
    }
    std::unique_ptr<THtml_Page> page = Prefetch != nullptr ? Prefetch->Take(std::string(link.Path())) : nullptr;
    if (!page) {
        page = std::make_unique<THtml_Page>(link.Path(), settings);
        page->Unload();
    }
    tell(*page);
    return Page_List.Add(std::move(page));
}

void TSite_Exploration::Pause_While_Slowed() const {
    // In short steps, so that Resume and Stop take effect at once even after a
    // page that took long to read.
    const auto until = std::chrono::steady_clock::now() + Slowed_Pause_After(Last_Page_Time);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (!Slowed_Flag.load() || Stop_Requested_Flag.load()) return;
        std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(until - now, Slowed_Pause));
    }
}

void TSite_Exploration::Set_Held(bool held) {
    {
        const std::lock_guard<std::mutex> lock(Hold_Lock);
        Held_Flag.store(held);
    }
    Hold_Changed.notify_all();
}

void TSite_Exploration::Wait_While_Held() const {
    if (!Held_Flag.load()) return;
    // A stop request does not notify: it is seen within one short wait.
    std::unique_lock<std::mutex> lock(Hold_Lock);
    while (Held_Flag.load() && !Stop_Requested_Flag.load())
        Hold_Changed.wait_for(lock, std::chrono::milliseconds(10));
}

void TSite_Exploration::Judge_Anchor(TExpanded_URL& link, const THtml_Page& target) const {
    // The root's anchor is not looked up, nor one in a page that is not there.
    if (&link == Root_Link.get() || !link.Has_Anchor || link.Location == TURL_Location::In_Page ||
        !link.Is_Local_Page() || !target.Exists)
        return;
    link.Anchor_State = link.Anchor().empty() || target.Anchors.Contains_Ignoring_Case(link.Anchor())
                            ? Anchor_Found
                            : Anchor_Missing;
}

void TSite_Exploration::Judge_Anchor_References(THtml_Page& page) {
    std::erase_if(page.Anchor_References, [&](const TAnchor_Reference& reference) {
        // A page not read yet is not judged: the walk or a later exploration may read it.
        const int index = Page_List.Index_Of(reference.Path);
        if (index < 0) return false;
        const THtml_Page& target = Page_List.Item(static_cast<std::size_t>(index));
        if (!target.Exists) return false;
        if (!target.Anchors.Contains_Ignoring_Case(reference.Anchor))
            page.Log.Log_Anchor_Not_Found(reference.HRef, reference.Start, reference.Finish);
        return true;
    });
}

void TSite_Exploration::Judge_Anchor_References() {
    for (std::size_t i = 0; i < Page_List.Count(); ++i) Judge_Anchor_References(Page_List.Item(i));
}

bool TSite_Exploration::Deeper_Walk_Shows_More(std::string_view path, int depth) {
    TWalk_Record* const record = Visited.Find(path);
    if (record == nullptr || depth <= record->Levels_Left || !record->Cut) return false;
    // Its own links were not followed.
    if (record->Levels_Left < 0) return true;
    // Asked already since the last walk: many links lead to the same pages.
    if (record->Settled_Count == Walk_Count && depth <= record->Settled_Levels) return false;
    const int index = Page_List.Index_Of(path);
    if (index < 0) return false;
    const THtml_Page& page = Page_List.Item(static_cast<std::size_t>(index));
    if (page.Links_Released) return true;
    // Otherwise only a page below it that was cut short can show more; the
    // levels left shrink by one per step down, so this ends.
    bool below_cut = false;
    for (std::size_t k = 0; k < page.Links.Count(); ++k) {
        const TExpanded_URL& target = page.Links.Item(k);
        if (!target.Is_Local_Page()) continue;
        const TWalk_Record* below = Visited.Find(target.Path());
        if (below == nullptr || !below->Cut) continue;
        below_cut = true;
        if (Deeper_Walk_Shows_More(target.Path(), depth - 1)) return true;
    }
    TWalk_Record* const settled = Visited.Find(path);
    // Nothing below it was cut short any more: no walk of it can show more.
    if (!below_cut) settled->Cut = false;
    settled->Settled_Levels = depth;
    settled->Settled_Count = Walk_Count;
    return false;
}

bool TSite_Exploration::Walk_The_Web(TExploration_Sink& sink, const TOptions& options, TNode_Handle parent,
                                     TExpanded_URL& link, const TInspection_Settings& settings, int expand,
                                     int depth) {
    THtml_Page* walked_page = nullptr;
    if (const TWalk_Record* const walked = Visited.Find(link.Path())) {
        // A page walked before is walked again only when more levels are
        // left now and the walk there was cut short for lack of them. Its
        // page is needed for that, and to look up a name the link leads to.
        if (walked->Cut || (link.Has_Anchor && link.Location != TURL_Location::In_Page)) {
            const int index = Page_List.Index_Of(link.Path());
            if (index >= 0) walked_page = &Page_List.Item(static_cast<std::size_t>(index));
        }
        if (walked_page == nullptr || !Deeper_Walk_Shows_More(link.Path(), depth)) {
            const bool cut = Visited.Find(link.Path())->Cut;
            if (walked_page != nullptr) Judge_Anchor(link, *walked_page);
            if (options.Show_Link(link) && !options.Is_Left_Out(link))
                sink.Add_Repeated_Node(parent, link, link.HRef(), Page_Node_Icon(link, true), expand >= -1);
            return cut;
        }
    }
    if (walked_page == nullptr && Slowed_Flag.load()) Pause_While_Slowed();
    Wait_While_Held();

    THtml_Page* found_page = walked_page;
    if (found_page == nullptr || found_page->Links_Released) {
        const auto reading_began = std::chrono::steady_clock::now();
        found_page = &Page_For(sink, link, settings);
        Last_Page_Time = std::chrono::steady_clock::now() - reading_began;
    }
    THtml_Page& page = *found_page;
    const std::string walked_path(link.Path());
    ++Walk_Count;
    Visited.Set(walked_path, {depth, false, 0, 0});
    if (Renaming && page.Exists && walked_page == nullptr && Rename_Plan.contains(page.Path)) {
        const std::string old_path = page.Path;
        TNotice failure;
        if (!page.Change_Extension(Rename_To, failure)) {
            sink.Notice(failure);
        } else if (page.Path != old_path) {
            Renamed_Files.emplace_back(old_path, page.Path);
            // A later link may name the file by its new name.
            Visited.Set(page.Path, {depth, false, 0, 0});
        }
    }

    Judge_Anchor(link, page);
    const TNode_Handle node =
        sink.Add_Page_Node(parent, link, Page_Node_Text(link, page.Title), Page_Node_Icon(link, false), expand >= -1);
    sink.Page_Walked(page);

    bool cut = false;
    if (depth < 0) {
        // Its links are not followed: cut short when it has any to show.
        for (std::size_t k = 0; k < page.Links.Count() && !cut; ++k)
            cut = Link_Role(page.Links, k, options) != TLink_Role::Skipped;
    } else {
        if (Prefetch != nullptr && !Slowed_Flag.load()) {
            // The pages this walk goes down into next, in the order it will reach them.
            std::vector<std::string> ahead;
            for (std::size_t k = 0; k < page.Links.Count(); ++k) {
                const TExpanded_URL& target = page.Links.Item(k);
                if (!target.Is_Local_Page() || Visited.Find(target.Path()) != nullptr) continue;
                if (Link_Role(page.Links, k, options) == TLink_Role::Page &&
                    Page_List.Index_Of(target.Path()) < 0)
                    ahead.emplace_back(target.Path());
            }
            Prefetch->Request(ahead);
        }

        for (std::size_t k = 0; k < page.Links.Count(); ++k) {
            TExpanded_URL& target = page.Links.Item(k);
            switch (Link_Role(page.Links, k, options)) {
                case TLink_Role::Skipped:
                    break;
                case TLink_Role::Anchor:
                    sink.Add_Anchor_Node(node, target, target.HRef(), Anchor_Node_Icon(target), expand >= 0);
                    break;
                case TLink_Role::Page:
                    if (Stop_Requested_Flag.load()) break;
                    sink.Before_Descent();
                    if (Walk_The_Web(sink, options, node, target, settings, expand - 1, depth - 1))
                        cut = true;
                    break;
                case TLink_Role::Leaf:
                    sink.Add_Leaf_Node(node, target, target.HRef(), Leaf_Node_Icon(target), expand >= 0);
                    break;
            }
        }
    }
    Visited.Set(walked_path, {depth, cut, 0, 0});
    if (page.Path != walked_path) Visited.Set(page.Path, {depth, cut, 0, 0});
    // The names it links to in pages read by now are looked up at once; the
    // others once the walk has ended.
    Judge_Anchor_References(page);
    // A page cut short keeps its links, in case a later link leads there with more levels left.
    if (!Keep_Links && !cut) page.Release_Links();
    return cut;
}

}  // namespace brindle
