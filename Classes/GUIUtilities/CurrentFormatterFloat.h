#pragma once
// Makers of the number formatters of numeric fields: a new formatter on every call, never shared.

#include "Platform/UI/Formatter.h"

class CurrentFormatterFloat : public fw::Object {
    FW_OBJECT(CurrentFormatterFloat, fw::Object)
public:
    // Not to be made: logs and answers the object all the same.
    CurrentFormatterFloat* init();
    // Decimal numbers: at least one integer digit, at most fractionDigits fraction digits.
    static fw::Ref<fw::NumberFormatter> currentFormatterFloat(int fractionDigits);
    static fw::Ref<fw::NumberFormatter> currentFormatterFloat();
};

class CurrentFormatterInt : public fw::Object {
    FW_OBJECT(CurrentFormatterInt, fw::Object)
public:
    // Whole numbers only.
    static fw::Ref<fw::NumberFormatter> currentFormatterInt();
};
