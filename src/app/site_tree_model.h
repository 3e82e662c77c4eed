// The site tree as an item model: one node per shown link, with the node's
// text, its icon and the link it stands for.
//
// Nodes are made on the exploring thread, each already knowing its parent,
// and handed over in walk order to the window thread, which appends them to
// the model (Append). So the walk can go on naming a node as the parent of
// the next ones before the window has shown it. The model never changes a
// node once it is in; Clear empties it.
//
// A node keeps what the window needs of its link's target (TNode_Target),
// not the link itself: the exploration lets each page's links go once it has
// walked them. Texts and targets are shared: the nodes of one exploration
// that show the same text or lead to the same place point at one record of
// the exploration's TNode_Pool, which the model keeps as long as their nodes.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "walk/node_icon.h"

namespace brindle {

class TExpanded_URL;

/// Where a node's link leads, as the status line and the commands on a node
/// need it.
struct TNode_Target {
    /// The local path of the target (a remote address as written).
    std::string Path;
    /// The anchor name, without "#".
    std::string Anchor;
    /// The link names an anchor.
    bool Has_Anchor = false;
    /// An HTML file that was found.
    bool Local_Page = false;
    /// The target was found.
    bool Found = false;

    bool Is_Local_Page() const { return Local_Page; }
    bool Is_Found() const { return Found; }
    friend bool operator==(const TNode_Target&, const TNode_Target&) = default;
};

/// One node of the site tree. A site has hundreds of thousands of them: they
/// live side by side in their TNode_Pool, the text and the target are shared,
/// and a node without children has no list of them.
struct TSite_Tree_Node {
    using TChildren = std::vector<TSite_Tree_Node*>;

    /// What the node shows (kept by its TNode_Pool); null for none.
    const QString* Text = nullptr;
    /// Where the node's link leads (kept by its TNode_Pool).
    const TNode_Target* Target = nullptr;
    /// Null for a top-level node.
    TSite_Tree_Node* Parent = nullptr;
    /// Null until the first child joins.
    std::unique_ptr<TChildren> Children;
    /// The node's place among its parent's children, set when it joins the model.
    int Row = -1;
    TNode_Icon Icon = TNode_Icon::Page;
    /// The node is to be made visible: its ancestors expanded.
    bool Visible = false;
    /// How many ancestors the node has (0 for a top-level node).
    std::uint16_t Depth = 0;
};

/// Where the nodes of one exploration live, with what they share: their
/// texts and targets, each kept once (a site links to the same places with
/// the same texts over and over). Making and interning are for the exploring
/// thread; what they give never moves, so the window thread may read it
/// meanwhile.
class TNode_Pool {
public:
    TNode_Pool();
    ~TNode_Pool();
    TNode_Pool(const TNode_Pool&) = delete;
    TNode_Pool& operator=(const TNode_Pool&) = delete;

    /// A new node, empty, kept as long as the pool.
    TSite_Tree_Node* Make_Node();
    /// The record of the link's target: an earlier one when it is the same.
    const TNode_Target* Intern(const TExpanded_URL& link);
    /// The text a node shows for `text` (Shortened_Node_Text): an earlier
    /// one when it is the same.
    const QString* Intern_Text(std::string_view text);
    /// Points every found target named by an old path (a key of `renamed`)
    /// at its new path. Only once interning has ended.
    void Follow_Renamed(const std::unordered_map<std::string, std::string>& renamed);
    std::size_t Count() const { return Targets.size(); }
    std::size_t Text_Count() const { return Texts.size(); }

private:
    /// An index of records kept elsewhere, by a hash of their keys: open
    /// addressing in a table of a power of two slots, at most half full,
    /// each slot holding the hash beside the record. A site's nodes look up
    /// hundreds of thousands of links; a slot met on the way that is not the
    /// record costs no visit to a record and no division.
    template <typename TRecord>
    class TFlat_Index {
    public:
        /// The record of that hash for which same(record) holds, or null.
        template <typename TSame>
        const TRecord* Find(std::size_t hash, const TSame& same) const {
            if (Slots.empty()) return nullptr;
            const std::size_t mask = Slots.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                const TSlot& slot = Slots[i];
                if (slot.Record == nullptr) return nullptr;
                if (slot.Hash == hash && same(*slot.Record)) return slot.Record;
            }
        }
        /// Adds a record that Find does not find.
        void Insert(std::size_t hash, const TRecord* record) {
            if (2 * (Used + 1) > Slots.size()) Grow();
            Place(hash, record);
            ++Used;
        }
        void Clear() {
            Slots.clear();
            Slots.shrink_to_fit();
            Used = 0;
        }

