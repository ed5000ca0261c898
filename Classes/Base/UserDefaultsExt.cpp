#include "Classes/Base/UserDefaultsExt.h"

#include <cmath>

namespace UserDefaultsExt {

void bcSetBool(fw::UserDefaults& defaults, bool value, const QString& key)
{
    if (defaults.boolForKey(key) != value)
        defaults.setBool(value, key);
}

void bcSetInteger(fw::UserDefaults& defaults, qint64 value, const QString& key)
{
    if (defaults.integerForKey(key) != value)
        defaults.setInteger(value, key);
}

void bcSetFloat(fw::UserDefaults& defaults, float value, const QString& key)
{
    if (std::fabs(value - defaults.floatForKey(key)) > 0.00001f)
        defaults.setFloat(value, key);
}

}  // namespace UserDefaultsExt
