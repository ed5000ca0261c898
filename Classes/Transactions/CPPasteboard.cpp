/*
 * Holds the copied descriptions and moves them to a landing place for a paste. The move changes
 * the held descriptions themselves, so its vector is added to _translation, and the reset applies
 * the opposite vector. A caller translates, creates items from the descriptions, then resets.
 */
#include "Classes/Transactions/CPPasteboard.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Classes/Model/GraphicsView.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(CPPasteboard, fw::Object, fw::NotArchivable)

CPDesc* CPPasteboard::lastCPDesc() const
{
    return _cpdescs->isEmpty() ? nullptr : _cpdescs->objectAtIndex(_cpdescs->count() - 1).as<CPDesc>();
}

void CPPasteboard::setCPDescs(const fw::Array& descs)
{
    // The contents are replaced inside the same array, so a caller that wants the former ones back
    // must copy the array first, as duplicateSelection does.
    _cpdescs->setArray(descs);
    _translation = fw::Point();
}

bool CPPasteboard::_containsWNCCPDescs() const
{
    for (const fw::Value& v : *_cpdescs)
        if (const CPDesc* d = v.as<CPDesc>(); d && d->isWNCSelectable())
            return true;
    return false;
}

fw::Point CPPasteboard::_desiredDestOrigin_WNC(AccessorDoc& accessor) const
{
    const fw::Rect copied = CPDesc::closeBoundsOfCPDescs(*_cpdescs, false);
    fw::Array* items = accessor.behaviour ? accessor.behaviour->ItemsInFloor() : nullptr;
    const fw::Rect built = items ? fw::Seam<ICPBuilding>::get().closeBoundsForWNCItemsInItems(*items) : fw::Rect();
    // With copied items starting at (100, 40) and built ones spanning x from 0 to 500, the
    // destination is (510, 40). On a floor without an item list the built bounds are zero and x
    // becomes 10.
    return fw::Point(built.origin.x + built.size.width + 10, copied.origin.y);
}

fw::Point CPPasteboard::_desiredDestOrigin_XML(AccessorDoc& accessor) const
{
    const fw::Rect copied = CPDesc::closeBoundsOfCPDescs(*_cpdescs, false);
    auto* view = accessor.floorView;
    if (!view)
        fw::logf("%s - %@ == NULL", "-[CPPasteboard _desiredDestOrigin_XML:]", "floorView");
    const fw::Point center = view ? view->modelCenter() : fw::Point();
    // A view centre of (500, 400) and copied bounds of 200 by 100 give (400, 350), the top-left
    // corner that centres them.
    return fw::Point(center.x - copied.size.width / 2, center.y - copied.size.height / 2);
}

fw::Point CPPasteboard::_desiredDestOrigin(AccessorDoc& accessor) const
{
    return _containsWNCCPDescs() ? _desiredDestOrigin_WNC(accessor) : _desiredDestOrigin_XML(accessor);
}

void CPPasteboard::translateToDesiredPasteLocation(AccessorDoc& accessor)
{
    const fw::Rect copied = CPDesc::closeBoundsOfCPDescs(*_cpdescs, false);
    const fw::Point dest = _desiredDestOrigin(accessor);
    const fw::Point vector(dest.x - copied.origin.x, dest.y - copied.origin.y);
    // Adding to the old value rather than replacing it means that one reset undoes several
    // translations in a row.
    _translation = fw::Point(_translation.x + vector.x, _translation.y + vector.y);
    CPDesc::translateCPDescs(*_cpdescs, vector);
}

void CPPasteboard::resetToZeroTranslation()
{
    CPDesc::translateCPDescs(*_cpdescs, fw::Point(-_translation.x, -_translation.y));
    _translation = fw::Point();
}
