#pragma once
// The material table as the material and imported-model undo commands see it (IUndoMaterials).

struct IUndoMaterials;
IUndoMaterials& materialsUndoSupport();
