#pragma once
// The single door through which the document's edits become undoable: each prepareUndo…
// operation builds the action name, creates the command that restores the state of before
// the action, and registers it on the current undo manager. Levels nest undo managers for
// sheet panels.

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Model/PlanItemUndo.h"
#include "Classes/Transactions/UndoLevelOwner.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <tuple>
#include <functional>
#include <vector>

namespace UndoGraphEditing {
struct WallPlaces;
}

class Selectable;
class USIDesc;
class AccessorServices;
class AccessorDoc;
class IFloorPropertiesController;
class ISCEditorController;
class ISCHeightHandle;
class ISCPlaneHandle;
class ISCSelection;
namespace fw {
class UndoManager;
}

class UndoManagerStackElement : public fw::Object {
    FW_OBJECT(UndoManagerStackElement, fw::Object)
public:
    UndoManagerStackElement* init();  // not to be used
    UndoManagerStackElement* initWithUndoTarget(fw::Object* target);
    void setupStackElement();
    void shutdownStackElement();
    fw::UndoManager* undoManager() const { return _undoManager.get(); }
    fw::Object* undoTarget() const { return _undoTarget; }
    IUndoLevelOwner* levelOwner() const { return _levelOwner; }

private:
    fw::Ref<fw::UndoManager> _undoManager;
    fw::Object* _undoTarget = nullptr;  // not retained
    IUndoLevelOwner* _levelOwner = nullptr;  // the target as it is told, when it is one
};

class UndoFacade : public fw::Object, public IPlanItemUndo {
    FW_OBJECT(UndoFacade, fw::Object)
public:
    ~UndoFacade() override;
    UndoFacade* init();  // not to be used
    // The document's own undo manager; the facade needs nothing else of the document.
    UndoFacade* initWithUndoManager(fw::UndoManager* documentUndoManager);

    // The Edit menu's titles for the current undo manager's next steps.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;
    static QString undoMenuTitleForActionName(const QString& name);
    static QString redoMenuTitleForActionName(const QString& name);
    // The localized text of a key used as a format with one argument.
    static QString localizedActionName(const char* key, const QString& argument);
    static QString localizedActionName(const char* key);

    fw::UndoManager* currentUndoManager() const;
    void incrementUndoLevel(fw::Object* target);  // told when it is an IUndoLevelOwner
    void decrementUndoLevel();
    int undoLevel() const { return int(_undoManagerStack.size()); }

