/*
 * Records the look of a room surface under a room unique, so that it can be looked up again by
 * that unique. characteristicOf takes the record from a surface, and the cache files it in one
 * table for ceilings and one for ceiling groups, where _store decides by priority whether an entry
 * is replaced. Forecasts are marked as translated, so their planes are shifted when read for
 * another point. Encoding writes a fresh record of the building's surfaces instead of the cache's
 * own tables, and what is decoded is handed out unshifted.
 */
#include "Classes/Building/Characteristic.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/RoomGraph.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(Characteristic, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(CharacteristicCache, fw::Object, fw::Archivable)

fw::Ref<Characteristic> Characteristic::characteristic(int priority, int mode, const QString& originalCenter)
{
    auto c = fw::make<Characteristic>();
    c->_priority = priority;
    c->_translatableMode = mode;
    c->_originalCenter = originalCenter;
    return c;
}

fw::Ref<Characteristic> Characteristic::characteristicOf(int priority, int mode, CSelectable* s, bool doCopyName)
{
    // A null surface still gives an object, but with a null centre, which makes _translate return
    // its text unchanged.
    if (!s)
        return characteristic(priority, mode, QString());
    fw::Ref<Characteristic> c = characteristic(priority, mode, fw::stringFromPoint(s->centerPoint()));
    if (doCopyName)
        c->_name = s->name();
    // A CeilingGroup answers with default settings here, so its characteristic carries little more
    // than the name and the centre.
    const RoomSurfaceSettings set = s->roomSurfaceSettings();
    c->_floorConfigID = set.floorConfigID;
    c->_ceilingConfigID = set.ceilingConfigID;
    c->_floorPlaneDescStr = set.floorPlaneDescStr;
    c->_ceilingPlaneDescStr = set.ceilingPlaneDescStr;
    c->_nodeUniquesForSCTriangle = set.nodeUniquesForSCTriangle;
    c->_ceilingPartIsVisibleInScene = set.ceilingPartIsVisibleInScene;
    c->_floorPartIsVisibleInScene = set.floorPartIsVisibleInScene;
    return c;
}

// Shifts the encoded plane so that at the new point it has the height it had at the original
// centre.
QString Characteristic::_translate(const QString& text, const fw::Point& to) const
{
    // Only logs; the translation goes on. The callers avoid this case, since decoded
    // characteristics have the mode Unchanged.
    if (_priority == Decoded)
        fw::logf("%s - %@", "-[Characteristic _translate:to:]", "invalid to translate decoded characteristics!");
    if (_originalCenter.isNull() || text.isNull())
        return text;
    fw::Ref<PlaneDesc> plane = PlaneDesc::planeDescWithEncodeString(text);
    const fw::Point c = fw::pointFromString(_originalCenter);
    const float atCenter = PlaneHeightAt(plane->plane(), c.x, c.y), atPoint = PlaneHeightAt(plane->plane(), to.x, to.y);
    // A plane may have no finite height at a point, for example when it is vertical; the text is
    // then returned as it was.
    if (!std::isfinite(atCenter) || !std::isfinite(atPoint))
        return text;
    // With a height of 250 at the centre and 270 at the new point, the delta is -20, which brings
    // the plane to 250 there.
    plane->moveHeightAboutDelta(atCenter - atPoint);
    return plane->encodeString();
}

QString Characteristic::floorPlaneDescStrAtPoint(const fw::Point& p) const
{
    return _translatableMode == Unchanged ? _floorPlaneDescStr : _translate(_floorPlaneDescStr, p);
}

QString Characteristic::ceilingPlaneDescStrAtPoint(const fw::Point& p) const
{
    return _translatableMode == Unchanged ? _ceilingPlaneDescStr : _translate(_ceilingPlaneDescStr, p);
}

