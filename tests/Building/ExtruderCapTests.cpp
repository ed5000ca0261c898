/*
 * Extrudes small profiles along a path of ten units and measures both end caps by signed area.
 * buildCaps writes a template as XML, reads it, builds the extruder into a mesh and sums up the
 * triangles that lie flat. Caps made by the polygon triangulation are then compared with those
 * made the convex way. The triangulation is reached through a seam, which the test fills before it
 * builds anything.
 */
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Templates/ModelImporter_DVT.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"
#include "Classes/Building/ConnectBuilding.h"
#include "Classes/Building/TEXNSource.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Signed areas in the (x, z) plane of the triangles lying at one height: a cap's, by its winding.
struct CapAreas {
    // Belongs to the cap at y = 0, the start of the path; the other sum takes the flat triangles
    // at y = 10.
    double first = 0;
    double last = 0;
    size_t triangles = 0;
};

CapAreas buildCaps(const QString& profile, bool concave, bool invert = false)
{
    const QString xml = QString(R"(<model><data><extruder supportConcavePolygons="%1" invert="%2"><vertices/>%3
        <path/><vertex pos="0;0;0"/><vertex pos="0;10;0"/></extruder></data></model>)")
                            .arg(concave ? "true" : "false", invert ? "true" : "false", profile);
    auto root = ModelImporter_DVT::ReadData(xml.toUtf8(), QStringLiteral("test"));
    EXPECT_TRUE(root);
    CapAreas caps;
    // EXPECT_TRUE records the failure but does not leave the function, so the null root has to be
    // handled here. The caller then sees areas of zero.
    if (!root)
        return caps;
    auto* ex = dynamic_cast<TemplateExtruderNode*>(root->GetChildren()[0].get());
    EXPECT_TRUE(ex);
    if (!ex)
        return caps;
    MeshCreator m;
    TemplateInstancingLimits limits;
    ex->Build(m, nullptr, &limits);
    const auto& v = m.Vertices();
    for (const auto& t : m.Triangles()) {
        const Vertex3f &a = v[t.a], &b = v[t.b], &c = v[t.c];
        // Side triangles join both heights, while a cap's three corners share one exactly.
        if (a.y != b.y || a.y != c.y)
            continue;  // a side
        // For (0, 0), (10, 0), (10, 10) this is (10 * 10 - 10 * 0) / 2 = 50, and -50 with two
        // corners swapped. Triangles facing different ways would cancel out in the sum.
        const double area = ((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
        (a.y == 0 ? caps.first : caps.last) += area;
        ++caps.triangles;
    }
    return caps;
}

const QString kSquare = R"(<vertex pos="0;0;0"/><vertex pos="10;0;0"/><vertex pos="10;0;10"/><vertex pos="0;0;10"/>)";
// An L of 10 x 10 with a 6 x 6 notch: 64 square units.
const QString kL = R"(<vertex pos="0;0;0"/><vertex pos="10;0;0"/><vertex pos="10;0;4"/><vertex pos="4;0;4"/>
    <vertex pos="4;0;10"/><vertex pos="0;0;10"/>)";

}  // namespace

TEST(ExtruderCaps, TheBuildingsServicesTriangulateConcaveCaps)
{
    connectBuildingServices();
    EXPECT_EQ(&fw::Seam<ITemplatePolygonTriangulation>::get(), &templatePolygonTriangulation());
}

TEST(ExtruderCaps, AConcaveCapCoversItsOutlineAndFacesAsAConvexCapDoes)
{
    // The scope puts the triangulation in place for this test alone, so it does not depend on the
    // services having been connected before.
    fw::Seam<ITemplatePolygonTriangulation>::Scope plan{&templatePolygonTriangulation()};
    fw::LogCapture log;
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        const CapAreas convex = buildCaps(kSquare, false, invert);
        const CapAreas square = buildCaps(kSquare, true, invert);
        const CapAreas l = buildCaps(kL, true, invert);
        // The two caps of each face away from one another, the concave ones as the convex ones.
        ASSERT_NE(convex.first, 0);
        EXPECT_DOUBLE_EQ(square.first, convex.first);
        EXPECT_DOUBLE_EQ(square.last, convex.last);
        // Only the size is checked here; the products below are positive when the L's cap has the
        // same sign as the convex one.
        EXPECT_DOUBLE_EQ(std::fabs(l.first), 64);
        EXPECT_DOUBLE_EQ(std::fabs(l.last), 64);
        EXPECT_GT(l.first * convex.first, 0);
        EXPECT_GT(l.last * convex.last, 0);
        // Six corners give four triangles for each of the two caps.
        EXPECT_EQ(l.triangles, 8u);
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}
