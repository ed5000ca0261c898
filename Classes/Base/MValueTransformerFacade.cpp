/*
 * Builds five value transformers once, keeps them in a mutex-guarded hash under their class names
 * and finds them again by name. registerValueTransformerNames has to run before the getters,
 * because a lookup creates nothing. The getters without an argument are lookups with a fixed
 * string, so that string must match the one used at registration letter for letter.
 */
#include "Classes/Base/MValueTransformerFacade.h"

#include <QtCore/QHash>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, fw::Ref<MValueTransformer>> byName;
};

Registry& registry()
{
    // Constructed at the first call; the language guarantees a single construction even when
    // threads race.
    static Registry r;
    return r;
}

void setTransformer(const fw::Ref<MValueTransformer>& t, const QString& name)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    // insert replaces the entry of an equal name, so registering again would release the
    // registry's hold on the earlier instances.
    registry().byName.insert(name, t);
}

}  // namespace

void MValueTransformerFacade::registerValueTransformerNames()
{
    setTransformer(fw::make<MetricsValueTransformer>(), QStringLiteral("MetricsValueTransformer"));
    setTransformer(fw::make<IdentValueTransformerFloat>(), QStringLiteral("IdentValueTransformerFloat"));
    setTransformer(fw::make<IdentValueTransformerInt>(), QStringLiteral("IdentValueTransformerInt"));
    setTransformer(fw::make<PercentValueTransformer>(), QStringLiteral("PercentValueTransformer"));
    setTransformer(fw::make<RotationValueTransformer>(), QStringLiteral("RotationValueTransformer"));
}

MValueTransformer* MValueTransformerFacade::valueTransformerForName(const QString& name)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    // value() yields a temporary reference, so the raw pointer stays valid only through the
    // reference the hash keeps.
    return registry().byName.value(name).get();
}

MValueTransformer* MValueTransformerFacade::metricsValueTransformer()
{
    return valueTransformerForName(QStringLiteral("MetricsValueTransformer"));
}

MValueTransformer* MValueTransformerFacade::identValueTransformerFloat()
{
    return valueTransformerForName(QStringLiteral("IdentValueTransformerFloat"));
}

MValueTransformer* MValueTransformerFacade::identValueTransformerInt()
{
    return valueTransformerForName(QStringLiteral("IdentValueTransformerInt"));
}

MValueTransformer* MValueTransformerFacade::percentValueTransformer()
{
    return valueTransformerForName(QStringLiteral("PercentValueTransformer"));
}

MValueTransformer* MValueTransformerFacade::rotationValueTransformer()
{
    return valueTransformerForName(QStringLiteral("RotationValueTransformer"));
}
