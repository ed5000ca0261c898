#pragma once
// What the user set on a room (name, floor and ceiling materials and planes, the sloped-ceiling
// triangle, which parts show in 3D), kept by room unique so that it survives the rooms being
// found again after every change and the document being saved and opened.

#include "Classes/Model/ICharacteristicCache.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>
#include <map>
#include <optional>
#include <vector>

class CSelectable;
class Building;
class IRoomNode;

class Characteristic : public fw::Object, public fw::Coding {
    FW_OBJECT(Characteristic, fw::Object)
public:
    // How strongly an entry holds in the cache.
    enum Priority {
        Plain = 0,      // fresh, or the snapshot taken for saving
        Decoded = 1,    // read from a document
        Deleted = 2,    // the room's surface was about to be deleted
        Abbreviated = 3,  // a room that shrank takes over (handed to the new ceiling only)
        Fused = 4,      // a room made of two takes over from one of them (handed over only)
        Forecast = 5,   // the room is about to gain or lose a node
    };
    // 0: plane texts move with the room; 1: returned unchanged.
    enum TranslatableMode { Translated = 0, Unchanged = 1 };

    static fw::Ref<Characteristic> characteristic(int priority, int translatableMode, const QString& originalCenter);
    static fw::Ref<Characteristic> characteristicOf(int priority, int translatableMode, CSelectable* surface, bool doCopyName);

    int priority() const { return _priority; }
    int translatableMode() const { return _translatableMode; }
    void resetTranslatableMode(int mode) { _translatableMode = mode; }
    const QString& name() const { return _name; }
    const QString& floorConfigID() const { return _floorConfigID; }
    const QString& ceilingConfigID() const { return _ceilingConfigID; }
    const QString& originalCenter() const { return _originalCenter; }
    const QStringList& nodeUniquesForSCTriangle() const { return _nodeUniquesForSCTriangle; }
    std::optional<bool> ceilingPartIsVisibleInScene() const { return _ceilingPartIsVisibleInScene; }
    std::optional<bool> floorPartIsVisibleInScene() const { return _floorPartIsVisibleInScene; }
    QString floorPlaneDescStrAtPoint(const fw::Point& point) const;
    QString ceilingPlaneDescStrAtPoint(const fw::Point& point) const;
    QString logString() const;

    // A room from a document written before sloped floors and ceilings lacks a plane text.
    bool isVersionBeforeIntroducingSCSupport() const { return _floorPlaneDescStr.isNull() || _ceilingPlaneDescStr.isNull(); }
    static QString tryToConvertFloorPlaneDescStrFromRoomNodes(const std::vector<IRoomNode*>&) { return QString(); }
    static QString tryToConvertCeilingPlaneDescStrFromRoomNodes(const std::vector<IRoomNode*>& nodes);

    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

private:
    friend struct CharacteristicTestPeer;  // the tests set a name and try the plane conversion directly
    void _setName(const QString& s) { _name = s; }
    void _setFloorConfigID(const QString& s) { _floorConfigID = s; }
    void _setCeilingConfigID(const QString& s) { _ceilingConfigID = s; }
    void _setFloorPlaneDescStr(const QString& s) { _floorPlaneDescStr = s; }
    void _setCeilingPlaneDescStr(const QString& s) { _ceilingPlaneDescStr = s; }
    void _setNodeUniquesForSCTriangle(const QStringList& u) { _nodeUniquesForSCTriangle = u; }
    void _setCeilingPartIsVisibleInScene(std::optional<bool> v) { _ceilingPartIsVisibleInScene = v; }
    void _setFloorPartIsVisibleInScene(std::optional<bool> v) { _floorPartIsVisibleInScene = v; }

    // A flat plane when every height is within 1 of the first; null otherwise.
    static QString _tryToConvertPlaneDescStrFromNodeHeights(const std::vector<float>& heights,
                                                            const std::vector<fw::Point>& points);
    QString _translate(const QString& planeText, const fw::Point& to) const;

    int _priority = Plain;
    int _translatableMode = Unchanged;
    QString _name, _floorConfigID, _ceilingConfigID, _floorPlaneDescStr, _ceilingPlaneDescStr, _originalCenter;
    QStringList _nodeUniquesForSCTriangle;
    std::optional<bool> _ceilingPartIsVisibleInScene, _floorPartIsVisibleInScene;
};

// The document's two tables of characteristics by room unique: one for ceilings, one for
// ceiling groups. An entry is replaced only by one of equal or higher priority.
class CharacteristicCache : public fw::Object, public fw::Coding, public ICharacteristicCache {
    FW_OBJECT(CharacteristicCache, fw::Object)
public:
    using Table = std::map<QString, fw::Ref<Characteristic>>;

    // The cache an accessor or the document carries, with the queries only the building makes;
    // null for none. The one place where the interface is narrowed to this class.
    static CharacteristicCache* of(ICharacteristicCache* cache) { return dynamic_cast<CharacteristicCache*>(cache); }

    // ICharacteristicCache.
    void retain() const override { fw::Object::retain(); }
    void release() const override { fw::Object::release(); }
    void mapSourceCeilingKey(const QString& source, const QString& dest) override;
    void mapSourceCeilingGroupKey(const QString& source, const QString& dest) override;
    void forecastCharacteristicForSurface(fw::Object* surface, const QString& key) override;

    // The building whose room surfaces a save snapshots (the document's building).
    void setBuilding(Building* building) { _building = building; }

    Characteristic* ceilingCharacteristicForRoomUnique(const QString& roomUnique) const;
    Characteristic* ceilingGroupCharacteristicForRoomUnique(const QString& roomUnique) const;
    void ceilingWillBeDeleted(CSelectable* ceiling);
    void ceilingGroupWillBeDeleted(CSelectable* group);
    void forecastCharacteristicForCeiling(CSelectable* ceiling, const QString& key);
    void forecastCharacteristicForCeilingGroup(CSelectable* group, const QString& key);
    // Snapshots of priority 0 of the given surfaces under their room uniques.
    static fw::Ref<CharacteristicCache> cacheForEncoding(const std::vector<CSelectable*>& ceilings,
                                                         const std::vector<CSelectable*>& groups);
    const Table& cache() const { return _cache; }
    const Table& cacheForCeilingGroups() const { return _cacheForCeilingGroups; }
    void logCharacteristicCache() const;

    // Saving writes only the rooms that exist (snapshots of the building's surfaces).
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

private:
    friend struct CharacteristicTestPeer;  // the tests fill a table directly
    void _internalSetCeilingCharacteristic(Characteristic* c, const QString& key) { _store(_cache, c, key); }
    void _internalSetCeilingGroupCharacteristic(Characteristic* c, const QString& key) { _store(_cacheForCeilingGroups, c, key); }
    static void _store(Table& table, Characteristic* c, const QString& key);
    static void _encodeTable(fw::KeyedArchiver& coder, const Table& table, const QString& key);

    Building* _building = nullptr;  // not retained
    Table _cache, _cacheForCeilingGroups;
};

class Floor;
// The characteristic cache of the floor's document; null without one.
CharacteristicCache* CharacteristicCacheOf(Floor* floor);
