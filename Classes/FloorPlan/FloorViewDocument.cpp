/*
 * Keeps the plain state a floor view works from: a property dictionary, the render style in force
 * and the clipboard commands, all tied to one model document that is not retained.
 * initWithModelDocument sets that document and builds the style switch; until then perspective()
 * answers null unless a style has been set. The clipboard wrapper is made on first request and
 * replaced when the model document's manager changes.
 */
#include "Classes/FloorPlan/FloorViewDocument.h"

#include "Classes/FloorPlan/Perspective.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

static void setupFloorViewDocument(fw::Class& c)
{
    // Key paths such as "properties.toolIndex" start from this name, so observing them on the
    // document object depends on it.
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<FloorViewDocument*>(o)->properties()); });
}
FW_DEFINE_CLASS_WITH(FloorViewDocument, fw::Object, fw::NotArchivable, setupFloorViewDocument)

void IFloorViewDocument::showBackgroundEditorPanel(AccessorDoc&)
{
    fw::logMissing("IFloorViewDocument::showBackgroundEditorPanel");
}

void IFloorViewDocument::showBackgroundEditorPanel(const QStringList& imagePaths, fw::Point origin, AccessorDoc& accessor)
{
    fw::Seam<IPlanBackground>::get().showBackgroundEditorPanel(modelDocument(), imagePaths, origin, accessor);
}

void IFloorViewDocument::openPreferencePanelShowingFloorViewPrefs()
{
    fw::logMissing("IFloorViewDocument::openPreferencePanelShowingFloorViewPrefs");
}

FloorViewDocument::FloorViewDocument()
{
    // Both keys exist from construction, so an observer finds values before a model document is
    // attached.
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
    // The flag decides, not a null test: after setPerspective(nullptr) this answers null, which
    // draws nothing, instead of falling back to the switch.
    return _overridden ? _perspective.get() : _switch.get();
}

void FloorViewDocument::setPerspective(std::unique_ptr<IPerspective> perspective)
{
    _perspective = std::move(perspective);
    _overridden = true;
}

namespace {
// The view's commands on the document's copy-paste manager.
class FVDocumentCopyPaste final : public IFVCopyPaste {
public:
    explicit FVDocumentCopyPaste(CopyPasteManager* manager) : _manager(manager) {}
    bool canCut(AccessorDoc& a) override { return _manager->canCut(a); }
    bool canCopy(AccessorDoc& a) override { return _manager->canCopy(a); }
    bool canPaste(AccessorDoc& a) override { return _manager->canPaste(a); }
    bool canDelete(AccessorDoc& a) override { return _manager->canDelete(a); }
    bool canDuplicate(AccessorDoc& a) override { return _manager->canDuplicate(a); }
    void cutSelection(AccessorDoc& a) override { _manager->cutSelection(a); }
    void copySelection(AccessorDoc& a) override { _manager->copySelection(a); }
    void pasteSelection(AccessorDoc& a) override { _manager->pasteSelection(a); }
    void deleteSelection(AccessorDoc& a) override { _manager->deleteSelection(a); }
    void duplicateSelection(AccessorDoc& a) override { _manager->duplicateSelection(a); }
    CopyPasteManager* manager() const { return _manager.get(); }

private:
    fw::Ref<CopyPasteManager> _manager;
};
}  // namespace

IFVCopyPaste* FloorViewDocument::copyPasteManager()
{
    CopyPasteManager* manager = _modelDocument ? _modelDocument->copyPasteManager() : nullptr;
    // The cast holds because this method alone fills _copyPaste.
    auto* current = static_cast<FVDocumentCopyPaste*>(_copyPaste.get());
    if (!manager)
        return nullptr;
    // The wrapper is reused while the manager stays the same. A different manager gets a new one,
    // which destroys the old, so a pointer answered earlier must not be kept across such a change.
    if (!current || current->manager() != manager)
        _copyPaste = std::make_unique<FVDocumentCopyPaste>(manager);
    return _copyPaste.get();
}
