#include "Platform/UI/TableView.h"

#include "Platform/UI/Application.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace fw {

FW_DEFINE_CLASS(TableView, Control, fw::NotArchivable)

QVariant qtVariantFromValue(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null: return QVariant();
    case Value::Type::Bool: return QVariant(v.toBool());
    case Value::Type::Integer: return QVariant(qlonglong(v.toInt()));
    case Value::Type::Double: return QVariant(v.toDouble());
    case Value::Type::String: return QVariant(v.toString());
    default: return QVariant(v.description());
    }
}

Value valueFromQtVariant(const QVariant& q)
{
    switch (q.typeId()) {
    case QMetaType::Bool: return Value(q.toBool());
    case QMetaType::Int: case QMetaType::LongLong: return Value(qint64(q.toLongLong()));
    case QMetaType::Double: return Value(q.toDouble());
    default: return q.isNull() ? Value() : Value(q.toString());
    }
}

namespace {
// Rows and columns of a table view as Qt's model.
class TableModel : public QAbstractTableModel {
public:
    explicit TableModel(TableView* t) : table_(t) {}
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(table_->numberOfRows());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(table_->tableColumns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return qtVariantFromValue(table_->valueAt(index.row(), index.column()));
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        table_->userEditedCell(index.row(), index.column(), valueFromQtVariant(value));
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto& cols = table_->tableColumns();
        if (index.column() < int(cols.size()) && cols[size_t(index.column())]->isEditable())
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        const auto& cols = table_->tableColumns();
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < int(cols.size()))
            return cols[size_t(section)]->title();
        return QVariant();
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TableView* table_;
};
}  // namespace

TableView::~TableView()
{
    for (auto& c : columns_)
        c->_setTableView(nullptr);
}

QTreeView* TableView::treeView() const
{
    return qobject_cast<QTreeView*>(controlWidget());
}

QAbstractItemModel* TableView::makeModel()
{
    return new TableModel(this);
}

QWidget* TableView::makeControlWidget(QWidget* host)
{
    auto* tv = new QTreeView(host);
    tv->setRootIsDecorated(false);
    tv->setUniformRowHeights(true);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setSelectionMode(multiple_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    tv->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    model_ = makeModel();
    model_->setParent(tv);
    tv->setModel(model_);
    QObject::connect(tv->selectionModel(), &QItemSelectionModel::selectionChanged, tv,
                     [this](const QItemSelection&, const QItemSelection&) { _selectionFromView(); });
    QObject::connect(tv, &QAbstractItemView::clicked, tv, [this](const QModelIndex& i) {
        clickedRow_ = rowForIndex(i);
        clickedColumn_ = i.column();
        sendAction(action(), target());
    });
    QObject::connect(tv, &QAbstractItemView::doubleClicked, tv, [this](const QModelIndex& i) {
        clickedRow_ = rowForIndex(i);
        clickedColumn_ = i.column();
        if (!doubleAction_.isNull())
            sendAction(doubleAction_, target());
    });
    return tv;
}

QModelIndex TableView::indexForRow(qint64 row, qint64 column) const
{
    return model_ ? model_->index(int(row), int(column)) : QModelIndex();
}

qint64 TableView::rowForIndex(const QModelIndex& index) const
{
    return index.isValid() ? index.row() : -1;
}

void TableView::addTableColumn(const Ref<TableColumn>& column)
{
    if (!column)
        return;
    columns_.push_back(column);
    column->_setTableView(this);
    reloadData();
}

void TableView::removeTableColumn(TableColumn* column)
{
    std::erase_if(columns_, [&](const Ref<TableColumn>& c) {
        if (c.get() != column)
            return false;
        c->_setTableView(nullptr);
        return true;
    });
    reloadData();
}

TableColumn* TableView::tableColumnWithIdentifier(const QString& identifier) const
{
    const qint64 i = columnWithIdentifier(identifier);
    return i >= 0 ? columns_[size_t(i)].get() : nullptr;
}

qint64 TableView::columnWithIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->identifier() == identifier)
            return qint64(i);
    return -1;
}

void TableView::setDataSource(Object* ds)
{
    dataSource_ = ds;
    reloadData();
}

qint64 TableView::numberOfRows() const
{
    auto* ds = dynamic_cast<TableViewDataSource*>(dataSource_);
    return ds ? std::max<qint64>(0, ds->numberOfRowsInTableView(const_cast<TableView*>(this))) : 0;
}

Value TableView::valueAt(qint64 row, qint64 column)
{
    auto* ds = dynamic_cast<TableViewDataSource*>(dataSource_);
    if (!ds || row < 0 || row >= numberOfRows() || column < 0 || column >= qint64(columns_.size()))
        return Value();
    return ds->objectValueForTableColumn(this, columns_[size_t(column)].get(), row);
}

void TableView::reloadData()
{
    if (auto* m = dynamic_cast<TableModel*>(model_))
        m->reset();
    // Rows that went away leave the selection.
    const qint64 n = numberOfRows();
    std::erase_if(selection_, [&](qint64 r) { return r >= n; });
    _syncColumns();
    _applySelectionToView();
}