    void prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                   int desiredACClass, AccessorServices* accessor) override;
    void prepareUndoChangeProperties(const std::vector<fw::Ref<Selectable>>& items, const QString& key,
                                     const QString& editorTitle, int mode, int desiredACClass,
                                     AccessorServices* accessor) override;
    void prepareUndoChangeProperties(const fw::Ref<fw::Array>& descs, bool updateCopies, const QString& editorTitle,
                                     int mode, int desiredACClass, AccessorServices* accessor) override;
    void prepareUndoChangeProperties_actionName(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                                const QString& actionName, int mode, int desiredACClass,
                                                AccessorServices* accessor);

    void prepareUndoFlipWallOrientation(Selectable* wall, AccessorServices* accessor) override;
    // The flip of a room's walls to the other side: the "delta" of every wall of the ceiling's room.
    void prepareUndoFlipCeilingOrientation(fw::Object* ceiling, AccessorDoc& accessor);
    // A move of items to the storey above or below: the pasted items and the items of before
    // (UndoFacade+Shift.cpp).
    void prepareUndoShiftItemsWithDescToDelete(const fw::Ref<USIDesc>& toDelete, const fw::Ref<USIDesc>& toRestore,
                                               AccessorDoc& accessor);

    // Material configurations and imported models.
    void prepareUndoCreateMConfigId(const QString& configID, AccessorDoc& accessor);
    void prepareUndoDeleteMConfigId(const QString& configID, AccessorDoc& accessor);
    void prepareUndoCreateImport3DS(const QString& incompletePath, const QString& localizedName,
                                    const QStringList& allConfigIDs, AccessorDoc& accessor);
    void prepareUndoDeleteImport3DS(const QString& incompletePath, const QString& localizedName,
                                    const QStringList& allConfigIDs, AccessorDoc& accessor);

    // Floors and the floor panel.
    void prepareUndoCreateFloor(fw::Object* floor, AccessorDoc& accessor);
    void prepareUndoDeleteFloor(fw::Object* floor, AccessorDoc& accessor);
    // The undo of a paste or duplicate (the caller's name); nothing for no items.
    void prepareUndoPaste(const fw::Array& items, const QString& actionName, AccessorDoc& accessor);
    // The undo of an auto-corrected wall crossing: the crossing walls' descriptions and the walls
    // the correction made.
    void prepareAutoCorrectIntersection(const fw::Array& cpdescsToRestore, const fw::Array& newWalls,
                                        const QString& floorUnique, AccessorDoc& accessor);
    void prepareUndoFPConfirmInScene(const fw::Ref<fw::Array>& fcpdescs, const fw::Ref<fw::Array>& fpdescs,
                                     AccessorDoc& accessor);
    void prepareUndoCreateFPStub(const QString& stubUnique, const QString& stubName,
                                 IFloorPropertiesController* controller, AccessorDoc& accessor);
    void prepareUndoDeleteFPStub(const QString& stubUnique, const QString& stubName,
                                 IFloorPropertiesController* controller, AccessorDoc& accessor);
    void prepareUndoSwapFPStubs(const QString& unique1, const QString& unique2, IFloorPropertiesController* controller,
                                AccessorDoc& accessor);

    // The background editor's images.
    void prepareUndoCreateBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor);
    void prepareUndoDeleteBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor);
    void prepareUndoCutBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor);
    void prepareUndoMoveBgItems(const fw::Array& bgItems, fw::Object* bgLayer, fw::Object* firstItem,
                                fw::Point firstItemOriginAtBegin, AccessorDoc& accessor);
    void prepareUndoResizeBgItem(fw::Object* bgItem, fw::Object* bgLayer, AccessorDoc& accessor);
    void prepareUndoRotateBgItem(fw::Object* bgItem, fw::Object* bgLayer, AccessorDoc& accessor);
    // "STR_CLASSNAME_BACKGROUND_IMAGE" for one image, else "STR_CLASSNAME_OBJECTS".
    static QString bgItemsName(qint64 count);

    // The floor-plan editor's moves, resizes and rotations (UndoFacade+Editor.cpp).
    void prepareUndoMoveSelectedItems(const fw::Array& selectedItems, fw::Object* firstItem,
                                      fw::Point firstItemOriginAtBegin,
                                      const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                      const fw::Dictionary* keptRoomPlaneDescs, AccessorDoc& accessor);
    void prepareUndoMoveSelectable(fw::Object* item, const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                   AccessorDoc& accessor);
    void prepareUndoMoveNodeAndDontConnect(fw::Object* node, fw::Point vector,
                                           const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                           AccessorDoc& accessor);
    // A free wall end dropped on a node (the anchor) or on a wall (described before it was cut);
    // the influence centre is the node at the far end of the dragged node's wall.
    void prepareUndoMoveNodeAndConnectToNode(fw::Object* node, fw::Point vector, fw::Object* anchorNode,
                                             const QString& influenceCenterUnique,
                                             const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                             AccessorDoc& accessor);
    void prepareUndoMoveNodeAndConnectToWall(fw::Object* node, fw::Point nodeOrigin, fw::Object* anchorWallCPDesc,
                                             const QString& movingWallUnique, const QString& influenceCenterUnique,
                                             const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                             AccessorDoc& accessor);
    // A node of two walls merged into one wall (wallPlaces: where the node and its two walls stood
    // before), and a free wall end merged into another node.
    void prepareUndoMerge1Node(const QString& abbrWallUnique, const QString& floorUnique,
                               const QString& mergedNodeUnique, const fw::Ref<fw::Array>& cpdescs,
                               const fw::Ref<fw::Dictionary>& originsForGapUniques, AccessorDoc& accessor,
                               const UndoGraphEditing::WallPlaces* wallPlaces = nullptr);
    void prepareUndoMerge2Nodes(fw::Object* newWall, fw::Object* oldWall, fw::Object* mergable, fw::Object* anchor,
                                const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor);
    void prepareUndoMoveFurniture(fw::Object* furniture, AccessorDoc& accessor);
    void prepareUndoMoveGap(fw::Object* gap, AccessorDoc& accessor);
    void prepareUndoResizeXMLSelectable(fw::Object* item, AccessorDoc& accessor);
    void prepareUndoRotateSelectable(fw::Object* item, AccessorDoc& accessor);
    // Creating a library item, and deleting or cutting items (nothing for no items).
    void prepareUndoCreateXMLSelectable(fw::Object* item, AccessorDoc& accessor);
    void prepareUndoDelete(const fw::Array& items, AccessorDoc& accessor);
    void prepareUndoCut(const fw::Array& items, AccessorDoc& accessor);
    // A wall split at a new node: the wall's description taken before the split, its nodes, the new
    // node, and its openings' placements taken before the split (GapPlacement::placementsOfWallGaps).
    void prepareUndoSplitWall(fw::Object* cpdesc, fw::Object* origin, fw::Object* destination, fw::Object* split,
                              AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements = {});
    // A wall drawn with the wall tool; at an end that split a wall, that wall's description, and
    // the placements of the split walls' openings taken before the splits (UndoNewWallCommands.cpp).
    void prepareUndoWTNewWall(fw::Object* wall, bool mergeAtOrigin, bool mergeAtDestination,
                              fw::Object* oldWallAtOriginCPDesc, fw::Object* oldWallAtDestinationCPDesc,
                              AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements = {});
    // The class name of the single item, else "STR_CLASSNAME_OBJECTS".
    static QString itemsName(const fw::Array& items, fw::Object* single);

    // The sloped-ceiling editor.
    void prepareUndoSCConfirmInScene(const fw::Ref<fw::Array>& propertiesDescs, AccessorDoc& accessor);
    void prepareUndoSCKeyModeChange(int keyMode, AccessorDoc& accessor);
    void prepareUndoEditingStubSelectionChange(ISCEditorController* controller, AccessorDoc& accessor);
    void prepareUndoSCModifyTriangleSelection(ISCSelection* selection, ISCEditorController* controller,
                                              AccessorDoc& accessor);
    void prepareUndoSCModifyPlane(ISCPlaneHandle* handle, AccessorDoc& accessor);
    void prepareUndoChangeSCHeight(ISCHeightHandle* handle, const QString& editorTitle, AccessorDoc& accessor);

    void _registerRetainedCommand(const fw::Ref<fw::Object>& command);