    private:
        struct TSlot {
            std::size_t Hash = 0;
            const TRecord* Record = nullptr;
        };
        void Place(std::size_t hash, const TRecord* record) {
            const std::size_t mask = Slots.size() - 1;
            std::size_t i = hash & mask;
            while (Slots[i].Record != nullptr) i = (i + 1) & mask;
            Slots[i] = {hash, record};
        }
        void Grow() {
            std::vector<TSlot> old(Slots.empty() ? 64 : 2 * Slots.size());
            old.swap(Slots);
            for (const TSlot& slot : old)
                if (slot.Record != nullptr) Place(slot.Hash, slot.Record);
        }
        std::vector<TSlot> Slots;
        std::size_t Used = 0;
    };

    std::deque<TSite_Tree_Node> Nodes;
    std::deque<TNode_Target> Targets;
    TFlat_Index<TNode_Target> Index;
    /// Texts are looked up by the bytes the walk gives, so that an ASCII
    /// text met again (most are) costs no conversion.
    std::deque<QString> Texts;
    TFlat_Index<QString> Text_Index;
};

/// The text of a node; empty when it has none.
const QString& Node_Text(const TSite_Tree_Node& node);

/// Nodes in walk order, waiting to join the model (kept by their TNode_Pool).
using TSite_Tree_Nodes = std::vector<TSite_Tree_Node*>;

/// A read-only tree model of one column over the nodes of a site tree.
class TSite_Tree_Model final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TSite_Tree_Model(QObject* parent = nullptr);
    ~TSite_Tree_Model() override;

    /// Removes every node, and the pools that kept them.
    void Clear();
    /// Keeps the pool of the nodes to come, until Clear.
    void Keep_Pool(std::shared_ptr<TNode_Pool> pool);
    /// Points the nodes that lead to renamed files (old path, new path) at
    /// the new paths.
    void Follow_Renamed(const std::unordered_map<std::string, std::string>& renamed);
    /// Appends the nodes, in order, each as the last child of its Parent (a
    /// node of the model or an earlier node of the same batch; null for a
    /// top-level node). Returns the indexes of the nodes marked Visible.
    QModelIndexList Append(TSite_Tree_Nodes nodes);

    /// The node of an index; null for the invisible root.
    const TSite_Tree_Node* Node(const QModelIndex& index) const;
    /// Where the link of a node leads; null for an invalid index.
    const TNode_Target* Target(const QModelIndex& index) const;
    /// The index of a node of the model.
    QModelIndex Index_Of(const TSite_Tree_Node* node) const;
    /// Every node of the model, counted.
    int Node_Count() const { return Count; }
    /// The targets the nodes lead to, and the texts they show, each counted once.
    std::size_t Target_Count() const;
    std::size_t Text_Count() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TSite_Tree_Node::TChildren& Children_Of(const TSite_Tree_Node* node) const;
    /// Makes the list of a node that had no children.
    TSite_Tree_Node::TChildren& Children_Of(TSite_Tree_Node* node);

    TSite_Tree_Node::TChildren Top_Nodes;
    std::vector<std::shared_ptr<TNode_Pool>> Pools;
    int Count = 0;
};

}  // namespace brindle
