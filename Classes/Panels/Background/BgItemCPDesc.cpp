/*
 * Takes snapshots of the values of a background item or a layer, so that they can be stored,
 * compared and written back to an item. An item snapshot is filled from a live item, a dictionary
 * or plain values, and leaves as a dictionary or through the item's setters. The dictionary keys
 * tie reading, writing and comparing together: a new field has to be added to those three and to
 * the apply step. A layer snapshot gathers its items' snapshots in string order of their uniques,
 * so drawing order plays no part in equality.
 */
#include "Classes/Panels/Background/BgItemCPDesc.h"

#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(BgItemCPDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BgLayerCPDesc, fw::Object, fw::NotArchivable)

namespace {
QString stringEntry(const fw::Dictionary& d, const char* key) { return d.objectForKey(key).toString(); }

// An entry that is not a number gives 0, even a number written as text: the string "90" under
// _rotation reads as 0, not 90.
float floatEntry(const fw::Dictionary& d, const char* key)
{
    const fw::Value v = d.objectForKey(key);
    return v.isNumber() ? v.toFloat() : 0.0f;
}

// A point or size entry: the value itself, or its text form "{a, b}" (the description file's).
fw::Point pointEntry(const fw::Dictionary& d, const char* key)
{
    const fw::Value v = d.objectForKey(key);
    if (v.type() == fw::Value::Type::Point)
        return v.toPoint();
    return v.isString() ? fw::pointFromString(v.toString()) : fw::Point();
}

// The text "{400, 300}" gives a size 400 wide and 300 high; an entry that is neither a size nor
// text gives the default size.
fw::Size sizeEntry(const fw::Dictionary& d, const char* key)
{
    const fw::Value v = d.objectForKey(key);
    if (v.type() == fw::Value::Type::Size)
        return v.toSize();
    return v.isString() ? fw::sizeFromString(v.toString()) : fw::Size();
}
}  // namespace

BgItemCPDesc* BgItemCPDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BgItemCPDesc init]", className());
    return this;
}

// A null item is logged and leaves the fields at their defaults; the caller still gets the object
// back.
BgItemCPDesc* BgItemCPDesc::initWithBgItem(BgItem* item)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[BgItemCPDesc initWithBgItem:]", "pItem");
        return this;
    }
    return initWithUnique(item->unique(), item->incompletePath(), item->name(), item->origin(), item->size(),
                          item->rotation(), item->opacity(), item->filterMode(), item->cropPercentsLeft(),
                          item->cropPercentsRight(), item->cropPercentsTop(), item->cropPercentsBottom(),
                          item->proportionalMode());
}

// The fields are all overwritten, so nothing of an earlier state shows through. A dictionary
// without _opacity gives opacity 0, not an opaque item.
BgItemCPDesc* BgItemCPDesc::initWithEncodeDictionary(const fw::Dictionary& d)
{
    _unique = stringEntry(d, "_unique");
    _incompletePath = stringEntry(d, "_incompletePath");
    _name = stringEntry(d, "_name");
    _origin = pointEntry(d, "_origin");
    _size = sizeEntry(d, "_size");
    _rotation = floatEntry(d, "_rotation");
    _opacity = floatEntry(d, "_opacity");
    // The mode is checked for its kind, not its range: a stored 9 is kept as 9, and
    // BgItemFilter::makeFilter later returns no filter for it.
    const fw::Value mode = d.objectForKey("_filterMode");
    _filterMode = mode.isNumber() ? int(mode.toInt()) : 0;
    _cropPercentsLeft = floatEntry(d, "_cropPercentsLeft");
    _cropPercentsRight = floatEntry(d, "_cropPercentsRight");
    _cropPercentsTop = floatEntry(d, "_cropPercentsTop");
    _cropPercentsBottom = floatEntry(d, "_cropPercentsBottom");
    _proportionalMode = floatEntry(d, "_proportionalMode");
    return this;
}

