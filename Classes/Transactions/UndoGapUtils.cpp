/*
 * Captures the geometry of the gaps an item influences into a dictionary, and later writes it back
 * to the gaps. The result is either handed straight to the caller or stored in an object's
 * properties, where it stays until it is read and removed. Storing must come before reading or
 * removing, since both of those log and give up when the key is absent. Restoring works on
 * whichever dictionary it is passed and does not remove the stored one.
 */
#include "Classes/Transactions/UndoGapUtils.h"

#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Gap.h"

#include "Platform/Core/Log.h"

namespace {
const char* const kInfluencedGapPositions = "influencedGapPositions";

// Null when there is no object or its "properties" value is not a dictionary; the callers treat
// both as nothing to keep or read.
fw::Dictionary* propertiesOfEditable(fw::Object* object)
{
    if (!object)
        return nullptr;
    if (auto* g = dynamic_cast<GraphicsBaseObject*>(object))
        return g->properties();
    return object->valueForKey("properties").as<fw::Dictionary>();
}

void addInfluencedGapPositions(fw::Dictionary& into, fw::Object* item)
{
    // Items that are not Selectable, null included, add nothing, so mixed lists can be passed in.
    auto* s = dynamic_cast<Selectable*>(item);
    if (!s)
        return;
    for (const fw::Ref<Selectable>& g : s->influencedGaps())
        if (auto* gap = dynamic_cast<Gap*>(g.get()))
            into.setObject(fw::Value(GapGeometrics::gapGeometricsForGap(gap)), gap->unique());
}
}  // namespace

fw::Ref<fw::Dictionary> UndoGapUtils::unkeptInfluencedGapPositions(fw::Object* item)
{
    auto positions = fw::make<fw::Dictionary>();
    addInfluencedGapPositions(*positions, item);
    return positions;
}

fw::Ref<fw::Dictionary> UndoGapUtils::unkeptInfluencedGapPositionsForNSelectables(const fw::Array& items)
{
    // One dictionary collects all items, so two walls influencing the same gap leave one entry,
    // not two.
    auto positions = fw::make<fw::Dictionary>();
    for (const fw::Value& v : items)
        addInfluencedGapPositions(*positions, v.toObject());
    return positions;
}

void UndoGapUtils::keepInfluencedGapPositions(fw::Object* item)
{
    // Keeping again replaces the whole earlier dictionary rather than merging into it. Without
    // properties nothing is stored and nothing is logged here.
    if (fw::Dictionary* properties = propertiesOfEditable(item))
        properties->setObject(fw::Value(unkeptInfluencedGapPositions(item)), kInfluencedGapPositions);
}

void UndoGapUtils::keepInfluencedGapPositionsForNSelectables(const fw::Array& items, fw::Object* editable)
{
    if (fw::Dictionary* properties = propertiesOfEditable(editable))
        properties->setObject(fw::Value(unkeptInfluencedGapPositionsForNSelectables(items)), kInfluencedGapPositions);
}

fw::Ref<fw::Dictionary> UndoGapUtils::keptInfluencedGapPositions(fw::Object* object)
{
    fw::Dictionary* properties = propertiesOfEditable(object);
    auto* kept = properties ? properties->objectForKey(kInfluencedGapPositions).as<fw::Dictionary>() : nullptr;
    if (!kept) {
        fw::logf("%s - %@ : %@", "+[UndoGapUtils keptInfluencedGapPositions:]",
                 "'influencedGapPositions' not defined in'", object ? object->className() : QString("(null)"));
        return {};
    }
    // This is the stored dictionary itself, not a copy; the reference keeps it alive if the key is
    // removed afterwards.
    return fw::Ref<fw::Dictionary>(kept);
}

void UndoGapUtils::unkeepInfluencedGapPositions(fw::Object* object)
{
    fw::Dictionary* properties = propertiesOfEditable(object);
    if (!properties || !properties->containsKey(kInfluencedGapPositions)) {
        fw::logf("%s - %@ == NULL", "+[UndoGapUtils unkeepInfluencedGapPositions:]",
                 "[properties objectForKey:@'influencedGapPositions']");
        return;
    }
    properties->removeObjectForKey(kInfluencedGapPositions);
}

void UndoGapUtils::restoreInfluencedGapPositions(const fw::Dictionary* positions, AccessorDoc& accessor, Floor* floor)
{
    // Accepts the null that keptInfluencedGapPositions returns when nothing was kept.
    if (!positions)
        return;
    auto& model = fw::Seam<IUndoEditorModel>::get();
    // A snapshot: applying a record may reach code that reads the kept dictionary.
    const std::vector<fw::Dictionary::Entry> entries = positions->entries();
    for (const auto& entry : entries) {
        auto* record = entry.second.as<GapGeometrics>();
        // Looking the gap up by unique, not by pointer, lets a gap re-created under the same
        // unique get its record; one no longer found is skipped.
        auto* gap = dynamic_cast<Gap*>(model.gapForUnique(entry.first, accessor, floor));
        if (record && gap)
            record->applyToGap(gap, accessor, floor);
    }
}

void UndoGapUtils::logInfluencedGapPositions(const fw::Dictionary& positions, const QString& message)
{
    for (const auto& entry : positions.entries())
        if (auto* record = entry.second.as<GapGeometrics>())
            fw::logf("%s - %@ : %@, %@", "+[UndoGapUtils logInfluencedGapPositions:msg:]", "   ", message,
                     record->logString());
}
