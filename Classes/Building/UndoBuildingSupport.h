#pragma once
// The building and its floors as the undo commands see them (IUndoBuilding).

struct IUndoBuilding;
IUndoBuilding& buildingUndoBuilding();
