/*
 * Turns the missing references recorded in the pages' logs into report data, either as a flat list
 * for one page or grouped by target for a whole site. Both routes read the same log entries and
 * apply the same optional filter. The grouped route resolves every link, because the resolved path
 * is its grouping key. The text functions at the end work from those results alone and never go
 * back to the pages.
 */
#include "check/broken_links.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "inspection/html_page.h"
#include "links/expanded_url.h"
#include "walk/site_exploration.h"

namespace brindle {
namespace {

TNode_Icon Missing_Icon(const TExpanded_URL& link, TMissing_Kind kind) {
    // Tested before the file kind, since a link with a missing anchor has a file kind too and
    // would otherwise get a page or file icon.
    if (kind == TMissing_Kind::Anchor) return TNode_Icon::Missing_Anchor;
    switch (link.File_Kind) {
        case TFile_Kind::HTML_File:
            return TNode_Icon::Missing_Page;
        case TFile_Kind::Image_File:
            return TNode_Icon::Missing_Image;
        case TFile_Kind::Other_File:
        case TFile_Kind::Mail_Address:
            break;
    }
    return TNode_Icon::Missing_File;
}

std::string Target_Of(const TExpanded_URL& link, TMissing_Kind kind) {
    std::string target(link.Path());
    if (kind != TMissing_Kind::Anchor) return target;
    // Path "/a/b.html" with anchor "top" gives "/a/b.html#top", so two missing names in one page
    // stay separate targets.
    return target.append("#").append(link.Anchor());
}

}  // namespace

std::vector<TBroken_Link_Place> Page_Broken_Links(const THtml_Page& page, std::string_view site_root,
                                                  const TIgnored_Link& ignored) {
    std::vector<TBroken_Link_Place> places;
    for (const TMissing_Reference& missing : page.Log.Missing_References()) {
        const std::string_view reference = missing.Reference();
        // An empty std::function throws when called, hence the test; without a filter the link
        // need not be resolved at all.
        if (ignored) {
            const TExpanded_URL link(page.Path, reference, site_root);
            if (ignored(link.Path(), reference)) continue;
        }
        places.push_back({page.Path, std::string(reference), missing.Start, missing.Finish, missing.Kind});
    }
    return places;
}

std::vector<TBroken_Target> Broken_Targets(const TSite_Exploration& site, std::string_view site_root,
                                           const TIgnored_Link& ignored) {
    std::map<std::string, TBroken_Target> targets;
    const THTML_Page_List& pages = site.Pages();
    for (std::size_t i = 0; i < pages.Count(); ++i) {
        const THtml_Page& page = pages.Item(i);
        for (const TMissing_Reference& missing : page.Log.Missing_References()) {
            // The link is resolved as the page's checks resolved it.
            const std::string_view reference = missing.Reference();
            const TExpanded_URL link(page.Path, reference, site_root);
            if (ignored && ignored(link.Path(), reference)) continue;
            std::string target = Target_Of(link, missing.Kind);
            // The key is copied from `target`, not moved, because the string is still needed for
            // the new entry below.
            auto [entry, added] = targets.try_emplace(target);
            if (added) {
                entry->second.Target = std::move(target);
                entry->second.Icon = Missing_Icon(link, missing.Kind);
            }
            entry->second.Places.push_back(
                {page.Path, std::string(reference), missing.Start, missing.Finish, missing.Kind});
        }
    }
    std::vector<TBroken_Target> sorted;
    sorted.reserve(targets.size());
    // The map iterates in key order, so the targets come out sorted without a further pass.
    for (auto& [target, entry] : targets) {
        // Places that start at the same spot compare equal and keep the order in which they were
        // gathered.
        std::stable_sort(entry.Places.begin(), entry.Places.end(),
                         [](const TBroken_Link_Place& a, const TBroken_Link_Place& b) {
                             return std::tie(a.Page, a.Start.Line, a.Start.Column) <
                                    std::tie(b.Page, b.Start.Line, b.Start.Column);
                         });
        sorted.push_back(std::move(entry));
    }
    return sorted;
}

std::string Broken_Link_Text(const TBroken_Link_Place& place) {
    return place.Kind == TMissing_Kind::Anchor ? Anchor_Not_Found_Text(place.Reference)
                                               : Not_Found_Text(place.Reference);
}

std::string Broken_Links_Count_Line(const std::vector<TBroken_Target>& targets) {
    std::size_t links = 0;
    // Counts places, not targets: two targets with 3 and 1 places give "4 broken links to 2
    // missing targets."
    for (const TBroken_Target& target : targets) links += target.Places.size();
    return std::to_string(links) + (links == 1 ? " broken link" : " broken links") + " to " +
           std::to_string(targets.size()) + (targets.size() == 1 ? " missing target." : " missing targets.");
}

}  // namespace brindle
