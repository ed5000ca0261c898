/*
 * Fills in missing integer settings, joining prefix and key with an underscore, so prefix "snap"
 * and key "grid" are looked up and written as "snap_grid".
 */
#include "Classes/Base/UserDefaultsUtils.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/UserDefaults.h"

void UserDefaultsUtils::ensureEntries(const fw::Dictionary& entries, const QString& prefix)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    for (const auto& [key, value] : entries) {
        QString name = fw::format("%@_%@", prefix, key);
        if (defaults.objectForKey(name).isNull())
            defaults.setInteger(value.toInt(), name);
    }
}
