/*
 * Declares a table view whose rows come from a tree, and the interface that supplies the tree. The
 * view asks the source for a child count, then for each child, starting with the null item and
 * going deeper as nodes are needed. Callers name items by value, while the view works on its own
 * nodes internally.
 */
#pragma once
// Outline views: a table whose rows are a tree of items from a data source, expandable.

#include "Platform/UI/TableView.h"

#include <memory>

namespace fw {

class OutlineView;

// Items are values; the null value is the invisible root.
class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual qint64 numberOfChildrenOfItem(OutlineView* ov, const Value& item) = 0;
    // The index runs from 0 to one less than the count given for the same item.
    virtual Value child(OutlineView* ov, qint64 index, const Value& ofItem) = 0;
    virtual bool isItemExpandable(OutlineView* ov, const Value& item) = 0;
    virtual Value objectValueForTableColumn(OutlineView* ov, TableColumn* column, const Value& byItem) = 0;
    // Does nothing by default, so a source that only displays data need not override it.
    virtual void setObjectValue(OutlineView* ov, const Value& value, TableColumn* column, const Value& byItem) {}
};

class OutlineView : public TableView {
    FW_OBJECT(OutlineView, TableView)
public:
    OutlineView();
    // Defined in the source file because destroying root_ needs the complete Node type, which is
    // only declared here.
    ~OutlineView() override;

    void reloadData() override;
    void reloadItem(const Value& item, bool reloadChildren);
    qint64 numberOfRows() const override;
    Value itemAtRow(qint64 row) const;
    qint64 rowForItem(const Value& item) const;
    qint64 levelForItem(const Value& item) const;
    qint64 levelForRow(qint64 row) const;
    Value parentForItem(const Value& item) const;
    bool isExpandable(const Value& item) const;
    bool isItemExpanded(const Value& item) const;
    void expandItem(const Value& item, bool expandChildren = false);
    void collapseItem(const Value& item, bool collapseChildren = false);
    Value selectedItem() const { return itemAtRow(selectedRow()); }
    Value valueAt(qint64 row, qint64 column) override;
    void userEditedCell(qint64 row, qint64 column, const Value& value) override;

    struct Node;
    Value _valueAt(Node* node, qint64 column);
    void _edited(Node* node, qint64 column, const Value& v);
    Node* _root() const { return root_.get(); }
    // Const so that row queries can call it, though it fills in nodes the first time.
    void _loadChildren(Node* node) const;
    void _expandedFromView(Node* node, bool expanded);

protected:
    QAbstractItemModel* makeModel() override;
    QModelIndex indexForRow(qint64 row, qint64 column) const override;
    qint64 rowForIndex(const QModelIndex& index) const override;

private:
    Node* _nodeAtRow(qint64 row) const;
    void _visible(Node* node, std::vector<Node*>& out) const;
    Node* _find(Node* from, const Value& item) const;
    QModelIndex _indexFor(Node* n, int column) const;
    // Created in the constructor and replaced by reloadData, so Node pointers must not be kept
    // across a reload.
    std::unique_ptr<Node> root_;
};

}  // namespace fw