QString Characteristic::logString() const
{
    return "_originalCenter=" + _originalCenter + "; _name=" + _name + "; _floorConfigID=" + _floorConfigID +
           "; _ceilingConfigID=" + _ceilingConfigID + "; _floorPlaneDescStr=" + _floorPlaneDescStr +
           "; _ceilingPlaneDescStr=" + _ceilingPlaneDescStr + "; ";
}

// Only nodes that are also node stubs count. Height and point are added together, so the two lists
// stay equally long; if fewer than three remain, the helper logs it and returns a null string.
QString Characteristic::tryToConvertCeilingPlaneDescStrFromRoomNodes(const std::vector<IRoomNode*>& nodes)
{
    std::vector<float> heights;
    std::vector<fw::Point> points;
    for (IRoomNode* n : nodes) {
        if (auto* stub = dynamic_cast<INodeStub*>(n)) {
            heights.push_back(stub->height());
            points.push_back(stub->origin());
        }
    }
    return _tryToConvertPlaneDescStrFromNodeHeights(heights, points);
}

QString Characteristic::_tryToConvertPlaneDescStrFromNodeHeights(const std::vector<float>& heights,
                                                                 const std::vector<fw::Point>& points)
{
    if (heights.size() < 3 || heights.size() != points.size()) {
        fw::logf("%s - %@ : %i, %i", "-[Characteristic _tryToConvertPlaneDescStrFromNodeHeights:points:]",
                 "invalid input (heightCount, pointCount)", int(heights.size()), int(points.size()));
        return QString();
    }
    const float h0 = heights.front();
    // Each height is compared with the first, not with its neighbour: 250, 249 and 251 pass and
    // give a level plane at 250, while 250 and 251.5 do not. A null string then means that the
    // nodes are not level, which is not logged.
    for (float h : heights)
        if (std::fabs(h - h0) > 1)
            return QString();
    return PlaneDesc::planeDescWithHeight(h0)->encodeString();
}

void Characteristic::encodeWithCoder(fw::KeyedArchiver& coder)
{
    // A null string is left out, and initWithCoder reads a missing key back as null. This keeps
    // null apart from empty, which matters for the name: a ceiling group replaces only a null one
    // by a numbered name.
    auto put = [&](const QString& v, const char* key) {
        if (!v.isNull())
            coder.encodeString(v, key);
    };
    put(_name, "_name");
    put(_floorConfigID, "_floorConfigID");
    put(_ceilingConfigID, "_ceilingConfigID");
    put(_floorPlaneDescStr, "_floorPlaneDescStr");
    put(_ceilingPlaneDescStr, "_ceilingPlaneDescStr");
    // Written even when there are no uniques, unlike the strings.
    auto uniques = fw::make<fw::Array>();
    for (const QString& u : _nodeUniquesForSCTriangle)
        uniques->addObject(fw::Value(u));
    coder.encodeObject(fw::Value(uniques.get()), "_nodeUniquesForSCTriangle");
    put(_originalCenter, "_originalCenter");
}

bool Characteristic::initWithCoder(fw::KeyedUnarchiver& coder)
{
    // Priority and mode are not read from the archive. Unchanged makes the plane getters return
    // their strings directly, so a decoded characteristic does not reach _translate.
    _priority = Decoded;
    _translatableMode = Unchanged;
    auto get = [&](const char* key) { return coder.containsValueForKey(key) ? coder.decodeStringForKey(key) : QString(); };
    _originalCenter = get("_originalCenter");
    // Cleared first because the uniques are appended; entries that are not strings are dropped.
    _nodeUniquesForSCTriangle.clear();
    if (fw::Ref<fw::Array> uniques = coder.decodeArrayForKey("_nodeUniquesForSCTriangle"))
        for (const fw::Value& v : *uniques)
            if (v.isString())
                _nodeUniquesForSCTriangle.append(v.toString());
    _name = get("_name");
    _floorConfigID = get("_floorConfigID");
    _ceilingConfigID = get("_ceilingConfigID");
    _floorPlaneDescStr = get("_floorPlaneDescStr");
    _ceilingPlaneDescStr = get("_ceilingPlaneDescStr");
    return true;
}