private:
    // A property step whose values all stand unchanged when its event ends recorded no change:
    // it leaves the history again.
    struct PendingChange {
        fw::WeakRef<fw::UndoManager> undoManager;
        fw::WeakRef<fw::Object> command;
        std::vector<std::tuple<fw::WeakRef<fw::Object>, QString, fw::Value>> values;
    };
    void _watchForChange(const fw::Ref<fw::Object>& command, const fw::Ref<fw::Array>& descs, AccessorDoc& accessor);
    void _observeGroupClose(fw::UndoManager* undoManager);
    void _undoGroupWillClose(fw::UndoManager* undoManager);

    fw::Ref<fw::UndoManager> _documentUndoManager;
    std::vector<fw::Ref<UndoManagerStackElement>> _undoManagerStack;
    std::vector<PendingChange> _pending;
};

// The undo commands (provided by the undo subsystem): the property-change command (name,
// accessor, descriptions, update-copies, mode, class), which answers "execute:" and sets its
// action name on the current undo manager.
struct IUndoCommands {
    virtual ~IUndoCommands() = default;
    virtual fw::Ref<fw::Object> makeChangePropertiesCommand(UndoFacade* facade, const QString& name,
                                                            AccessorServices* accessor, const fw::Ref<fw::Array>& descs,
                                                            bool updateCopies, int mode, int desiredACClass) = 0;
    static IUndoCommands& absent();
};

// The undo commands of this layer (installed at start-up).
IUndoCommands& transactionsUndoCommands();
