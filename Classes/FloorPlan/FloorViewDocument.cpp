#include "Classes/FloorPlan/FloorViewDocument.h"

#include "Classes/FloorPlan/Perspective.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

static void setupFloorViewDocument(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<FloorViewDocument*>(o)->properties()); });
}
FW_DEFINE_CLASS_WITH(FloorViewDocument, fw::Object, fw::NotArchivable, setupFloorViewDocument)

void IFloorViewDocument::showBackgroundEditorPanel(AccessorDoc&)
{
    fw::logMissing("IFloorViewDocument::showBackgroundEditorPanel");
}

void IFloorViewDocument::showBackgroundEditorPanel(const QStringList&, fw::Point, AccessorDoc&)
{
    fw::logMissing("IFloorViewDocument::showBackgroundEditorPanel:origin:accessor:");
}

void IFloorViewDocument::openPreferencePanelShowingFloorViewPrefs()
{
    fw::logMissing("IFloorViewDocument::openPreferencePanelShowingFloorViewPrefs");
}

FloorViewDocument::FloorViewDocument()
{
    _properties->setObject(fw::Value(3), "zoomIndex");
    _properties->setObject(fw::Value(0), "toolIndex");
}

FloorViewDocument::~FloorViewDocument() = default;

FloorViewDocument* FloorViewDocument::initWithModelDocument(IModelDocument* document)
{
    _modelDocument = document;
    // Made last, once the document's other parts are there.
    _switch = fw::make<Perspective>();
    _switch->initWithDocument(document);
    _switch->documentDidLoad();
    return this;
}

IPerspective* FloorViewDocument::perspective()
{
    return _overridden ? _perspective.get() : _switch.get();
}

void FloorViewDocument::setPerspective(std::unique_ptr<IPerspective> perspective)
{
    _perspective = std::move(perspective);
    _overridden = true;
}
