#pragma once
// Rebuilds everything derived from each floor of a document, as a load does: every door and
// window leaves its wall and docks into it again, then the floor's whole update graph runs in
// full mode. The document asks for it a second after its window has loaded from a file.

class Floor;
class IModelDocument;

class FullUpdate {
public:
    // Each floor of the document's building, in the building's floor order.
    static void updateWithDocument(IModelDocument* document);
    // The same for a document whose read has just found the rooms and made their surfaces: the
    // surfaces whose state did not change since keep their geometry (the rest is rebuilt whole).
    static void updateAfterRead(IModelDocument* document);
    // The same, one second from now on the main run loop. A document gone meanwhile is the
    // caller's to cancel (cancelDelayedUpdates).
    static void delayedUpdateWithDocument(IModelDocument* document);
    static void cancelDelayedUpdates(IModelDocument* document);
    // True while the update that follows a read runs (at once or delayed): the storeys keep the
    // heights the file holds, so that a document reads back as it was written.
    static bool keepsStoredHeights();
    // True while that update runs for a floor other than the last: the updaters whose work spans
    // the building (the stack, the stairs' rooms) leave it to the last floor's run.
    static bool defersBuildingWork();

private:
    static void _updateWithFloor(Floor* floor);
    static void _updateWithDocument(IModelDocument* document, bool afterRead, bool keepHeights);
};
