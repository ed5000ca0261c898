/*
 * Records where a gap sits and puts it back later. Gaps and walls are remembered by unique and
 * looked up again when needed, so a record still works after the objects were made anew.
 * GapGeometrics keeps origin, angle and wall, and leaves the finer details to a GapPlacement: the
 * place in the wall's list and the raw stored properties. Restoring runs in a fixed order, first
 * docking, then the list place, then the property values, because docking changes the other two.
 * The dictionary functions do the same for several gaps at once, keyed by gap unique.
 */
#include "Classes/Transactions/GapGeometrics.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <cstring>
#include <map>
#include <vector>

FW_DEFINE_CLASS(GapGeometrics, fw::Object, fw::NotArchivable)

fw::Ref<GapGeometrics> GapGeometrics::gapGeometricsForGap(Gap* gap)
{
    auto g = fw::make<GapGeometrics>();
    g->_initWithGap(gap);
    return g;
}

GapGeometrics* GapGeometrics::_initWithGap(Gap* gap)
{
    // A null gap is logged and leaves the record without uniques or placement; the caller still
    // gets an object, not null.
    if (!gap) {
        fw::logf("%s - %@ == NULL", "-[GapGeometrics _initWithGap:]", "pGap");
        return this;
    }
    _building = gap->building();
    _floorUnique = gap->floorUnique();
    _gapUnique = gap->unique();
    _origin = gap->origin();
    _angle = gap->angle();
    // Kept apart from the angle itself, because a gap that stores no "angle" must not come back
    // with one.
    _hasAngle = gap->properties()->containsKey("angle");
    _wallUnique = gap->isDockedToWall() ? gap->wall()->unique() : QString();
    _placement = GapPlacement::placementOfGap(gap);
    return this;
}

void GapGeometrics::applyToGap(Gap* gap, AccessorDoc& accessor, Floor* floor)
{
    if (!gap)
        return;
    const QString current = gap->isDockedToWall() ? gap->wall()->unique() : QString();
    // Qt treats a null and an empty string as equal, so the null state is tested separately: null
    // stands for "not docked".
    const bool same = (current.isNull() && _wallUnique.isNull()) ||
                      (!current.isNull() && !_wallUnique.isNull() && current == _wallUnique);
    if (!same && !_wallUnique.isNull()) {
        auto* wall = dynamic_cast<Wall*>(fw::Seam<IUndoEditorModel>::get().wallForUnique(_wallUnique, accessor, floor));
        if (wall)
            gap->dockToWall(wall, false, accessor.services.get());
        else
            fw::logf("%s - %@ == NULL", "-[GapGeometrics applyToGap:accessor:floor:]", "wall");
    }
    // Set after docking, which may have moved the gap.
    gap->setOrigin(_origin);
    if (_hasAngle)
        gap->setAngle(_angle);
    else if (gap->properties()->containsKey("angle"))
        gap->setValueForKeyPath(fw::Value(), "properties.angle");
    // Docking appends the gap to the wall's list and takes its free origin and size from where it
    // stands: an undo that docks it again would otherwise not give back the saved document.
    if (_placement && _placement->restoreToGap(gap, accessor))
        return;
    // Reached only when the placement was absent or refused; a successful restoreToGap has already
    // marked the gap for reload.
    if (SFMarker* marker = accessor.GetSFMarker())
        marker->AddReloadModel(gap, false);
}

void GapGeometrics::updateGapGeometrics(AccessorDoc& accessor, Floor* floor)
{
    // Looked up by unique, since the gap may be a new object by now. If it is not found, the
    // recorded values stay as they are.
    auto* gap = dynamic_cast<Gap*>(fw::Seam<IUndoEditorModel>::get().gapForUnique(_gapUnique, accessor, floor));
    if (!gap) {
        fw::logf("%s - %@ == NULL", "-[GapGeometrics updateGapGeometrics:floor:]", "gap");
        return;
    }
    _origin = gap->origin();
    _angle = gap->angle();
    _hasAngle = gap->properties()->containsKey("angle");
    _placement = GapPlacement::placementOfGap(gap);
}

void GapGeometrics::replaceOldWallUnique(const QString& oldUnique, const QString& newUnique)
{
    // Without the null test, an empty oldUnique would match an undocked record and give it a wall.
    if (!_wallUnique.isNull() && _wallUnique == oldUnique)
        _wallUnique = newUnique;
    // Both copies must change together: restoreToGap compares the placement's own wall unique with
    // the gap's wall and refuses when they differ.
    if (_placement)
        _placement->replaceWallUnique(oldUnique, newUnique);
}

QString GapGeometrics::logString() const
{
    return fw::format("'%@', %f, (%f, %f)", _wallUnique, _angle, _origin.x, _origin.y);
}

