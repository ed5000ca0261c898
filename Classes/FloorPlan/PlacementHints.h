#pragma once
// The placement hints: while a placing tool is selected, a half-transparent picture of the item a
// click would create follows the mouse. The base keeps the cursor, builds the picture once (from
// the model's plan symbol), draws it turned by the subclass's angle and repaints only the area
// the picture leaves and enters. The door and window tools' hint snaps onto the wall under the
// mouse, turns with it and is as deep as the wall.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Graphics/Image.h"

#include <QtCore/QString>

class Wall;

class XMLSelectableHintManager : public PendingMouseManager, public IPreferenceListener<PerspectiveIndexPreference> {
    FW_OBJECT(XMLSelectableHintManager, PendingMouseManager)
public:
    XMLSelectableHintManager* initWithAccessor(AccessorDoc& accessor) override;
    ~XMLSelectableHintManager() override;

    // The picture is dropped whenever the zoom or the 2D render style changes.
    void documentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc& accessor) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(PerspectiveIndexPreference) override;  // the hints are drawn in the style

    bool isActive() const { return _active; }
    void setActive(bool active);
    fw::Point cursor() const { return _cursor; }
    void setCursor(fw::Point p) { _cursor = p; }
    // The picture's pixel size and its size in plan centimetres, building it first when needed.
    fw::Size imageSize();
    fw::Size itemSize();
    bool hasImage() const { return bool(_image); }

    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void setInvalRectForLastCursor(fw::Point oldCursor, AccessorDoc& accessor);
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    // What the picture covers at the cursor (the area a repaint takes), empty while inactive.
    fw::Rect bounds() override;

    // The subclass's picture: the angle it is turned by (degrees) and the model it shows.
    virtual double doGetAngle();
    virtual QString doGetIncompletePath();

protected:
    virtual void _buildImage();
    void _releaseImage();
    float _zoom() const;
    // The rectangle of the unturned picture centred on a point, in plan units.
    fw::Rect _pictureRectAt(fw::Point c) const;
    void _updateCursorFromGlobalPos(AccessorDoc& accessor);
    void _updateCursorFromLocationInWindow(fw::Point windowPoint, AccessorDoc& accessor);
    virtual void _updateCursorFromLocalCor(fw::Point p, AccessorDoc& accessor);

    fw::Point _cursor{-1, -1};
    fw::Ref<fw::Image> _image;
    fw::Size _itemSize;
    bool _active = false;

private:
    bool _observing = false;
    fw::Object* _observedOwner = nullptr;  // not retained: the document's properties outlive the view
};

class GapHintManager : public XMLSelectableHintManager {
    FW_OBJECT(GapHintManager, XMLSelectableHintManager)
public:
    // The door and window tools switch the hint on and off.
    virtual void doorToolWillSelect(AccessorDoc& accessor);
    virtual void doorToolWillDeselect(AccessorDoc& accessor);
    virtual void windowToolWillSelect(AccessorDoc& accessor);
    virtual void windowToolWillDeselect(AccessorDoc& accessor);

    bool isInDoorMode() const { return _inDoorMode; }
    Wall* wall() const { return _wall; }
    // A door or window being placed over this wall.
    virtual bool isMovingOverWall(fw::Object* wall) const;
    // Where the opening would sit, for the wall's gap rulers; null while inactive.
    virtual fw::Ref<fw::Object> makeGapStub();
    static fw::Point offsetToWall(Wall* wall, fw::Point p);

    double doGetAngle() override;
    QString doGetIncompletePath() override;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

protected:
    void _buildImage() override;
    void _updateCursorFromLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void _setInvalRectForWall(Wall* wall, AccessorDoc& accessor);

private:
    void _toolWillSelect(bool doorMode, AccessorDoc& accessor);

    Wall* _wall = nullptr;  // not retained: deletion clears it
    bool _inDoorMode = false;
};