BgItemCPDesc* BgItemCPDesc::initWithUnique(const QString& unique, const QString& incompletePath, const QString& name,
                                           fw::Point origin, fw::Size size, float rotation, float opacity,
                                           int filterMode, float cropPercentsLeft, float cropPercentsRight,
                                           float cropPercentsTop, float cropPercentsBottom, float proportionalMode)
{
    static const char* const function =
        "-[BgItemCPDesc initWithUnique:incompletePath:name:origin:size:rotation:opacity:filterMode:cropPercentsLeft:"
        "cropPercentsRight:cropPercentsTop:cropPercentsBottom:proportionalMode:]";
    // Null strings are reported but still stored. The test is isNull, so an empty string that is
    // not null passes without a log line.
    if (unique.isNull())
        fw::logf("%s - %@ == NULL", function, "pUnique");
    if (incompletePath.isNull())
        fw::logf("%s - %@ == NULL", function, "pIncompletePath");
    if (name.isNull())
        fw::logf("%s - %@ == NULL", function, "pName");
    _unique = unique;
    _incompletePath = incompletePath;
    _name = name;
    _origin = origin;
    _size = size;
    _rotation = rotation;
    _opacity = opacity;
    _filterMode = filterMode;
    _cropPercentsLeft = cropPercentsLeft;
    _cropPercentsRight = cropPercentsRight;
    _cropPercentsTop = cropPercentsTop;
    _cropPercentsBottom = cropPercentsBottom;
    _proportionalMode = proportionalMode;
    return this;
}

// The keys must stay the ones initWithEncodeDictionary and isEqualToBgItemCPDesc read, or the
// value falls back to its neutral default there. The point and size go in as values, which
// pointEntry and sizeEntry take directly without parsing text.
fw::Ref<fw::Dictionary> BgItemCPDesc::makeEncodeDictionary() const
{
    auto d = fw::make<fw::Dictionary>();
    d->setObject(_unique, "_unique");
    d->setObject(_incompletePath, "_incompletePath");
    d->setObject(_name, "_name");
    d->setObject(_origin, "_origin");
    d->setObject(_size, "_size");
    d->setObject(_rotation, "_rotation");
    d->setObject(_opacity, "_opacity");
    // The int is widened to qint64 for the value; the readers narrow it back with int(...).
    d->setObject(fw::Value(qint64(_filterMode)), "_filterMode");
    d->setObject(_cropPercentsLeft, "_cropPercentsLeft");
    d->setObject(_cropPercentsRight, "_cropPercentsRight");
    d->setObject(_cropPercentsTop, "_cropPercentsTop");
    d->setObject(_cropPercentsBottom, "_cropPercentsBottom");
    d->setObject(_proportionalMode, "_proportionalMode");
    return d;
}

// Compares these fields with the other description's dictionary form, so both sides are matched by
// key. Floats are compared exactly: a rotation of 90 and one of 90.00001 make two descriptions
// different. The unique counts too, so a copy given a new unique is not equal to its source.
bool BgItemCPDesc::isEqualToBgItemCPDesc(const BgItemCPDesc* other) const
{
    if (!other)
        return false;
    const fw::Ref<fw::Dictionary> theirs = other->makeEncodeDictionary();
    const fw::Dictionary& o = *theirs;
    return _unique == stringEntry(o, "_unique") && _incompletePath == stringEntry(o, "_incompletePath") &&
           _name == stringEntry(o, "_name") && _origin == pointEntry(o, "_origin") && _size == sizeEntry(o, "_size") &&
           _rotation == floatEntry(o, "_rotation") && _opacity == floatEntry(o, "_opacity") &&
           _filterMode == int(o.objectForKey("_filterMode").toInt()) &&
           _cropPercentsLeft == floatEntry(o, "_cropPercentsLeft") &&
           _cropPercentsRight == floatEntry(o, "_cropPercentsRight") &&
           _cropPercentsTop == floatEntry(o, "_cropPercentsTop") &&
           _cropPercentsBottom == floatEntry(o, "_cropPercentsBottom") &&
           _proportionalMode == floatEntry(o, "_proportionalMode");
}

// An object of another class casts to null, and the typed comparison answers false for null.
bool BgItemCPDesc::isEqual(const fw::Object* other) const
{
    return isEqualToBgItemCPDesc(dynamic_cast<const BgItemCPDesc*>(other));
}

