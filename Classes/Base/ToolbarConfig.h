#pragma once
// The look of strings drawn in toolbar-like controls (the material gallery, the background crop
// instructions): the control font with a light shadow below, in three sizes.

#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QString>

class ToolbarConfig {
public:
    // The shared sets, made on first use; callers may change them for everyone.
    static fw::TextAttributes& textAttributes();        // 10 points
    static fw::TextAttributes& textAttributes_small();  // 8 points, narrowed
    static fw::TextAttributes& textAttributes_large();  // 12 points
    // Draws the string with the normal set, centred on x (left edge on a whole point), at y 0.
    static void renderString_atCenterX(const QString& string, double x);

private:
    ToolbarConfig();
    static ToolbarConfig& shared();
    fw::TextAttributes _normal, _small, _large;
};
