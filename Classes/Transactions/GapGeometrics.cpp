#include "Classes/Transactions/GapGeometrics.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(GapGeometrics, fw::Object, fw::NotArchivable)

fw::Ref<GapGeometrics> GapGeometrics::gapGeometricsForGap(Gap* gap)
{
    auto g = fw::make<GapGeometrics>();
    g->_initWithGap(gap);
    return g;
}

GapGeometrics* GapGeometrics::_initWithGap(Gap* gap)
{
    if (!gap) {
        fw::logf("%s - %@ == NULL", "-[GapGeometrics _initWithGap:]", "pGap");
        return this;
    }
    _building = gap->building();
    _floorUnique = gap->floorUnique();
    _gapUnique = gap->unique();
    _origin = gap->origin();
    _angle = gap->angle();
    _wallUnique = gap->isDockedToWall() ? gap->wall()->unique() : QString();
    return this;
}

void GapGeometrics::applyToGap(Gap* gap, AccessorDoc& accessor, Floor* floor)
{
    if (!gap)
        return;
    const QString current = gap->isDockedToWall() ? gap->wall()->unique() : QString();
    const bool same = (current.isNull() && _wallUnique.isNull()) ||
                      (!current.isNull() && !_wallUnique.isNull() && current == _wallUnique);
    if (!same && !_wallUnique.isNull()) {
        auto* wall = dynamic_cast<Wall*>(fw::Seam<IUndoEditorModel>::get().wallForUnique(_wallUnique, accessor, floor));
        if (wall)
            gap->dockToWall(wall, false, accessor.services.get());
        else
            fw::logf("%s - %@ == NULL", "-[GapGeometrics applyToGap:accessor:floor:]", "wall");
    }
    gap->setOrigin(_origin);
    gap->setAngle(_angle);
    if (SFMarker* marker = accessor.GetSFMarker())
        marker->AddReloadModel(gap, false);
}

void GapGeometrics::updateGapGeometrics(AccessorDoc& accessor, Floor* floor)
{
    auto* gap = dynamic_cast<Gap*>(fw::Seam<IUndoEditorModel>::get().gapForUnique(_gapUnique, accessor, floor));
    if (!gap) {
        fw::logf("%s - %@ == NULL", "-[GapGeometrics updateGapGeometrics:floor:]", "gap");
        return;
    }
    _origin = gap->origin();
    _angle = gap->angle();
}

void GapGeometrics::replaceOldWallUnique(const QString& oldUnique, const QString& newUnique)
{
    if (!_wallUnique.isNull() && _wallUnique == oldUnique)
        _wallUnique = newUnique;
}

QString GapGeometrics::logString() const
{
    return fw::format("'%@', %f, (%f, %f)", _wallUnique, _angle, _origin.x, _origin.y);
}

bool GapGeometrics::isEqual(const fw::Object* other) const
{
    auto* o = dynamic_cast<const GapGeometrics*>(other);
    return o && o->_gapUnique == _gapUnique && o->_floorUnique == _floorUnique && o->_origin == _origin &&
           o->_angle == _angle && o->_wallUnique == _wallUnique && o->_wallUnique.isNull() == _wallUnique.isNull();
}
