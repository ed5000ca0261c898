// The archived form of the building.
#include "Classes/Building/Building.h"
#include "Classes/Building/PlanReadingCoder.h"

#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/PropertiesArchive.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"

#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <QtCore/QScopeGuard>

void Building::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeData(PropertiesArchive::dataOfProperties(*properties_), "properties");
    auto objects = fw::make<fw::Array>();
    if (_buildingRefs->cameraRep)
        objects->addObject(_buildingRefs->cameraRep);
    coder.encodeObject(objects, "objects");
    coder.encodeObject(_floors, "_floors");
    coder.encodeObject(fw::Value(static_cast<fw::Object*>(_selectedFloor)), "_selectedFloor");
}

bool Building::initWithCoder(fw::KeyedUnarchiver& coder)
{
    static const char* const function = "-[Building(Encode) initWithCoder:]";
    // A building inside a building's archive would make itself the document's building and be
    // freed when reading ends, leaving the document with a dangling building.
    static thread_local int buildingsBeingRead = 0;
    if (buildingsBeingRead > 0) {
        coder.failWithError(QStringLiteral("a building archive holds another building"));
        return false;
    }
    ++buildingsBeingRead;
    const auto done = qScopeGuard([] { --buildingsBeingRead; });
    // The document's coder hands out the document being read, so that the floors and their items
    // know it from the start. The document takes this building only once the whole archive is read.
    IModelDocument* doc = Floor::documentBeingRead(coder);
    if (auto* reading = dynamic_cast<IPlanReadingCoder*>(&coder))
        reading->setBuildingBeingRead(this);
    _buildingPreInit(doc);
    // A document is read before its window is made; the window hands the building its plan view.
    if (GraphicsView* view = doc ? doc->floorView() : nullptr)
        setGraphicsView(view);

    // Archived values win; keys the archive lacks keep their defaults.
    properties_->addEntriesFromDictionary(*PropertiesArchive::propertiesOfData(coder.decodeDataForKey("properties")));

    const fw::Ref<fw::Array> floors = coder.decodeArrayOfObjectsOfClass(Floor::staticClass(), "_floors");
    const fw::Ref<Floor> selected = coder.decodeObjectOfClass<Floor>("_selectedFloor");
    if (coder.hasFailed())
        return false;
    if (floors) {
        // A floor listed twice would open as two floors and be deleted as both.
        QSet<const fw::Object*> listed;
        for (const fw::Value& v : *floors) {
            if (listed.contains(v.toObject())) {
                coder.failWithError(QStringLiteral("floor %1 is listed twice").arg(v.as<Floor>()->unique()));
                return false;
            }
            listed.insert(v.toObject());
        }
        _floors->addObjectsFromArray(*floors);
    }
    for (const fw::Value& v : *_floors) {
        FloorRefs& refs = v.as<Floor>()->floorRefs();
        if (!refs.building)
            refs.building = this;
    }
    // Items listed on a floor they do not name (stairs reaching it) must stand on a floor of
    // this building and be listed there too; a link anywhere else would dangle after reading.
    for (const fw::Value& v : *_floors) {
        Floor* floor = v.as<Floor>();
        for (const fw::Value& item : *floor->floorRefs().items) {
            Floor* own = item.as<Selectable>() ? item.as<Selectable>()->floor() : floor;
            if (own == floor)
                continue;
            if (!own || _floors->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(own))) == NotFound
                || own->floorInternals().furnitures->indexOfObjectIdenticalTo(item) == NotFound) {
                coder.failWithError(QStringLiteral("floor %1: a stair names a floor that does not list it").arg(floor->unique()));
                return false;
            }
        }
    }
    // The selected floor must be one of the floors; otherwise the ground floor is selected.
    if (selected && _floors->indexOfObjectIdenticalTo(selected) != NotFound) {
        _selectedFloor = selected.get();
    } else {
        if (selected)
            fw::logf("%s - %@", function, "_selectedFloor not contained in _floors");
        _selectedFloor = _floors->isEmpty() ? nullptr : _floors->firstObject().as<Floor>();
    }

    fw::Object* camera = nullptr;
    if (const fw::Ref<fw::Array> objects = coder.decodeArrayForKey("objects"))
        for (const fw::Value& v : *objects)
            if (dynamic_cast<CameraRep*>(v.toObject())) {
                camera = v.toObject();
                break;
            }
    if (!camera) {
        fw::logf("%s - %@ == NULL", "findCameraRepInItems", "result");
        fw::logf("%s - %@ == NULL", function, "newCameraRep");
        // A file without a camera would leave the 3D view without an eye: it gets a new one.
        auto make = [this](AccessorDoc& a) {
            a.SetBuilding(this);
            auto camera = fw::make<CameraRep>();
            camera->initWithAccessor(a.services.get());
            // Standing in the middle of the plan, it sees the building.
            const fw::Rect bounds = closeBoundsForBuilding(a);
            if (bounds.size.width > 0 && bounds.size.height > 0)
                camera->setCenter(fw::Point(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2));
        };
        if (AccessorDoc* current = GetCurrentAccessor()) {
            make(*current);
        } else {
            AccessorDoc loading(doc, AccessorReason::Load, true);
            make(loading);
        }
        return true;
    }
    if (AccessorDoc* current = GetCurrentAccessor()) {
        current->SetBuilding(this);
        current->CameraRepWasRecreated(camera);
    } else {
        AccessorDoc loading(doc, AccessorReason::Load, true);
        loading.SetBuilding(this);
        loading.CameraRepWasRecreated(camera);
    }
    return true;
}
