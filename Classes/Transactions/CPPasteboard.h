#pragma once
// The document's own clipboard: the descriptions of the last copy, and the vector by which a
// paste moves them for the time of the paste. The system clipboard never holds plan items.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class AccessorDoc;
class CPDesc;

class CPPasteboard : public fw::Object {
    FW_OBJECT(CPPasteboard, fw::Object)
public:
    CPPasteboard* init() { return this; }

    fw::Array* cpdescs() const { return _cpdescs.get(); }
    qint64 cpdescCount() const { return _cpdescs->count(); }
    CPDesc* lastCPDesc() const;
    fw::Point translation() const { return _translation; }

    // Holds these descriptions (the same objects) at zero translation.
    void setCPDescs(const fw::Array& descs);
    // A wall structure lands 10 to the right of everything built on the floor, at its own height
    // in the plan; library items alone land centred in the view.
    void translateToDesiredPasteLocation(AccessorDoc& accessor);
    void resetToZeroTranslation();

private:
    bool _containsWNCCPDescs() const;
    fw::Point _desiredDestOrigin(AccessorDoc& accessor) const;
    fw::Point _desiredDestOrigin_WNC(AccessorDoc& accessor) const;
    fw::Point _desiredDestOrigin_XML(AccessorDoc& accessor) const;

    fw::Ref<fw::Array> _cpdescs = fw::make<fw::Array>();
    fw::Point _translation;
};
