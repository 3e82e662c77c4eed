// Several explorations at once, each on a thread of its own, reading one
// options object while another thread changes it, as the application's site
// windows do while the user works in the options dialog. Run under
// ThreadSanitizer (./test.sh --threads) this shows the sharing is sound;
// in every build it shows that each walk still gives its whole tree.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "walk/exploration_fixture.h"

namespace brindle {
namespace {

TEST_F(Site_Exploration, Explorations_On_Several_Threads_Share_The_Options_Safely) {
    constexpr int Pages = 60;
    for (int page = 0; page < Pages; ++page) {
        const std::string next = "p" + std::to_string((page + 1) % Pages) + ".htm";
        const std::string skip = "p" + std::to_string((page + 7) % Pages) + ".htm";
        Page("p" + std::to_string(page) + ".htm", "Page",
             "<FONT SIZE=9><A HREF=" + next + ">next</A><A HREF=" + skip + ">skip</A><IMG SRC=gone.gif>");
    }
    Options.Set_Number(TNumber_Option::Depth, 9);
    // The site is a ring, so every root reaches as many pages as p0 does alone.
    Explore(Folder.Path("p0.htm"));
    const std::size_t reached = Site.Pages().Count();
    ASSERT_GT(reached, 20u);

    constexpr int Walks = 3;
    std::vector<std::unique_ptr<TSite_Exploration>> sites;
    std::vector<std::unique_ptr<TRecording_Sink>> sinks;
    for (int walk = 0; walk < Walks; ++walk) {
        sites.push_back(std::make_unique<TSite_Exploration>());
        sinks.push_back(std::make_unique<TRecording_Sink>());
        sites.back()->Set_Root(Folder.Path("p" + std::to_string(walk) + ".htm"));
    }

    std::atomic<int> running = Walks;
    std::vector<std::thread> threads;
    for (int walk = 0; walk < Walks; ++walk)
        threads.emplace_back([&, walk] {
            for (int round = 0; round < 3; ++round) {
                if (sites[walk]->Begin_Scan()) sites[walk]->Execute(*sinks[walk], Options);
            }
            --running;
        });
    // The window thread meanwhile: the dialog's switches and numbers.
    for (int change = 0; running > 0; ++change) {
        Options.Set_Checked(TCheck_Box::ReportHTMLErrors, change % 2 == 0);
        Options.Set_Checked(TCheck_Box::ReportHTMLHints, change % 3 == 0);
        Options.Set_Number(TNumber_Option::Expand, change % 10);
        std::this_thread::yield();
    }
    for (std::thread& thread : threads) thread.join();

    for (int walk = 0; walk < Walks; ++walk) {
        EXPECT_EQ(sinks[walk]->Statuses.size(), 3u) << walk;
        EXPECT_EQ(sites[walk]->Pages().Count(), reached) << walk;
        EXPECT_FALSE(sites[walk]->Exploring());
    }
}

}  // namespace
}  // namespace brindle
