/*
 * Converts values between the model and the controls by scaling, by folding or not at all. The
 * base class passes values through unchanged, and the subclasses replace what differs. The length
 * conversions ask the shared Metrics for its scale on each call and keep no copy, so a changed
 * scale takes effect with the next conversion.
 */
#include "Classes/Base/MValueTransformer.h"

#include "Classes/Base/Metrics.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(MValueTransformer, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(MetricsValueTransformer, MValueTransformer, fw::NotArchivable)
FW_DEFINE_CLASS(IdentValueTransformerFloat, MValueTransformer, fw::NotArchivable)
FW_DEFINE_CLASS(IdentValueTransformerInt, MValueTransformer, fw::NotArchivable)
FW_DEFINE_CLASS(PercentValueTransformer, MValueTransformer, fw::NotArchivable)
FW_DEFINE_CLASS(RotationValueTransformer, MValueTransformer, fw::NotArchivable)

const QString MValueTransformer::ValueTransformerNameBindingOption = QStringLiteral("NSValueTransformerName");

fw::Value MValueTransformer::transformedValue(const fw::Value& value) const
{
    return value;
}

fw::Value MValueTransformer::reverseTransformedValue(const fw::Value& value) const
{
    return value;
}

float MValueTransformer::modelToDisplayScale() const
{
    // Logs because a concrete transformer is expected to override this; the 1 leaves the caller's
    // limits unscaled.
    fw::logf("%s - ...", "-[MValueTransformer modelToDisplayScale]");
    return 1.0f;
}

fw::Ref<fw::Dictionary> MValueTransformer::bindingOptions() const
{
    fw::logf("%s - ...", "-[MValueTransformer bindingOptions]");
    return fw::Dictionary::create();
}

fw::Ref<fw::Dictionary> MValueTransformer::optionsForName(const char* name) const
{
    return fw::Dictionary::create({{ValueTransformerNameBindingOption, QString::fromLatin1(name)}});
}

fw::Value MetricsValueTransformer::transformedValue(const fw::Value& value) const
{
    // Null stays null, so a control can tell no value from a length of 0.
    if (value.isNull())
        return {};
    return fw::Value(value.toFloat() / Metrics::shared()->textFieldScale());
}

fw::Value MetricsValueTransformer::reverseTransformedValue(const fw::Value& value) const
{
    // Undoes the division above: at a scale of 100, 250 shows as 2.5 and 2.5 returns as 250.
    return fw::Value(value.toFloat() * Metrics::shared()->textFieldScale());
}

float MetricsValueTransformer::modelToDisplayScale() const
{
    return 1.0f / Metrics::shared()->textFieldScale();
}

fw::Value PercentValueTransformer::transformedValue(const fw::Value& value) const
{
    return fw::Value(value.toFloat() * 100.0f);
}

fw::Value PercentValueTransformer::reverseTransformedValue(const fw::Value& value) const
{
    return fw::Value(value.toFloat() * 0.01f);
}

float RotationValueTransformer::fold(double r)
{
    // By remainder rather than by repeated steps, so that huge and endless values end too.
    if (std::isnan(r))
        return float(r);
    // fmod of an infinite value would give NaN, so this case is answered before it is reached.
    if (std::isinf(r))
        return 0.0f;
    if (r >= 360.0)
        r = std::fmod(r, 360.0);
    if (r < 0.0) {
        // fmod keeps the sign of its first argument: -725 becomes -5 and then 355. For -720 it
        // gives -0.0, which is not below zero, so no turn is added.
        r = std::fmod(r, 360.0);
        if (r < 0.0)
            r += 360.0;
    }
    if (r >= 360.0)  // a tiny negative value plus 360 rounds up to 360
        r = 0.0;
    // Adding 0.0 turns a -0.0, as left by -720, into plain 0.
    return float(r + 0.0);
}

fw::Value RotationValueTransformer::transformedValue(const fw::Value& value) const
{
    return fw::Value(fold(value.toFloat()));
}
