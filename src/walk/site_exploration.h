// The exploration of one site: starting from the root page, every HTML page
// reachable by links is read and inspected once, down to the chosen depth,
// and the site tree is built from the pages and their links, depth-first in
// document order.
//
// The engine knows no thread and no window. It runs to completion on whatever
// thread calls Execute and talks to its tree and window through a
// TExploration_Sink: the application's sink carries each step over to the
// window thread and waits for it; the command-line checker prints the nodes.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/text_map.h"
#include "inspection/error_log.h"
#include "inspection/html_page.h"
#include "links/expanded_url.h"
#include "walk/node_icon.h"

namespace brindle {

class TOptions;
class TPage_Prefetch;

/// A short name of each icon ("repeated", "missing-page", ...), for text output.
std::string_view Icon_Name(TNode_Icon icon);

/// The icon of a link by its state and kind; repeated for a page shown before.
TNode_Icon Page_Icon(const TExpanded_URL& link, bool repeated);
/// The icon of a page or repeated node.
TNode_Icon Page_Node_Icon(const TExpanded_URL& link, bool repeated);
/// The icon of an in-page anchor node.
TNode_Icon Anchor_Node_Icon(const TExpanded_URL& link);
/// The icon of a leaf node (image, other file, mail address).
TNode_Icon Leaf_Node_Icon(const TExpanded_URL& link);

/// The text of a page node: the link text, then the title in brackets.
std::string Page_Node_Text(const TExpanded_URL& link, std::string_view title);

/// The most bytes of a node's text that a tree shows: laying out a text of
/// a megabyte takes a window seconds, every time it is drawn.
inline constexpr std::size_t Node_Text_Limit = 300;

/// `text` when it has at most Node_Text_Limit bytes; else its first
/// Node_Text_Limit bytes (no UTF-8 character split) and "...".
std::string Shortened_Node_Text(std::string_view text);

/// What the walk makes of one link of a page.
enum class TLink_Role : std::uint8_t {
    Skipped,  ///< not shown: a hidden common link, a repeated link text, or hidden by the options
    Anchor,   ///< an in-page anchor: one line or node
    Page,     ///< an HTML page to walk into (unless the walk is asked to stop)
    Leaf,     ///< an image, other file or mail address: one line or node
};

/// The role of `links.Item(index)` in the walk of its page. Only the first
/// link of a page with a given text counts; common links are left out while
/// they are hidden, and so are ignored links (TOptions::Is_Left_Out); a page
/// link with a scheme, an anchor or a leaf needs the
/// options to show it. The site tree and the site listing both choose links
/// this way.
TLink_Role Link_Role(const TURL_List& links, std::size_t index, const TOptions& options);

/// A node of the tree as the sink knows it; 0 stands for "no parent".
using TNode_Handle = std::uintptr_t;

/// Receives the steps of an exploration. The four node operations add one node
/// as the last child of parent, with its text, icon and whether it is to be
/// made visible (its ancestors expanded); the others tell the window what the
/// exploration is doing. Every call comes from the exploring thread, in walk
/// order.
class TExploration_Sink {
public:
    virtual ~TExploration_Sink() = default;

    virtual TNode_Handle Add_Page_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                       TNode_Icon icon, bool visible) = 0;
    virtual void Add_Repeated_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                   TNode_Icon icon, bool visible) = 0;
    virtual void Add_Anchor_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                 TNode_Icon icon, bool visible) = 0;
    virtual void Add_Leaf_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                               TNode_Icon icon, bool visible) = 0;

    /// The exploration starts: controls to the running state, tree emptied.
    virtual void Exploration_Started() {}
    /// The walk is about to go down one level (the window repaints its tree).
    virtual void Before_Descent() {}
    /// A page is being walked.
    virtual void Page_Walked(const THtml_Page& /*page*/) {}
    /// The exploration ended with the given status text; controls back to idle.
    virtual void Exploration_Finished(const std::string& /*status*/) {}
    /// The pages are handed over to the page list (renamed: the exploration
    /// renamed the files it walked).
    virtual void Update_Page_List(THTML_Page_List& /*pages*/, bool /*renamed*/) {}
    /// Something the user must be told in a box of its own, on the exploring
    /// thread, at the moment the walk meets it: a page whose file cannot be
    /// accessed, a file that could not be renamed, an exception the walk
    /// carried on after. The application shows it and the walk waits.
    virtual void Notice(const TNotice& notice) = 0;
};

