// The shipped model library: every template reads and instances cleanly at its default, smallest
// and largest sizes and fills the box its width, height and depth give; the definition files
// parse and name only models, groups and composites that exist; every model has its name.

#include "LibraryTestTable.h"
#include "MaterialsFixture.h"
#include "tests/support/TestPaths.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateControlNodes.h"
#include "Classes/Base/FilePathFolders.h"
#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString modelsFolder() { return fw::Bundle::mainBundle().resourcePath() + "/Models"; }

// Every template file of the library as its incomplete path.
QStringList shippedTemplates()
{
    QStringList out;
    QDirIterator it(modelsFolder(), {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(modelsFolder()).relativeFilePath(it.next());
        // A file lying directly in the models folder has no slash in its relative path and is left
        // out, as is anything under the two named folders. "Doors/A.xml" becomes
        // "Models:Doors/A.xml", the form the definition files are compared in.
        if (!rel.startsWith("XMLGlobal/") && !rel.startsWith("Textures/") && rel.contains('/'))
            out << "Models:" + rel;
    }
    // QDirIterator promises no order; sorting keeps the order of the checks the same on each
    // machine.
    out.sort();
    return out;
}

// Log lines that tell of a fault; a seam not connected yet is none of the template's.
QStringList faults(const fw::LogCapture& log)
{
    // Any line without that exact ending counts, whatever its level, so a template that merely
    // logs a remark fails too.
    QStringList out;
    for (const QString& l : log.lines())
        if (!l.endsWith(" - not connected"))
            out << l;
    return out;
}

// Visits a node before its children. The links are read after f has returned, so f must not delete
// or move the nodes it is given.
void forEachNode(ObjectNode* n, const std::function<void(ObjectNode*)>& f)
{
    f(n);
    for (ObjectNode* c = n->GetSubNodes().GetFirst(); c; c = c->GetNext())
        forEachNode(c, f);
}

// The application's library, and a document whose material table the templates' material nodes use.
class ShippedLibrary : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        table()->initiallySyncWithFile();
        materials = std::make_unique<LibraryTestTable>(table());
        scope = std::make_unique<fw::Seam<IMaterialTable>::Scope>(materials.get());
        log.clear();
    }
    void TearDown() override
    {
        // Instances let go of their materials on the main thread: while the stand-in still answers.
        fw::RunLoop::main().runDue();
        scope.reset();
        MaterialsFixture::TearDown();
    }
    std::unique_ptr<LibraryTestTable> materials;
    // Holds a raw pointer to materials, so it is declared after it: members are destroyed in
    // reverse order and the scope goes first.
    std::unique_ptr<fw::Seam<IMaterialTable>::Scope> scope;
    // GoogleTest builds a new fixture object for each test, so each one starts with a manager of
    // its own.
    ModelManager manager;
};

}  // namespace

