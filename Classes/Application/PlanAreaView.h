#pragma once
// The document window's plan area (container 0): the place the plan editor's scroll view is embedded
// into. Until then it draws the selected floor's walls and nodes from their outlines, fitted into the area.

#include "Platform/UI/View.h"

class MyDocument;

class PlanAreaView : public fw::View {
    FW_OBJECT(PlanAreaView, fw::View)
public:
    void setDocument(MyDocument* document) { _document = document; }
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(const fw::Rect& dirtyRect) override;
    // The model rectangle drawn; empty without walls and nodes.
    fw::Rect modelBounds() const;

private:
    MyDocument* _document = nullptr;  // not retained: the window controller's document owns the window
};
