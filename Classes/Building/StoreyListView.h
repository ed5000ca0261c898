#pragma once
// Previews of the two storey-naming conventions, shown beside the preference that chooses one.
// Drawn into the current graphics context; the preference pane's view host calls drawRect.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class StoreyListView : public fw::Object {
    FW_OBJECT(StoreyListView, fw::Object)
public:
    fw::Rect bounds() const { return bounds_; }
    void setBounds(const fw::Rect& bounds) { bounds_ = bounds; }
    // Drawn in flipped view coordinates (y grows downwards).
    void drawRect(const fw::Rect& dirtyRect);
    virtual int doGetStoreyListIndex();

private:
    fw::Rect bounds_;
};

class StoreyListView_Europe : public StoreyListView {
    FW_OBJECT(StoreyListView_Europe, StoreyListView)
public:
    int doGetStoreyListIndex() override { return 0; }
};

class StoreyListView_USA : public StoreyListView {
    FW_OBJECT(StoreyListView_USA, StoreyListView)
public:
    int doGetStoreyListIndex() override { return 1; }
};
