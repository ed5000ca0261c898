#pragma once
// The sky behind a GL panel's preview: the panel scene draws its ground and leaves the rest
// see-through (its clear alpha is 0), which a sheet shows black. The backdrop, drawn before every
// control, blends the sky under what the scene drew; the seal, drawn after every control, makes
// the whole picture opaque so that the labels' blended edges do not let it through.

#include "Classes/3D/View/GCControl.h"
#include "Platform/GL/GL.h"

// Blending set on GL and told to the state cache alike: the overlay pass and the materials change
// blending behind the cache, and the text drawing trusts it.
void GLPanelBlend(GLenum source, GLenum destination);

class GLPanelSkyBackdrop : public GCControl {
    FW_OBJECT(GLPanelSkyBackdrop, GCControl)
public:
    static const float TopColour[3], HorizonColour[3];
    int doGetSortOffset() override { return -100; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;
};

class GLPanelOpaqueSeal : public GCControl {
    FW_OBJECT(GLPanelOpaqueSeal, GCControl)
public:
    int doGetSortOffset() override { return 900; }
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;
};
