#pragma once
// One outline corner where walls meet at a node: its point, its node, and for each wall it
// belongs to whether it lies on that wall's left side.

#include "Classes/Model/INodeStub.h"
#include "Classes/Model/WNCTypes.h"

#include <QtCore/QStringList>
#include <utility>

class Node;

class Intersection : public fw::Object, public INodeStub {
    FW_OBJECT(Intersection, fw::Object)
public:
    // Not the initialiser to use: logs.
    Intersection* init();
    Intersection* initWithPoint(fw::Point point, Node* node, const QString& ceilingUnique);

    fw::Point origin() const override { return _pointValue; }
    fw::Point pointValue() const override { return _pointValue; }
    fw::Point precPoint() const { return _pointValue; }
    Node* node() const { return _node; }
    float height() const override;
    float offsetToFloor() const override;
    QString unique() const override;  // logs: not meant to be asked
    QString ceilingUnique() const { return _ceilingUnique; }

    QStringList wallUniques() const;
    bool belongsToWallUnique(const QString& wallUnique) const;
    bool leftForWall(Wall* wall) const;
    void setLeft(bool left, Wall* wall);

    QString description() const override;

private:
    fw::Point _pointValue;
    Node* _node = nullptr;  // not retained: the node owns the cache that owns the corner
    std::vector<std::pair<QString, bool>> _leftForWall;
    QString _ceilingUnique;
};
