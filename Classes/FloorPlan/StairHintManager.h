#pragma once
// The stair tool's placement hint: while the tool is selected, a faint picture of the default
// stair (its outline with a tread every 25 cm), centred under the mouse, shows where a click would
// put it.

#include "Classes/FloorPlan/PlacementHints.h"

#include <QtCore/QString>

class StairHintManager : public XMLSelectableHintManager {
    FW_OBJECT(StairHintManager, XMLSelectableHintManager)
public:
    void stairToolWillSelect(AccessorDoc& accessor);
    void stairToolWillDeselect(AccessorDoc& accessor);
    double doGetAngle() override { return 0; }
    QString doGetIncompletePath() override;
    // Width and depth of the default stair in the editor, exactly (the picture's size is rounded
    // to whole pixels); empty when the library has no such model.
    using XMLSelectableHintManager::itemSize;
    fw::Size itemSize(AccessorDoc& accessor);
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

protected:
    void _buildImage() override;

private:
    fw::Size _modelSize();

    bool _sizeKnown = false;
    fw::Size _size;
};