// ---------------------------------------------------------------------------
// The cache

void CharacteristicCache::_store(Table& table, Characteristic* c, const QString& key)
{
    // A null characteristic or key is ignored without a log entry.
    if (!c || key.isNull())
        return;
    auto it = table.find(key);
    // Only a strictly higher priority protects the present entry. At equal priority the newer one
    // replaces it, so the latest forecast for a key counts.
    if (it != table.end() && it->second->priority() > c->priority())
        return;
    table[key] = fw::Ref<Characteristic>(c);
}

namespace {
// The pointer is borrowed: the table's reference keeps the object alive, so it should not be held
// after the entry may have been replaced.
Characteristic* characteristicIn(const CharacteristicCache::Table& table, const QString& key)
{
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second.get();
}
}  // namespace

Characteristic* CharacteristicCache::ceilingCharacteristicForRoomUnique(const QString& u) const
{
    return characteristicIn(_cache, u);
}

Characteristic* CharacteristicCache::ceilingGroupCharacteristicForRoomUnique(const QString& u) const
{
    return characteristicIn(_cacheForCeilingGroups, u);
}

// Has to run before the ceiling is gone, since its name, settings, centre and unique are read
// here. The mode Unchanged means that its planes are later returned as they were.
void CharacteristicCache::ceilingWillBeDeleted(CSelectable* c)
{
    if (c)
        _store(_cache, Characteristic::characteristicOf(Characteristic::Deleted, Characteristic::Unchanged, c, true).get(),
               c->unique());
}

void CharacteristicCache::ceilingGroupWillBeDeleted(CSelectable* g)
{
    if (g)
        _store(_cacheForCeilingGroups,
               Characteristic::characteristicOf(Characteristic::Deleted, Characteristic::Unchanged, g, true).get(), g->unique());
}

// The key comes from the caller and need not be the ceiling's present unique; it can be the one a
// room will have after a change to its nodes. The mode Translated lets the planes follow to the
// new room's point.
void CharacteristicCache::forecastCharacteristicForCeiling(CSelectable* c, const QString& key)
{
    _store(_cache, Characteristic::characteristicOf(Characteristic::Forecast, Characteristic::Translated, c, true).get(), key);
}

void CharacteristicCache::forecastCharacteristicForCeilingGroup(CSelectable* g, const QString& key)
{
    _store(_cacheForCeilingGroups, Characteristic::characteristicOf(Characteristic::Forecast, Characteristic::Translated, g, true).get(),
           key);
}

void CharacteristicCache::forecastCharacteristicForSurface(fw::Object* surface, const QString& key)
{
    // Only room surfaces have characteristics.
    auto* s = dynamic_cast<CSelectable*>(surface);
    if (!s)
        return;
    // A group is a CSelectable as well, so it has to be picked out first; otherwise its entry
    // would land in the table for ceilings.
    if (dynamic_cast<CeilingGroup*>(s))
        forecastCharacteristicForCeilingGroup(s, key);
    else
        forecastCharacteristicForCeiling(s, key);
}

// Afterwards both keys refer to the same object. Unlike _store, this replaces an entry at the
// destination whatever its priority; if the source has no entry, the destination is left alone.
void CharacteristicCache::mapSourceCeilingKey(const QString& source, const QString& dest)
{
    if (Characteristic* c = characteristicIn(_cache, source))
        _cache[dest] = fw::Ref<Characteristic>(c);
}

void CharacteristicCache::mapSourceCeilingGroupKey(const QString& source, const QString& dest)
{
    if (Characteristic* c = characteristicIn(_cacheForCeilingGroups, source))
        _cacheForCeilingGroups[dest] = fw::Ref<Characteristic>(c);
}

