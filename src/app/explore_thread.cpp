/*
 * Carries the steps of a walk from the exploring thread to the window's thread. The node callbacks
 * all go through Add, which gathers nodes in Pending until Flush finds a batch due. Flush normally
 * posts the batch and lets the walk go on, while the start, finish and page-list steps block in
 * Run_On_Window. Both routes queue on the same context object, so the window sees the steps in the
 * order they were sent. State is shared with the posted batches and tells them whether the window
 * is closing.
 */
#include "app/explore_thread.h"
#include "app/notices.h"

#include <QMetaObject>
#include <algorithm>
#include <memory>
#include <utility>

namespace brindle {

TWindow_Sink::TWindow_Sink(QObject& context, TExploration_Window& window)
    : Context(context), Window(window) {}

// Capturing locals by reference is sound here because the caller stays blocked until the step has
// run or been skipped.
void TWindow_Sink::Run_On_Window(const std::function<void()>& step) {
    if (State->Closing.load()) return;
    const auto guarded = [&] {
        // The window may have started closing while the step was on its way.
        if (!State->Closing.load()) step();
    };
    ++Calls;
    const auto start = std::chrono::steady_clock::now();
    // A blocking queued call to the thread it is made from would deadlock, so on the window's own
    // thread the step runs directly.
    if (QThread::currentThread() == Context.thread())
        guarded();
    else
        QMetaObject::invokeMethod(&Context, guarded, Qt::BlockingQueuedConnection);
    Waited += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                  .count();
}

void TWindow_Sink::Post_Batch(TSite_Tree_Nodes batch, const QString& walked) {
    ++Calls;
    if (QThread::currentThread() == Context.thread()) {
        // Walked on the window thread itself: the batch is shown in place.
        Window.Show_Nodes(std::move(batch), walked);
        return;
    }
    // Counted before posting, so the matching decrement, which also runs when the window is
    // closing, can't come first.
    ++State->Batches_Posted;
    QMetaObject::invokeMethod(
        &Context,
        [state = State, &window = Window, batch = std::move(batch), walked]() mutable {
            // The window may have started closing while the batch was on its way.
            if (!state->Closing.load()) {
                const auto start = std::chrono::steady_clock::now();
                window.Show_Nodes(std::move(batch), walked);
                state->Batch_Time.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
            }
            --state->Batches_Posted;
        },
        Qt::QueuedConnection);
}

TNode_Handle TWindow_Sink::Add(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                               TNode_Icon icon, bool visible) {
    TSite_Tree_Node* node = Pool->Make_Node();
    node->Text = Pool->Intern_Text(text);
    node->Icon = icon;
    node->Target = Pool->Intern(link);
    node->Visible = visible;
    node->Parent = reinterpret_cast<TSite_Tree_Node*>(parent);
    if (node->Parent != nullptr) node->Depth = static_cast<std::uint16_t>(node->Parent->Depth + 1);
    // The handle is the node's address, so the walk can name a node as parent while it is still in
    // Pending.
    const auto handle = reinterpret_cast<TNode_Handle>(node);
    Pending.push_back(node);
    Flush(false);
    return handle;
}

TNode_Handle TWindow_Sink::Add_Page_Node(TNode_Handle parent, const TExpanded_URL& link,
                                         std::string_view text, TNode_Icon icon, bool visible) {
    return Add(parent, link, text, icon, visible);
}

void TWindow_Sink::Add_Repeated_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                     TNode_Icon icon, bool visible) {
    Add(parent, link, text, icon, visible);
}

void TWindow_Sink::Add_Anchor_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                   TNode_Icon icon, bool visible) {
    Add(parent, link, text, icon, visible);
}

void TWindow_Sink::Add_Leaf_Node(TNode_Handle parent, const TExpanded_URL& link, std::string_view text,
                                 TNode_Icon icon, bool visible) {
    Add(parent, link, text, icon, visible);
}

void TWindow_Sink::Exploration_Started() {
    Pending.clear();
    Walked_Path.clear();
    Interval = Batch_Interval;
    Pool = std::make_shared<TNode_Pool>();
    // Show_Running comes first because it empties the tree, whose old nodes point into the pool of
    // the previous run.
    Run_On_Window([this] {
        Window.Show_Running();
        Window.Keep_Pool(Pool);
    });
    Last_Batch = std::chrono::steady_clock::now();
}

void TWindow_Sink::Before_Descent() { Flush(false); }

// Only the latest path is kept. It goes out with the next batch, and is enough to make Flush send
// one without nodes.
void TWindow_Sink::Page_Walked(const THtml_Page& page) { Walked_Path = page.Path; }

void TWindow_Sink::Notice(const TNotice& notice) { Show_Notice(notice); }

void TWindow_Sink::Flush(bool always) {
    if (Pending.empty() && Walked_Path.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    // With the interval at 50 ms, 300 nodes after 20 ms stay pending, but 2000 nodes go without
    // waiting for the time.
    if (!always && start - Last_Batch < Interval && Pending.size() < Batch_Limit) return;
    if (State->Closing.load()) {
        // Nobody will show them; the walk only needs the handles to stay unique.
        Pending.clear();
        Walked_Path.clear();
        return;
    }
    // While the window has not yet taken the last batch the nodes wait for
    // the next, up to a limit; then the walk waits for the window.
    const bool posted = State->Batches_Posted.load() > 0;
    if (!always && posted && Pending.size() < Pending_Limit) return;
    TSite_Tree_Nodes batch = std::move(Pending);
    Pending.clear();
    const QString walked = QString::fromStdString(Walked_Path);
    Walked_Path.clear();
    if (posted && !always) {
        Run_On_Window([&] { Window.Show_Nodes(std::move(batch), walked); });
        Last_Batch = std::chrono::steady_clock::now();
        // The wait grows with the window's slowness: a 30 ms call gives 120 ms, while a 10 ms call
        // gives 40 and is raised to the 50 ms minimum.
        Interval = std::max<std::chrono::steady_clock::duration>(Batch_Interval, 4 * (Last_Batch - start));
        return;
    }
    Post_Batch(std::move(batch), walked);
    Last_Batch = std::chrono::steady_clock::now();
    // The window stays free for the user: the longer it took over the last
    // batch, the longer the wait before the next.
    Interval = std::max<std::chrono::steady_clock::duration>(
        Batch_Interval, 4 * std::chrono::nanoseconds(State->Batch_Time.load()));
}

void TWindow_Sink::Exploration_Finished(const std::string& status) {
    // Forces out the remaining nodes even if a batch is still on its way. The blocking call below
    // queues behind them, so the tree is complete before the status appears.
    Flush(true);
    const QString text = QString::fromStdString(status);
    Run_On_Window([&] { Window.Show_Finished(text); });
}

void TWindow_Sink::Update_Page_List(THTML_Page_List& pages, bool renamed) {
    Run_On_Window([&] { Window.Hand_Over_Pages(pages, renamed); });
}

TExploreThread::TExploreThread(TSite_Exploration& site, TWindow_Sink& sink, const TOptions& options,
                               QObject* parent)
    : QThread(parent), Site(site), Sink(sink), Site_Options(options) {}

// No event loop is started here, so the thread ends as soon as Execute returns.
void TExploreThread::run() { Site.Execute(Sink, Site_Options); }

}  // namespace brindle
