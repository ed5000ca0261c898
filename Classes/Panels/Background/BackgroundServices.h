#pragma once
// Connects the background model to the seams of the layers below it: the undo commands'
// IUndoBackground and the plan's IPlanBackground. Called from connectServices().

void connectBackgroundServices();
