#pragma once
// The warnings the plan shows where the drawn plan has a problem: a door or window free of any
// wall, a wall of (almost) no length, two walls whose axes cross without a junction, and two
// walls that leave one node in the same direction. Each is drawn as a speech bubble with a
// warning sign and one line of text. Messages name the model by uniques (the gap message
// excepted, whose gap tells the manager when it goes), so they never keep model objects alive;
// positions are worked out anew whenever they are needed.

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

class AccessorDoc;
class AccessorFloor;
class FloorView;
class Gap;
class IFloorViewDocument;
class Wall;

// What a message is handed with a mouse event.
class MessageEvt {
public:
    MessageEvt* initWithLocalCor(const fw::Point* localCor, AccessorDoc* accessor);
    AccessorDoc* accessor() const { return _accessor; }
    const fw::Point* localCor() const { return &_localCor; }

private:
    AccessorDoc* _accessor = nullptr;
    fw::Point _localCor;
};

class IMessage {
public:
    virtual QString text() const = 0;
    // The anchor point: where the bubble's bottom-left corner sits; none when it cannot be found.
    virtual std::optional<fw::Point> hasPos(AccessorDoc& accessor) = 0;
    virtual bool isAffectedByWallUnique(const QString& wallUnique) const = 0;
    virtual bool isAffectedByDeletion(fw::Object* item) const = 0;
    // The walls the message concerns, found on the accessor's selected floor.
    virtual void affectedWalls(AccessorDoc& accessor, std::vector<Wall*>& into) = 0;
    virtual ViewRegion bounds() = 0;
    virtual ViewRegion boundsForViewFrameCheck() = 0;
    virtual void draw(AccessorDoc& accessor) = 0;
    virtual void invalidateInView() = 0;
    virtual bool belongsToFloorWithUnique(const QString& floorUnique) const = 0;

protected:
    ~IMessage() = default;
};

class MessageBase : public fw::Object, public IMessage {
    FW_OBJECT(MessageBase, fw::Object)
public:
    // Refused: every kind has its own initialiser.
    MessageBase* init();
    MessageBase* initWithText(const QString& text, const QString& floorUnique, FloorView* floorView);

    QString text() const override { return _text; }
    std::optional<fw::Point> hasPos(AccessorDoc& accessor) override;
    bool isAffectedByWallUnique(const QString&) const override { return false; }
    bool isAffectedByDeletion(fw::Object*) const override { return false; }
    void affectedWalls(AccessorDoc&, std::vector<Wall*>&) override {}
    ViewRegion bounds() override;
    ViewRegion boundsForViewFrameCheck() override;
    void draw(AccessorDoc& accessor) override;
    void invalidateInView() override;
    bool belongsToFloorWithUnique(const QString& floorUnique) const override { return _floorUnique == floorUnique; }

    bool hitByPoint(fw::Point) const { return _isHighlighted; }
    virtual void doMouseDown(MessageEvt*) {}
    virtual void doMouseUp(MessageEvt*) {}
    virtual void doMouseDragged(MessageEvt*) {}
    virtual void doMouseMoved(MessageEvt*) {}
    // The title of the correction the message offers, empty when it offers none, and the
    // correction itself (one undo step).
    virtual QString doGetTitleForAutoCorrectButton(AccessorDoc& accessor);
    virtual void doAutoCorrect(AccessorFloor& accessor);

    ViewRegion _bounds(AccessorDoc& accessor);
    const QString& floorUnique() const { return _floorUnique; }
    // The bubble's size in pixels: the text's width plus 70 by the icon's height.
    double widthTextDepending() const { return _widthTextDepending; }
    fw::Size iconSize() const { return _iconSize; }

protected:
    void _logInvalidInitializer() const;
    float _zoomFactor(AccessorDoc* accessor) const;

    IFloorViewDocument* _document = nullptr;  // not retained
    FloorView* _floorView = nullptr;          // not retained
    QString _floorUnique;
    QString _text;
    fw::TextAttributes _textAttributes;
    fw::Ref<fw::Image> _icon;
    fw::Size _iconSize;
    float _widthTextDepending = 0;
    bool _isHighlighted = false;
    bool _isPressed = false;
};

class GapWarning : public MessageBase {
    FW_OBJECT(GapWarning, MessageBase)
public:
    GapWarning* initWithGap(Gap* gap, const QString& text, const QString& floorUnique, FloorView* floorView);
    // Refused for this kind.
    GapWarning* initWithText(const QString& text, const QString& floorUnique, FloorView* floorView);
    std::optional<fw::Point> hasPos(AccessorDoc& accessor) override;
    QString doGetTitleForAutoCorrectButton(AccessorDoc&) override { return QString(); }
    void doAutoCorrect(AccessorFloor& accessor) override;
    Gap* source() const { return _source; }

private:
    Gap* _source = nullptr;  // not retained: the gap removes its message before it goes
};

