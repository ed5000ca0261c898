#pragma once
// Change-only writes of user defaults: a default is written (and its observers told) only
// when the stored value differs. A key that is not stored reads as NO, 0 or 0.0.

#include "Platform/Core/UserDefaults.h"

namespace UserDefaultsExt {

void bcSetBool(fw::UserDefaults& defaults, bool value, const QString& key);
void bcSetInteger(fw::UserDefaults& defaults, qint64 value, const QString& key);
// Writes only when the difference exceeds 0.00001; nothing is written for a NaN.
void bcSetFloat(fw::UserDefaults& defaults, float value, const QString& key);

}  // namespace UserDefaultsExt
