#pragma once
// A column of a table or outline view.

#include "Platform/Core/Object.h"

namespace fw {

class TableView;

class TableColumn : public Object {
    FW_OBJECT(TableColumn, Object)
public:
    TableColumn() = default;
    static Ref<TableColumn> columnWithIdentifier(const QString& identifier);

    QString identifier() const { return identifier_; }
    QString title() const { return title_; }
    void setTitle(const QString& t);
    double width() const { return width_; }
    void setWidth(double w);
    double minWidth() const { return minWidth_; }
    void setMinWidth(double w) { minWidth_ = w; }
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double w) { maxWidth_ = w; }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool on);
    TableView* tableView() const { return table_; }
    void _setTableView(TableView* t) { table_ = t; }

private:
    QString identifier_, title_;
    double width_ = 100, minWidth_ = 10, maxWidth_ = 1e6;
    bool editable_ = true, hidden_ = false;
    TableView* table_ = nullptr;
};

}  // namespace fw