class ZeroLengthWarning : public MessageBase {
    FW_OBJECT(ZeroLengthWarning, MessageBase)
public:
    ZeroLengthWarning* initWithText(const QString& text, const QString& floorUnique, FloorView* floorView,
                                    const QString& wallUnique);
    std::optional<fw::Point> hasPos(AccessorDoc& accessor) override;
    QString doGetTitleForAutoCorrectButton(AccessorDoc& accessor) override;
    void doAutoCorrect(AccessorFloor& accessor) override;
    const QString& wallUnique() const { return _wallUnique; }

private:
    QString _wallUnique;
};

class WallIntersectionWarning : public MessageBase {
    FW_OBJECT(WallIntersectionWarning, MessageBase)
public:
    // The position is not kept: it is worked out anew from the two walls.
    WallIntersectionWarning* initWithText(const QString& text, fw::Point position, const QString& floorUnique,
                                          FloorView* floorView, const QString& u1, const QString& u2);
    // Refused for this kind.
    WallIntersectionWarning* initWithText(const QString& text, const QString& floorUnique, FloorView* floorView);
    std::optional<fw::Point> hasPos(AccessorDoc& accessor) override;
    bool isAffectedByWallUnique(const QString& wallUnique) const override;
    bool isAffectedByDeletion(fw::Object* item) const override;
    void affectedWalls(AccessorDoc& accessor, std::vector<Wall*>& into) override;
    QString doGetTitleForAutoCorrectButton(AccessorDoc& accessor) override;
    void doAutoCorrect(AccessorFloor& accessor) override;
    const QString& u1() const { return _u1; }
    const QString& u2() const { return _u2; }

private:
    QString _u1, _u2;
};

class InverseParallelWarning : public MessageBase {
    FW_OBJECT(InverseParallelWarning, MessageBase)
public:
    InverseParallelWarning* initWithText(const QString& text, const QString& floorUnique, FloorView* floorView,
                                         const QString& nodeUnique);
    std::optional<fw::Point> hasPos(AccessorDoc& accessor) override;
    QString doGetTitleForAutoCorrectButton(AccessorDoc&) override { return QString(); }
    void doAutoCorrect(AccessorFloor& accessor) override;
    const QString& nodeUnique() const { return _nodeUnique; }

private:
    QString _nodeUnique;
};

// The plan's warning finders, shared by the manager's rebuild and its benchmark.
namespace PlanWarnings {
// The direction of the vector from a node to a wall's other end, in degrees in [0, 360).
float directionFromNode(fw::Point node, fw::Point otherEnd);
// Whether two directions differ by less than half a degree either way round the circle.
bool directionsFoldBack(float a, float b);

struct Crossing {
    size_t i, j;  // indexes into the wall list, i < j
    fw::Point at;
};
struct FoldBack {
    size_t i, j;
    fw::Object* node;  // the shared node
};
// While one lives, the messages find the walls of the selected floor by unique in this index
// instead of searching the floor's list (a rebuild looks up every message's walls several times).
class WallIndexScope {
public:
    explicit WallIndexScope(const std::vector<Wall*>& walls);
    ~WallIndexScope();
    WallIndexScope(const WallIndexScope&) = delete;
    WallIndexScope& operator=(const WallIndexScope&) = delete;
    static const QHash<QString, Wall*>* current();

private:
    QHash<QString, Wall*> _index;
    const QHash<QString, Wall*>* _previous;
};

// Every pair of walls whose axis sections cross, in the order of the pairs (i, j); a grid of
// cells keeps the search near the number of walls instead of its square.
std::vector<Crossing> crossingPairs(const std::vector<Wall*>& walls);
// Every pair that leaves a shared node in the same direction, cursor walls and short walls left
// out, in the order of the pairs (i, j).
std::vector<FoldBack> foldBackPairs(const std::vector<Wall*>& walls);

// The three searches' answers kept from one rebuild to the next: a pass over the walls compares
// what each one's answers read (its ends' nodes and points, its length, whether it is the cursor's),
// and only the pairs of the walls that changed, came or went are searched again, as long as the
// walls that stay keep their order. Otherwise, and when many changed, everything is searched again.
// The answers are those of the searches over every wall.
class KeptFindings {
public:
    KeptFindings();
    ~KeptFindings();
    KeptFindings(const KeptFindings&) = delete;
    KeptFindings& operator=(const KeptFindings&) = delete;
    // Brings the answers up to the walls (a floor's list, in order); with whole, searches everything.
    void update(const std::vector<Wall*>& walls, const fw::Object* dockingNode, bool whole);
    // Positions in the walls of the last update, in order.
    const std::vector<size_t>& zeroLength() const { return _zeroLength; }
    const std::vector<Crossing>& crossings() const { return _crossings; }
    const std::vector<FoldBack>& foldBacks() const { return _foldBacks; }
    // How many walls the last update searched again (all of them for a whole search).
    size_t lastSearched() const { return _searched; }
    // Every update searches everything (the rebuild's way before; the bench's baseline).
    static bool& searchesEverything();

private:
    struct State;
    std::unique_ptr<State> _state;
    std::vector<size_t> _zeroLength;
    std::vector<Crossing> _crossings;
    std::vector<FoldBack> _foldBacks;
    size_t _searched = 0;
};
}  // namespace PlanWarnings