TEST_F(ShippedLibrary, EveryTemplateInstancesCleanlyAndFillsItsBox)
{
    const QStringList templates = shippedTemplates();
    // Guards against a wrong or empty folder, with which the loop would pass without checking a
    // thing.
    ASSERT_GE(templates.size(), 50);
    for (const QString& path : templates) {
        SCOPED_TRACE(path.toStdString());
        // Cleared for each template, so the check at the end of the round reports only lines that
        // belong to the path in the trace.
        log.clear();
        TemplateObjectRootNode* root = manager.GetTemplateRootNode(path, nullptr);
        ASSERT_NE(root, nullptr);
        // Keyed by name for the lookups below; of two attributes with the same name the later one
        // wins.
        std::map<QString, TemplateAttributeEntry> declared;
        for (const TemplateAttributeEntry& a : root->DeclaredAttributes())
            declared[a.name] = a;
        for (const char* dimension : {"width", "depth", "height"}) {
            ASSERT_TRUE(declared.count(dimension)) << dimension;
            const TemplateAttributeEntry& a = declared[dimension];
            // Strictly less, so the smallest and the largest instance really differ. The default
            // may equal either end.
            EXPECT_LT(a.min, a.max) << dimension;
            EXPECT_GE(a.defaultvalue, a.min) << dimension;
            EXPECT_LE(a.defaultvalue, a.max) << dimension;
        }
        // The three dimensions move together: all default, all smallest, then all largest. Mixed
        // sizes, such as the smallest width with the largest height, are not tried.
        for (int size = 0; size < 3; ++size) {
            const char* sizeName[] = {"default", "min", "max"};
            SCOPED_TRACE(sizeName[size]);
            // Looks up only the three names asserted above, since operator[] would quietly add a
            // zeroed entry for an unknown one.
            auto pick = [&](const char* n) {
                const TemplateAttributeEntry& a = declared[n];
                return double(size == 0 ? a.defaultvalue : size == 1 ? a.min : a.max);
            };
            const double w = pick("width"), d = pick("depth"), h = pick("height");
            auto args = fw::Dictionary::create({{"width", w}, {"depth", d}, {"height", h}});
            ODPInstanceRequest request;
            request.manager = &manager;
            // The request takes a raw pointer, so args has to stay alive until the instance is
            // made.
            request.arguments = args.get();
            ObjectNode* instance = ODPUtils::objFromIncompletePath(path, request);
            ASSERT_NE(instance, nullptr);
            const AABB box = instance->GetAABB_Recursive();
            // The box is centred on x and z and stands on y = 0. With a width of 100 and a height
            // of 200, x must stay within -50.5..50.5 and y within -0.5..200.5.
            const double tolerance = 0.5;
            EXPECT_GE(box.minX, -w / 2 - tolerance);
            EXPECT_LE(box.maxX, w / 2 + tolerance);
            EXPECT_GE(box.minY, -tolerance);
            EXPECT_LE(box.maxY, h + tolerance);
            EXPECT_GE(box.minZ, -d / 2 - tolerance);
            EXPECT_LE(box.maxZ, d / 2 + tolerance);
            // The model takes up its box: a formula that misses a variable leaves it short.
            EXPECT_GE(box.maxX - box.minX, 0.6 * w) << box.minX << ".." << box.maxX;
            // Together with the limits above this leaves a span: a model 200 high must cover at
            // least 120 and at most 201.
            EXPECT_GE(box.maxY - box.minY, 0.6 * h) << box.minY << ".." << box.maxY;
            EXPECT_GE(box.maxZ - box.minZ, 0.6 * d) << box.minZ << ".." << box.maxZ;
            // The test owns the instance. It is deleted before the log is checked, so lines logged
            // while it is taken down count as well.
            instance->Delete();
        }
        EXPECT_TRUE(faults(log).isEmpty()) << faults(log).join("\n").toStdString();
    }
}

TEST_F(ShippedLibrary, DoorsWindowsAndStairsCarryWhatTheirContainersNeed)
{
    const CategoryDefinition& def = CategoryDefinition::shared();
    for (const char* category : {"Doors", "Windows", "Stairs"})
        for (const QString& path : def.incompletePathesForCategory(category)) {
            SCOPED_TRACE(path.toStdString());
            ODPInstanceRequest request;
            request.manager = &manager;
            // No arguments are set here, unlike in the size test: which nodes exist is looked at,
            // not how large they are.
            ObjectNode* instance = ODPUtils::objFromIncompletePath(path, request);
            ASSERT_NE(instance, nullptr);
            QStringList names;
            forEachNode(instance, [&](ObjectNode* n) {
                // The type is compared first because the static_cast is valid only for a material
                // node. Names are gathered in tree order with repeats kept.
                if (n->GetType() == MaterialNode::kType)
                    names << static_cast<MaterialNode*>(n)->GetName();
            });
            if (QString(category) == "Stairs") {
                // Compares the whole list, so a stair must have exactly one material node; a
                // second one fails even if it is also called ".root".
                EXPECT_EQ(names, QStringList{".root"});
                EXPECT_EQ(def.sideViewTypeForIncompletePath(path), 2);
            } else {
                // Only presence is asked for, so a door or window may have further material nodes
                // beside these six.
                for (const char* n : {"*innerframe_front_sides", "*innerframe_front_top", "*innerframe_front_bottom",
                                      "*innerframe_back_sides", "*innerframe_back_top", "*innerframe_back_bottom"})
                    EXPECT_TRUE(names.contains(n)) << n;
            }
            instance->Delete();
            // Glazing is the glass material the gap draws opaque for rooms not shown.
            fw::Ref<fw::XMLDocument> doc = xmlDocForCompletePath(modelsFolder() + "/" + path.mid(7));
            ASSERT_TRUE(doc);
            // Searches the file's own XML text, not the instance, which has already been deleted.
            const bool glazed = doc->rootElement()->XMLString().contains("ref=\"-90\"");
            // A door may be solid, so glazing is demanded of windows alone.
            if (QString(category) == "Windows") {
                EXPECT_TRUE(glazed);
            }
        }
}

