/*
 * Supplies the fallback behind the floor and building seam. One shared object logs the name of the
 * operation that was asked for and then answers with null, false, an empty string or a plain
 * number, so callers can use the seam without testing for a provider but must cope with such
 * answers.
 */
#include "Classes/Model/WNCFloorSeams.h"

namespace {
struct AbsentWNCFloors final : IWNCFloors {
    IModelDocument* modelDocument(Floor*) override { fw::logMissing("-[Floor document]"); return nullptr; }
    fw::Object* wallToCeilingMap(Floor*) override { fw::logMissing("-[Floor floorRefs] wallToCeilingMap"); return nullptr; }
    fw::Object* dockingNode(Floor*) override { fw::logMissing("-[Floor dockingNode]"); return nullptr; }
    fw::Object* ceilingForUnique(Floor*, const QString&, AccessorServices&) override
    {
        fw::logMissing("-[Floor getCeilingForUnique:accessor:]");
        return nullptr;
    }
    bool isCeiling(fw::Object*) override { fw::logMissing("-[Ceiling class]"); return false; }
    void dragSelectionDependentObjectsAbout(Floor*, fw::Point, AccessorServices&) override
    {
        fw::logMissing("-[Floor dragSelectionDependentObjectsAbout:accessor:]");
    }
    float extWallForcedOpacity(Building*, AccessorServices&) override
    {
        fw::logMissing("-[Building getCurrentExtWallForcedOpacity:]");
        // Full opacity, so an exterior wall stays visible when no building answers.
        return 1.0f;
    }
    QString brickConfigID(Building*) override { fw::logMissing("-[Building brickConfigID]"); return QString(); }
    QString brickStubConfigID(Building*) override { fw::logMissing("-[Building brickStubConfigID]"); return QString(); }
    float defaultWallWidth(Building*) override { fw::logMissing("-[Building defaultWallWidth]"); return 0.0f; }
    QString defaultWallTextureConfigID(Building*) override
    {
        fw::logMissing("-[Building defaultWallTextureConfigID]");
        return QString("");
    }
    void setBrickTextureWithUndo(Building*, const fw::Value&, AccessorServices&, bool) override
    {
        // The value is dropped here: after the log entry nothing is stored and no undo step is
        // prepared.
        fw::logMissing("-[Building gboUndoSupportSetPropertyValue:forKey:accessor:force:]");
    }
    void deleteNode(Node*, AccessorServices&) override { fw::logMissing("FloorItemFactory::deleteNode"); }
};
}  // namespace

IWNCFloors& IWNCFloors::absent()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static AbsentWNCFloors a;
    return a;
}
FW_SEAM_NAME(IWNCFloors);
