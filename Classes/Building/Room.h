#pragma once
// One closed cycle of a floor's nodes with the walls between them. Rooms are found again
// from the walls after every change and never stored; the unique (the node uniques sorted
// as strings, each followed by ";") matches them across updates.

#include "Classes/Base/PlanPolygon.h"
#include "Classes/Model/IPlanRoom.h"
#include "Classes/Model/RoomGraph.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Archive/Coding.h"
#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <map>
#include <vector>

class Room;

class RoomChangeListener {
public:
    virtual void nodeWasAdded(IRoomNode* node, Room* room) = 0;
    virtual void nodeWasRemoved(IRoomNode* node, Room* room) = 0;

protected:
    ~RoomChangeListener() = default;
};

class Room : public fw::Object, public fw::Coding, public IPlanRoom {
    FW_OBJECT(Room, fw::Object)
public:
    static fw::Ref<Room> roomWithNodes(const std::vector<IRoomNode*>& nodes);
    static fw::Ref<Room> roomWithRoom(const Room* room);

    void init();  // not meant to be used
    void initWithNodes(const std::vector<IRoomNode*>& nodes);
    void initWithRoom(const Room* room);
    ~Room() override;

    const std::vector<RoomNodeRef>& nodes() const override { return _nodes; }
    const QString& unique() const override { return _unique; }
    // Whether two of the nodes have the same unique (a cycle that passes a node twice).
    bool repeatsNodeUnique() const { return _repeatsNodeUnique; }
    const std::vector<RoomWallRef>& walls() override;
    void setChangeListener(RoomChangeListener* listener) { _changeListener = listener; }
    RoomChangeListener* changeListener() const { return _changeListener; }

    void addNode(IRoomNode* node, IRoomNode* betweenNode, IRoomNode* andNode);
    void deleteNode(IRoomNode* node);

    bool containsNode(const IRoomNode* node) const override;
    bool containsNodeUnique(const QString& unique) const override;
    bool containsNodeUniques(const QStringList& uniques) const;
    bool containsWall(const IRoomWall* wall) const override;
    size_t nodeCount() const override { return _nodes.size(); }
    void buildUnique() override;
    bool containsWallUnique(const QString& unique);
    bool containsVirtualWalls();
    bool roomCompare(Room* room);
    bool isAbbreviationOfRoom(Room* room);
    bool isFusionOfRoom(Room* room1, Room* andRoom);

    // The closed outline through the nodes' points; empty for fewer than 3 nodes.
    fw::Ref<fw::BezierPath> path() const;
    // The same outline for containment tests (points on it are outside), with the same log lines.
    PlanPolygon outline() const;
    void prepareDelete();

    static QString buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes);
    static QString buildUniqueWithNodeUniques(const QStringList& uniques);
    static QString buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes, IRoomNode* andNode);
    static QString buildUniqueWithNodes_excludingNode(const std::vector<IRoomNode*>& nodes, IRoomNode* excludingNode);
    static QString buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes, const QString& andNodeUnique);
    static QString buildUniqueWithNodes_excludingNodeUnique(const std::vector<IRoomNode*>& nodes, const QString& excludingNodeUnique);
    static Room* biggerRoomOfRoom1(Room* room1, Room* andRoom2);

    // Changes whenever some room's nodes change: an index of surfaces by node (ModelQuery) holds
    // while this and its list's stamp do (a surface keeps its room for its whole life).
    static quint64 topologyStamp();

    // Rooms are generated from the walls after loading: encoding logs and writes nothing,
    // decoding logs and gives a room without nodes.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

    std::vector<IRoomNode*> nodeList() const;

private:
    void _buildWalls();
    std::vector<fw::Point> _points() const;
    void _nodesDidChange();
    // Whether the wall is one of the given walls (the same object).
    static bool _isWallOf(const IRoomWall* wall, const std::vector<RoomWallRef>& walls);

    std::vector<RoomNodeRef> _nodes;
    std::vector<RoomWallRef> _walls;
    bool _wallsBuilt = false;
    QString _unique;
    bool _repeatsNodeUnique = false;
    RoomChangeListener* _changeListener = nullptr;  // not retained
};

// Rooms by unique, in unique order.
using RoomDictionary = std::map<QString, fw::Ref<Room>>;
