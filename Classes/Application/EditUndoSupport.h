#pragma once
// The plan editor's edits as undo steps of the document: moves of the selection, created items,
// furniture moves, resizes and rotations, gap moves and resizes (IPlanEditUndo,
// IFurnitureEditing, IGapEditing), and the gaps' undocked warnings and redraws in the plan view.

class IPlanEditUndo;
struct IFurnitureEditing;
struct IGapEditing;

IPlanEditUndo& applicationPlanEditUndo();
IFurnitureEditing& applicationFurnitureEditing();
IGapEditing& applicationGapEditing();
