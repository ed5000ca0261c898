#pragma once
// The process-wide scene-feed marker: retained by the accessors of an action, flushed by the
// outermost one. Its command lists and their flush into the items' scene operations belong to
// the scene feed, which is not built yet: those operations log once and do nothing.

#include "Platform/Core/Array.h"

class AccessorDoc;

class SFMarker {
public:
    explicit SFMarker(AccessorDoc* boundAccessor) : boundAccessor(boundAccessor) {}
    SFMarker(const SFMarker&) = delete;
    SFMarker& operator=(const SFMarker&) = delete;

    // Scene-feed operations the model calls.
    void InvokeAllSceneUpdates();
    void Validate();
    void SetFloorStructureDidChange();
    void UpdateAllGeometry();
    void SetWNCGeometryDidChangeFully();
    void SetExteriorWallMaterialDidChange(bool flag);
    void BeginUpdateItems(const fw::Array& items, const QString& reason);
    void EndUpdateItems(const fw::Array& items, const QString& reason);
    // The scene node of the marker's context; null until the scene runtime feeds it.
    void* sceneNode() const { return nullptr; }

    AccessorDoc* boundAccessor;  // the accessor the marker was made for (not owned)
};

SFMarker* RetainSFMarker(AccessorDoc* accessor);
void ReleaseSFMarker();
int SFMarkerRetainCount();

namespace SceneFeed {
// Opens a message group on the marker's scene node; false when there is none.
bool BeginGroupMessages(SFMarker* marker);
void EndGroupMessages(SFMarker* marker);
}  // namespace SceneFeed
