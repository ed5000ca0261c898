#include "Platform/UI/TableColumn.h"

#include "Platform/UI/TableView.h"

namespace fw {

FW_DEFINE_CLASS(TableColumn, Object, fw::NotArchivable)

Ref<TableColumn> TableColumn::columnWithIdentifier(const QString& identifier)
{
    auto c = make<TableColumn>();
    c->identifier_ = identifier;
    c->title_ = identifier;
    return c;
}

void TableColumn::setTitle(const QString& t)
{
    title_ = t;
    if (table_)
        table_->_syncColumns();
}

void TableColumn::setWidth(double w)
{
    width_ = std::clamp(w, minWidth_, maxWidth_);
    if (table_)
        table_->_syncColumns();
}

void TableColumn::setHidden(bool on)
{
    hidden_ = on;
    if (table_)
        table_->_syncColumns();
}

}  // namespace fw
