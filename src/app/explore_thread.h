// The exploration of a site on a thread of its own, and the one place where
// the application crosses threads for it.
//
// TExploreThread runs TSite_Exploration::Execute once. The walk reports to a
// TWindow_Sink, which carries every step over to the window thread and waits
// there until the window has carried it out (a blocking queued call), so the
// tree grows in walk order and nothing the window shows changes under it.
//
// Node steps are gathered and handed over in batches, in order: a batch goes
// when some time has passed since the last one, and before every other step.
// The walk goes on naming unsent nodes as parents; the nodes are made here on
// the exploring thread and join the model on the window thread. A batch is
// the one step the walk does not wait for: the nodes are complete when they
// go and the walk never touches them again, so it posts the batch and walks
// on. One batch at most is on its way; the nodes that come meanwhile wait for
// the next. Every other step waits, and so comes after the batches before it.
//
// Shutting down: the window thread must never wait for the exploring thread
// while that thread may be waiting for it. A closing window calls Close() on
// its sink (every later step becomes a no-op, and a step already posted does
// nothing when it runs), asks the walk to stop, keeps its event loop running,
// and goes once the thread has finished.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/site_tree_model.h"
#include "walk/site_exploration.h"

namespace brindle {

class TOptions;

/// What a window does for the steps of an exploration. Every call comes on
/// the window thread while the exploring thread waits.
class TExploration_Window {
public:
    virtual ~TExploration_Window() = default;
    /// The exploration starts: controls to the running state, tree emptied.
    virtual void Show_Running() = 0;
    /// The texts and targets the nodes of this exploration will point at;
    /// the window keeps them as long as it keeps the nodes.
    virtual void Keep_Pool(std::shared_ptr<TNode_Pool> /*pool*/) {}
    /// Nodes join the tree, in walk order; walked_path is the last page walked
    /// (empty when none was walked since the last call).
    virtual void Show_Nodes(TSite_Tree_Nodes nodes, const QString& walked_path) = 0;
    /// The walk has ended with the status text.
    virtual void Show_Finished(const QString& status) = 0;
    /// The pages of the site go to the page list.
    virtual void Hand_Over_Pages(THTML_Page_List& pages, bool renamed) = 0;
};

/// Carries the steps of an exploration over to the window thread.
class TWindow_Sink final : public TExploration_Sink {
public:
    /// context lives on the window thread and outlives the exploration.
    TWindow_Sink(QObject& context, TExploration_Window& window);

    /// From now on every step is a no-op, including a step already posted to
    /// the window thread. Call on the window thread.
    void Close() { State->Closing.store(true); }
    bool Closed() const { return State->Closing.load(); }

    /// Longest wait between two batches of nodes.
    static constexpr std::chrono::milliseconds Batch_Interval{50};
    /// Most nodes in one batch, unless one is still on its way.
    static constexpr std::size_t Batch_Limit = 2000;
    /// Most nodes gathered while a batch is on its way; then the walk waits.
    static constexpr std::size_t Pending_Limit = 4 * Batch_Limit;

    TNode_Handle Add_Page_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                               TNode_Icon icon, bool visible) override;
    void Add_Repeated_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                           TNode_Icon icon, bool visible) override;
    void Add_Anchor_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                         TNode_Icon icon, bool visible) override;
    void Add_Leaf_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                       TNode_Icon icon, bool visible) override;
    void Exploration_Started() override;
    void Before_Descent() override;
    void Page_Walked(const THtml_Page& page) override;
    void Exploration_Finished(const std::string& status) override;
    void Update_Page_List(THTML_Page_List& pages, bool renamed) override;
    /// Shown in a warning box; the walk waits until it is answered.
    void Notice(const TNotice& notice) override;

    /// How many steps the sink has carried to the window thread: the calls it
    /// waited for and the batches it posted (for measurements).
    int Window_Calls() const { return Calls.load(); }
    /// How long the exploring thread has waited for the window thread in all.
    std::chrono::nanoseconds Window_Wait() const { return std::chrono::nanoseconds(Waited.load()); }

private:
    TNode_Handle Add(TNode_Handle parent, const TExpanded_URL& link, std::string_view text, TNode_Icon icon,
                     bool visible);
    /// Hands the gathered nodes over when the batch is due (or always).
    void Flush(bool always);
    /// Runs step on the window thread and waits for it; nothing once closed.
    void Run_On_Window(const std::function<void()>& step);
    /// Posts the batch to the window thread without waiting for it.
    void Post_Batch(TSite_Tree_Nodes batch, const QString& walked);

    /// What a posted batch needs when it runs, which may be after the sink
    /// has gone (the window closed meanwhile).
    struct TShared_State {
        std::atomic<bool> Closing{false};
        /// The batches posted that have not yet run.
        std::atomic<int> Batches_Posted{0};
        /// How long the window took over the last batch, in nanoseconds.
        std::atomic<std::int64_t> Batch_Time{0};
    };

    QObject& Context;
    TExploration_Window& Window;
    std::shared_ptr<TShared_State> State = std::make_shared<TShared_State>();
    /// The texts and targets of this exploration's nodes.
    std::shared_ptr<TNode_Pool> Pool;
    TSite_Tree_Nodes Pending;
    std::string Walked_Path;
    std::chrono::steady_clock::time_point Last_Batch;
    /// The wait before the next batch: longer when the window was slow with
    /// the last one, so that the window thread stays free for the user.
    std::chrono::steady_clock::duration Interval = Batch_Interval;
    std::atomic<int> Calls{0};
    std::atomic<std::int64_t> Waited{0};
};

/// The thread of one exploration; runs Execute once and ends.
class TExploreThread final : public QThread {
    Q_OBJECT
public:
    /// site, sink and options must outlive the thread's run.
    TExploreThread(TSite_Exploration& site, TWindow_Sink& sink, const TOptions& options,
                   QObject* parent = nullptr);

protected:
    void run() override;

private:
    TSite_Exploration& Site;
    TWindow_Sink& Sink;
    const TOptions& Site_Options;
};

}  // namespace brindle
