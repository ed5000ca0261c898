/*
 * Supplies the plan pane's scroll view through a builder registered in code, then puts the loaded
 * document's floor view into it. The builder sets the controller's container, and the place to
 * embed it comes from the document's container set, so that set has to exist by then. The load
 * step needs the container plus an accessor that carries a building and a floor view. Whichever is
 * missing is logged and ends the step before the scroll view is touched.
 */
#include "Classes/Application/FloorViewController.h"
#include "Classes/Model/GraphicsView.h"

#include "Classes/Application/GUILayout.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(FloorViewController, ViewController, fw::NotArchivable)

void FloorViewController::registerInterfaceFile()
{
    // Repeated calls register nothing more; the flag lasts for the whole process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    fw::Nib::registerNib(QStringLiteral("Editor2D.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        // An owner of another class gets false before the builder has added anything to objects.
        auto* controller = dynamic_cast<FloorViewController*>(owner);
        if (!controller)
            return false;
        auto scroll = fw::View::create<FVScrollView>(fw::Rect(0, 0, 1100, 720));
        scroll->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        controller->setContainer(scroll);
        objects.push_back(scroll);
        return true;
    });
}

// The set passed in is ignored in favour of the document's own; null comes back without a document
// or a set.
fw::View* FloorViewController::doGetOuterContainer(IContainerSet*)
{
    // The layout's container set, which holds the editor placeholder.
    ContainerSet* set = _document ? _document->guiContainerSet() : nullptr;
    return set ? set->editorContainer() : nullptr;
}

void FloorViewController::doDocumentDidLoad(AccessorDoc& accessor)
{
    static const char* const function = "-[FloorViewController doDocumentDidLoad:]";
    if (!_container) {
        fw::logf("%s - %@ == NULL", function, "_container)");
        return;
    }
    if (!accessor.building) {
        fw::logf("%s - %@", function, "allocation of graphicsLayer failed!");
        return;
    }
    auto* floorView = accessor.floorView;
    if (!floorView) {
        fw::logf("%s - %@", function, "creation of graphicsView failed!");
        return;
    }
    auto* scroll = dynamic_cast<fw::ScrollView*>(_container.get());
    // The floor view is already the scroll view's document view when documentDidLoad runs on the
    // scroll view below.
    if (scroll)
        scroll->setDocumentView(fw::Ref<fw::View>(floorView));
    if (auto* fvScroll = dynamic_cast<FVScrollView*>(_container.get()))
        fvScroll->documentDidLoad(accessor);
    else
        fw::logf("%s - %@ : %@", function, "unexpected class", _container->className());
}

void FloorViewController::doEmbeddDidFinish()
{
    // The pane follows the window whatever the placeholder's own mask says.
    if (_container)
        _container->setAutoresizingMask(_container->autoresizingMask() | fw::ViewWidthSizable | fw::ViewHeightSizable);
}