// The placement and the presence of a stored angle do not count, so two records that differ only
// in the gap's place in the wall's list are equal.
bool GapGeometrics::isEqual(const fw::Object* other) const
{
    auto* o = dynamic_cast<const GapGeometrics*>(other);
    return o && o->_gapUnique == _gapUnique && o->_floorUnique == _floorUnique && o->_origin == _origin &&
           o->_angle == _angle && o->_wallUnique == _wallUnique && o->_wallUnique.isNull() == _wallUnique.isNull();
}

// ---------------------------------------------------------------------------
// GapPlacement

FW_DEFINE_CLASS(GapPlacement, fw::Object, fw::NotArchivable)

namespace {
// The order must match the field arrays in placementOfGap and restoreToGap, which are walked by
// the same index. A new key needs an entry at the same position in all three.
const char* const kPlacementKeys[] = {"origin", "angle", "size", "independentOrigin", "independentSize"};

// Bit for bit: the change-only write takes -0 for 0, which the archive does not.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool identical(const fw::Value& a, const fw::Value& b)
{
    // Types come first, so an absent key (null) differs from a stored 0. Comparing bits also makes
    // a NaN identical to itself, which == would not.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case fw::Value::Type::Double: return sameBits(a.toDouble(), b.toDouble());
    case fw::Value::Type::Point: {
        const fw::Point p = a.toPoint(), q = b.toPoint();
        return sameBits(p.x, q.x) && sameBits(p.y, q.y);
    }
    case fw::Value::Type::Size: {
        const fw::Size p = a.toSize(), q = b.toSize();
        return sameBits(p.width, q.width) && sameBits(p.height, q.height);
    }
    default: return a == b;
    }
}
}  // namespace

// A null gap gives an empty placement, not null.
fw::Ref<GapPlacement> GapPlacement::placementOfGap(Gap* gap)
{
    auto p = fw::make<GapPlacement>();
    if (!gap)
        return p;
    if (Wall* wall = gap->wall()) {
        p->_wallUnique = wall->unique();
        p->_indexInWall = wall->gaps()->indexOfObjectIdenticalTo(fw::Value(gap));
    }
    fw::Dictionary* properties = gap->properties();
    fw::Value* fields[] = {&p->_origin, &p->_angle, &p->_size, &p->_independentOrigin, &p->_independentSize};
    // Taken raw from the dictionary: a key the gap does not store is kept as null, which
    // restoreToGap later turns into a removal.
    for (size_t i = 0; i < std::size(kPlacementKeys); ++i)
        *fields[i] = properties->objectForKey(kPlacementKeys[i]);
    return p;
}

void GapPlacement::replaceWallUnique(const QString& oldUnique, const QString& newUnique)
{
    if (!_wallUnique.isEmpty() && _wallUnique == oldUnique)
        _wallUnique = newUnique;
}

void GapPlacement::redockKeepingFreePlacement(Gap* gap, Wall* wall, AccessorServices* services)
{
    if (!gap || !wall)
        return;
    // Copied before docking, which overwrites the free origin and size in the gap's own
    // properties.
    const fw::Ref<fw::Dictionary> kept = gap->properties()->copy();
    gap->dockToWall(wall, false, services);
    restoreFreePlacement(gap, *kept);
}

void GapPlacement::restoreFreePlacement(Gap* gap, const fw::Dictionary& properties)
{
    for (const char* key : {"independentOrigin", "independentSize"}) {
        const fw::Value kept = properties.objectForKey(key);
        // A key absent from the given properties is skipped, so the value docking wrote stays;
        // restoreToGap, by contrast, removes such a key.
        if (gap && !kept.isNull())
            ObjectExt::bcPutValue(gap, kept, GraphicsBaseObject::propertyKeyPath(key));
    }
}

fw::Ref<fw::Dictionary> GapPlacement::placementsOfWallGaps(Wall* wall)
{
    auto placements = fw::make<fw::Dictionary>();
    if (wall)
        for (const fw::Value& g : *wall->gaps())
            if (auto* gap = g.as<Gap>())
                placements->setObject(fw::Value(placementOfGap(gap).get()), gap->unique());
    return placements;
}

// Reads the current state of the same gaps, in the form restorePlacements takes. Gaps that no
// longer exist are left out.
fw::Ref<fw::Dictionary> GapPlacement::placementsNow(const fw::Dictionary& placements, AccessorDoc& accessor, Floor* floor)
{
    auto now = fw::make<fw::Dictionary>();
    for (const auto& entry : placements.entries())
        if (auto* gap = dynamic_cast<Gap*>(fw::Seam<IUndoEditorModel>::get().gapForUnique(entry.first, accessor, floor)))
            now->setObject(fw::Value(placementOfGap(gap).get()), entry.first);
    return now;
}

