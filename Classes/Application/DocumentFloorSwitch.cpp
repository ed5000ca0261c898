/*
 * Answers a floor switch from the document's building, naming floors by their unique string.
 * Without a document or building the list and selection are empty and a choice has no effect.
 */
#include "Classes/Application/DocumentFloorSwitch.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"

fw::Object* DocumentFloorSwitch::building() { return _document ? _document->building() : nullptr; }

// Entries keep the order of the building's floors; a value that is not a Floor is skipped.
std::vector<FloorSwitchEntry> DocumentFloorSwitch::floors()
{
    std::vector<FloorSwitchEntry> list;
    if (Building* b = _document ? _document->building() : nullptr)
        for (const fw::Value& v : *b->floors())
            if (auto* f = v.as<Floor>())
                list.push_back({f->unique(), f->levelDescriptionAndName()});
    return list;
}

QString DocumentFloorSwitch::selectedFloorUnique()
{
    Building* b = _document ? _document->building() : nullptr;
    return b && b->selectedFloor() ? b->selectedFloor()->unique() : QString();
}

void DocumentFloorSwitch::selectFloorWithUnique(const QString& unique, AccessorServices*)
{
    if (Building* b = _document ? _document->building() : nullptr)
        b->selectFloorWithUnique(unique);
}
