#pragma once
// The providers of the materials layer: undo, library models and thumbnails, plan symbols, stair shapes.
// Called by the composition root (connectServices), lowest layer first.

void connectMaterialsServices();
