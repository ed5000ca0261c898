#pragma once
// The floor view's manager of the in-plan warnings: it keeps the wall messages of the selected
// floor (rebuilt after every change of the walls and when another floor is selected) and the
// messages of free doors and windows (kept while they stand free, whatever floor is shown),
// draws them, and widens the redraw areas of walls and gaps by them. Messages take no clicks.

#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlanMessages.h"

#include <QtCore/QHash>

#include <optional>
#include <vector>

class AccessorServices;
class IWallMessagesUpdater;
struct IWallMessageRects;
class Floor;
class Gap;
class Wall;

class MessageManager : public PendingMouseManager {
    FW_OBJECT(MessageManager, PendingMouseManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    // Messages never take a click.
    virtual bool blockMouseAt(fw::Point) { return false; }
    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    // Rebuilds the wall messages of the accessor's selected floor.
    void wncsDidChange(AccessorDoc& accessor);
    void selectedFloorDidChange(AccessorDoc& accessor) { wncsDidChange(accessor); }

    void addDoorMsg(Gap* door);
    void addWindowMsg(Gap* window);
    void addGapMsg(Gap* gap);
    void removeGapMsg(Gap* gap);

    // What the wall's or gap's redraw area must also cover; none when no message concerns it.
    std::optional<fw::Rect> invalRectForWall(Wall* wall);
    std::optional<fw::Rect> invalRectForGap(Gap* gap);
    virtual ViewRegion optimalRectForMessages();

    const std::vector<fw::Ref<MessageBase>>& wallMsgs() const { return _wallMsgs; }
    const QHash<QString, fw::Ref<GapWarning>>& gapMsgs() const { return _gapMsgs; }
    const PlanWarnings::KeptFindings& findings() const { return _findings; }

private:
    void _sendMouse(void (MessageBase::*operation)(MessageEvt*), fw::Point p, AccessorDoc& accessor);
    void _collectAffectedWalls(AccessorDoc& accessor, std::vector<Wall*>& into);
    void _addGapWarning(Gap* gap, const char* textKey);

    std::vector<fw::Ref<MessageBase>> _wallMsgs;
    QHash<QString, fw::Ref<GapWarning>> _gapMsgs;
    PlanWarnings::KeptFindings _findings;  // of the floor last rebuilt
    const Floor* _findingsFloor = nullptr;  // not retained: compared only
};

// The warnings of free doors and windows in the plan view of the gap's document, for whoever
// answers the gaps' editing seam (IGapEditing): each finds the view's message manager and does
// nothing without one.
void planAddUndockedWarning(Gap* gap);
void planRemoveUndockedWarning(Gap* gap);
std::optional<fw::Rect> planUndockedWarningRect(Gap* gap);

// The update graph's rebuild of the wall messages: the message manager of the accessor's view.
IWallMessagesUpdater& planWallMessagesUpdater();
// The walls' redraw areas widened by their messages: the message manager of the given view.
IWallMessageRects& planWallMessageRects();