void TableView::_syncColumns()
{
    QTreeView* tv = treeView();
    if (!tv)
        return;
    tv->header()->setVisible(headerVisible_);
    for (size_t i = 0; i < columns_.size(); ++i) {
        tv->setColumnWidth(int(i), int(columns_[i]->width()));
        tv->setColumnHidden(int(i), columns_[i]->isHidden());
    }
    if (model_)
        emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, int(columns_.size()) - 1));
}

void TableView::_applySelectionToView()
{
    QTreeView* tv = treeView();
    if (!tv || !model_)
        return;
    syncing_ = true;
    QItemSelection sel;
    const int lastColumn = std::max(0, int(columns_.size()) - 1);
    for (qint64 r : selection_) {
        const QModelIndex a = indexForRow(r, 0), b = indexForRow(r, lastColumn);
        if (a.isValid())
            sel.select(a, b.isValid() ? b : a);
    }
    tv->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void TableView::_selectionFromView()
{
    if (syncing_)
        return;
    QTreeView* tv = treeView();
    std::set<qint64> rows;
    for (const QModelIndex& i : tv->selectionModel()->selectedRows())
        rows.insert(rowForIndex(i));
    auto* d = dynamic_cast<TableViewDelegate*>(delegate_);
    if (d)
        std::erase_if(rows, [&](qint64 r) { return !isRowSelected(r) && !d->shouldSelectRow(this, r); });
    const bool changed = rows != selection_;
    selection_ = rows;
    _applySelectionToView();
    if (changed && d)
        d->tableViewSelectionDidChange(this);
}

void TableView::selectRowIndexes(const std::set<qint64>& rows, bool extend)
{
    std::set<qint64> next = extend ? selection_ : std::set<qint64>();
    const qint64 n = numberOfRows();
    for (qint64 r : rows)
        if (r >= 0 && r < n)
            next.insert(r);
    if (!multiple_ && next.size() > 1) {
        const qint64 last = rows.empty() ? *next.rbegin() : *rows.rbegin();
        next = {last};
    }
    const bool changed = next != selection_;
    selection_ = next;
    _applySelectionToView();
    if (changed)
        if (auto* d = dynamic_cast<TableViewDelegate*>(delegate_))
            d->tableViewSelectionDidChange(this);
}

void TableView::deselectRow(qint64 row)
{
    if (!selection_.erase(row))
        return;
    _applySelectionToView();
    if (auto* d = dynamic_cast<TableViewDelegate*>(delegate_))
        d->tableViewSelectionDidChange(this);
}

void TableView::deselectAll(Object* sender)
{
    if (!allowsEmpty_ || selection_.empty())
        return;
    selection_.clear();
    _applySelectionToView();
    if (auto* d = dynamic_cast<TableViewDelegate*>(delegate_))
        d->tableViewSelectionDidChange(this);
}

void TableView::selectAll(Object* sender)
{
    if (!multiple_)
        return;
    std::set<qint64> all;
    for (qint64 r = 0; r < numberOfRows(); ++r)
        all.insert(r);
    selectRowIndexes(all, false);
}

void TableView::setAllowsMultipleSelection(bool on)
{
    multiple_ = on;
    if (QTreeView* tv = treeView())
        tv->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TableView::setRowHeight(double h)
{
    rowHeight_ = h;
    if (QTreeView* tv = treeView())
        tv->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(int(h)));
}

void TableView::setUsesAlternatingRowBackgroundColors(bool on)
{
    alternating_ = on;
    if (QTreeView* tv = treeView())
        tv->setAlternatingRowColors(on);
}

void TableView::setHeaderVisible(bool on)
{
    headerVisible_ = on;
    _syncColumns();
}

void TableView::scrollRowToVisible(qint64 row)
{
    if (QTreeView* tv = treeView())
        tv->scrollTo(indexForRow(row, 0));
}

void TableView::userClickedRow(qint64 row, qint64 column, int clickCount, unsigned modifiers)
{
    if (row < 0 || row >= numberOfRows())
        return;
    Ref<TableView> keep(this);
    clickedRow_ = row;
    clickedColumn_ = column;
    auto* d = dynamic_cast<TableViewDelegate*>(delegate_);
    if (!d || d->shouldSelectRow(this, row)) {
        if (multiple_ && (modifiers & CommandKeyMask)) {
            if (isRowSelected(row))
                deselectRow(row);
            else
                selectRowIndexes({row}, true);
        } else if (multiple_ && (modifiers & ShiftKeyMask) && !selection_.empty()) {
            std::set<qint64> range;
            const qint64 anchor = *selection_.begin();
            for (qint64 r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
                range.insert(r);
            selectRowIndexes(range, false);
        } else {
            selectRowIndexes({row}, false);
        }
    }
    if (clickCount >= 2 && !doubleAction_.isNull())
        sendAction(doubleAction_, target());
    else
        sendAction(action(), target());
}

void TableView::userEditedCell(qint64 row, qint64 column, const Value& value)
{
    auto* ds = dynamic_cast<TableViewDataSource*>(dataSource_);
    if (!ds || row < 0 || row >= numberOfRows() || column < 0 || column >= qint64(columns_.size()))
        return;
    TableColumn* c = columns_[size_t(column)].get();
    if (!c->isEditable())
        return;
    if (auto* d = dynamic_cast<TableViewDelegate*>(delegate_); d && !d->shouldEditTableColumn(this, c, row))
        return;
    ds->setObjectValue(this, value, c, row);
}

}  // namespace fw
