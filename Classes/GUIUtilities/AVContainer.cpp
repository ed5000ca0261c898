/*
 * Keeps a view's overlay controls in two collections: the vector owns them and fixes the drawing
 * order, while the hash finds them by unique through plain pointers. makeControl and removeControl
 * change both together, since a hash entry is valid only while its control lives.
 * documentWillClose has to run before the container is destroyed.
 */
#include "Classes/GUIUtilities/AVContainer.h"

#include "Classes/GUIUtilities/AVDecorator.h"
#include "Classes/Model/GraphicsView.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(AVContainer, fw::Object, fw::NotArchivable)

AVContainer::~AVContainer()
{
    if (_document)
        fw::logf("%s - %@", "-[AVContainer dealloc]", "don't forget to call documentWillClose");
}

AVContainer* AVContainer::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AVContainer init]", className());
    return this;
}

AVContainer* AVContainer::initWithOwnerView(fw::View* ownerView, DocumentHandle* document)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "-[AVContainer initWithOwnerView:document:]", "pDocument");
    _ownerView = ownerView;
    _document = document;
    return this;
}

void AVContainer::documentWillClose()
{
    // The copy holds a reference to each control, so the loop stays valid even if a call changes
    // _controls.
    const std::vector<fw::Ref<AVControl>> controls = _controls;
    for (const auto& c : controls)
        c->documentWillClose();
    // Clearing this also keeps the destructor from logging.
    _document = nullptr;
}

IAVTechnique* AVContainer::technique() const
{
    // A null owner view, or one of another class, fails the cast and leads to the technique set
    // here.
    if (auto* view = dynamic_cast<GraphicsView*>(_ownerView))
        if (IAVTechnique* t = view->doGetTechnique())
            return t;
    return _technique;
}

AVControl* AVContainer::makeControl(int designType, const QString& unique)
{
    auto control = fw::make<AVControl>();
    // The technique is looked up once and kept by the decorator, so a later setTechnique doesn't
    // reach this control.
    control->initWithOwnerView(_ownerView, _document, this, AVDecoratorFactory::decoratorWithDesignType(designType, technique()),
                               unique);
    _controls.push_back(control);
    _controlsForUniques.insert(unique, control.get());
    return control.get();
}

AVControl* AVContainer::controlForUnique(const QString& unique) const
{
    AVControl* c = _controlsForUniques.value(unique);
    if (!c)
        fw::logf("%s - %@ == NULL", "-[AVContainer controlForUnique:]", QStringLiteral("result"));
    return c;
}

void AVContainer::removeControl(const QString& unique)
{
    AVControl* c = _controlsForUniques.value(unique);
    if (!c) {
        fw::logf("%s - %@ == NULL", "-[AVContainer removeControl:]", QStringLiteral("control"));
        return;
    }
    // The hash goes first: unique may refer to the control's own string, which the erase below can
    // destroy along with the control.
    _controlsForUniques.remove(unique);
    std::erase_if(_controls, [c](const fw::Ref<AVControl>& x) { return x.get() == c; });
}

void AVContainer::drawInRect(const fw::Rect& rect)
{
    const std::vector<fw::Ref<AVControl>> controls = _controls;
    for (const auto& c : controls)
        c->drawInRect(rect);
}

void AVContainer::flushControls()
{
    fw::logf("%s - unimplemented! ('%@')", "-[AVContainer flushControls]", className());
}
