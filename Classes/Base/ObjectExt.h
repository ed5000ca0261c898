#pragma once
// Extensions of every object: typed reads by property key and by key path, change-only
// writes by key path (what every model write runs through, so that observers, undo records
// and triggers see only real changes), the field editors' entries, one selector performed
// for several arguments, and a release delayed by 30 seconds.

#include "Platform/Core/Array.h"
#include "Platform/Core/Set.h"

namespace ObjectExt {

// Typed reads by property key. Objects without a property dictionary log that the read has to
// be supplied and answer the neutral value; classes with one answer through PropertyAccessOverrides.
bool boolForPropertyKey(fw::Object* object, const QString& key);
int intForPropertyKey(fw::Object* object, const QString& key);
float floatForPropertyKey(fw::Object* object, const QString& key);
fw::Point pointForPropertyKey(fw::Object* object, const QString& key);
fw::Size sizeForPropertyKey(fw::Object* object, const QString& key);
fw::Rect rectForPropertyKey(fw::Object* object, const QString& key);
QString stringForPropertyKey(fw::Object* object, const QString& key);     // null when none
fw::Value colorForPropertyKey(fw::Object* object, const QString& key);    // null when none
QByteArray dataForPropertyKey(fw::Object* object, const QString& key);    // null when none

// The defaults above, for classes that fall back to them.
bool defaultBoolForPropertyKey(fw::Object* object, const QString& key);
int defaultIntForPropertyKey(fw::Object* object, const QString& key);
float defaultFloatForPropertyKey(fw::Object* object, const QString& key);
fw::Point defaultPointForPropertyKey(fw::Object* object, const QString& key);
fw::Size defaultSizeForPropertyKey(fw::Object* object, const QString& key);
fw::Rect defaultRectForPropertyKey(fw::Object* object, const QString& key);
QString defaultStringForPropertyKey(fw::Object* object, const QString& key);
fw::Value defaultColorForPropertyKey(fw::Object* object, const QString& key);
QByteArray defaultDataForPropertyKey(fw::Object* object, const QString& key);

// Typed reads by key path through key-value coding; a missing value reads as the neutral value.
bool boolForKeyPath(fw::Object* object, const QString& keyPath);
int intForKeyPath(fw::Object* object, const QString& keyPath);
float floatForKeyPath(fw::Object* object, const QString& keyPath);
fw::Point pointForKeyPath(fw::Object* object, const QString& keyPath);
fw::Size sizeForKeyPath(fw::Object* object, const QString& keyPath);
fw::Rect rectForKeyPath(fw::Object* object, const QString& keyPath);
// The value found, unconverted (null when there is none).
fw::Value stringForKeyPath(fw::Object* object, const QString& keyPath);
fw::Value colorForKeyPath(fw::Object* object, const QString& keyPath);
fw::Value dataForForKeyPath(fw::Object* object, const QString& keyPath);

// Change-only writes: the value is set through key-value coding only when it differs from the
// current one. A null value, string or data always differs (writing null removes a dictionary key);
// colours are always written.
void bcPutValue(fw::Object* object, const fw::Value& value, const QString& keyPath);
void bcPutBool(fw::Object* object, bool value, const QString& keyPath);
void bcPutInt(fw::Object* object, int value, const QString& keyPath);
void bcPutFloat(fw::Object* object, float value, const QString& keyPath);
void bcPutPoint(fw::Object* object, const fw::Point& value, const QString& keyPath);
void bcPutSize(fw::Object* object, const fw::Size& value, const QString& keyPath);
void bcPutRect(fw::Object* object, const fw::Rect& value, const QString& keyPath);
void bcPutString(fw::Object* object, const QString& value, const QString& keyPath);
void bcPutColor(fw::Object* object, const fw::Color& value, const QString& keyPath);
void bcPutData(fw::Object* object, const QByteArray& value, const QString& keyPath);
// As bcPutValue and bcPutPoint; true when they wrote.
bool bcPutValueDidChange(fw::Object* object, const fw::Value& value, const QString& keyPath);
bool bcPutPointDidChange(fw::Object* object, const fw::Point& value, const QString& keyPath);

// The field editors' write of what the user entered; bcPutValue unless the class replaces it.
void fiePutValue(fw::Object* object, const fw::Value& value, const QString& keyPath);
fw::Ref<fw::Array> keysForFieActiveUpdate(fw::Object* object);  // null unless replaced
bool fieldEditorIsActive(fw::Object* object, const QString& key);  // true unless replaced

// Performs the selector on the object once for each element, in order, with it as argument.
void performSelector_forParameters(fw::Object* object, fw::Selector selector, const fw::Array* parameters);
void performSelector_forParametersInSet(fw::Object* object, fw::Selector selector, const fw::Set* parameters);

// Keeps the object alive for 30 seconds on the main run loop (default mode), then lets go of
// this reference; hand over the last one to let pending callbacks still reach a live object.
void releaseLater(fw::Ref<fw::Object> object);
constexpr double ReleaseLaterDelay = 30.0;

}  // namespace ObjectExt
