#include "app/explore_thread.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/gui_test_support.h"
#include "app/site_fixture.h"
#include "links/url_file.h"
#include "options/options.h"
#include "messages/message_boxes.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

/// Records the steps it is given, and on which thread.
class TRecording_Window final : public QObject, public TExploration_Window {
public:
    QStringList Steps;
    QStringList Node_Texts;
    bool Off_The_Window_Thread = false;
    int Pages_Handed_Over = -1;
    std::function<void()> On_Nodes;

    void Show_Running() override { Record(QStringLiteral("running")); }
    void Show_Nodes(TSite_Tree_Nodes nodes, const QString& walked_path) override {
        Record(QStringLiteral("nodes"));
        for (const auto& node : nodes) Node_Texts << Node_Text(*node);
        if (!walked_path.isEmpty()) Last_Walked = walked_path;
        // Keep the nodes: later nodes name them as parents.
        for (auto& node : nodes) Kept.push_back(std::move(node));
        if (On_Nodes) On_Nodes();
    }
    void Show_Finished(const QString& status) override { Record(QStringLiteral("finished: ") + status); }
    void Hand_Over_Pages(THTML_Page_List& pages, bool) override {
        Record(QStringLiteral("pages"));
        Pages_Handed_Over = static_cast<int>(pages.Count());
    }
    QString Last_Walked;

private:
    void Record(const QString& step) {
        if (QThread::currentThread() != qApp->thread()) Off_The_Window_Thread = true;
        Steps << step;
    }
    TSite_Tree_Nodes Kept;
};

class Explore_Thread_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options();
    }

    /// Runs one exploration of root on a thread of its own to its end.
    void Explore(const QString& root) {
        Site.Set_Root(root.toStdString());
        ASSERT_TRUE(Site.Begin_Scan());
        TExploreThread thread(Site, Sink, Options());
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        // The window thread keeps running its event loop while the walk
        // waits for it; it never waits for the thread itself.
        ASSERT_TRUE(test::Wait_For([&] { return finished.count() > 0; }, 60000));
        thread.wait();
    }

    QTemporaryDir Folder;
    TSite_Exploration Site;
    TRecording_Window Window;
    TWindow_Sink Sink{Window, Window};
};

TEST_F(Explore_Thread_Test, Every_Step_Runs_On_The_Window_Thread_In_Walk_Order) {
    Explore(test::Write_Small_Site(Folder.path()));

    EXPECT_FALSE(Window.Off_The_Window_Thread);
    ASSERT_GE(Window.Steps.size(), 4);
    EXPECT_EQ(Window.Steps.front(), QStringLiteral("running"));
    EXPECT_EQ(Window.Steps[Window.Steps.size() - 2],
              QStringLiteral("finished: ") + QString::fromStdString(Site.Status()));
    EXPECT_EQ(Window.Steps.back(), QStringLiteral("pages"));
    EXPECT_EQ(Window.Pages_Handed_Over, static_cast<int>(Site.Pages().Count()));
    // The nodes arrive in the order of the walk: the root, then its links,
    // each linked page followed by its own links.
    ASSERT_FALSE(Window.Node_Texts.isEmpty());
    EXPECT_TRUE(Window.Node_Texts.front().endsWith(QStringLiteral("index.html (Home)")));
    EXPECT_EQ(Window.Node_Texts.indexOf(QStringLiteral("a.html (Page A)")) + 1,
              Window.Node_Texts.indexOf(QStringLiteral("index.html")));
    EXPECT_EQ(Window.Last_Walked.isEmpty(), false);
}

TEST_F(Explore_Thread_Test, A_Long_Link_Text_Is_Cut_In_The_Tree) {
    // A link text of a megabyte: the tree would lay it out whole.
    const std::string long_link = std::string(1'000'000, 'a') + ".html";
    test::Write_File(
        Folder.path(), QStringLiteral("index.html"),
        QByteArray::fromStdString("<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY><A HREF=\"" + long_link +
                                  "\">x</A><A HREF=\"short.html\">y</A></BODY></HTML>\n"));
    Explore(Folder.path() + QStringLiteral("/index.html"));
    ASSERT_EQ(Window.Node_Texts.size(), 3);
    EXPECT_EQ(Window.Node_Texts[1],
              QString(static_cast<qsizetype>(Node_Text_Limit), u'a') + QStringLiteral("..."));
    EXPECT_EQ(Window.Node_Texts[2], QStringLiteral("short.html"));
}