/// A sink that takes every node alike, as a text and an icon under its parent:
/// the four node operations all come to Add_Node.
class TNode_Text_Sink : public TExploration_Sink {
public:
    TNode_Handle Add_Page_Node(TNode_Handle parent, const TExpanded_URL&, std::string_view text, TNode_Icon icon,
                               bool visible) final {
        return Add_Node(parent, std::string(text), icon, visible);
    }
    void Add_Repeated_Node(TNode_Handle parent, const TExpanded_URL&, std::string_view text, TNode_Icon icon,
                           bool visible) final {
        Add_Node(parent, std::string(text), icon, visible);
    }
    void Add_Anchor_Node(TNode_Handle parent, const TExpanded_URL&, std::string_view text, TNode_Icon icon,
                         bool visible) final {
        Add_Node(parent, std::string(text), icon, visible);
    }
    void Add_Leaf_Node(TNode_Handle parent, const TExpanded_URL&, std::string_view text, TNode_Icon icon,
                       bool visible) final {
        Add_Node(parent, std::string(text), icon, visible);
    }

    /// Keeps the notices, in the order they came.
    void Notice(const TNotice& notice) override { Notices.push_back(notice); }
    std::vector<TNotice> Notices;

protected:
    /// Adds one node as the last child of parent and gives its handle.
    virtual TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool visible) = 0;
};

/// The shortest pause before each page of a slowed exploration. Lowering the
/// thread's scheduling priority instead would be one-way for a process without
/// privileges: it could not be raised again.
inline constexpr std::chrono::milliseconds Slowed_Pause{2};
/// A slowed exploration pauses this many times as long as the page before
/// took to get, so that it keeps to about a fifth of a processor however
/// large its pages are.
inline constexpr int Slowed_Pause_Factor = 4;

/// The pause of a slowed exploration before the page that follows one that
/// took `reading` to get: Slowed_Pause_Factor times as long, at least
/// Slowed_Pause.
constexpr std::chrono::nanoseconds Slowed_Pause_After(std::chrono::nanoseconds reading) {
    return std::max<std::chrono::nanoseconds>(Slowed_Pause, reading * Slowed_Pause_Factor);
}

/// Status texts of the end of an exploration.
inline constexpr std::string_view Complete_Status = "Site Exploration Complete; ";
inline constexpr std::string_view Terminated_Status = "Site Exploration was Terminated early; ";

/// The most files a rename confirmation lists by name.
inline constexpr std::size_t Rename_List_Limit = 10;

/// The text of the confirmation of a rename run: `question`, then how many
/// files the run will rename and the first Rename_List_Limit of them, one a
/// line ("No file will be renamed." when there are none).
std::string Rename_Confirmation_Text(std::string_view question, const std::vector<std::string>& files);

/// The exploration state of one site window.
class TSite_Exploration {
public:
    TSite_Exploration();

    /// Sets the root of the site; an empty path leaves the site without root.
    void Set_Root(std::string_view path);
    /// The window caption for the root: "Site View from " + path, or
    /// "Brindle - No Site open".
    std::string Caption() const;

    /// Marks the exploration as running, unless there is no root or one runs
    /// already; true when the caller is to run Execute (on its own thread).
    bool Begin_Scan();
    /// Runs the exploration started by Begin_Scan to its end, on the calling
    /// thread, then returns to idle. An exception that escapes the walk is
    /// reported, ends the walk, and the status says it ended early.
    void Execute(TExploration_Sink& sink, const TOptions& options);

