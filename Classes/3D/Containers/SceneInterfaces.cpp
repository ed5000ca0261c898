/*
 * Supplies the fallback library drop, which logs the call and creates nothing; Scene then treats
 * the null item as no drop at all.
 */
#include "Classes/3D/Containers/SceneInterfaces.h"

namespace {
class AbsentLibraryDrop : public ILibraryDrop {
public:
    fw::Object* createFromLibData(fw::Object*, DocumentHandle*, double, double, AccessorFloor&) override
    {
        fw::logMissing("+[LibDragAndDropManager createFromLibData:inDocument:atPos:accessor:]");
        return nullptr;
    }
};
}  // namespace

ILibraryDrop& ILibraryDrop::absent()
{
    static AbsentLibraryDrop instance;
    return instance;
}

FW_SEAM_NAME(ILibraryDrop);
