/*
 * Builds shadows and installs or removes them on the current graphics context; without a current
 * context, set and clear change nothing.
 */
#include "Platform/Graphics/Shadow.h"

#include "Platform/Graphics/GraphicsContext.h"

namespace fw {

FW_DEFINE_CLASS(Shadow, Object, NotArchivable)

Ref<Shadow> Shadow::shadow() { return make<Shadow>(); }

Ref<Shadow> Shadow::shadowWithOffset(const Size& offset, double blurRadius, const Color& color)
{
    // Going through the setters matters for the blur: a negative radius is stored as 0.
    auto s = make<Shadow>();
    s->setShadowOffset(offset);
    s->setShadowBlurRadius(blurRadius);
    s->setShadowColor(color);
    return s;
}

void Shadow::set() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("Shadow::set"))
        c->setShadow(this);
}

void Shadow::clear()
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("Shadow::clear"))
        c->setShadow(nullptr);
}

// The copy is a separate object, so later setter calls on either one leave the other alone.
Ref<Shadow> Shadow::copy() const { return shadowWithOffset(offset_, blur_, color_); }

QString Shadow::description() const
{
    return QStringLiteral("Shadow offset %1 blur %2 color %3")
        .arg(stringFromSize(offset_), numberText(blur_), color_.description());
}

}  // namespace fw
