#include "reports/site_listing.h"

#include <exception>
#include <memory>
#include <optional>
#include <unordered_set>

#include "inspection/error_log.h"
#include "options/options.h"
#include "options/options_file.h"
#include "walk/site_exploration.h"

namespace brindle {

namespace {

/// Writes the listing into its lines as the walk goes.
class TSite_Lister {
public:
    TSite_Lister(const THTML_Page_List& pages, const TOptions& options) : Pages(pages), Options(options) {}

    void Header(std::string_view root_path) {
        Lines.push_back({TPrint_Run{std::string(Site_Listing_Title).append(Version_Text), true}});
        Lines.push_back({TPrint_Run{std::string(Site_Listing_Root).append(root_path), true}});
        Lines.emplace_back();
    }

    void Write_The_Web(std::size_t indent, const TExpanded_URL& link, int depth) {
        const std::string path(link.Path());
        if (Printed.contains(path)) {
            if (Options.Show_Link(link) && !Options.Is_Left_Out(link))
                Entry(Page_Node_Text(link, {}), link.State, true, indent);
            return;
        }
        const int index = Pages.Index_Of(path);
        if (index < 0) throw EPrintFailure();
        const THtml_Page& page = Pages.Item(static_cast<std::size_t>(index));
        Printed.insert(path);
        Entry(Page_Node_Text(link, page.Title), link.State, false, indent);
        if (depth < 0) return;

        std::unique_ptr<THtml_Page> read_again;
        if (page.Links_Released && page.Exists) {
            // The exploration let the page's links go once it had walked
            // them: they are read again from its file, on a page of the
            // listing's own, without the inspection.
            read_again = std::make_unique<THtml_Page>(static_cast<const TURL_File&>(page), Link_Settings());
            read_again->Unload();
        }
        const TURL_List& links = read_again ? read_again->Links : page.Links;
        for (std::size_t k = 0; k < links.Count(); ++k) {
            const TExpanded_URL& target = links.Item(k);
            switch (Link_Role(links, k, Options)) {
                case TLink_Role::Skipped: break;
                case TLink_Role::Page: Write_The_Web(indent + 1, target, depth - 1); break;
                case TLink_Role::Anchor:
                case TLink_Role::Leaf: Entry(std::string(target.HRef()), target.State, false, indent + 1); break;
            }
        }
    }

    std::vector<TPrint_Line> Lines;

private:
    // A missing target is struck out, a page met before is in italics; the
    // indentation is always in the plain style.
    void Entry(const std::string& text, TURL_State state, bool repeated, std::size_t indent) {
        // Missing wins over repeated. At indent 2 a missing target gives a plain run of 12 blanks
        // and a struck-out run of the text; at indent 0 the run of blanks is left out.
        TPrint_Line line;
        const std::string prefix(indent * Site_Listing_Indent, ' ');
        const bool missing = state == TURL_State::Missing;
        if (!missing && !repeated) {
            line.push_back(TPrint_Run{prefix + text});
        } else {
            if (!prefix.empty()) line.push_back(TPrint_Run{prefix});
            line.push_back(TPrint_Run{text, false, !missing, missing});
        }
        Lines.push_back(std::move(line));
    }

    const TInspection_Settings& Link_Settings() {
        if (!Settings) {
            // Made when the first page has to be read again, then kept for the rest of the walk.
            Settings = Options.Make_Inspection_Settings();
            Settings->Inspect = false;
        }
        return *Settings;
    }

    const THTML_Page_List& Pages;
    const TOptions& Options;
    std::unordered_set<std::string> Printed;
    std::optional<TInspection_Settings> Settings;
};

}  // namespace

std::vector<TPrint_Line> Site_Listing(const TSite_Exploration& site, const TOptions& options,
                                      std::vector<TNotice>& notices) {
    TSite_Lister lister(site.Pages(), options);
    lister.Header(site.Root().Path());
    try {
        lister.Write_The_Web(0, site.Root(), options.Depth());
    } catch (const std::exception& error) {
        notices.push_back(Exception_Notice(error, Site_Listing_Area, Site_Listing_Place, Site_Listing_Abort_Context));
    }
    return std::move(lister.Lines);
}

std::optional<std::vector<TPrint_Line>> Whole_Site_Listing(const TSite_Exploration& site,
                                                           const TOptions& options) {
    TSite_Lister lister(site.Pages(), options);
    lister.Header(site.Root().Path());
    try {
        lister.Write_The_Web(0, site.Root(), options.Depth());
    } catch (const EPrintFailure&) {
        return std::nullopt;
    }
    return std::move(lister.Lines);
}

std::string Print_Line_Text(const TPrint_Line& line) {
    std::string text;
    for (const TPrint_Run& run : line) text += run.Text;
    return text;
}

}  // namespace brindle
