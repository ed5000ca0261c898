#pragma once
// What template objects (doors, windows, furniture, stairs) need of higher subsystems: the
// model templates their properties come from, the document's material table, the plan
// editor's gap assistants (snap manager, undocked warnings, undo of moves) and the scene side
// of a gap. Each is a seam installed at the composition root; the absent defaults log once.

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Base/FlapNodeProperties.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

namespace fw {
class KeyedArchiver;
class KeyedUnarchiver;
}

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class AccessorServices;
class Building;
class Floor;
class Gap;
class GraphicsLayer;
class Wall;
class XMLSelectable;

// What template objects and gaps read of their floor and building (provided by the building):
// the floor's room maps (null until the room code made them), its document's zoom and gap
// counter, its stacking height, heights at a point, and the floor and building while reading.
struct ITemplateObjectFloors {
    virtual ~ITemplateObjectFloors() = default;
    enum class RoomMap { itemToCGID, gapToDaylight };
    virtual fw::Object* roomMap(Floor* floor, RoomMap which) = 0;
    virtual float documentZoomFactor(Floor* floor) = 0;
    virtual QString nextGapUnique(Floor* floor) = 0;
    virtual float stackHeightStart(Floor* floor) = 0;
    virtual float baseHeightAtPoint(fw::Point point, const fw::Dictionary* properties, Floor* floor,
                                    AccessorServices* accessor) = 0;
    virtual float floorPlaneHeightAtPoint(fw::Point point, Floor* floor, AccessorServices* accessor) = 0;
    // The building as the graphics layer of its plan objects.
    virtual GraphicsLayer* buildingLayer(Building* building) = 0;
    virtual void encodeFloor(fw::KeyedArchiver& coder, Floor* floor, const QString& key) = 0;
    virtual Floor* decodeFloor(fw::KeyedUnarchiver& coder, const QString& key) = 0;
    virtual Building* buildingWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) = 0;
    virtual DocumentHandle* documentWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) = 0;
    static ITemplateObjectFloors& absent();
};

// The three dictionaries a template object reads of its template: the editor entries (element
// name → attributes), the attribute records (name → {"name", "min", "max", "defaultvalue" and,
// when given, "editor", "enumgroup", "unique"}) and the attribute names in template order.
struct XMLTemplateDesc {
    fw::Ref<fw::Dictionary> editorDictionary = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> attributeDictionary = fw::make<fw::Dictionary>();
    QStringList sortedAttributeKeys;
};

// The model templates (provided by the building over the template reader).
struct IXMLTemplates {
    virtual ~IXMLTemplates() = default;
    // False when the path names no readable template.
    virtual bool templateForPath(const QString& incompletePath, DocumentHandle* document, XMLTemplateDesc& out) = 0;
    // The flaps of the model with the item's properties as its variables; empty when none.
    virtual std::vector<FlapNodeProperties> flapsForPath(const QString& incompletePath, const fw::Dictionary& properties,
                                                         DocumentHandle* document) = 0;
    static IXMLTemplates& absent();
};

// The document's material table.
struct ITemplateMaterials {
    virtual ~ITemplateMaterials() = default;
    // The id of the configuration whose reference is ref (the table's fallback when none).
    virtual QString configIDForRef(DocumentHandle* document, const QString& ref) = 0;
    // Whether the configuration is transparent; nothing when the table has no such id.
    virtual std::optional<bool> isTransparent(DocumentHandle* document, const QString& configID) = 0;
    // The building's brick material id ("properties.mconfig_id_brickTexture").
    virtual QString brickConfigID(DocumentHandle* document) = 0;
    static ITemplateMaterials& absent();
};

// The plan editor's assistants of gaps: the gap snap manager, the message manager's undocked
// warnings, the floor view's invalidation and the undo of moves and resizes.
// The plan editor's snapping of a single dragged gap.
struct IGapSnapping {
    virtual ~IGapSnapping() = default;
    // One drag step of a single selected gap (undock, slide, dock or grid rule).
    virtual void tryMoveGap(Gap* gap, fw::Point to, AccessorServices* accessor) = 0;
    virtual void beginDragOrigin(fw::Point origin, Gap* sender, AccessorServices* accessor) = 0;
    virtual void endDragOrigin(fw::Point origin, Gap* sender, AccessorServices* accessor) = 0;
    static IGapSnapping& absent();
};

struct IGapEditing {
    virtual ~IGapEditing() = default;
    virtual void addUndockedWarning(Gap* gap, AccessorServices* accessor) = 0;
    virtual void removeUndockedWarning(Gap* gap, AccessorServices* accessor) = 0;
    // The plan rectangle of the gap's warning; nothing when it has none.
    virtual std::optional<fw::Rect> undockedWarningRect(Gap* gap, AccessorServices* accessor) = 0;
    virtual void invalidateModelBounds(fw::Rect bounds, AccessorServices* accessor) = 0;
    // Keeps the wall the gap stands in when its drag begins, for the undo of the move.
    virtual void keepWallAtBeginMoveGap(Gap* gap, AccessorServices* accessor) = 0;
    // Registers the undo of the move and forgets the kept wall.
    virtual void prepareUndoMoveGap(Gap* gap, AccessorServices* accessor) = 0;
    virtual void prepareUndoResize(XMLSelectable* item, AccessorServices* accessor) = 0;
    static IGapEditing& absent();
};

// The scene side of template objects and gaps: the container of the model, its transform, its
// place under the scene root or as a stencil in its wall's container, and the window light.
struct ITemplateObjectScene {
    virtual ~ITemplateObjectScene() = default;
    // Makes or updates the item's model container; null when the model cannot be instanced.
    virtual void* updateContainer(void* container, XMLSelectable* item, AccessorServices* accessor) = 0;
    virtual void deleteContainer(void* container, AccessorServices* accessor) = 0;
    // The container's room id as the item-to-room-id map forecasts it for the item.
    virtual void updateRoomId(void* /*container*/, XMLSelectable* /*item*/, AccessorServices* /*accessor*/) {}
    // Column-major 4 × 4.
    virtual void setTransform(void* container, const float transform[16], AccessorServices* accessor) = 0;
    virtual void insertUnderRoot(void* container, AccessorServices* accessor) = 0;
    virtual void insertAsStencil(void* container, void* wallLineContainer, AccessorServices* accessor) = 0;
    virtual void setIntProperty(void* node, const QString& name, int value, AccessorServices* accessor) = 0;
    virtual void setMaterial(void* container, const QString& nodeName, const QString& configID,
                             AccessorServices* accessor) = 0;
    virtual void invalidateMeshOctrees(AccessorServices* accessor) = 0;
    virtual void invalidateAllLighting(AccessorServices* accessor) = 0;
    // A window light (direction id, width and height of the opening); null when none is made.
    virtual void* makeWindowLight(int windowId, float width, float height, AccessorServices* accessor) = 0;
    // Puts the light into the scene: only a light made into the scene is ever deleted from it.
    virtual void insertWindowLight(void* light, AccessorServices* accessor) = 0;
    // The light's place, luminance and room from its configuration (a window-light configuration
    // wrap); a light in the scene is changed through scene messages.
    virtual void applyWindowLightConfig(void* light, fw::Object* configWrap, bool inScene, AccessorServices* accessor) = 0;
    virtual void deleteWindowLight(void* light, bool inScene, AccessorServices* accessor) = 0;
    // The document's sunlight intensity mode.
    virtual int sunlightIntensityMode(AccessorServices* accessor) = 0;
    static ITemplateObjectScene& absent();
};
