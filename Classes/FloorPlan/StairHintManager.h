#pragma once
// The stair tool's placement hint: while the tool is selected, a faint outline of the default
// stair, centred under the mouse, shows where a click would put it.

#include "Classes/FloorPlan/PendingManagers.h"

#include <QtCore/QString>

class StairHintManager : public PendingMouseManager {
    FW_OBJECT(StairHintManager, PendingMouseManager)
public:
    void stairToolWillSelect(AccessorDoc& accessor);
    void stairToolWillDeselect(AccessorDoc& accessor);
    void setActive(bool active);
    bool isActive() const { return _active; }
    double doGetAngle() const { return 0; }
    QString doGetIncompletePath() const;
    // Width and depth of the default stair in the editor; empty when the library has no such model.
    fw::Size itemSize(AccessorDoc& accessor);
    fw::Point cursor() const { return _cursor; }

    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    fw::Rect bounds() override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    void _updateCursorFromGlobalPos(AccessorDoc& accessor);

    bool _active = false;
    bool _hasCursor = false;
    fw::Point _cursor;
    bool _sizeKnown = false;
    fw::Size _size;
};
