#pragma once
// Lets pasted rooms inherit what the user set on the copied rooms: every copied room's key is
// mapped, in the clipboard's characteristic cache, to the key the pasted room will have.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <QtCore/QSet>
#include <QtCore/QString>

class AccessorDoc;
class ICharacteristicCache;

class CPCharacteristicManager {
public:
    // descs: what was pasted; uniqueToNodeMapping: described node unique -> new node.
    static void translateCharacteristics(const fw::Array& descs, const fw::Dictionary& uniqueToNodeMapping,
                                         ICharacteristicCache* characteristicCache, AccessorDoc& accessor);

protected:
    static QSet<QString> _collectSrcNodeUniques(const fw::Array& descs);
    // The room surfaces whose room's nodes all have uniques in the set.
    static fw::Ref<fw::Array> _collectCSelectablesBySrcNodes(const QSet<QString>& nodeUniques,
                                                             const fw::Array& sourceCSelectables);
    static QString _forecastedKeyForCSelectable(fw::Object* surface, const fw::Dictionary& uniqueToNodeMapping);
};
