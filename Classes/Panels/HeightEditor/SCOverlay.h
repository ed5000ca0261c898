#pragma once
// The height editor's handles drawn over its 3D view: a mark at every height with its value beside
// it, the selected room's triangle with its corner, edge and plane sliders, the track of a dragged
// slider with its snap and grid heights, and the warnings as banners at their handles. Everything
// is drawn in the view's orthographic overlay pass, in backing pixels.

#include "Classes/Panels/HeightEditor/SCMarks.h"
#include "Classes/Panels/HeightEditor/SCRender.h"
#include "Classes/Panels/HeightEditor/SCSliders.h"
#include "Classes/Panels/HeightEditor/SCTriangleControls.h"