    /// Drops every page (Rescan) or the pages whose files changed (Redraw).
    /// Only while idle. Dropped pages live on until the next drop, so that
    /// what still refers to them stays valid meanwhile.
    void Drop_All_Pages();
    void Drop_Stale_Pages();

    /// Asks the running walk to stop (it makes no further descent) or to go on.
    void Set_Stop_Requested(bool stop) { Stop_Requested_Flag.store(stop); }
    bool Stop_Requested() const { return Stop_Requested_Flag.load(); }
    /// While slowed, the exploring thread pauses before each page it reads
    /// (Slowed_Pause_After the time the page before took), leaving the
    /// processor to everything else; cleared or stopped, it ends the pause and
    /// runs at full speed again at once.
    void Set_Slowed(bool slowed) { Slowed_Flag.store(slowed); }
    bool Slowed() const { return Slowed_Flag.load(); }
    /// While held, the walk waits before the next page it would read, and
    /// before it ends and reports its status; released, or asked to stop, it
    /// goes on at once. The window holds it while it asks whether to stop.
    void Set_Held(bool held);
    bool Held() const { return Held_Flag.load(); }
    bool Exploring() const { return Exploring_Flag.load(); }

    /// Whether explorations read the pages the walk comes to next ahead of it,
    /// on a second thread (on by default). The result is the same either way;
    /// an exploration that renames its pages never reads ahead.
    void Set_Read_Ahead(bool read_ahead) { Read_Ahead = read_ahead; }
    bool Read_Ahead_Enabled() const { return Read_Ahead; }

    /// Whether the pages keep their links and anchor names once walked (on by
    /// default: the site tree and the reports show them). A caller that keeps
    /// its own record of the tree turns it off, and each walked page then
    /// keeps only its title, sizes and log, so that a large site takes a
    /// fraction of the memory. The tree and the logs are the same either way;
    /// a later exploration reads again a page that kept no links.
    void Set_Keep_Links(bool keep) { Keep_Links = keep; }
    bool Keeps_Links() const { return Keep_Links; }

    /// Asks the next exploration to rename the page files it walks to
    /// extension mode 0 (".html") or 1 (".htm"), those that Begin_Rename
    /// planned to rename; 2 renames nothing.
    void Set_Renaming(std::uint8_t rename_to);
    /// The files a run renaming to extension mode `rename_to` would rename,
    /// the root's first, then in the order their pages were made: the root
    /// and each page the last exploration walked, when its file exists, lies
    /// in the root page's folder or below it on disk (Lies_Within_Folder),
    /// and ends in the extension being replaced - ".htm" for mode 0 (to
    /// ".html"), ".html" for mode 1 (to ".htm"), letter case aside. A file
    /// outside the site, without an extension or with another one is never
    /// among them. Empty without a root or for another mode.
    std::vector<std::string> Rename_Candidates(std::uint8_t rename_to) const;
    /// Prepares a run that renames the files of the site's pages to extension
    /// mode 0 (".html") or 1 (".htm"), but only the files Rename_Candidates
    /// names now: the root's file is renamed first when it is one of them
    /// (when that fails the root keeps its path and nothing is shown), every
    /// page is dropped so that each is read again, the root is set afresh
    /// from its path, and the next exploration renames each of those files
    /// when it walks its page. No file is ever renamed onto an existing one.
    /// Only while idle; false, and nothing done, without a root, while
    /// exploring or for another mode.
    bool Begin_Rename(std::uint8_t rename_to);
    /// After a rename run, points every found link that names a renamed file
    /// by its old name at the new one, so that what is done with the link
    /// reaches the file, and gives the renamed files (old path to new path)
    /// for a caller that keeps records of links of its own. Only while idle:
    /// the window calls it once the exploration has ended, since it may read
    /// the links meanwhile. Empty when nothing was renamed (or while exploring).
    std::unordered_map<std::string, std::string> Follow_Renamed_Files();

