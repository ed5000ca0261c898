#include "Classes/Application/ViewController.h"

#include "Classes/Application/IContainerSet.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/VKViewController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SplitView.h"

FW_DEFINE_CLASS(ViewController, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PanelController, ViewController, fw::NotArchivable)
FW_DEFINE_CLASS(VKViewController, ViewController, fw::NotArchivable)

ViewController::~ViewController()
{
    if (_hasTopLevelObjects)
        fw::logf("%s - %@ != NULL ( %@ )", "-[ViewController dealloc]", "_topLevelObjectsFromNib", className());
}

ViewController* ViewController::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ViewController init]", className());
    return this;
}

ViewController* ViewController::initWithDocument(MyDocument* document)
{
    _document = document;
    return this;
}

QString ViewController::doGetNibName()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ViewController doGetNibName]", className());
    return {};
}

fw::View* ViewController::doGetOuterContainer(IContainerSet*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ViewController doGetOuterContainer:]",
             className());
    return nullptr;
}

void ViewController::doDocumentDidLoad(AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ViewController doDocumentDidLoad:]", className());
}

void ViewController::loadViewControllerNibContents()
{
    static const char* const function = "-[ViewController loadViewControllerNibContents]";
    if (_hasTopLevelObjects) {
        fw::logf("%s - %@ != NULL", function, "_topLevelObjectsFromNib");
        // The earlier objects go: the array is their only owner.
        _topLevelObjectsFromNib.clear();
        _hasTopLevelObjects = false;
    }
    const QString name = doGetNibName();
    fw::Nib::TopLevelObjects objects;
    if (name.isEmpty() || !fw::Nib::hasNibNamed(name) || !fw::Nib::loadNibNamed(name, this, &objects)) {
        fw::logf("%s - %@ == NULL ( %@ )", function, "nib", name);
        return;
    }
    _topLevelObjectsFromNib = std::move(objects);
    _hasTopLevelObjects = true;
}

void ViewController::documentDidLoad(AccessorDoc& accessor)
{
    auto* document = dynamic_cast<MyDocument*>(accessor.document);
    if (!document && !doGetNeedsNoDocument())
        fw::logf("%s - %@ == NULL", "-[ViewController documentDidLoad:]", "pAccessor.document");
    _document = document;
    doDocumentDidLoad(accessor);
}

void ViewController::embedd()
{
    static const char* const function = "-[ViewController embedd]";
    if (doGetIsPanelController()) {
        doEmbeddDidFinish();
        return;
    }
    if (!_document && !doGetNeedsNoDocument())
        fw::logf("%s - %@ == NULL", function, "_document");
    fw::View* outer = doGetOuterContainer(_document ? _document->containerSet() : nullptr);
    if (!outer) {
        fw::logf("%s - %@ == NULL", function, "outerContainer");
    } else if (!_container) {
        fw::logf("%s - %@ == NULL", function, "_container");
    } else if (doReplaceWhenEmbedd()) {
        // The container takes the outer container's place: its frame in the superview, not its bounds.
        _container->setFrame(outer->frame());
        _container->setAutoresizingMask(outer->autoresizingMask());
        if (fw::View* parent = outer->superview())
            parent->replaceSubview(outer, _container);
    } else {
        outer->addSubview(_container);
        if (!outer->isMemberOfClass(fw::SplitView::staticClass()))
            _container->setFrame(outer->bounds());
    }
    doEmbeddDidFinish();
}

void ViewController::removeFromDocument()
{
    _topLevelObjectsFromNib.clear();
    _hasTopLevelObjects = false;
}

fw::Rect ViewController::clampFrameToVisible(const fw::Rect& frame, const fw::Size& visible)
{
    fw::Rect r = frame;
    r.size.width = std::min(r.size.width, visible.width - 100);
    r.size.height = std::min(r.size.height, visible.height - 80);
    return r;
}

fw::Rect ViewController::doMakeContainerFrame()
{
    const fw::Rect frame = _container ? _container->frame() : fw::Rect();
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[ViewController doMakeContainerFrame]", "_document");
        return frame;
    }
    const fw::Ref<fw::Screen> screen = fw::Screen::mainScreen();
    return clampFrameToVisible(frame, screen ? screen->visibleFrame().size : fw::Size());
}
