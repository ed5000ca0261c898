/*
 * Shows a data source's tree as table rows by keeping a tree of Node objects that a Qt item model
 * reads. Children are fetched from the data source the first time a node needs them, and the
 * expanded flags decide which nodes count as rows. Row numbers are not stored: each row query
 * walks the expanded nodes again through _visible. Model indexes carry raw Node pointers, so nodes
 * may be replaced only inside a model reset, as reloadData does. Expansion travels both ways, from
 * expandItem and collapseItem to the QTreeView and from its signals back to the nodes.
 */
#include "Platform/UI/OutlineView.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QTreeView>

namespace fw {

FW_DEFINE_CLASS(OutlineView, TableView, fw::NotArchivable)

struct OutlineView::Node {
    // Null in the root, which is how the data source recognizes a request for the top level.
    Value item;
    Node* parent = nullptr;
    // Held by pointer so that a node's address stays the same while the vector grows; model
    // indexes and parent pointers rely on it.
    std::vector<std::unique_ptr<Node>> children;
    // Means the children were asked for, even if there turned out to be none.
    bool loaded = false;
    bool expanded = false;
    // The node's position in its parent's children, used as its row when a model index is made.
    int indexInParent = 0;
};

namespace {
class OutlineModel : public QAbstractItemModel {
public:
    explicit OutlineModel(OutlineView* ov) : ov_(ov) {}
    using Node = OutlineView::Node;
    // In Qt an invalid index stands for the invisible root, so it maps to the root node.
    Node* nodeOf(const QModelIndex& i) const { return i.isValid() ? static_cast<Node*>(i.internalPointer()) : ov_->_root(); }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        Node* p = nodeOf(parent);
        ov_->_loadChildren(p);
        if (row < 0 || row >= int(p->children.size()))
            return QModelIndex();
        return createIndex(row, column, p->children[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        Node* n = nodeOf(child);
        // Top-level nodes answer an invalid parent, because the root itself has no index.
        if (!n || !n->parent || n->parent == ov_->_root())
            return QModelIndex();
        return createIndex(n->parent->indexInParent, 0, n->parent);
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // By Qt's convention only column 0 has children; without this test each cell of a row
        // would report the same subtree.
        if (parent.column() > 0)
            return 0;
        Node* p = nodeOf(parent);
        ov_->_loadChildren(p);
        return int(p->children.size());
    }
    int columnCount(const QModelIndex&) const override { return int(ov_->tableColumns().size()); }
    bool hasChildren(const QModelIndex& parent) const override
    {
        Node* p = nodeOf(parent);
        // Asks only whether the item can expand, so drawing a row does not fetch its children.
        return p == ov_->_root() || ov_->isExpandable(p->item);
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return qtVariantFromValue(ov_->_valueAt(nodeOf(i), i.column()));
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        ov_->_edited(nodeOf(i), i.column(), valueFromQtVariant(v));
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto& cols = ov_->tableColumns();
        if (i.column() < int(cols.size()) && cols[size_t(i.column())]->isEditable())
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        const auto& cols = ov_->tableColumns();
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < int(cols.size()))
            return cols[size_t(section)]->title();
        return QVariant();
    }
    // Qt's reset functions are protected; this pair lets the view bracket the replacement of its
    // nodes.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    QModelIndex indexOf(Node* n, int column) const
    {
        return n && n != ov_->_root() ? createIndex(n->indexInParent, column, n) : QModelIndex();
    }

private:
    OutlineView* ov_;
};
}  // namespace

OutlineView::OutlineView() : root_(std::make_unique<Node>()) {}
OutlineView::~OutlineView() = default;

QAbstractItemModel* OutlineView::makeModel()
{
    auto* m = new OutlineModel(this);
    if (QTreeView* tv = treeView())
        tv->setRootIsDecorated(true);
    return m;
}

void OutlineView::_loadChildren(Node* node) const
{
    if (node->loaded)
        return;
    // Set before the data source is called, so a call back into the view does not load the same
    // node again. A node that gets no children here stays empty until reloadData makes new nodes.
    node->loaded = true;
    auto* ds = dynamic_cast<OutlineViewDataSource*>(dataSource_);
    if (!ds || (node != root_.get() && !isExpandable(node->item)))
        return;
    auto* self = const_cast<OutlineView*>(this);
    // A negative count is taken as zero.
    const qint64 n = std::max<qint64>(0, ds->numberOfChildrenOfItem(self, node->item));
    for (qint64 i = 0; i < n; ++i) {
        auto c = std::make_unique<Node>();
        c->item = ds->child(self, i, node->item);
        c->parent = node;
        c->indexInParent = int(i);
        node->children.push_back(std::move(c));
    }
}

void OutlineView::_visible(Node* node, std::vector<Node*>& out) const
{
    _loadChildren(node);
    // Parents come before their children. If A is expanded with a1 and a2 and is followed by B,
    // the rows are A 0, a1 1, a2 2, B 3; with A collapsed, B is row 1. The root's children are
    // listed whatever its own flag says.
    for (auto& c : node->children) {
        out.push_back(c.get());
        if (c->expanded)
            _visible(c.get(), out);
    }
}

qint64 OutlineView::numberOfRows() const
{
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    return qint64(rows.size());
}

Value OutlineView::itemAtRow(qint64 row) const
{
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    return row >= 0 && row < qint64(rows.size()) ? rows[size_t(row)]->item : Value();
}

qint64 OutlineView::rowForItem(const Value& item) const
{
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    // Only visible rows are searched, so an item under a collapsed parent gives -1 even though it
    // exists.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->item == item)
            return qint64(i);
    return -1;
}

OutlineView::Node* OutlineView::_find(Node* from, const Value& item) const
{
    // Searches depth first through nodes already loaded and fetches nothing, so an item never
    // reached so far is not found. Of several equal items the first one wins.
    for (auto& c : from->children) {
        if (c->item == item)
            return c.get();
        if (Node* n = _find(c.get(), item))
            return n;
    }
    return nullptr;
}

qint64 OutlineView::levelForItem(const Value& item) const
{
    Node* n = _find(root_.get(), item);
    if (!n)
        return -1;
    qint64 level = 0;
    // Counts the ancestors below the root: a top-level item is level 0 and its child level 1.
    for (Node* p = n->parent; p && p != root_.get(); p = p->parent)
        ++level;
    return level;
}

qint64 OutlineView::levelForRow(qint64 row) const
{
    return levelForItem(itemAtRow(row));
}

Value OutlineView::parentForItem(const Value& item) const
{
    Node* n = _find(root_.get(), item);
    // The null value is the answer both for a top-level item and for an unknown one.
    return n && n->parent && n->parent != root_.get() ? n->parent->item : Value();
}

bool OutlineView::isExpandable(const Value& item) const
{
    auto* ds = dynamic_cast<OutlineViewDataSource*>(dataSource_);
    return ds && ds->isItemExpandable(const_cast<OutlineView*>(this), item);
}

bool OutlineView::isItemExpanded(const Value& item) const
{
    Node* n = _find(root_.get(), item);
    return n && n->expanded;
}

void OutlineView::expandItem(const Value& item, bool expandChildren)
{
    // A null item means the root, so expandItem(Value(), true) opens the whole tree. Leaves end
    // the recursion because they are not expandable.
    Node* n = item.isNull() ? root_.get() : _find(root_.get(), item);
    if (!n || (n != root_.get() && !isExpandable(n->item)))
        return;
    n->expanded = true;
    _loadChildren(n);
    if (QTreeView* tv = treeView(); tv && n != root_.get())
        tv->expand(_indexFor(n, 0));
    if (expandChildren)
        for (auto& c : n->children)
            expandItem(c->item, true);
}

void OutlineView::collapseItem(const Value& item, bool collapseChildren)
{
    Node* n = _find(root_.get(), item);
    if (!n)
        return;
    // Descendants keep their flags unless collapseChildren is set, so expanding the item again
    // brings back the rows that were open below it.
    n->expanded = false;
    if (QTreeView* tv = treeView())
        tv->collapse(_indexFor(n, 0));
    if (collapseChildren)
        for (auto& c : n->children)
            collapseItem(c->item, true);
    // Rows that disappeared leave the selection.
    const qint64 rows = numberOfRows();
    std::erase_if(selection_, [&](qint64 r) { return r >= rows; });
}

void OutlineView::_expandedFromView(Node* node, bool expanded)
{
    if (node)
        node->expanded = expanded;
}

void OutlineView::reloadData()
{
    // Expansion survives a reload for items that are still there.
    std::vector<Value> expanded;
    std::function<void(Node*)> collect = [&](Node* n) {
        // Collects a parent before its children. The order matters when the list is replayed:
        // expanding the parent loads its children, and only then can _find see them.
        for (auto& c : n->children) {
            if (c->expanded)
                expanded.push_back(c->item);
            collect(c.get());
        }
    };
    collect(root_.get());
    auto* m = static_cast<OutlineModel*>(model());
    if (m)
        m->beginReset();
    // This frees the old nodes while Qt may still hold indexes with their addresses. The
    // surrounding reset makes Qt drop those indexes, and the expanded items had to be collected
    // earlier.
    root_ = std::make_unique<Node>();
    if (m)
        m->endReset();
    TableView::reloadData();
    if (QTreeView* tv = treeView()) {
        // Each reload connects the handlers again, so the previous ones are removed first or they
        // would pile up.
        QObject::disconnect(tv, &QTreeView::expanded, nullptr, nullptr);
        QObject::disconnect(tv, &QTreeView::collapsed, nullptr, nullptr);
        QObject::connect(tv, &QTreeView::expanded, tv, [this](const QModelIndex& i) {
            _expandedFromView(static_cast<Node*>(i.internalPointer()), true);
        });
        QObject::connect(tv, &QTreeView::collapsed, tv, [this](const QModelIndex& i) {
            _expandedFromView(static_cast<Node*>(i.internalPointer()), false);
        });
    }
    for (const Value& v : expanded)
        expandItem(v);
}

void OutlineView::reloadItem(const Value& item, bool reloadChildren)
{
    // The model is rebuilt; items keep their expansion.
    reloadData();
}

QModelIndex OutlineView::_indexFor(Node* n, int column) const
{
    auto* m = static_cast<OutlineModel*>(model());
    return m ? m->indexOf(n, column) : QModelIndex();
}

QModelIndex OutlineView::indexForRow(qint64 row, qint64 column) const
{
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    return row >= 0 && row < qint64(rows.size()) ? _indexFor(rows[size_t(row)], int(column)) : QModelIndex();
}

qint64 OutlineView::rowForIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    // Compares node addresses, not values, so equal items in different places keep their own rows,
    // unlike in rowForItem. The index's column plays no part.
    auto* n = static_cast<Node*>(index.internalPointer());
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == n)
            return qint64(i);
    return -1;
}

