#pragma once
// A document with its building scene on real GL (llvmpipe under Xvfb) and a flat of walls built
// through floor accessors and the item factory, so that the walls, virtual walls and junctions
// reach the scene as the program feeds them. The material table answers test configurations of
// flat colours, one per configuration id.

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "ContainerTestSupport.h"

#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// Configurations are the addresses of entries of this table; each has one flat colour.
class Ceiling;

class ColourMaterialTable : public IMaterialTable {
public:
    ColourMaterialTable();
    void define(const QString& id, float r, float g, float b);
    MConfig* config(const QString& id) const;

    void Retain(MConfig*) override {}
    void Release(MConfig*) override {}
    QString ConfigID(MConfig* config) override;
    QString Ref(MConfig*) override { return {}; }
    QString DisplayName(MConfig*) override { return {}; }
    void RetainIn3DUse(MConfig*) override {}
    void ReleaseIn3DUse(MConfig*) override {}
    SmartPointer<Material> MaterialOf(MConfig* config) override;
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override { return reinterpret_cast<MaterialConfig*>(this); }
    MConfig* ConfigForID(MaterialConfig*, const QString& id) override { return config(id); }
    MConfig* ConfigForRef(MaterialConfig*, const QString&) override { return nullptr; }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override {}
    bool HasMaterialCache(DocumentHandle*) override { return false; }
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool) override { return 1281; }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString&) override { return {}; }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override { return false; }
    QString TranslateName(LibDataMaterialMappings*, const QString& name) override { return name; }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override { return 0; }
    bool HasMConfigIDMappings(LibDataMaterialMappings*) override { return false; }

private:
    struct Entry {
        QString id;
        SmartPointer<Material> material;
    };
    std::map<QString, std::unique_ptr<Entry>> entries;
};

class WallSceneFixture : public DocumentSceneTest {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;

    WallSceneFixture() : DocumentSceneTest(kWidth, kHeight) {}
    void SetUp() override;

    // The flat: two rooms side by side, 600 x 400 outside, parted by a wall at x = 300.
    void buildFlat();
    // A hall 600 x 400 parted at x = 300 by a virtual wall (the last wall made).
    void buildHallWithVirtualDivider();
    // The floor's ceiling holding the plan point, or null.
    Ceiling* ceilingAt(fw::Point p) const;
    // Slopes the west room's ceiling from its flat height at x = 0 to 100 cm more at x = 300, and
    // answers the flat height.
    float slopeWestCeiling(Ceiling* west);
    Node* node(AccessorFloor& a, double x, double y);
    Wall* wall(AccessorFloor& a, fw::Point from, fw::Point to, bool isVirtual = false);
    // Waits until the scene applied what the feed posted.
    void settle();

    std::vector<Wall*> walls() const;
    std::vector<Node*> nodes() const;
    WallContainer* containerOf(Wall* w) const;
    NodeContainer* containerOf(Node* n) const;

    // One frame from the eye towards the target, read back top row first (culled and counted as
    // renderFrame does).
    QImage render(const pilVector3D<float>& eye, const pilVector3D<float>& target, bool cull = true,
                  int* culled = nullptr, bool roomsFromPlanCamera = false, int* drawn = nullptr);
    // Puts the plan's camera at the plan point and height (the scene's camera is placed by render).
    void placePlanCamera(fw::Point at, float height);
    void save(const QImage& image, const char* name);

    ColourMaterialTable materials;
    fw::Seam<IMaterialTable>::Scope materialScope{&materials};
    Floor* floor = nullptr;
    std::map<std::pair<double, double>, Node*> nodeAt;
    std::vector<Wall*> made;
};

// The positions of a mesh's corners, three floats each, as written.
std::vector<float> meshPositions(ObjectNode* mesh);
// The normal of one triangle of a mesh ((b - a) x (c - a), not normalised).
pilVector3D<float> triangleNormal(const std::vector<float>& positions, size_t triangle);
