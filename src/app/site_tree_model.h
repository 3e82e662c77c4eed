// The site tree as an item model: one node per shown link, with the node's
// text, its icon and the link it stands for.
//
// Nodes are made on the exploring thread, each already knowing its parent,
// and handed over in walk order to the window thread, which appends them to
// the model (Append). So the walk can go on naming a node as the parent of
// the next ones before the window has shown it. The model never changes a
// node once it is in; Clear empties it.
//
// A node refers to its link but does not own it: the link belongs to the
// site's root or to a page of the site's page list, which keeps its pages at
// least until the tree is cleared.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <vector>

#include "walk/node_icon.h"

namespace brindle {

class TExpanded_URL;

/// One node of the site tree.
struct TSite_Tree_Node {
    QString Text;
    TNode_Icon Icon = TNode_Icon::Page;
    /// The link the node stands for (not owned).
    const TExpanded_URL* Link = nullptr;
    /// The node is to be made visible: its ancestors expanded.
    bool Visible = false;
    /// Null for a top-level node.
    TSite_Tree_Node* Parent = nullptr;
    /// The node's place among its parent's children, set when it joins the model.
    int Row = -1;
    std::vector<std::unique_ptr<TSite_Tree_Node>> Children;
};

/// Nodes in walk order, waiting to join the model.
using TSite_Tree_Nodes = std::vector<std::unique_ptr<TSite_Tree_Node>>;

/// A read-only tree model of one column over the nodes of a site tree.
class TSite_Tree_Model final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TSite_Tree_Model(QObject* parent = nullptr);
    ~TSite_Tree_Model() override;

    /// Removes every node.
    void Clear();
    /// Appends the nodes, in order, each as the last child of its Parent (a
    /// node of the model or an earlier node of the same batch; null for a
    /// top-level node). Returns the indexes of the nodes marked Visible.
    QModelIndexList Append(TSite_Tree_Nodes nodes);

    /// The node of an index; null for the invisible root.
    const TSite_Tree_Node* Node(const QModelIndex& index) const;
    /// The link a node stands for; null for an invalid index.
    const TExpanded_URL* Link(const QModelIndex& index) const;
    /// The index of a node of the model.
    QModelIndex Index_Of(const TSite_Tree_Node* node) const;
    /// Every node of the model, counted.
    int Node_Count() const { return Count; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<std::unique_ptr<TSite_Tree_Node>>& Children_Of(const TSite_Tree_Node* node) const;
    std::vector<std::unique_ptr<TSite_Tree_Node>>& Children_Of(TSite_Tree_Node* node);

    std::vector<std::unique_ptr<TSite_Tree_Node>> Top_Nodes;
    int Count = 0;
};

}  // namespace brindle
