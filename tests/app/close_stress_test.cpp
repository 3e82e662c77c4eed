// Closing site windows and quitting Brindle while explorations run, again and
// again and at every moment of the walk: right after the window opens, while
// the tree grows, while the pages are handed to the page list. No round may
// crash, hang or leave an exploration thread behind.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "app/gui_test_support.h"
#include "app/main_form.h"
#include "app/site_fixture.h"
#include "app/site_form.h"
#include "app/site_tree_model.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Wait_For;

constexpr int Long_Wait = 120000;

class Close_Stress_Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        test::Reset_Options(test::Large_Site_Depth);
        Root = test::Write_Large_Site(Folder.path());
    }

    QTemporaryDir Folder;
    QTemporaryDir Program_Folder;
    QString Root;
    TScoped_Recording_Presenter Presenter;
};

TEST_F(Close_Stress_Test, Site_Windows_Closed_At_Every_Moment_Of_An_Exploration) {
    TMainForm frame(Program_Folder.path());
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        frame.OpenNamedSite(Root);
        TSiteForm* site = frame.Site_Windows().back();
        QPointer<TSiteForm> watched(site);
        // Round 0 closes before the thread has shown anything; later rounds
        // wait for more and more of the tree, the last ones for the end.
        const int nodes = round * 40;
        Wait_For([&] { return site->Tree_Model()->Node_Count() >= nodes || !site->Exploring(); }, Long_Wait);
        Presenter->Answer(TMessage_Result::Yes);
        auto* frame_window = qobject_cast<QMdiSubWindow*>(site->parentWidget());
        ASSERT_NE(frame_window, nullptr);
        frame_window->close();
        ASSERT_TRUE(Wait_For([&] { return watched.isNull(); }, Long_Wait));
    }
    EXPECT_TRUE(frame.Site_Windows().empty());
}

TEST_F(Close_Stress_Test, Quitting_With_Several_Explorations_At_Every_Moment) {
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        auto frame = std::make_unique<TMainForm>(Program_Folder.path());
        QSignalSpy closed(frame.get(), &TMainForm::Closed);
        for (int window = 0; window < 3; ++window) frame->OpenNamedSite(Root);
        TSiteForm* last = frame->Site_Windows().back();
        const int nodes = round * 60;
        Wait_For([&] { return last->Tree_Model()->Node_Count() >= nodes || !last->Exploring(); }, Long_Wait);
        Presenter->Answer(TMessage_Result::Yes);
        frame->close();
        ASSERT_TRUE(Wait_For([&] { return closed.count() == 1; }, Long_Wait));
        for (const TSiteForm* site : frame->Site_Windows()) EXPECT_FALSE(site->Exploring());
    }
}

}  // namespace
}  // namespace brindle
