// The site tests' fixture: a temporary folder to write a site into, options
// of its own, an exploration and a sink that records the tree as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"
#include "options/options.h"
#include "walk/site_exploration.h"

namespace brindle {

using Rows = std::vector<std::string>;

/// Writes each node as "<indent>[icon] text", with " (hidden)" for a node the
/// walk did not make visible; six spaces per level.
class TRecording_Sink : public TNode_Text_Sink {
public:
    void Exploration_Started() override { Nodes.clear(); }
    void Page_Walked(const THtml_Page& page) override { Walked.push_back(&page); }
    void Exploration_Finished(const std::string& status) override { Statuses.push_back(status); }
    void Update_Page_List(THTML_Page_List& pages, bool renamed) override {
        Page_List_Updates.push_back(pages.Count());
        Renamed = renamed;
    }

    Rows Nodes;
    std::vector<const THtml_Page*> Walked;
    Rows Statuses;
    std::vector<std::size_t> Page_List_Updates;
    bool Renamed = false;

protected:
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool visible) override {
        const int level = parent == 0 ? 0 : Levels[parent - 1] + 1;
        Levels.push_back(level);
        Nodes.push_back(std::string(static_cast<std::size_t>(level) * 6, ' ') + "[" + std::string(Icon_Name(icon)) +
                        "] " + text + (visible ? "" : " (hidden)"));
        return Levels.size();
    }

private:
    std::vector<int> Levels;
};

class Site_Exploration : public testing::Test {
protected:
    Site_Exploration()
        : Options(TOptions_Environment{Folder.Path("Brindle.Ini"), Folder.Path(), [](std::string_view) {
                                           return std::string();
                                       }}) {
        Options.Set_Number(TNumber_Option::Depth, 9);
        Options.Set_Number(TNumber_Option::Expand, 9);
    }

    std::string Page(std::string_view name, std::string_view title, std::string_view body) {
        return Folder.Write(name, "<HTML><HEAD><TITLE>" + std::string(title) + "</TITLE></HEAD><BODY>" +
                                      std::string(body) + "</BODY></HTML>\n");
    }

    Rows Explore(std::string_view root) {
        Site.Set_Root(root);
        return Explore_Again();
    }
    Rows Explore_Again() {
        EXPECT_TRUE(Site.Begin_Scan());
        Site.Execute(Sink, Options);
        return Sink.Nodes;
    }

    test_support::TTemp_Folder Folder;
    TOptions Options;
    TSite_Exploration Site;
    TRecording_Sink Sink;
};

}  // namespace brindle