    const TExpanded_URL& Root() const { return *Root_Link; }
    bool Has_Root() const { return Has_Root_Flag; }
    THTML_Page_List& Pages() { return Page_List; }
    const THTML_Page_List& Pages() const { return Page_List; }
    const TErrors_By_Level& Site_Counts() const { return Counts; }
    /// The status text of the last exploration, empty before the first.
    const std::string& Status() const { return Last_Status; }
    /// The last exploration ran to its end: it was not stopped, and no
    /// exception ended it. False before the first.
    bool Completed() const { return Last_Completed; }

private:
    /// Walks the page of `link` and what it links to, or shows it again when
    /// it was walked before with as many levels left. True when the depth
    /// left some links unfollowed there or below, so that the page would show
    /// more with more levels left.
    bool Walk_The_Web(TExploration_Sink& sink, const TOptions& options, TNode_Handle parent,
                      TExpanded_URL& link, const TInspection_Settings& settings, int expand, int depth);
    /// Whether walking the page at `path` again with `depth` levels left would
    /// follow links that its walks so far left unfollowed, there or below.
    /// Learns on the way which pages can show no more.
    bool Deeper_Walk_Shows_More(std::string_view path, int depth);
    /// Looks up in `target` the name a link to another page leads to, when
    /// the link names one, and sets the link's anchor state.
    void Judge_Anchor(TExpanded_URL& link, const THtml_Page& target) const;
    /// Looks up the names that links of `page` lead to in pages that have
    /// been read by now, and has it log the names not found there.
    void Judge_Anchor_References(THtml_Page& page);
    /// The same for every page.
    void Judge_Anchor_References();
    /// The page of link: the one read before, else the one read ahead, else
    /// read now. The notices of a page read or read again go to the sink.
    THtml_Page& Page_For(TExploration_Sink& sink, const TExpanded_URL& link, const TInspection_Settings& settings);
    /// The pause of a slowed walk, cut short once it is no longer slowed or is stopped.
    void Pause_While_Slowed() const;
    /// Waits while the walk is held and not asked to stop.
    void Wait_While_Held() const;

    std::unique_ptr<TExpanded_URL> Root_Link;
    bool Has_Root_Flag = false;
    THTML_Page_List Page_List;
    std::vector<std::unique_ptr<THtml_Page>> Dropped_Pages;
    /// How the walk left a page it walked.
    struct TWalk_Record {
        /// The levels left when its links were last walked; below 0, not walked.
        int Levels_Left;
        /// The depth may have left some links unfollowed there or below.
        bool Cut;
        /// As long as no page has been walked since Walk_Count was
        /// Settled_Count, a walk with at most Settled_Levels levels left
        /// shows nothing more.
        int Settled_Levels;
        std::uint64_t Settled_Count;
    };
    /// The walks of pages so far, those walked again included.
    std::uint64_t Walk_Count = 0;
    /// The pages this exploration has walked.
    TText_Map<TWalk_Record> Visited;
    TErrors_By_Level Counts;
    std::string Last_Status;
    bool Last_Completed = false;
    std::atomic<bool> Exploring_Flag{false};
    std::atomic<bool> Stop_Requested_Flag{false};
    std::atomic<bool> Slowed_Flag{false};
    std::atomic<bool> Held_Flag{false};
    mutable std::mutex Hold_Lock;
    mutable std::condition_variable Hold_Changed;
    bool Renaming = false;
    std::uint8_t Rename_To = 2;
    /// The files the coming rename run may rename, by their present paths.
    std::unordered_set<std::string> Rename_Plan;
    /// The files the last rename run renamed: old path, new path.
    std::vector<std::pair<std::string, std::string>> Renamed_Files;
    bool Read_Ahead = true;
    bool Keep_Links = true;
    /// How long the walk took to get the last page it came to.
    std::chrono::nanoseconds Last_Page_Time{0};
    /// The pages read ahead of the running walk; null when it reads none.
    TPage_Prefetch* Prefetch = nullptr;
};

}  // namespace brindle
