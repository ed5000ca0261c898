#pragma once
// A copy made in the floor sheet and not applied yet has no floor of its own: the preview shows it
// with an assembly of its own over its template's items, stacked where the copy stands. The items
// are filed under the template's floor in that assembly, so they never meet the template level's
// containers in the sheet's main assembly.

#include "Classes/3D/Containers/AssemblyContainer.h"

#include "Platform/Core/Object.h"

class EditingFloorStub;
class SceneNode;

class FPCopyPreview : public IDisplayingController, public IAssemblySelectionDelegate {
public:
    // The copy and the level whose items it shows (its template's, followed to a level of a floor).
    FPCopyPreview(EditingFloorStub* copy, EditingFloorStub* itemsLevel, DocumentHandle* document);
    ~FPCopyPreview() override;
    FPCopyPreview(const FPCopyPreview&) = delete;
    FPCopyPreview& operator=(const FPCopyPreview&) = delete;

    EditingFloorStub* copy() const { return _copy; }
    FloorAssemblyContainer* assembly() const { return _assembly; }
    // Builds the assembly and inserts it under the scene's root.
    void construct(SceneNode* graph, bool copyIsSelected, AccessorDoc& accessor);
    // Posts the assembly's deletion to the scene (or deletes it without one).
    void deconstruct(SceneNode* graph);
    void updateMaterials(bool copyIsSelected, AccessorDoc& accessor);
    // Whether a picked node is one of this preview's.
    bool contains(ObjectNode* objectRootNode) const;

    // IDisplayingController: the one level.
    DocumentHandle* document() override { return _document; }
    std::vector<IDisplayingLevel*> levels() override;
    IDisplayingLevel* levelForUnique(const QString& floorUnique) override;

    // IAssemblySelectionDelegate: everything of the copy is selected with it, nothing else.
    QString selectedFloorUnique() override;
    bool wallsLeftSideIsPartOfSelection(Wall*) override { return _selected; }
    bool wallsRightSideIsPartOfSelection(Wall*) override { return _selected; }
    bool wallsTopSideIsPartOfSelection(Wall*) override { return _selected; }
    bool wallsBottomSideIsPartOfSelection(Wall*) override { return _selected; }
    bool wallsOriginSideIsPartOfSelection(Wall*) override { return _selected; }
    bool wallsDestinationSideIsPartOfSelection(Wall*) override { return _selected; }
    bool nodeIsPartOfSelection(Node*) override { return _selected; }
    bool ceilingIsPartOfSelection(Ceiling*) override { return _selected; }
    bool gapIsPartOfSelection(Gap*) override { return _selected; }
    bool stairIsPartOfSelection(Stair*) override { return _selected; }
    bool furnitureIsPartOfSelection(Furniture*) override { return _selected; }

private:
    class Level;
    EditingFloorStub* _copy = nullptr;  // the sheet's, not retained
    fw::Ref<fw::Object> _level;         // a Level
    DocumentHandle* _document = nullptr;    // not retained
    FloorAssemblyContainer* _assembly = nullptr;
    bool _selected = false;
};
