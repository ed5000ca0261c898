/*
 * Shows and removes instruction messages on a view. A popup makes a control under the
 * instruction's key, fills it with localized text and runs a three-key animation through the
 * document's animator; a fadeout finds the control by the same key. The ViewACAnimate functions
 * lead from a plain view to its container, which a GraphicsView supplies, and the factory at the
 * end builds that container for a view and its document.
 */
#include "Classes/GUIUtilities/ACContainer.h"

#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/GUIUtilities/AVDecorator.h"
#include "Classes/Model/GraphicsView.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

FW_DEFINE_CLASS(ACContainer, AVContainer, fw::NotArchivable)

fw::Rect ACContainer::hiddenPermanentInstructionBounds(const fw::Rect& b)
{
    // Bounds 400 wide at x 0 give (10, 0, 380, 32) here, y 20 when expanded and y 10 when
    // collapsed. The x follows the bounds' origin, while the y values are fixed and leave the
    // bounds' own y out.
    return fw::Rect(b.origin.x + 10, 0, b.size.width - 20, 32);
}

fw::Rect ACContainer::expandedPermanentInstructionBounds(const fw::Rect& b)
{
    return fw::Rect(b.origin.x + 10, 20, b.size.width - 20, 32);
}

fw::Rect ACContainer::collapsedPermanentInstructionBounds(const fw::Rect& b)
{
    return fw::Rect(b.origin.x + 10, 10, b.size.width - 20, 32);
}

void ACContainer::popupPermanentInstruction(const QString& key)
{
    // One control per key: asking again while the control is there changes nothing and does not
    // restart its animation.
    if (hasControlForUnique(key))
        return;
    AVControl* c = makeControl(AVDecoratorFactory::DesignPermanentMessage, key);
    // The second argument is the text for a key without an entry: the key Foo would show as "NOT
    // LOCALIZED >> Foo <<".
    c->setMessage(fw::Bundle::mainBundle().localizedString(key, fw::format("NOT LOCALIZED >> %@ <<", key),
                                                           QStringLiteral("Instructions")));
    c->setBgRed(InstructionGrey);
    c->setBgGreen(InstructionGrey);
    c->setBgBlue(InstructionGrey);
    // Background and frame get alpha 0, and the animation's keys (bounds, alpha, textColor) touch
    // neither of them.
    c->setBgAlpha(0);
    c->setFrameRed(0);
    c->setFrameGreen(0);
    c->setFrameBlue(0);
    c->setFrameAlpha(0);
    // Without a view or an animator there is no description, and the control stays as it was set
    // up above.
    if (auto desc = permanentInstructionAnimationDesc(_ownerView, _document, c))
        desc->runAnimation();
}

void ACContainer::popupTemporaryInstruction(const QString&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[ACContainer popupTemporaryInstruction:]", className());
}

void ACContainer::fadeoutInstruction(const QString& key)
{
    // A key without a control is passed over silently, so callers need not know whether the
    // instruction was ever shown.
    if (!hasControlForUnique(key))
        return;
    controlForUnique(key)->fadeoutAndRemoveFromView();
}

fw::Ref<AUMultiKeyAnimationDesc> ACContainer::permanentInstructionAnimationDesc(fw::View* view, DocumentHandle* document,
                                                                               AVControl* target)
{
    AUAnimator* animator = fw::Seam<IDocumentAnimator>::get().auAnimator(document);
    if (!animator || !view)
        return nullptr;
    const fw::Rect b = view->bounds();
    auto desc = animator->descWithKeys({QStringLiteral("bounds"), QStringLiteral("alpha"), QStringLiteral("textColor")},
                                       {AUTypeHandlerFactory::TypeRect, AUTypeHandlerFactory::TypeFloat,
                                        AUTypeHandlerFactory::TypeColor},
                                       target);
    // The values stand in the order of the keys above. A colour travels as a Rect whose four
    // numbers are red, green, blue and alpha: (0, 1, 1, 0) is clear cyan, (0, 0, 0, 1) opaque
    // black.
    desc->moveTo({fw::Value(hiddenPermanentInstructionBounds(b)), fw::Value(0.0f), fw::Value(fw::Rect(0, 1, 1, 0))});
    // Alpha reaches 1 in this first leg and holds through the second; 1.5 and 1.5 seconds make up
    // the 3 seconds.
    desc->lineTo({fw::Value(expandedPermanentInstructionBounds(b)), fw::Value(1.0f), fw::Value(fw::Rect(0, 1, 1, 1))}, 1.5);
    desc->lineTo({fw::Value(collapsedPermanentInstructionBounds(b)), fw::Value(1.0f), fw::Value(fw::Rect(0, 0, 0, 1))}, 1.5);
    desc->finalize();
    return desc;
}

