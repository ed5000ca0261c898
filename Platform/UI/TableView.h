#pragma once
// Table views over a data source: rows of values by column, selection, editing.

#include "Platform/UI/Control.h"
#include "Platform/UI/TableColumn.h"

#include <set>

#include <QtCore/QModelIndex>
#include <QtCore/QVariant>

class QTreeView;
class QAbstractItemModel;

namespace fw {

class TableView;

// Cell values between ours and Qt's.
QVariant qtVariantFromValue(const Value& v);
Value valueFromQtVariant(const QVariant& q);

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual qint64 numberOfRowsInTableView(TableView* table) = 0;
    virtual Value objectValueForTableColumn(TableView* table, TableColumn* column, qint64 row) = 0;
    virtual void setObjectValue(TableView* table, const Value& value, TableColumn* column, qint64 row) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual bool shouldSelectRow(TableView* table, qint64 row) { return true; }
    virtual bool shouldEditTableColumn(TableView* table, TableColumn* column, qint64 row) { return true; }
    virtual void tableViewSelectionDidChange(TableView* table) {}
};

class TableView : public Control {
    FW_OBJECT(TableView, Control)
public:
    TableView() = default;
    ~TableView() override;
    bool isFlipped() const override { return true; }

    void addTableColumn(const Ref<TableColumn>& column);
    void removeTableColumn(TableColumn* column);
    const std::vector<Ref<TableColumn>>& tableColumns() const { return columns_; }
    TableColumn* tableColumnWithIdentifier(const QString& identifier) const;
    qint64 columnWithIdentifier(const QString& identifier) const;

    // The data source and delegate are not retained.
    Object* dataSource() const { return dataSource_; }
    void setDataSource(Object* ds);
    Object* delegate() const { return delegate_; }
    void setDelegate(Object* d) { delegate_ = d; }

    virtual void reloadData();
    virtual qint64 numberOfRows() const;

    qint64 selectedRow() const { return selection_.empty() ? -1 : *selection_.rbegin(); }
    const std::set<qint64>& selectedRowIndexes() const { return selection_; }
    qint64 numberOfSelectedRows() const { return qint64(selection_.size()); }
    bool isRowSelected(qint64 row) const { return selection_.count(row) > 0; }
    void selectRowIndexes(const std::set<qint64>& rows, bool extend);
    void deselectRow(qint64 row);
    void deselectAll(Object* sender);
    void selectAll(Object* sender);
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool on);
    bool allowsEmptySelection() const { return allowsEmpty_; }
    void setAllowsEmptySelection(bool on) { allowsEmpty_ = on; }
    qint64 clickedRow() const { return clickedRow_; }
    qint64 clickedColumn() const { return clickedColumn_; }
    Selector doubleAction() const { return doubleAction_; }
    void setDoubleAction(Selector s) { doubleAction_ = s; }
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    bool usesAlternatingRowBackgroundColors() const { return alternating_; }
    void setUsesAlternatingRowBackgroundColors(bool on);
    bool headerVisible() const { return headerVisible_; }
    void setHeaderVisible(bool on);
    void scrollRowToVisible(qint64 row);

    // What a user's click on a row does: delegate permission, selection, action
    // (double clicks send the double action).
    void userClickedRow(qint64 row, qint64 column, int clickCount = 1, unsigned modifiers = 0);
    // What a user's edit of a cell does: the data source takes the value.
    virtual void userEditedCell(qint64 row, qint64 column, const Value& value);
    // The value shown in a cell.
    virtual Value valueAt(qint64 row, qint64 column);

    bool acceptsFirstResponder() override { return true; }
    void _syncColumns();
    void _selectionFromView();

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    virtual QAbstractItemModel* makeModel();
    virtual QModelIndex indexForRow(qint64 row, qint64 column) const;
    virtual qint64 rowForIndex(const QModelIndex& index) const;
    QAbstractItemModel* model() const { return model_; }
    QTreeView* treeView() const;
    void _applySelectionToView();
    std::set<qint64> selection_;
    Object* dataSource_ = nullptr;
    Object* delegate_ = nullptr;

private:
    std::vector<Ref<TableColumn>> columns_;
    QAbstractItemModel* model_ = nullptr;
    bool multiple_ = false, allowsEmpty_ = true, alternating_ = false, headerVisible_ = true;
    qint64 clickedRow_ = -1, clickedColumn_ = -1;
    Selector doubleAction_;
    double rowHeight_ = 17;
    bool syncing_ = false;
};

}  // namespace fw