OutlineView::Node* OutlineView::_nodeAtRow(qint64 row) const
{
    std::vector<Node*> rows;
    _visible(root_.get(), rows);
    return row >= 0 && row < qint64(rows.size()) ? rows[size_t(row)] : nullptr;
}

Value OutlineView::valueAt(qint64 row, qint64 column)
{
    // A row out of range gives a null node, which _valueAt answers with a null value.
    return _valueAt(_nodeAtRow(row), column);
}

void OutlineView::userEditedCell(qint64 row, qint64 column, const Value& value)
{
    _edited(_nodeAtRow(row), column, value);
}

Value OutlineView::_valueAt(Node* node, qint64 column)
{
    // A data source of another type gives null here, and the cells stay empty.
    auto* ds = dynamic_cast<OutlineViewDataSource*>(dataSource_);
    if (!ds || !node || column < 0 || column >= qint64(tableColumns().size()))
        return Value();
    return ds->objectValueForTableColumn(this, tableColumns()[size_t(column)].get(), node->item);
}

void OutlineView::_edited(Node* node, qint64 column, const Value& v)
{
    auto* ds = dynamic_cast<OutlineViewDataSource*>(dataSource_);
    if (!ds || !node || column < 0 || column >= qint64(tableColumns().size()))
        return;
    TableColumn* c = tableColumns()[size_t(column)].get();
    // Checked here as well because userEditedCell arrives without passing the model's flags.
    if (c->isEditable())
        ds->setObjectValue(this, v, c, node->item);
}

}  // namespace fw
