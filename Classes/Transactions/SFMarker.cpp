#include "Transactions/SFMarker.h"

#include "Platform/Core/Log.h"

#include <QtCore/QSet>

namespace {
SFMarker* gMarker = nullptr;
int gRetainCount = 0;

void notBuiltYet(const char* operation)
{
    static QSet<QByteArray> logged;
    if (logged.contains(operation))
        return;
    logged.insert(operation);
    fw::logf("%s - %@", operation, "scene feed not available yet (no scene commands queued)");
}
}  // namespace

SFMarker* RetainSFMarker(AccessorDoc* accessor)
{
    if (!gMarker)
        gMarker = new SFMarker(accessor);
    ++gRetainCount;
    return gMarker;
}

void ReleaseSFMarker()
{
    if (gRetainCount <= 0) {
        fw::logf("%s - %@ : %i", "ReleaseSFMarker", "invalid retain count", gRetainCount);
        return;
    }
    if (--gRetainCount == 0) {
        delete gMarker;
        gMarker = nullptr;
    }
}

int SFMarkerRetainCount() { return gRetainCount; }

void SFMarker::InvokeAllSceneUpdates() { notBuiltYet("SFMarker::InvokeAllSceneUpdates"); }
void SFMarker::Validate() { notBuiltYet("SFMarker::Validate"); }
void SFMarker::SetFloorStructureDidChange() { notBuiltYet("SFMarker::SetFloorStructureDidChange"); }
void SFMarker::UpdateAllGeometry() { notBuiltYet("SFMarker::UpdateAllGeometry"); }
void SFMarker::SetWNCGeometryDidChangeFully() { notBuiltYet("SFMarker::SetWNCGeometryDidChangeFully"); }
void SFMarker::SetExteriorWallMaterialDidChange(bool) { notBuiltYet("SFMarker::SetExteriorWallMaterialDidChange"); }
void SFMarker::BeginUpdateItems(const fw::Array&, const QString&) { notBuiltYet("SFMarker::BeginUpdateItems"); }
void SFMarker::EndUpdateItems(const fw::Array&, const QString&) { notBuiltYet("SFMarker::EndUpdateItems"); }

namespace SceneFeed {
bool BeginGroupMessages(SFMarker* marker)
{
    // SceneNode::BeginGroupMessages once the marker's context carries a scene node.
    return marker && marker->sceneNode();
}
void EndGroupMessages(SFMarker*) {}
}  // namespace SceneFeed
