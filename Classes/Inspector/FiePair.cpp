#include "Classes/Inspector/FiePair.h"

#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(FiePair, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieGeometryField, FiePair, fw::NotArchivable)

FIE_REGISTER(FieGeometryField, "GeometryField")

// ---------------------------------------------------------------------------
// Layouts

fw::Rect FiePairConfig_LeftExpandable::GetLeftFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x, b.origin.y, b.size.width - _w, b.size.height);
}

fw::Rect FiePairConfig_LeftExpandable::GetRightFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x + b.size.width - _w, b.origin.y, _w, b.size.height);
}

fw::Rect FiePairConfig_RightExpandable::GetLeftFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x, b.origin.y, _w, b.size.height);
}

fw::Rect FiePairConfig_RightExpandable::GetRightFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x + _w, b.origin.y, b.size.width - _w, b.size.height);
}

fw::Rect FiePairConfig_TopBottom::GetLeftFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x, b.origin.y, b.size.width, b.size.height / 2);
}

fw::Rect FiePairConfig_TopBottom::GetRightFrame(const fw::Rect& b) const
{
    return fw::Rect(b.origin.x, b.origin.y + b.size.height / 2, b.size.width, b.size.height / 2);
}

// ---------------------------------------------------------------------------
// FiePair

const FiePairDefinition* FiePair::pairDefinition() const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "+[FiePair(Subclasses) doGetLeftClass]", className());
    return nullptr;
}

float FiePair::reservedSpaceOfPair(const FiePairDefinition& pair, const FieInitContext& context)
{
    auto side = [&](const char* abbreviation) {
        const FieClassDefinition::EditorClass c = FieClassDefinition::instantiateFieEditorClass(abbreviation);
        return c.isValid() && c.reservedSpace ? c.reservedSpace(context) : 0.f;
    };
    return pair.pairConfig()->CombineReservedSpace(side(pair.leftClass), side(pair.rightClass));
}

fw::Ref<FieBase> FiePair::_makeSide(const char* abbreviation, const QString& key, const fw::Rect& frame,
                                    const FieInitContext& pairContext)
{
    FieInitContext context;
    context.accessor = pairContext.accessor;
    context.key = key;
    context.editorClass = FieClassDefinition::instantiateFieEditorClass(abbreviation);
    context.view = this;
    context.item = pairContext.item;
    context.otherItems = pairContext.otherItems;
    context.mouseOverListener = pairContext.mouseOverListener;
    context.y = 0;
    auto* e = dynamic_cast<InspectorEditable*>(pairContext.item);
    fw::Dictionary* all = e ? e->userInterfaceProperties() : nullptr;
    fw::Dictionary* own = all ? all->objectForKey(key).toDictionary() : nullptr;
    // A title the side left for its undo steps (FieNameUndoStepsOfKey) describes no editor.
    if (own && !own->objectForKey("editorClass").isString())
        own = nullptr;
    if (own) {
        context.uiProperties = fw::Ref<fw::Dictionary>(own);
    } else if (pairContext.uiProperties) {
        // A side without a description of its own works from the pair's (which names, for
        // instance, the proportional modes' group beside the rotation), under its own title.
        fw::Ref<fw::Dictionary> d = pairContext.uiProperties->copy();
        d->setObject(FieBase::localizeKey(key), "editorTitle");
        context.uiProperties = d;
    }
    if (!context.editorClass.isValid())
        return {};
    fw::Ref<FieBase> side = context.editorClass.make();
    side->initWithFrame_context(frame, context);
    return side;
}

void FiePair::initWithFrame_context(const fw::Rect& frame, const FieInitContext& context)
{
    FieBase::initWithFrame_context(frame, context);
    const FiePairDefinition* pair = pairDefinition();
    if (!pair)
        return;
    std::unique_ptr<IFiePairConfig> layout = pair->pairConfig();
    const fw::Rect b = bounds();
    _leftField = _makeSide(pair->leftClass, pair->leftKey(_key), layout->GetLeftFrame(b), context);
    _rightField = _makeSide(pair->rightClass, pair->rightKey(_key), layout->GetRightFrame(b), context);
    if (_leftField) {
        addSubview(_leftField);
        _leftField->setAutoresizingMask(layout->GetLeftResizingMask());
    }
    if (_rightField) {
        addSubview(_rightField);
        _rightField->setAutoresizingMask(layout->GetRightResizingMask());
    }
}

void FiePair::doUnbindControls()
{
    for (FieBase* side : {_leftField.get(), _rightField.get()})
        if (side)
            side->doUnbindControls();
    const std::vector<fw::Ref<fw::View>> views = subviews();
    for (const auto& v : views)
        v->removeFromSuperview();
}

void FiePair::doRegisterKVO()
{
    for (FieBase* side : {_leftField.get(), _rightField.get()})
        if (side)
            side->registerKVO();
}

void FiePair::doUnregisterKVO()
{
    for (FieBase* side : {_leftField.get(), _rightField.get()})
        if (side)
            side->unregisterKVO();
}

void FiePair::valueChanged()
{
    for (FieBase* side : {_leftField.get(), _rightField.get()})
        if (side)
            side->valueChanged();
}

std::vector<fw::Ref<fw::View>> FiePair::mssSubControls()
{
    std::vector<fw::Ref<fw::View>> controls;
    for (FieBase* side : {_leftField.get(), _rightField.get()})
        if (side)
            for (const auto& c : side->mssSubControls())
                controls.push_back(c);
    return controls;
}

std::vector<fw::Ref<FieBase>> FiePair::fieldEditors() { return {_leftField, _rightField}; }

void FiePair::resetInspectorHeight()
{
    fw::logf("%s - call forbidden! '%@'", "-[FiePair resetInspectorHeight]", "implemented only for graphics views");
}

// ---------------------------------------------------------------------------
// The rotation beside the proportional modes

const FiePairDefinition& FieGeometryField::definition()
{
    static const FiePairDefinition d = {
        "ExactRotationSlider", "ScaleProportionalField", [](const QString&) { return QStringLiteral("rotation"); },
        [](const QString&) { return QStringLiteral("$proportionalMode"); },
        []() -> std::unique_ptr<IFiePairConfig> { return std::make_unique<FiePairConfig_RightExpandable>(190); }};
    return d;
}