TEST_F(ShippedLibrary, DefinitionFilesNameOnlyWhatExists)
{
    PathFactory::shared();  // its first start logs the thumbnail caches' clearing
    log.clear();
    // Built afresh from the paths instead of taken from shared(), so that the files are parsed now
    // and their complaints land in the log just cleared.
    const CategoryDefinition categories(PathFactory::shared().categoryDefinitionPath());
    const CompositeDefinition composites(PathFactory::shared().compositeDefinitionPath());
    const EnumGroup enums(PathFactory::shared().enumGroupPath());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();

    const QStringList shipped = shippedTemplates();
    const QSet<QString> files(shipped.begin(), shipped.end());
    for (const char* c : {"Doors", "Windows", "Stairs", "Lights", "Living", "Dining", "Bedroom", "Kitchen", "Bathroom",
                          "Plants"})
        EXPECT_TRUE(categories.categories().contains(c)) << c;
    // A category without subcategories, or a subcategory without models, counts as a mistake in
    // the definition file.
    for (const QString& c : categories.categories()) {
        EXPECT_FALSE(categories.subcatsForCategory(c).isEmpty()) << c.toStdString();
        for (const QString& s : categories.subcatsForCategory(c))
            EXPECT_FALSE(categories.incompletePathesForSubcat(s, c, nullptr).isEmpty()) << s.toStdString();
    }
    // Checked in one direction only: a template on disk that no category lists does not fail here.
    for (const QString& p : categories.incompletePathes())
        EXPECT_TRUE(files.contains(p)) << p.toStdString();
    // Composite parts are models of their own, and at least the kitchen and wardrobes are composites.
    const QStringList parts = composites.allIncompletePathes();
    // A lower bound, so that the loop below cannot pass on an empty list.
    EXPECT_GE(parts.size(), 6);
    for (const QString& p : parts)
        EXPECT_TRUE(files.contains(p)) << p.toStdString();
    for (const char* type : {"KitchenBase", "KitchenWall", "KitchenTall", "Wardrobe"}) {
        // A type without groups gives null, so this has to stop the test before the next line
        // dereferences the result.
        ASSERT_NE(composites.groupStringsInSortOrderForCompositeType(type), nullptr) << type;
        EXPECT_FALSE(composites.groupStringsInSortOrderForCompositeType(type)->isEmpty()) << type;
    }
    int compositeModels = 0;
    // Adds 1 for each path whose side view type is 3, as the comparison yields a bool.
    for (const QString& p : categories.incompletePathes())
        compositeModels += categories.sideViewTypeForIncompletePath(p) == 3;
    EXPECT_GE(compositeModels, 5);

    // Every enumeration a template names is a group, with as many tooltips as keys.
    ModelManager manager;
    for (const QString& path : files) {
        TemplateObjectRootNode* root = manager.GetTemplateRootNode(path, nullptr);
        ASSERT_NE(root, nullptr) << path.toStdString();
        for (const TemplateAttributeEntry& a : root->DeclaredAttributes()) {
            if (a.enumgroup.isEmpty())
                continue;
            SCOPED_TRACE((path + " " + a.enumgroup).toStdString());
            // Values run from 0 to the attribute's maximum: a maximum of 3 needs four keys, and
            // four tooltips to go with them.
            const std::optional<QStringList> keys = enums.enumGroupKeysForName(a.enumgroup, int(a.max));
            ASSERT_TRUE(keys.has_value());
            EXPECT_EQ(keys->size(), int(a.max) + 1);
            ASSERT_NE(enums.enumGroupTooltipsForName(a.enumgroup), nullptr);
            EXPECT_EQ(enums.enumGroupTooltipsForName(a.enumgroup)->size(), keys->size());
        }
    }
}

// Every enumeration the program's own fields name (not a template's) is a group of the shipped file:
// the background image's colour field once named one the file lacked and showed no segments.
TEST_F(ShippedLibrary, EveryEnumerationTheProgramNamesIsAGroup)
{
    const EnumGroup enums(PathFactory::shared().enumGroupPath());
    // Matches calls such as setObject(QStringLiteral("X"), "enumGroup"), with or without fw::Value
    // around the string, and captures X. A name passed in another way, from a variable for
    // instance, is not seen.
    const QRegularExpression named(
        QStringLiteral("setObject\\((?:fw::Value\\()?(?:QStringLiteral|QString)\\(\"([^\"]+)\"\\)\\)?, \"enumGroup\"\\)"));
    int seen = 0;
    // Reads the program's sources next to the tests folder, so the source tree must be present
    // when the test runs. Headers are not searched.
    QDirIterator it(testSourceDir() + QStringLiteral("/../Classes"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = named.globalMatch(text); m.hasNext();) {
            const QString group = m.next().captured(1);
            ++seen;
            EXPECT_TRUE(enums.groupNames().contains(group)) << group.toStdString() << " in " << f.fileName().toStdString();
        }
    }
    // Counts matches, not different groups. Too few means the pattern no longer fits how the
    // sources are written, and the loop would have checked next to nothing.
    EXPECT_GE(seen, 4);
}

