#include "Classes/Building/StoreyList.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/UserDefaults.h"

namespace {
QString describe(unsigned level, qint64 shownNumber)
{
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    if (level == 0)
        return bundle.localizedString("STR_GROUND_FLOOR", QString());
    // fw::format checks every conversion against its argument, so a translated format with a
    // wrong conversion prints a neutral value instead of reading memory.
    return fw::format(bundle.localizedString("STR_FLOORS_DESCRIPTION_FORMAT", QString()), shownNumber);
}

struct StoreyLists {
    StoreyList_Europe europe;
    StoreyList_USA usa;
};
StoreyLists& lists()
{
    static StoreyLists* l = new StoreyLists;
    return *l;
}
}  // namespace

QString StoreyList_Europe::MakeLevelDescription(unsigned level) const { return describe(level, qint64(level)); }

QString StoreyList_USA::MakeLevelDescription(unsigned level) const { return describe(level, qint64(level) + 1); }

IStoreyList* GetStoreyListForIndex(int index)
{
    StoreyLists& l = lists();
    return index == 0 ? static_cast<IStoreyList*>(&l.europe) : &l.usa;
}

IStoreyList* GetStoreyList()
{
    return GetStoreyListForIndex(fw::UserDefaults::standardUserDefaults().integerForKey("storeyListIndex") == 0 ? 0 : 1);
}
