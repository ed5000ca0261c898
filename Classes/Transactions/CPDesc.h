#pragma once
// What copy, paste, cross-floor moves and the undo commands that bring deleted items back keep of
// a plan item: its class, unique and floor, a copy of its properties, the links its class adds
// (custom information) and its bounds. Items are made again from descriptions, never kept.

#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class Building;
class Floor;
class Selectable;

class CPDesc : public fw::Object, public ICPDesc {
    FW_OBJECT(CPDesc, fw::Object)
public:
    // The keys a drag leaves on an item for its undo; a description never carries them.
    static const char* const TransientDragKeys[4];

    CPDesc* init();  // not to be used: an empty description
    CPDesc* initWithSelectable(Selectable* item, Floor* floor);
    CPDesc* initWithTemplate(const CPDesc* other);  // an independent deep copy
    static fw::Ref<CPDesc> cpdescWithSelectable(Selectable* item, Floor* floor);
    static fw::Ref<CPDesc> cpdescWithTemplate(const CPDesc* other);

    const fw::Class* srcClass() const { return _classType; }
    QString srcClassName() const;
    bool srcIsKindOfClass(const fw::Class& cls) const;
    template <class T> bool srcIsKindOf() const { return srcIsKindOfClass(T::staticClass()); }

    const QString& unique() const { return _unique; }
    const QString& floorUnique() const { return _floorUnique; }
    const QString& sourceFloorUnique() const { return _sourceFloorUnique; }
    fw::Dictionary* properties() const { return _properties.get(); }
    fw::Dictionary* customInfo() override { return _customInfo.get(); }
    fw::Dictionary* customInfo() const { return _customInfo.get(); }
    fw::Rect closeBounds() const { return _closeBounds; }
    bool isWNCSelectable() const { return _isWNCSelectable; }
    bool isXMLSelectable() const { return _isXMLSelectable; }

    void setUnique(const QString& unique) { _unique = unique; }
    void setFloorUnique(const QString& unique) { _floorUnique = unique; }
    void setProperty(const fw::Value& value, const QString& key) { _properties->setObject(value, key); }

    // Moves "origin" and the bounds; a description without "origin" moves only its bounds.
    void translateAboutVector(fw::Point vector);
    // Retargets to the floor above or below the floor unique; kept when there is none.
    void moveFloorUniqueToHigherFloor(Building* building);
    void moveFloorUniqueToLowerFloor(Building* building);

    // The union of the close bounds of the descriptions (of walls, nodes and room surfaces only
    // when wncOnly); the zero rectangle when none counts.
    static fw::Rect closeBoundsOfCPDescs(const fw::Array& descs, bool wncOnly);
    static void translateCPDescs(const fw::Array& descs, fw::Point vector);

    QString description() const override;

private:
    const fw::Class* _classType = nullptr;  // not retained
    bool _isWNCSelectable = false;
    bool _isXMLSelectable = false;
    QString _unique;
    QString _floorUnique;
    fw::Ref<fw::Dictionary> _properties = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> _customInfo = fw::make<fw::Dictionary>();
    QString _sourceFloorUnique;
    fw::Rect _closeBounds;
};

// The plan classes' factory of descriptions (ICPDescFactory), installed at start-up.
struct ICPDescFactory;
ICPDescFactory& transactionsCPDescFactory();
