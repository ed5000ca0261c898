/*
 * Mixes two boxed values by a fraction, 0 giving the first and 1 the second, with the handler
 * chosen by type code. Colours go through the rectangle arithmetic, one channel per double.
 */
#include "Classes/GUIUtilities/AUTypeHandler.h"

#include "Platform/Core/Log.h"

fw::Value AUTypeHandler_float::interpolateFrom(const fw::Value& from, const fw::Value& to, float percents) const
{
    const float a = float(from.toDouble()), b = float(to.toDouble());
    return fw::Value(a + (b - a) * percents);
}

fw::Value AUTypeHandler_NSRect::interpolateFrom(const fw::Value& from, const fw::Value& to, float percents) const
{
    // Null is tested before unboxing, so going from null to a width of 80 gives a width of 20 at
    // 0.25.
    const fw::Rect a = from.isNull() ? fw::Rect() : from.toRect();
    const fw::Rect b = to.isNull() ? fw::Rect() : to.toRect();
    const double f = percents;
    return fw::Value(fw::Rect(a.origin.x + (b.origin.x - a.origin.x) * f, a.origin.y + (b.origin.y - a.origin.y) * f,
                              a.size.width + (b.size.width - a.size.width) * f,
                              a.size.height + (b.size.height - a.size.height) * f));
}

const IAUTypeHandler* AUTypeHandlerFactory::handlerForType(int type)
{
    // Built on the first call and then kept, so sections can hold the plain pointer without owning
    // it.
    static const AUTypeHandler_float floatHandler;
    static const AUTypeHandler_NSRect rectHandler;
    static const AUTypeHandler_AUColor colorHandler;
    switch (type) {
    case TypeFloat: return &floatHandler;
    case TypeRect: return &rectHandler;
    case TypeColor: return &colorHandler;
    default:
        fw::logf("%s - %@ : %i", "+[AUTypeHandlerFactory handlerForType:]", QStringLiteral("unhandled type"), type);
        return nullptr;
    }
}
