#pragma once
// The flat of WallSceneFixture on the ground floor with a second storey of one room over it,
// furnished by the derived fixture between the two, and the library's materials as flat colours.

#include "WallSceneFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Model/Furniture.h"

#include <QtGui/QColor>

// The library's materials by their reference, each a flat colour of its own.
class LibraryColourTable : public ColourMaterialTable {
public:
    LibraryColourTable();
    MConfig* ConfigForRef(MaterialConfig*, const QString& ref) override { return config(ref.isEmpty() ? "-80" : ref); }
};

class TwoStoreyFlatFixture : public WallSceneFixture {
protected:
    void SetUp() override;
    // Places the ground floor's items, after its walls and before the upper storey.
    virtual void furnish(AccessorFloor& a) = 0;

    Furniture* furniture(AccessorFloor& a, const char* path, fw::Point at, bool stair = false);
    Node* upperNode(AccessorFloor& a, fw::Point p);

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    Floor* upper = nullptr;
    std::vector<Wall*> upperWalls;
    std::vector<std::pair<std::pair<double, double>, Node*>> upperNodes;
};

// The floor's rooms and their groups, as its accessor lists them.
std::vector<Ceiling*> ceilingsOf(Floor* f);
std::vector<CeilingGroup*> groupsOf(Floor* f);
CeilingContainer_Floor* floorSide(Ceiling* c);
CeilingContainer_Ceiling* ceilingSide(Ceiling* c);
// Mesh nodes below the node that hold vertices.
int meshCount(ObjectNode* node);
// The name of the first named material node below the node (not a "." part), empty when none.
QString firstMaterialName(ObjectNode* node);
// Pixels within a small distance of the colour.
int pixelsNear(const QImage& image, QColor colour, int tolerance = 40);
