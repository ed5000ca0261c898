/*
 * Holds one corner: setLeft records, by wall unique, the side of each wall the corner lies on, and
 * the lookups scan that list. Height and floor offset are read from the node at each call, so the
 * node must still exist then. initWithPoint has to run first, as it supplies the point and the
 * node.
 */
#include "Classes/Model/Intersection.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(Intersection, fw::Object, fw::NotArchivable)

Intersection* Intersection::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Intersection init]", className());
    return this;
}

Intersection* Intersection::initWithPoint(fw::Point point, Node* node, const QString& ceilingUnique)
{
    _pointValue = point;
    _node = node;
    _ceilingUnique = ceilingUnique;
    // Room for two walls, the most that one addIntersection call of the cache records; the list
    // can still grow.
    _leftForWall.reserve(2);
    return this;
}

float Intersection::height() const { return _node ? _node->height() : 0; }
float Intersection::offsetToFloor() const { return _node ? _node->offsetToFloor() : 0; }

QString Intersection::unique() const
{
    fw::logf("%s - call forbidden! '%@'", "-[Intersection unique]", "not tested");
    return _node ? _node->unique() : QString();
}

QStringList Intersection::wallUniques() const
{
    QStringList keys;
    for (const auto& [u, left] : _leftForWall)
        keys.append(u);
    return keys;
}

bool Intersection::belongsToWallUnique(const QString& wallUnique) const
{
    for (const auto& [u, left] : _leftForWall)
        if (u == wallUnique)
            return true;
    return false;
}

// A wall without an entry gives false, just like a wall with the corner on its right; only the log
// tells the two apart, so ask belongsToWallUnique first where it matters.
bool Intersection::leftForWall(Wall* wall) const
{
    const QString u = wall ? wall->unique() : QString();
    for (const auto& [key, left] : _leftForWall)
        if (key == u)
            return left;
    QStringList entries;
    for (const auto& [key, left] : _leftForWall)
        entries.append(fw::format("%@ = %i", key, int(left)));
    fw::logf("%s - %@ : %@", "-[Intersection leftForWall:]", "_leftForWall", "{" + entries.join(", ") + "}");
    fw::logf("%s - %@ == NULL ( %@ )", "-[Intersection leftForWall:]", "flag", u);
    return false;
}

void Intersection::setLeft(bool left, Wall* wall)
{
    const QString u = wall ? wall->unique() : QString();
    if (u.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Intersection setLeft:forWall:]", "wall unique");
    } else {
        bool found = false;
        // A wall already listed has its flag replaced, so a unique occurs at most once.
        for (auto& [key, flag] : _leftForWall)
            if (key == u) {
                flag = left;
                found = true;
            }
        if (!found)
            _leftForWall.emplace_back(u, left);
    }
    // The ceiling follows the wall set last, replacing the one given to initWithPoint. This also
    // runs when the wall's unique is null and no flag was stored.
    if (wall)
        _ceilingUnique = left ? wall->leftSideCeilingUnique() : wall->rightSideCeilingUnique();
}

QString Intersection::description() const
{
    return fw::format("<Intersection {%f, %f} %@>", _pointValue.x, _pointValue.y, wallUniques().join(","));
}
