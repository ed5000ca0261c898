#pragma once
// The corrections a plan warning can offer: a zero-length wall with a loose end is deleted, two
// crossing walls are split into pieces that meet in a node at the crossing. Each correction is
// one undo step.

#include <QtCore/QString>

class AccessorDoc;
class AccessorFloor;

class AutoCorrectHandler {
public:
    static bool canAutoCorrectZeroLengthWall(AccessorDoc& accessor, const QString& wallUnique);
    static void autoCorrectZeroLengthWall(AccessorFloor& accessor, const QString& wallUnique);
    static bool canAutoCorrectIntersection(AccessorDoc& accessor, const QString& u1, const QString& u2);
    static void autoCorrectIntersection(AccessorFloor& accessor, const QString& u1, const QString& u2);

private:
    // Whether the wall has an end that no other wall shares.
    static bool _hasSingleNodes(AccessorDoc& accessor, const QString& wallUnique);
};
