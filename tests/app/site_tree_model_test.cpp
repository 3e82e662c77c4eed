/*
 * Builds small site trees by hand and checks the item model that shows them, then the pool its
 * nodes point into. Nodes come from a pool and gather in a batch, parents linked by plain
 * pointers; Append takes the batch over and the tests read the tree back through model indexes.
 * The pool tests intern URLs and texts and compare the returned pointers, because one record per
 * distinct value is the property under test. The last test joins the two halves: a model that has
 * been handed a pool holds it until Clear.
 */
#include "app/site_tree_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/site_fixture.h"
#include "links/expanded_url.h"
#include "walk/site_exploration.h"
#include "support/temp_folder.h"

namespace brindle {
namespace {

/// Where the nodes the tests make are kept, with their texts.
TNode_Pool& Texts() {
    // Static, so nodes and texts outlive every model and batch in these tests, none of which is
    // given this pool to keep. It gathers entries from several tests, so tests that count entries
    // make a pool of their own.
    static TNode_Pool pool;
    return pool;
}

/// A node for the batch, under parent (null for a top-level node).
TSite_Tree_Node* Add(TSite_Tree_Nodes& batch, TSite_Tree_Node* parent, const char* text,
                     TNode_Icon icon = TNode_Icon::Page, bool visible = false) {
    // The batch holds bare pointers while the node itself stays in the pool, so the returned
    // pointer can still serve as a parent after the batch has been moved into a model. Target is
    // not set here.
    TSite_Tree_Node* node = Texts().Make_Node();
    node->Text = Texts().Intern_Text(text);
    node->Icon = icon;
    node->Visible = visible;
    node->Parent = parent;
    batch.push_back(node);
    return node;
}

// The first batch brings three nodes and the second four, which gives the count of 7. In the
// second, children of the root are interleaved with children of other nodes, so siblings need not
// be adjacent in a batch.
TEST(Site_Tree_Model, Nodes_Join_Under_Parents_Made_In_The_Same_Or_An_Earlier_Batch) {
    TSite_Tree_Model model;
    // Attached before the first Append so that it watches the rows being inserted; in Fatal mode a
    // broken model rule aborts the run instead of failing one check.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    TSite_Tree_Nodes first;
    TSite_Tree_Node* root = Add(first, nullptr, "index.html (Home)", TNode_Icon::Page, true);
    TSite_Tree_Node* a = Add(first, root, "a.html", TNode_Icon::Page, true);
    Add(first, a, "pic.gif", TNode_Icon::Image);
    // Append returns the indexes of the nodes marked visible, in batch order: the root and a.html,
    // but not pic.gif, which kept the default of false.
    const QModelIndexList visible = model.Append(std::move(first));
    ASSERT_EQ(visible.size(), 2);
    EXPECT_EQ(Node_Text(*model.Node(visible[0])), QStringLiteral("index.html (Home)"));
    EXPECT_EQ(Node_Text(*model.Node(visible[1])), QStringLiteral("a.html"));

    // The walk names a node of an earlier batch as the parent of later ones.
    TSite_Tree_Nodes second;
    Add(second, a, "#top", TNode_Icon::Anchor);
    // This parent is made in the same batch as its child, and is added before it.
    TSite_Tree_Node* b = Add(second, root, "b.html", TNode_Icon::Missing_Page);
    Add(second, b, "mailto:me@example.com", TNode_Icon::Mail);
    Add(second, root, "notes.txt", TNode_Icon::File);
    model.Append(std::move(second));

    EXPECT_EQ(model.Node_Count(), 7);
    EXPECT_EQ(test::Tree_Lines(model), QStringList({
                                           "[page] index.html (Home)",
                                           "  [page] a.html",
                                           "    [image] pic.gif",
                                           "    [anchor] #top",
                                           "  [missing-page] b.html",
                                           "    [mail] mailto:me@example.com",
                                           "  [file] notes.txt",
                                       }));
    // Rows count siblings under one parent: a.html is row 0, b.html row 1 and notes.txt row 2,
    // whatever lies deeper between them.
    const QModelIndex b_index = model.Index_Of(b);
    EXPECT_EQ(b_index.row(), 1);
    EXPECT_EQ(model.parent(b_index), model.Index_Of(root));
}

TEST(Site_Tree_Model, Is_Read_Only_And_Shows_The_Icon_Of_Each_Node) {
    TSite_Tree_Model model;
    TSite_Tree_Nodes batch;
    Add(batch, nullptr, "index.html", TNode_Icon::Missing_Page);
    model.Append(std::move(batch));
    const QModelIndex index = model.index(0, 0);
    EXPECT_FALSE(model.flags(index).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(index).testFlag(Qt::ItemIsSelectable));
    const QIcon icon = model.data(index, Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("index.html"));
}

TEST(Site_Tree_Model, Clear_Empties_The_Tree_In_One_Reset) {
    TSite_Tree_Model model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TSite_Tree_Nodes batch;
    TSite_Tree_Node* root = Add(batch, nullptr, "index.html");
    Add(batch, root, "a.html");
    model.Append(std::move(batch));
    // Created after Append, so the count covers Clear alone.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.Clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.Node_Count(), 0);
}

// Six URLs go in and five targets come out, since a.html and ./a.html resolve to one file. An
// anchor is part of a target's identity, so a.html#top gets a record of its own although its path
// is the same.
TEST(Site_Tree_Model, Nodes_That_Lead_To_The_Same_Place_Share_One_Target) {
    test_support::TTemp_Folder folder;
    const std::string index = folder.Write("index.html", "<HTML></HTML>");
    folder.Write("a.html", "<HTML></HTML>");
    const TExpanded_URL a(index, "a.html");
    const TExpanded_URL a_again(index, "./a.html");
    const TExpanded_URL a_named(index, "a.html#top");
    const TExpanded_URL gone(index, "gone.html");
    const TExpanded_URL top(index, "#top");
    const TExpanded_URL remote(index, "http://example.com/a.html");

    TNode_Pool targets;
    const TNode_Target* first = targets.Intern(a);
    EXPECT_EQ(targets.Intern(a_again), first) << "another text for the same file";
    EXPECT_EQ(first->Path, folder.Path("a.html"));
    EXPECT_TRUE(first->Is_Local_Page());
    EXPECT_TRUE(first->Is_Found());
    EXPECT_FALSE(first->Has_Anchor);

    const TNode_Target* named = targets.Intern(a_named);
    EXPECT_NE(named, first);
    EXPECT_TRUE(named->Has_Anchor);
    EXPECT_EQ(named->Anchor, "top");
    const TNode_Target* missing = targets.Intern(gone);
    EXPECT_FALSE(missing->Is_Found());
    EXPECT_FALSE(missing->Is_Local_Page());
    // A bare anchor resolves to the page that holds the link, hence the path of index.html.
    const TNode_Target* in_page = targets.Intern(top);
    EXPECT_EQ(in_page->Path, index);
    EXPECT_EQ(in_page->Anchor, "top");
    EXPECT_FALSE(targets.Intern(remote)->Is_Found());
    EXPECT_EQ(targets.Count(), 5u);

    // So do the texts; a long one is shortened as the tree shows it.
    const QString* text = targets.Intern_Text("a.html");
    // Put together at run time so that the match must come from the characters, not from the
    // address of a literal.
    EXPECT_EQ(targets.Intern_Text(std::string("a.") + "html"), text);
    EXPECT_EQ(*text, QStringLiteral("a.html"));
    EXPECT_NE(targets.Intern_Text("b.html"), text);
    const std::string long_text(Node_Text_Limit + 10, 'x');
    EXPECT_EQ(targets.Intern_Text(long_text)->toStdString(), Shortened_Node_Text(long_text));
    // The three are a.html, b.html and the long text; repeated lookups add nothing.
    EXPECT_EQ(targets.Text_Count(), 3u);

    // A rename reaches found targets only, however many nodes share them.
    const std::unordered_map<std::string, std::string> renamed = {
        {folder.Path("a.html"), folder.Path("a.htm")}, {folder.Path("gone.html"), folder.Path("gone.htm")}};
    // Paths change inside the existing records, so pointers taken earlier see the new name. Both
    // a.html targets follow, with and without the anchor. The map also lists gone.html, but that
    // target was not found and keeps its path.
    targets.Follow_Renamed(renamed);
    EXPECT_EQ(first->Path, folder.Path("a.htm"));
    EXPECT_EQ(named->Path, folder.Path("a.htm"));
    EXPECT_EQ(missing->Path, folder.Path("gone.html"));
    EXPECT_EQ(in_page->Path, index);
}

// Texts are looked up by their bytes: ASCII ones without a conversion, the
// others converted first. Either way one text is one record.
TEST(Site_Tree_Model, A_Text_Is_Kept_Once_Whatever_Its_Characters) {
    struct TCase {
        const char* Name;
        std::string Text;
        QString Shown;
    };
    const std::string invalid = "bad \xff byte";
    const TCase cases[] = {
        {"ASCII", "index.html (Home)", QStringLiteral("index.html (Home)")},
        {"Latin-1 letter", "caf\xc3\xa9.html", QString::fromUtf8("caf\xc3\xa9.html")},
        {"outside Latin-1", "\xe2\x82\xac.html", QString::fromUtf8("\xe2\x82\xac.html")},
        {"invalid UTF-8", invalid, QString::fromUtf8(invalid.data(), static_cast<qsizetype>(invalid.size()))},
        {"empty", "", QString()},
    };
    TNode_Pool pool;
    std::vector<const QString*> kept;
    for (const TCase& c : cases) {
        const QString* text = pool.Intern_Text(c.Text);
        EXPECT_EQ(*text, c.Shown) << c.Name;
        // The copy has its own buffer, so the same pointer can come back only through equal bytes.
        EXPECT_EQ(pool.Intern_Text(std::string(c.Text)), text) << c.Name;
        for (const QString* other : kept) EXPECT_NE(other, text) << c.Name;
        kept.push_back(text);
    }
    // "café" in Latin-1 bytes is another text than in UTF-8.
    EXPECT_NE(pool.Intern_Text("caf\xe9.html"), kept[1]);
    // One record for each of the five cases plus the Latin-1 spelling, six in all; the second
    // lookups added none.
    EXPECT_EQ(pool.Text_Count(), std::size(cases) + 1);
}

// Thousands of texts and targets: each is found again as the same record
// however large the pool has grown meanwhile.
TEST(Site_Tree_Model, Many_Texts_And_Targets_Are_Each_Found_Again) {
    // Large enough that the pool must grow many times while the pointers collected in the first
    // loop are held. The second loop needs those records to have stayed in place.
    constexpr int Count = 5000;
    TNode_Pool pool;
    std::vector<const QString*> texts;
    std::vector<const TNode_Target*> targets;
    for (int i = 0; i < Count; ++i) {
        const std::string name = "page" + std::to_string(i) + ".html";
        texts.push_back(pool.Intern_Text(name));
        targets.push_back(pool.Intern(TExpanded_URL::Create_Root("/nowhere/" + name)));
    }
    EXPECT_EQ(pool.Text_Count(), static_cast<std::size_t>(Count));
    EXPECT_EQ(pool.Count(), static_cast<std::size_t>(Count));
    for (int i = Count - 1; i >= 0; --i) {
        const std::string name = "page" + std::to_string(i) + ".html";
        ASSERT_EQ(pool.Intern_Text(name), texts[static_cast<std::size_t>(i)]) << name;
        // Reads through the old pointer, so it also shows that the text survived the growth
        // unchanged.
        ASSERT_EQ(*texts[static_cast<std::size_t>(i)], QString::fromStdString(name));
        ASSERT_EQ(pool.Intern(TExpanded_URL::Create_Root("/nowhere/" + name)),
                  targets[static_cast<std::size_t>(i)])
            << name;
    }
    // Same totals as before the second loop: looking up a known value creates no record.
    EXPECT_EQ(pool.Text_Count(), static_cast<std::size_t>(Count));
    EXPECT_EQ(pool.Count(), static_cast<std::size_t>(Count));
}

TEST(Site_Tree_Model, Keeps_The_Pool_Of_Its_Nodes_Until_Cleared) {
    TSite_Tree_Model model;
    auto targets = std::make_shared<TNode_Pool>();
    // Observes the pool without owning it, so it can tell when the last owner lets go.
    const std::weak_ptr<TNode_Pool> watch = targets;
    TSite_Tree_Nodes batch;
    TSite_Tree_Node* root = targets->Make_Node();
    root->Text = targets->Intern_Text("index.html");
    root->Target = targets->Intern(TExpanded_URL::Create_Root("/nowhere/index.html"));
    batch.push_back(root);
    // Moved, not copied: the test gives up its share, which leaves the model to keep the pool, and
    // with it the node, text and target, alive.
    model.Keep_Pool(std::move(targets));
    model.Append(std::move(batch));
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(model.Target(model.index(0, 0))->Path, "/nowhere/index.html");
    EXPECT_EQ(model.Target(QModelIndex()), nullptr);
    // Drops the model's share and so destroys the pool; root and everything it points to must not
    // be used after this.
    model.Clear();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace brindle
