// The imported model's template: the library's two import templates filled with one import's
// path, turn, mirror, sizes and material mappings, against a golden file; the mappings' order.

#include "Classes/Materials/PathFactory.h"
#include "Classes/Panels/Import/ImportMaterialMappings.h"
#include "Classes/Panels/Import/ImportXMLBuilder.h"

#include "Platform/Core/Log.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

// These tests pin down the steps by which an import's values become a model document. Material
// mappings collect refs with their names and hand them back in sorted order, and the builder
// combines them with the sizes and turns in a context to fill one of two templates. Log captures
// count the complaints about bad refs, bad indexes and unusable templates. The file reader yields
// empty bytes when a file can't be opened, so a missing golden file shows up as a text mismatch.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ImportMaterialMappings, EnumeratedByMaterialNameInInsertionOrderForEqualNames)
{
    ImportMaterialMappings m;
    // The capture has to exist before the first AddImport, since the count below includes a
    // message logged while adding.
    fw::LogCapture log;
    m.AddImport(-3, QStringLiteral("b"), QStringLiteral("B config"));
    m.AddImport(-1, QStringLiteral("a"), QStringLiteral("Z config"));
    m.AddImport(-4, QStringLiteral("c"), QStringLiteral("A config"));
    m.AddImport(-5, QStringLiteral("a"), QStringLiteral("second a"));
    // A positive ref is logged as invalid yet still stored, which is why the count below is 5 and
    // not 4.
    m.AddImport(5, QStringLiteral("Z"), QStringLiteral("upper"));
    ASSERT_EQ(m.Count(), 5);
    // Order is case-sensitive, so "Z" precedes "a"; the two "a" entries keep their insertion
    // order, -1 before -5.
    const char* names[] = {"Z", "a", "a", "b", "c"};
    const int refs[] = {5, -1, -5, -3, -4};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(m.GetValueByIndex(i));
        EXPECT_EQ(m.GetValueByIndex(i)->materialName, QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(m.GetValueByIndex(i)->ref, refs[i]) << i;
    }
    EXPECT_EQ(m.ByConfigName().front().configName, QStringLiteral("A config"));
    EXPECT_EQ(log.count(QStringLiteral("invalid ref")), 1);
    // Valid indexes are 0 to 4; one past the end and a negative one each give a null result and
    // one log message.
    EXPECT_FALSE(m.GetValueByIndex(5));
    EXPECT_FALSE(m.GetValueByIndex(-1));
    EXPECT_EQ(log.count(QStringLiteral("out of bounds")), 2);
}

TEST(ImportXMLBuilder, SizeBoundsTable)
{
    struct Case {
        double size, defaultValue, minimum, maximum;
    };
    // The rows fit a maximum of 5.5 times the size, a minimum of an eighth of it but at least 1,
    // and a default held between 1 and 100000. For 120 that gives 660, 15 and 120; for 0.4 the
    // eighth, 0.05, is raised to 1.
    for (const Case& c : {Case{1, 1, 1, 5.5}, Case{0.4, 1, 1, 2.2}, Case{120, 120, 15, 660}, Case{200000, 100000, 25000, 1100000}}) {
        const ImportXMLBuilder::SizeBounds b = ImportXMLBuilder::BoundsForSize(c.size);
        EXPECT_DOUBLE_EQ(b.defaultValue, c.defaultValue) << c.size;
        EXPECT_DOUBLE_EQ(b.minimum, c.minimum) << c.size;
        EXPECT_DOUBLE_EQ(b.maximum, c.maximum) << c.size;
    }
}

TEST(ImportXMLBuilder, LibraryTemplatesFilledAgainstGoldenFiles)
{
    const ImportXMLBuilder& builder = ImportXMLBuilder::shared();
    ImportMaterialMappings mappings;
    // Wood is added before Cloth, so insertion order and name order differ here.
    mappings.AddImport(-200002, QStringLiteral("Wood"), QStringLiteral("Chair Wood"));
    mappings.AddImport(-200001, QStringLiteral("Cloth"), QStringLiteral("Chair Cloth"));
    ImportContext context;
    // The three sizes cover an ordinary value, one below the lower limit for defaults and one
    // above the upper limit.
    context.width = 120;
    context.depth = 0.4f;
    context.height = 200000;
    context.rotX = 90;
    context.mirrorY = 1;
    struct Case {
        bool rootMaterial;
        const char* golden;
    };
    for (const Case& c : {Case{false, "ImportedChair.xml"}, Case{true, "ImportedChairWithRootMaterial.xml"}}) {
        // Only this flag changes between the passes, so both golden files reflect the same sizes,
        // turn, mirror and mappings.
        context.needsRootMaterial = c.rootMaterial;
        const fw::Ref<fw::XMLDocument> doc =
            builder.createFinalXMLDocWithName(QStringLiteral("Chair[1]"), QStringLiteral("Chair[1].DAE"), mappings, context);
        ASSERT_TRUE(doc) << c.golden;
        const QString golden = testSourceDir() + QStringLiteral("/Panels_Import/golden/") + QString::fromLatin1(c.golden);
        EXPECT_EQ(QString::fromUtf8(doc->XMLData()), QString::fromUtf8(readAll(golden))) << c.golden;
    }
    // The templates themselves are untouched by a build.
    const QByteArray before = readAll(PathFactory::shared().importTemplateWithoutMaterialRootPath());
    ImportMaterialMappings none;
    ASSERT_TRUE(builder.createFinalXMLDocWithName(QStringLiteral("X[2]"), QStringLiteral("X[2].dae"), none, {}));
    EXPECT_EQ(readAll(PathFactory::shared().importTemplateWithoutMaterialRootPath()), before);
    EXPECT_FALSE(QString::fromUtf8(builder.createFinalXMLDocWithName(QStringLiteral("X[2]"), QStringLiteral("X[2].dae"), none, {})
                                       ->XMLData())
                     .contains(QStringLiteral("<mapmaterial")));
}

TEST(ImportXMLBuilder, TemplateWithoutColladaElementGivesNoDocument)
{
    // One template parses but lacks the element, the other is empty; either choice of root
    // material must give null and log once.
    const ImportXMLBuilder builder(QByteArray("<model><attributes/></model>"), QByteArray());
    fw::LogCapture log;
    ImportMaterialMappings none;
    ImportContext withRoot;
    withRoot.needsRootMaterial = true;
    EXPECT_FALSE(builder.createFinalXMLDocWithName(QStringLiteral("A[1]"), QStringLiteral("A[1].dae"), none, withRoot));
    EXPECT_FALSE(builder.createFinalXMLDocWithName(QStringLiteral("A[1]"), QStringLiteral("A[1].dae"), none, {}));
    EXPECT_EQ(log.count(QStringLiteral("colladaXMLNode")), 2);
}

}  // namespace