// The cache starts empty and its entries have equal priority, so of two surfaces with the same
// unique in one list the later one is kept.
fw::Ref<CharacteristicCache> CharacteristicCache::cacheForEncoding(const std::vector<CSelectable*>& ceilings,
                                                                   const std::vector<CSelectable*>& groups)
{
    auto cache = fw::make<CharacteristicCache>();
    for (CSelectable* c : ceilings)
        _store(cache->_cache, Characteristic::characteristicOf(Characteristic::Plain, Characteristic::Unchanged, c, true).get(),
               c->unique());
    for (CSelectable* g : groups)
        _store(cache->_cacheForCeilingGroups,
               Characteristic::characteristicOf(Characteristic::Plain, Characteristic::Unchanged, g, true).get(), g->unique());
    return cache;
}

void CharacteristicCache::logCharacteristicCache() const
{
    for (const auto& [key, c] : _cache)
        fw::logf("%s - %@ : %@, %@", "-[CharacteristicCache logCharacteristicCache]", "  key,  entries", key, c->logString());
    fw::logf(" ");
}

// Written as a dictionary keyed by room unique, the form that decodedCharacteristics reads back.
void CharacteristicCache::_encodeTable(fw::KeyedArchiver& coder, const Table& table, const QString& key)
{
    auto dict = fw::make<fw::Dictionary>();
    for (const auto& [unique, c] : table)
        dict->setObject(fw::Value(static_cast<fw::Object*>(c.get())), unique);
    coder.encodeObject(fw::Value(dict.get()), key);
}

// Forecasts and entries of deleted surfaces in the cache's own tables are not written; the archive
// describes just the surfaces the floors hold now.
void CharacteristicCache::encodeWithCoder(fw::KeyedArchiver& coder)
{
    std::vector<CSelectable*> ceilings, groups;
    // Without a building both lists stay empty, so two empty tables are written and the archive
    // still has both keys.
    if (!_building)
        fw::logf("%s - %@ == NULL", "-[CharacteristicCache encodeWithCoder:]", "building");
    else
        for (const fw::Value& f : *_building->floors()) {
            Floor* floor = f.as<Floor>();
            for (const fw::Value& c : *floor->floorRefs().ceilings)
                if (auto* s = c.as<CSelectable>())
                    ceilings.push_back(s);
            for (const fw::Value& g : *floor->floorRefs().ceilingGroups)
                if (auto* s = g.as<CSelectable>())
                    groups.push_back(s);
        }
    // Has to stay alive until both tables are encoded, since they belong to it.
    const fw::Ref<CharacteristicCache> snapshot = cacheForEncoding(ceilings, groups);
    _encodeTable(coder, snapshot->_cache, "_cache");
    _encodeTable(coder, snapshot->_cacheForCeilingGroups, "_cacheForCeilingGroups");
}

namespace {
CharacteristicCache::Table decodedCharacteristics(fw::KeyedUnarchiver& coder, const char* key)
{
    CharacteristicCache::Table table;
    // A key without a dictionary gives an empty table.
    if (fw::Ref<fw::Dictionary> d = coder.decodeDictionaryWithObjectsOfClass(Characteristic::staticClass(), key))
        for (const auto& [unique, v] : d->entries())
            table[unique] = fw::Ref<Characteristic>(v.as<Characteristic>());
    return table;
}
}  // namespace

// Loading succeeds even without the main table: that is logged and the cache starts empty. When
// one table serves for both, the two maps are separate afterwards, but their entries refer to the
// same Characteristic objects, so a change to one of those would show in both.
bool CharacteristicCache::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!coder.containsValueForKey("_cache"))
        fw::logf("%s - %@ == NULL", "-[CharacteristicCache initWithCoder:]", "_cache");
    _cache = decodedCharacteristics(coder, "_cache");
    // Older documents kept one table for both.
    _cacheForCeilingGroups =
        coder.containsValueForKey("_cacheForCeilingGroups") ? decodedCharacteristics(coder, "_cacheForCeilingGroups") : _cache;
    return true;
}
