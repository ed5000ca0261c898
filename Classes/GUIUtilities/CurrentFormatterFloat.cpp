/*
 * Builds and configures number formatters for decimal and whole-number fields; the callers get
 * plain system formatters, not objects of these classes.
 */
#include "Classes/GUIUtilities/CurrentFormatterFloat.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(CurrentFormatterFloat, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CurrentFormatterInt, fw::Object, fw::NotArchivable)

CurrentFormatterFloat* CurrentFormatterFloat::init()
{
    fw::logf("%s - call forbidden! '%@'", "CurrentFormatterFloat::init", QStringLiteral("use system formatter instead"));
    return this;
}

fw::Ref<fw::NumberFormatter> CurrentFormatterFloat::currentFormatterFloat(int fractionDigits)
{
    auto f = fw::make<fw::NumberFormatter>();
    f->setNumberStyle(fw::NumberFormatter::Style::Decimal);
    f->setAllowsFloats(true);
    f->setMinimumIntegerDigits(1);
    // With no required fraction digits 2 shows as 2, while the one required integer digit above
    // makes a half show as 0.5 rather than .5.
    f->setMinimumFractionDigits(0);
    f->setMaximumFractionDigits(fractionDigits);
    return f;
}

fw::Ref<fw::NumberFormatter> CurrentFormatterFloat::currentFormatterFloat()
{
    // Three fraction digits are the default.
    return currentFormatterFloat(3);
}

fw::Ref<fw::NumberFormatter> CurrentFormatterInt::currentFormatterInt()
{
    auto f = fw::make<fw::NumberFormatter>();
    f->setNumberStyle(fw::NumberFormatter::Style::Decimal);
    f->setAllowsFloats(false);
    f->setMaximumFractionDigits(0);
    return f;
}
