#pragma once
// The wall's "Edit Brick Material" button opens the brick panel, which the panels layer builds and
// the application installs.

#include "Platform/Core/Seam.h"

class IModelDocument;

struct IBrickMaterialPanels {
    virtual ~IBrickMaterialPanels() = default;
    virtual void showBrickMaterialPanel(IModelDocument* document) = 0;
    static IBrickMaterialPanels& absent();
};
