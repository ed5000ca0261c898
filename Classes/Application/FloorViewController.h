#pragma once
// The controller of the window's plan pane ("Editor2D.nib"): its container is the plan's scroll
// view, which takes the place of the container set's editor placeholder; once the document has
// loaded it shows the document's floor view. The floor view and its managers belong to the plan
// editor; this controller only places it.

#include "Classes/Application/ViewController.h"

class FloorViewController : public ViewController {
    FW_OBJECT(FloorViewController, ViewController)
public:
    static void registerInterfaceFile();

    QString doGetNibName() override { return QStringLiteral("Editor2D.nib"); }
    fw::View* doGetOuterContainer(IContainerSet* containerSet) override;
    bool doReplaceWhenEmbedd() override { return true; }
    void doDocumentDidLoad(AccessorDoc& accessor) override;
    void doEmbeddDidFinish() override;
};