fw::Ref<AUMultiKeyAnimationDesc> ACContainer::temporaryInstructionAnimationDesc(fw::View*, DocumentHandle*, AVControl*)
{
    fw::logf("%s - unimplemented! ('%@')", "+[ACContainer temporaryInstructionAnimationDesc:document:target:]",
             QStringLiteral("ACContainer"));
    return nullptr;
}

// The views' side

ACContainer* ViewACAnimate::doGetACContainer(fw::View* view)
{
    // A null view fails the cast too and is logged as nil.
    if (auto* graphicsView = dynamic_cast<GraphicsView*>(view))
        return graphicsView->doGetACContainer();
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[NSView(ACAnimate) doGetACContainer]",
             view ? view->className() : QStringLiteral("nil"));
    return nullptr;
}

// The common guard of the four functions below, logging under the caller's operation name. A view
// of another class leaves two log lines, one from doGetACContainer and one from here.
static ACContainer* containerOrLog(fw::View* view, const char* operation)
{
    ACContainer* c = ViewACAnimate::doGetACContainer(view);
    if (!c)
        fw::logf("%s - %@ == NULL", operation, QStringLiteral("acContainer"));
    return c;
}

void ViewACAnimate::popupPermanentInstruction(fw::View* view, const QString& key)
{
    if (ACContainer* c = containerOrLog(view, "-[NSView(ACAnimate) popupPermanentInstruction:]"))
        c->popupPermanentInstruction(key);
}

void ViewACAnimate::popupTemporaryInstruction(fw::View* view, const QString& key)
{
    if (ACContainer* c = containerOrLog(view, "-[NSView(ACAnimate) popupTemporaryInstruction:]"))
        c->popupTemporaryInstruction(key);
}

void ViewACAnimate::fadeoutInstruction(fw::View* view, const QString& key)
{
    if (ACContainer* c = containerOrLog(view, "-[NSView(ACAnimate) fadeoutInstruction:]"))
        c->fadeoutInstruction(key);
}

void ViewACAnimate::drawACInstructionsInRect(fw::View* view, const fw::Rect& rect)
{
    if (ACContainer* c = containerOrLog(view, "-[NSView(ACAnimate) drawACInstructionsInRect:]"))
        c->drawInRect(rect);
}

namespace {
// Owns the container of one graphics view. The container exists from construction, but has no view
// or document until the factory calls initWithOwnerView; container() lends a pointer that is good
// while this object lives.
struct ACContainerInstructions final : IViewInstructions {
    fw::Ref<ACContainer> acContainer = fw::make<ACContainer>();
    ACContainer* container() const override { return acContainer.get(); }
    void documentWillClose() override { acContainer->documentWillClose(); }
};

struct ACContainerFactory final : IViewInstructionContainers {
    std::unique_ptr<IViewInstructions> makeInstructions(GraphicsView* view, DocumentHandle* document) override
    {
        auto instructions = std::make_unique<ACContainerInstructions>();
        instructions->acContainer->initWithOwnerView(view, document);
        return instructions;
    }
};
}  // namespace

IViewInstructionContainers& viewInstructionContainers()
{
    // Holds no state, so one factory serves every view and document.
    static ACContainerFactory factory;
    return factory;
}
