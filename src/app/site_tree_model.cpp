/*
 * Stores the nodes of a site tree with their shared texts and targets, and shows them to Qt views
 * as a one-column model. A pool hands out plain pointers to nodes and interned records; Append
 * links the nodes into child lists and gives each its row. From then on a model index carries the
 * node's pointer, which lookups and data read directly. The pointers own nothing, so a pool must
 * be given to Keep_Pool to outlast its nodes' stay in the model.
 */
#include "app/site_tree_model.h"

#include <QIcon>
#include <algorithm>
#include <array>
#include <cassert>

#include "app/node_icons.h"
#include "links/expanded_url.h"
#include "walk/site_exploration.h"

namespace brindle {

namespace {
// Built on the first call, not at program load, because icons with pixmaps need the GUI
// application to exist.
const std::array<QIcon, Node_Icon_Count>& Icons() {
    static const std::array<QIcon, Node_Icon_Count> icons = Node_Icons();
    return icons;
}
}  // namespace

TNode_Pool::TNode_Pool() = default;

TNode_Pool::~TNode_Pool() = default;

// A deque that grows at its end leaves its elements where they are, so pointers given out earlier
// stay valid. A vector would move them.
TSite_Tree_Node* TNode_Pool::Make_Node() { return &Nodes.emplace_back(); }

namespace {
// The cast matters where char is signed: a byte from 0x80 up would be negative there and pass as
// ASCII. Empty text counts as ASCII.
bool Is_Ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::size_t Target_Hash(std::string_view path, std::string_view anchor, bool has_anchor, bool local_page,
                        bool found) {
    const std::size_t flags = (has_anchor ? 1u : 0u) | (local_page ? 2u : 0u) | (found ? 4u : 0u);
    std::size_t hash = std::hash<std::string_view>()(path);
    if (!anchor.empty()) hash = hash * 31 + std::hash<std::string_view>()(anchor);
    // Multiplying by 8 frees the low three bits for the flags: an anchor (1) on a found target (4)
    // that is no local page adds 5. The index picks its slot by the low bits, so targets that
    // differ only in flags start at different slots.
    return hash * 8 + flags;
}
}  // namespace

const QString* TNode_Pool::Intern_Text(std::string_view text) {
    // Declared outside the if because text may become a view of it and is read until the end of
    // the function.
    std::string shortened;
    if (text.size() > Node_Text_Limit) {
        shortened = Shortened_Node_Text(text);
        text = shortened;
    }
    // A text met again (most are) costs no conversion when it is ASCII: it
    // is hashed and compared as its bytes. Any other text is converted first;
    // it never equals an ASCII one, so the two hashes need not agree.
    const auto keep = [this](std::size_t hash, const auto& shown) -> const QString* {
        if (const QString* known = Text_Index.Find(hash, [&](const QString& kept) { return kept == shown; }))
            return known;
        const QString* kept = &Texts.emplace_back(shown);
        Text_Index.Insert(hash, kept);
        return kept;
    };
    if (Is_Ascii(text))
        return keep(std::hash<std::string_view>()(text),
                    QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return keep(qHash(shown), shown);
}

const QString& Node_Text(const TSite_Tree_Node& node) {
    static const QString none;
    return node.Text != nullptr ? *node.Text : none;
}

// Hash and comparison cover the same five fields. A field missing from the comparison would let
// two different targets share one record when their hashes agree.
const TNode_Target* TNode_Pool::Intern(const TExpanded_URL& link) {
    const bool local_page = link.Is_Local_Page();
    const bool found = link.Is_Found();
    const std::string_view anchor = link.Anchor();
    const std::size_t hash = Target_Hash(link.Path(), anchor, link.Has_Anchor, local_page, found);
    const auto same = [&](const TNode_Target& kept) {
        return kept.Path == link.Path() && kept.Anchor == anchor && kept.Has_Anchor == link.Has_Anchor &&
               kept.Local_Page == local_page && kept.Found == found;
    };
    if (const TNode_Target* known = Index.Find(hash, same)) return known;
    const TNode_Target* kept = &Targets.emplace_back(
        TNode_Target{std::string(link.Path()), std::string(anchor), link.Has_Anchor, local_page, found});
    Index.Insert(hash, kept);
    return kept;
}

// Rewrites the paths inside the kept records, so every node sharing a target sees the new path
// without being touched.
void TNode_Pool::Follow_Renamed(const std::unordered_map<std::string, std::string>& renamed) {
    if (renamed.empty()) return;
    // The index would find them by their old paths no more.
    Index.Clear();
    for (TNode_Target& target : Targets) {
        if (!target.Found) continue;
        // Each target is looked up once, by its old path, so renames do not chain: with a to b and
        // b to c, a target at a ends at b.
        if (const auto name = renamed.find(target.Path); name != renamed.end()) target.Path = name->second;
    }
}

TSite_Tree_Model::TSite_Tree_Model(QObject* parent) : QAbstractItemModel(parent) {}

TSite_Tree_Model::~TSite_Tree_Model() = default;

void TSite_Tree_Model::Clear() {
    // Without nodes no view has anything to forget, so the pools go without a model reset.
    if (Top_Nodes.empty()) {
        Pools.clear();
        return;
    }
    // Views hold indexes that point at nodes, and dropping the last owner of a pool destroys its
    // nodes. Both lists are therefore emptied inside the reset.
    beginResetModel();
    Top_Nodes.clear();
    Pools.clear();
    Count = 0;
    endResetModel();
}

void TSite_Tree_Model::Keep_Pool(std::shared_ptr<TNode_Pool> pool) {
    // A null pool or one already kept is ignored; a second entry would double its share of the
    // counts.
    if (pool && std::find(Pools.begin(), Pools.end(), pool) == Pools.end()) Pools.push_back(std::move(pool));
}

void TSite_Tree_Model::Follow_Renamed(const std::unordered_map<std::string, std::string>& renamed) {
    for (const auto& pool : Pools) pool->Follow_Renamed(renamed);
}

// For an empty model and the batch A, B, C, D, where B and C are children of A and D is top-level,
// three insertions follow: A at row 0, B and C at rows 0 and 1 under A, then D at row 1.
QModelIndexList TSite_Tree_Model::Append(TSite_Tree_Nodes nodes) {
    QModelIndexList visible;
    std::size_t first = 0;
    while (first < nodes.size()) {
        // A run of siblings joins in one insertion. A node's children always
        // come after it, so no node of the run is the parent of another.
        TSite_Tree_Node* parent = nodes[first]->Parent;
        std::size_t last = first + 1;
        while (last < nodes.size() && nodes[last]->Parent == parent) ++last;

        auto& children = Children_Of(parent);
        const int row = static_cast<int>(children.size());
        const int added = static_cast<int>(last - first);
        // Qt wants the last row inclusive: two nodes joining three siblings take rows 3 to 4. The
        // parent needs its own row by now, which it got in an earlier run or batch.
        beginInsertRows(Index_Of(parent), row, row + added - 1);
        for (std::size_t i = first; i < last; ++i) {
            nodes[i]->Row = static_cast<int>(children.size());
            children.push_back(nodes[i]);
            const TSite_Tree_Node* node = children.back();
            // The index stays right after later runs, since nodes only join at the end and no row
            // shifts.
            if (node->Visible) visible.push_back(createIndex(node->Row, 0, node));
        }
        Count += added;
        endInsertRows();
        first = last;
    }
    return visible;
}

// Records are shared within a pool only, so a target found in two pools counts twice.
std::size_t TSite_Tree_Model::Target_Count() const {
    std::size_t count = 0;
    for (const auto& pool : Pools) count += pool->Count();
    return count;
}

std::size_t TSite_Tree_Model::Text_Count() const {
    std::size_t count = 0;
    for (const auto& pool : Pools) count += pool->Text_Count();
    return count;
}

const TSite_Tree_Node* TSite_Tree_Model::Node(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    return static_cast<const TSite_Tree_Node*>(index.internalPointer());
}

const TNode_Target* TSite_Tree_Model::Target(const QModelIndex& index) const {
    const TSite_Tree_Node* node = Node(index);
    return node != nullptr ? node->Target : nullptr;
}

// Null gives the invalid index, which is Qt's invisible root, so parent() needs no special case
// for top-level nodes. The stored row saves a search among the siblings.
QModelIndex TSite_Tree_Model::Index_Of(const TSite_Tree_Node* node) const {
    if (node == nullptr) return {};
    assert(node->Row >= 0 && "a node joins the model before it is indexed");
    return createIndex(node->Row, 0, node);
}

// Reading a childless node returns one shared empty list, so a view's queries never allocate or
// change a node.
const TSite_Tree_Node::TChildren& TSite_Tree_Model::Children_Of(const TSite_Tree_Node* node) const {
    static const TSite_Tree_Node::TChildren none;
    if (node == nullptr) return Top_Nodes;
    return node->Children ? *node->Children : none;
}

TSite_Tree_Node::TChildren& TSite_Tree_Model::Children_Of(TSite_Tree_Node* node) {
    if (node == nullptr) return Top_Nodes;
    if (!node->Children) node->Children = std::make_unique<TSite_Tree_Node::TChildren>();
    return *node->Children;
}

QModelIndex TSite_Tree_Model::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (parent.isValid() && parent.column() != 0) return {};
    const auto& children = Children_Of(Node(parent));
    // A row past the end gives an invalid index instead of reading outside the list.
    if (static_cast<std::size_t>(row) >= children.size()) return {};
    return createIndex(row, 0, children[static_cast<std::size_t>(row)]);
}

QModelIndex TSite_Tree_Model::parent(const QModelIndex& child) const {
    const TSite_Tree_Node* node = Node(child);
    return node != nullptr ? Index_Of(node->Parent) : QModelIndex();
}

int TSite_Tree_Model::rowCount(const QModelIndex& parent) const {
    // Children hang from column 0 only, as index() also requires.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(Children_Of(Node(parent)).size());
}

int TSite_Tree_Model::columnCount(const QModelIndex& /*parent*/) const { return 1; }

QVariant TSite_Tree_Model::data(const QModelIndex& index, int role) const {
    const TSite_Tree_Node* node = Node(index);
    if (node == nullptr) return {};
    switch (role) {
        case Qt::DisplayRole:
            return Node_Text(*node);
        case Qt::DecorationRole:
            // The icon's enum value is the position in the array, so the order of Node_Icons must
            // match TNode_Icon.
            return Icons()[static_cast<std::size_t>(node->Icon)];
        default:
            return {};
    }
}

Qt::ItemFlags TSite_Tree_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: the labels cannot be edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace brindle
