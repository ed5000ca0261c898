#pragma once
// The seven zoom steps of the plan and their names; moves the document's step ("zoomIndex") up
// and down and brings the floor view's zoom factor in line with it.

#include "Classes/FloorPlan/Manager.h"

#include <QtCore/QStringList>

#include <vector>

class ZoomManager : public Manager {
    FW_OBJECT(ZoomManager, Manager)
public:
    static constexpr int DefaultZoomIndex = 3;
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    static const std::vector<double>& buildZoomArray();  // shared, in percent
    static QStringList buildZoomNameArray();             // in the user's number format
    const std::vector<double>& zooms() const { return _zooms; }
    const QStringList& zoomNames() const { return _zoomNames; }

    // The document's step, clamped to the table (a damaged document cannot index past it).
    int selectedZoomIndex() const;
    float selectedZoomFactor() const;
    static float zoomFactorForIndex(int index);
    bool canIncrementZoom() const;
    bool canDecrementZoom() const;
    bool incrementZoom();
    bool decrementZoom();
    bool setDefaultZoom();
    void initFloorViewZoom();
    void updateZoom();
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    void _writeZoomIndex(int index);
    std::vector<double> _zooms;
    QStringList _zoomNames;
};
