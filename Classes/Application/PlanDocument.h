#pragma once
// The document as its window's floor view sees it: the zoom step, the navigation mode and the tool
// are the document's own properties (the toolbar, the menus and the view all read and write the same
// ones), and the view's requests go to the document's window, switch behaviour and 3D navigation.

#include "Classes/FloorPlan/FloorViewDocument.h"

class MyDocument;

class PlanDocument : public FloorViewDocument {
    FW_OBJECT(PlanDocument, FloorViewDocument)
public:
    PlanDocument* initWithDocument(MyDocument* document);

    fw::Object* propertiesOwner() override;
    QString keyPathForToolIndex() const override;
    int navMode() override;
    bool mainWindowShowsSheet() override;
    void reactToDoubleClick(AccessorDoc& accessor) override;
    bool navigationKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void showBackgroundEditorPanel(AccessorDoc& accessor) override;
    using FloorViewDocument::showBackgroundEditorPanel;
    void openPreferencePanelShowingFloorViewPrefs() override;

private:
    MyDocument* _document = nullptr;  // not retained: the document owns its window and so this
};
