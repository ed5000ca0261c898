/*
 * Supplies two filters as shared instances, created on first use and not deleted here, and the
 * test for stack underlays.
 */
#include "Classes/Building/FCondition.h"
#include "Classes/Model/XMLSelectable.h"

#include "Classes/Transactions/PlanItem.h"

AcceptEverythingFCondition* AcceptEverythingFCondition::Instance()
{
    static AcceptEverythingFCondition* instance = new AcceptEverythingFCondition;
    return instance;
}

ExcludeFCondition* ExcludeFCondition::Instance(fw::Object* item)
{
    static ExcludeFCondition* instance = new ExcludeFCondition;
    instance->excluded = item;
    return instance;
}

bool FConditionIsStackUnderlay::AcceptSelectable(fw::Object* item)
{
    auto* xml = dynamic_cast<XMLSelectable*>(item);
    // A null item or one of another type fails the cast and is refused before any call on it.
    return xml && xml->doGetCanBeStackUnderlay() && xml->rootContainer() != nullptr;
}
