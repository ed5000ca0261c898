#pragma once
// The floor panel's level list: one framed row per active level, highest on top; the selected row is
// expanded and holds the level's fields. A click on a collapsed row selects its level; the context
// menu moves the row's level up or down.

#include "Platform/UI/Menu.h"
#include "Platform/UI/View.h"

class AccessorDoc;
class FloorPropertiesController;
class IGraphicsInspectorView;

class FPLList : public fw::View {
    FW_OBJECT(FPLList, fw::View)
public:
    static constexpr float FieldsInset = 14;

    FPLList* initWithSize(const fw::Size& size, FloorPropertiesController* manager);
    bool isFlipped() const override { return true; }

    // The rows again from the manager: heights, the fields' place, the selected level's fields.
    void reloadData(AccessorDoc& accessor);
    void documentWillClose();
    // The row at a point of the list (top row 0), -1 outside every row.
    qint64 rowAtPoint(const fw::Point& point) const;
    fw::Rect rectOfRow(qint64 row) const;
    IGraphicsInspectorView* inspectorView() const { return _inspector; }
    fw::View* fieldsView() const { return _fieldsView.get(); }

    void drawRect(const fw::Rect& dirtyRect) override;
    void mouseDown(fw::Event* e) override;
    fw::Menu* menuForEvent(fw::Event* e) override;
    void moveMenuRowUp(fw::Object* sender);
    void moveMenuRowDown(fw::Object* sender);

private:
    void _selectedStubDidChange(AccessorDoc& accessor);

    FloorPropertiesController* _manager = nullptr;  // not retained: the panel owns the list
    fw::Ref<fw::View> _fieldsView;
    IGraphicsInspectorView* _inspector = nullptr;  // the fields view itself
    QString _shownUnique;
    QString _shownPlace;  // the open level's place when its fields were made
    fw::Ref<fw::Menu> _menu;
    qint64 _menuRow = -1;
};