QString BgItemCPDesc::descriptionForLogging() const
{
    QString text = fw::format("BgItem(%@)=\r\t\t{\r", _unique);
    const fw::Ref<fw::Dictionary> d = makeEncodeDictionary();
    // Sorted keys give the same line order for each description, so two logs can be compared line
    // by line.
    QStringList keys = d->allKeys();
    keys.sort();
    for (const QString& key : keys)
        text += fw::format("\t\t\t%@=%@;\r", key, d->objectForKey(key).description());
    return text + QStringLiteral("\t\t}");
}

void BgItemCPDesc::applyToBgItem(BgItem* item, bool identicalID) const
{
    if (!item)
        return;
    // A description applied (a copy, a paste, a restore) is no new choice of the user's: the
    // defaults the last edited look leaves stay as they are.
    const BgItem::RebuildScope applying;
    // With identicalID false the item keeps the unique it has, so a copy can take over the look of
    // its source without taking its identity.
    if (identicalID)
        item->setUnique(_unique);
    item->setIncompletePath(_incompletePath);
    item->setName(_name);
    item->setOrigin(_origin);
    item->setSize(_size);
    item->setRotation(_rotation);
    item->setOpacity(_opacity);
    item->setFilterMode(_filterMode);
    item->setCropPercentsLeft(_cropPercentsLeft);
    item->setCropPercentsRight(_cropPercentsRight);
    item->setCropPercentsTop(_cropPercentsTop);
    item->setCropPercentsBottom(_cropPercentsBottom);
    item->setProportionalMode(_proportionalMode);
}

// ---------------------------------------------------------------------------

BgLayerCPDesc* BgLayerCPDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BgLayerCPDesc init]", className());
    return this;
}

// Appends to the list, so it is meant for a fresh object: a second call would add the items again.
// A null layer leaves the description empty; a layer without stored items still hands over its
// unique.
BgLayerCPDesc* BgLayerCPDesc::initWithBgLayer(BgLayer* layer)
{
    if (!layer)
        return this;
    _unique = layer->unique();
    fw::Array* items = layer->storedBgItems();
    if (!items)
        return this;
    QStringList uniques;
    for (const fw::Value& v : *items)
        if (auto* item = v.as<BgItem>())
            uniques << item->unique();
    // Items drawn in the order "9", "10", "2" are described as "10", "2", "9". Two layers that
    // hold the same items in different drawing orders thus give the same list.
    std::sort(uniques.begin(), uniques.end());
    for (const QString& unique : uniques) {
        BgItem* found = nullptr;
        // The lookup goes by unique alone, so the uniques within a layer have to be distinct for
        // each item to get its own description.
        for (const fw::Value& v : *items)
            if (auto* item = v.as<BgItem>(); item && item->unique() == unique)
                found = item;
        if (!found) {
            fw::logf("%s - %@ == NULL", "-[BgLayerCPDesc initWithBgLayer:]", "item");
            continue;
        }
        _itemCPDescs->addObject(found->cpdesc());
    }
    return this;
}

// Compares the lists position by position, which works because initWithBgLayer sorted both. The
// layers' own uniques are left out: two floors with equal item descriptions count as equal.
bool BgLayerCPDesc::isEqualToBgLayerCPDesc(const BgLayerCPDesc* other) const
{
    if (!other || other->_itemCPDescs->count() != _itemCPDescs->count())
        return false;
    for (qint64 i = 0; i < _itemCPDescs->count(); ++i) {
        auto* a = _itemCPDescs->objectAtIndex(i).as<BgItemCPDesc>();
        auto* b = other->_itemCPDescs->objectAtIndex(i).as<BgItemCPDesc>();
        // A null b needs no test here, since isEqualToBgItemCPDesc returns false for it.
        if (!a || !a->isEqualToBgItemCPDesc(b))
            return false;
    }
    return true;
}

bool BgLayerCPDesc::isEqual(const fw::Object* other) const
{
    return isEqualToBgLayerCPDesc(dynamic_cast<const BgLayerCPDesc*>(other));
}