TEST_F(Explore_Thread_Test, Nodes_Go_Over_In_Batches_Far_Fewer_Than_The_Nodes) {
    test::Reset_Options(test::Large_Site_Depth);
    Explore(test::Write_Large_Site(Folder.path()));
    EXPECT_EQ(Site.Pages().Count(), static_cast<std::size_t>(test::Large_Site_Pages));
    EXPECT_GT(Window.Node_Texts.size(), 4 * test::Large_Site_Pages);
    EXPECT_LT(Sink.Window_Calls(), Window.Node_Texts.size() / 4);
}

/// The texts of the nodes, in the order the walk makes them.
class TText_Order_Sink final : public TNode_Text_Sink {
public:
    QStringList Texts;

private:
    TNode_Handle Add_Node(TNode_Handle, const std::string& text, TNode_Icon, bool) override {
        Texts << QString::fromStdString(text);
        return static_cast<TNode_Handle>(Texts.size());
    }
};

// The walk does not wait for a batch on its way; nodes made meanwhile go
// with the next, and once too many are waiting the walk waits as well. A
// window slow with its first batch gets every node all the same, once and
// in walk order, before the walk's end.
TEST_F(Explore_Thread_Test, A_Slow_Window_Gets_Every_Node_Once_In_Walk_Order) {
    // One page with more links than the walk gathers while a batch is on its way.
    const int links = static_cast<int>(TWindow_Sink::Pending_Limit + 2 * TWindow_Sink::Batch_Limit);
    std::string page = "<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY>\n";
    for (int i = 0; i < links; ++i)
        page += "<A HREF=\"f" + std::to_string(i) + ".html\">" + std::to_string(i) + "</A>\n";
    page += "</BODY></HTML>\n";
    test::Write_File(Folder.path(), QStringLiteral("index.html"), QByteArray::fromStdString(page));
    const QString root = Folder.path() + QStringLiteral("/index.html");

    TSite_Exploration alone;
    alone.Set_Root(root.toStdString());
    ASSERT_TRUE(alone.Begin_Scan());
    TText_Order_Sink order;
    alone.Execute(order, Options());
    ASSERT_GT(order.Texts.size(), links);

    bool first = true;
    Window.On_Nodes = [&first] {
        if (first) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first = false;
    };
    Explore(root);
    EXPECT_EQ(Window.Node_Texts, order.Texts);
    ASSERT_GE(Window.Steps.size(), 4);
    EXPECT_EQ(Window.Steps[Window.Steps.size() - 2],
              QStringLiteral("finished: ") + QString::fromStdString(Site.Status()));
    EXPECT_EQ(Window.Steps.back(), QStringLiteral("pages"));
}

TEST_F(Explore_Thread_Test, A_Closed_Sink_Turns_Every_Later_Step_Into_Nothing) {
    test::Reset_Options(test::Large_Site_Depth);
    Window.On_Nodes = [this] { Sink.Close(); };
    Explore(test::Write_Large_Site(Folder.path()));
    EXPECT_TRUE(Sink.Closed());
    EXPECT_EQ(Window.Steps, QStringList({"running", "nodes"}));
    EXPECT_EQ(Window.Pages_Handed_Over, -1);
}

// The engine hands the notices of a walk to the sink on the exploring thread;
// the application shows each in a warning box while the walk waits.
TEST_F(Explore_Thread_Test, A_Notice_Of_The_Walk_Is_Shown_In_A_Warning_Box) {
    const TScoped_Recording_Presenter presenter;
    const TURL_File page("/site/locked/a.html");
    const TNotice notice{std::string(File_Access_Caption), File_Access_Warning(page)};
    std::thread walk([&] { Sink.Notice(notice); });
    walk.join();
    const std::vector<TMessage_Request> boxes = presenter->Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Kind, TMessage_Kind::Warning);
    EXPECT_EQ(boxes[0].Caption, "Error opening file");
    EXPECT_EQ(boxes[0].Text, "Brindle trapped an exception accessing /site/locked/a.html possibly due to "
                             "competing Explore processes.");
}

}  // namespace
}  // namespace brindle
