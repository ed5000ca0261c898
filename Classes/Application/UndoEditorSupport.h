#pragma once
// The floors, queries, item factory and drag dependencies as the editor's undo commands see
// them (IUndoEditorModel).

struct IUndoEditorModel;
IUndoEditorModel& applicationUndoEditorModel();