TEST_F(ShippedLibrary, EveryNameIsInTheStringTables)
{
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    // Passed as the fallback for a missing key. The key itself would not do, because a proper
    // translation may read the same as its key.
    const QString missing = "\x01";
    const CategoryDefinition& def = CategoryDefinition::shared();
    for (const QString& path : shippedTemplates()) {
        // The key is the file name without folder and last suffix: "Models:Doors/A.xml" is looked
        // up as "A".
        const QString name = QFileInfo(path).completeBaseName();
        EXPECT_NE(bundle.localizedString(name, missing, "Names"), missing) << name.toStdString();
    }
    // "Import" is appended by hand, so its text is checked whatever the definition file lists;
    // "ImportSubCat" below is treated the same way.
    for (const QString& c : def.categories() + QStringList{"Import"})
        EXPECT_NE(bundle.localizedString(c, missing, "Categories"), missing) << c.toStdString();
    for (const QString& s : def.allSubcats() + QStringList{"ImportSubCat"})
        EXPECT_NE(bundle.localizedString(s, missing, "SubCategories"), missing) << s.toStdString();
    // This table is keyed by the whole incomplete path, not by the bare file name as "Names" is.
    for (const QString& p : CompositeDefinition::shared().allIncompletePathes())
        EXPECT_NE(bundle.localizedString(p, missing, "CompositeComponents"), missing) << p.toStdString();
    for (const QStringList& keys : EnumGroup::shared().allEnumGroupKeys())
        for (const QString& k : keys)
            EXPECT_NE(bundle.localizedString(k, missing, "EnumGroups"), missing) << k.toStdString();
}

TEST_F(ShippedLibrary, TheShippedDependencyListMatchesTheModelsMaterials)
{
    LMDependencyList* list = document->lmDependencyList();
    // The list is loaded before the factory is made, and its own message is looked for before the
    // factory can add lines.
    list->documentDidLoad();
    EXPECT_FALSE(log.contains("has not been generated"));
    auto factory = fw::make<LibDataFactory>();
    factory->initWithDocument(document.get());
    factory->documentDidLoad();
    ASSERT_GE(factory->libDataList().size(), 50u);
    QSet<QString> used;
    for (const auto& d : factory->libDataList()) {
        SCOPED_TRACE(d->incompletePath().toStdString());
        EXPECT_FALSE(d->representsImportedModel());
        EXPECT_FALSE(d->localizedName().startsWith("NOT LOCALIZED"));
        EXPECT_GT(d->sizeInEditor().width, 0);
        EXPECT_GT(d->sizeInEditor().height, 0);
        // A stair's one material node is its own (".root").
        EXPECT_EQ(d->allConfigIDs().isEmpty(), d->representsStairModel());
        // Forward direction: each material a model uses must name that model in the list. Stairs
        // have no IDs and pass through without a round.
        for (const QString& id : d->allConfigIDs()) {
            EXPECT_TRUE(list->configIDLastPathComponents(id).contains(d->lastPathComponent())) << id.toStdString();
            used.insert(id);
        }
    }
    // And every name the list gives a material is a model that uses it.
    ASSERT_TRUE(list->builtInDependencies().has_value());
    for (auto it = list->builtInDependencies()->begin(); it != list->builtInDependencies()->end(); ++it)
        for (const QString& name : it.value()) {
            // The list knows models by file name alone, so the way back to a model goes through
            // its last path component; null means the list names a model that is gone.
            LibData* d = factory->libDataForLastPathComponent(name);
            ASSERT_NE(d, nullptr) << name.toStdString();
            EXPECT_TRUE(d->allConfigIDs().contains(it.key())) << name.toStdString() << " " << it.key().toStdString();
        }
    EXPECT_TRUE(faults(log).isEmpty()) << faults(log).join("\n").toStdString();
}
