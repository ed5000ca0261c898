#pragma once
// The base of the floor view's assistant objects. A manager belongs to one floor view and its
// document (both unretained, cleared when the document closes) and answers every broadcast of the
// view; the view creates its managers in one fixed order, which is the order of every broadcast.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class AccessorDoc;
class AccessorFloor;
class FloorView;
class IFloorViewDocument;

class Manager : public fw::Object {
    FW_OBJECT(Manager, fw::Object)
public:
    Manager() = default;
    // Refused: a manager is made with initWithAccessor.
    Manager* init();
    // Takes the floor view and its document from the accessor and joins the view's managers.
    virtual Manager* initWithAccessor(AccessorDoc& accessor);

    virtual void documentDidLoad(AccessorDoc&) {}
    virtual void documentWillClose(AccessorDoc&) {}
    virtual void removeFromDocument() {}
    virtual void setDocumentToNull();
    virtual void drawRect(fw::Rect rect, AccessorDoc& accessor);
    virtual fw::Rect bounds();
    void invalidateBounds();
    virtual void escWasPressed() {}
    virtual void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor);

    FloorView* floorView() const { return _floorView; }
    IFloorViewDocument* document() const { return _document; }

protected:
    void _logHasToBeOverwritten(const char* operation) const;

    FloorView* _floorView = nullptr;          // not retained: the view owns its managers
    IFloorViewDocument* _document = nullptr;  // not retained
};

// A floor accessor taken from an accessor handed to a manager, or null with the log line.
AccessorFloor* ManagerAccessorFloor(AccessorDoc& accessor);