// Works in three passes: dock every gap to its recorded wall, rebuild the affected wall lists,
// then write the property values. Values written earlier would be changed again by the docking.
void GapPlacement::restorePlacements(const fw::Dictionary& placements, AccessorDoc& accessor, Floor* floor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    AccessorServices* services = accessor.services.get();
    std::vector<std::pair<Gap*, GapPlacement*>> restored;
    // A multimap, so two gaps recorded at the same index are both kept, in the order they were
    // inserted.
    std::map<Wall*, std::multimap<qint64, Gap*>> placesInWall;
    for (const auto& entry : placements.entries()) {
        auto* gap = dynamic_cast<Gap*>(model.gapForUnique(entry.first, accessor, floor));
        auto* placement = entry.second.as<GapPlacement>();
        if (!gap || !placement)
            continue;
        // Null both for a gap recorded as undocked and for a wall that is not found; in either
        // case a docked gap is undocked below.
        auto* recorded = placement->_wallUnique.isEmpty()
            ? nullptr
            : dynamic_cast<Wall*>(model.wallForUnique(placement->_wallUnique, accessor, floor));
        if (gap->wall() != recorded) {
            if (gap->isDockedToWall())
                gap->undockFromWall(services);
            if (recorded)
                gap->dockToWall(recorded, false, services);
        }
        restored.push_back({gap, placement});
        // The wall is checked again after docking, so a gap that did not end up there is not
        // entered in its list.
        if (recorded && gap->wall() == recorded && placement->_indexInWall >= 0)
            placesInWall[recorded].insert({placement->_indexInWall, gap});
    }
    // Each wall's list in one go: moved one at a time in the dictionary's order, a gap put at an
    // earlier place after one at a later place shifts that one off its place. The gaps put back
    // take their places, the others fill the rest in their order.
    for (const auto& [wall, places] : placesInWall) {
        fw::Array* list = wall->gaps();
        std::vector<fw::Value> others;
        for (const fw::Value& v : list->values()) {
            bool placed = false;
            for (const auto& place : places)
                placed = placed || v.toObject() == static_cast<fw::Object*>(place.second);
            if (!placed)
                others.push_back(v);
        }
        auto ordered = fw::make<fw::Array>();
        auto next = places.begin();
        size_t other = 0;
        while (next != places.end() || other < others.size()) {
            // With others A, B and places X at 0, Y at 3: X goes in at count 0, A and B fill
            // counts 1 and 2, and Y follows at 3. With only A left over, Y's index is never
            // reached and it goes to the end.
            if (next != places.end() && (next->first <= ordered->count() || other == others.size()))
                ordered->addObject(fw::Value(static_cast<fw::Object*>((next++)->second)));
            else
                ordered->addObject(others[other++]);
        }
        list->setArray(*ordered);
    }
    for (const auto& [gap, placement] : restored)
        placement->restoreToGap(gap, accessor);
}

bool GapPlacement::restoreToGap(Gap* gap, AccessorDoc& accessor) const
{
    if (!gap)
        return false;
    Wall* wall = gap->wall();
    // Refuses without touching the gap when it is not at the recorded wall, so docking must come
    // first. An undocked gap matches an empty wall unique.
    if ((wall ? wall->unique() : QString()) != _wallUnique)
        return false;
    if (wall && _indexInWall >= 0) {
        fw::Array* list = wall->gaps();
        const qint64 at = list->indexOfObjectIdenticalTo(fw::Value(gap));
        // The upper bound keeps the insertion valid: in a list of three, index 2 is the largest
        // allowed, and after the removal it means appending.
        if (at != fw::Array::NotFound && at != _indexInWall && _indexInWall < list->count()) {
            // Holds the gap while it is out of the list, in case the list had the last reference.
            const fw::Ref<Gap> keep(gap);
            list->removeObjectAtIndex(at);
            list->insertObject(fw::Value(static_cast<fw::Object*>(gap)), _indexInWall);
        }
    }
    // A key the gap did not store goes again: docking writes "angle" only where the wall's angle
    // is not 0, so a gap back on a level wall would otherwise keep an "angle" of 0 it never had.
    const fw::Value* fields[] = {&_origin, &_angle, &_size, &_independentOrigin, &_independentSize};
    for (size_t i = 0; i < std::size(kPlacementKeys); ++i) {
        const fw::Value now = gap->properties()->objectForKey(kPlacementKeys[i]);
        // Only differing values are written. A recorded null against a stored angle of 0 differs
        // by type, so the key is removed.
        if (!identical(now, *fields[i]))
            gap->setValueForKeyPath(*fields[i], GraphicsBaseObject::propertyKeyPath(kPlacementKeys[i]));
    }
    // Marked even if nothing differed, since docking by the caller may already have changed the
    // gap.
    if (SFMarker* marker = accessor.GetSFMarker())
        marker->AddReloadModel(gap, false);
    return true;
}
