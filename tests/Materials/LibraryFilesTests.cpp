// The library's folders and files: the path factory's folders and thumbnail version rule, the
// thumbnail cache base, the developer switch file and the XML reading kit.

#include "Classes/Base/DevSwitches.h"
#include "Classes/Materials/DevConfigReader.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/ThumbnailCache.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A user data folder and a resources folder of the test's own.
class LibraryFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData = qgetenv("XDG_DATA_HOME");
        savedCache = qgetenv("XDG_CACHE_HOME");
        savedResources = fw::Bundle::mainBundle().resourcePath();
        qputenv("XDG_DATA_HOME", (temp.path() + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (temp.path() + "/cache").toUtf8());
        fw::Bundle::mainBundle().setResourcePath(temp.path() + "/Resources");
        root = temp.path() + "/cache/Domovia/ThumbnailCache";
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedData);
        qputenv("XDG_CACHE_HOME", savedCache);
        fw::Bundle::mainBundle().setResourcePath(savedResources);
    }
    QTemporaryDir temp;
    QByteArray savedData, savedCache;
    QString savedResources, root;
    fw::LogCapture log;
};

class TestThumbnailCache : public ThumbnailCache {
public:
    void useFolder(const QString& path) { setFolderPath(path); }
};

}  // namespace

TEST_F(LibraryFolders, PathsLieInTheResourcesAndTheUsersFolder)
{
    PathFactory& p = PathFactory::shared();
    const QString res = temp.path() + "/Resources";
    const struct {
        QString path, expected;
    } cases[] = {
        {p.modelPath(), res + "/Models"},
        {p.samplePath(), res + "/Samples"},
        {p.doorModelPath(), res + "/Models/Doors"},
        {p.windowModelPath(), res + "/Models/Windows"},
        {p.lightModelPath(), res + "/Models/Lights"},
        {p.texturePath(), res + "/Models/Textures"},
        {p.lmDependencyListPath(), res + "/Models/LMDependencyListGlobal.plist"},
        {p.tooltipCachePath(), res + "/Models/TooltipCache.xml"},
        {p.categoryDefinitionPath(), res + "/Models/XMLGlobal/CategoryDefinition.xml"},
        {p.compositeDefinitionPath(), res + "/Models/XMLGlobal/CompositeDefinition.xml"},
        {p.enumGroupPath(), res + "/Models/XMLGlobal/EnumGroup.xml"},
        {p.materialsTemplatePath(), res + "/Models/XMLGlobal/MaterialsTemplate.xml"},
        {p.importTemplateWithMaterialRootPath(), res + "/Models/XMLGlobal/ImportTemplateWithRootMaterial.xml"},
        {p.importTemplateWithoutMaterialRootPath(), res + "/Models/XMLGlobal/ImportTemplateWithoutRootMaterial.xml"},
        {p.extrTemplatePath(), res + "/Models/XMLGlobal/ExtrTemplate.xml"},
        {p.fieDependenciesPath(), res + "/Models/XMLGlobal/FieDependencies.xml"},
        {p.fieStairShapesPath(), res + "/Models/XMLGlobal/FieStairShapes.xml"},
        {p.applicationSupportPath(), temp.path() + "/data/Domovia"},
        {p.rootThumbnailCachePath(), root},
        {p.rootThumbnailCachePathVersionFile(), root + "/version"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path.toStdString(), c.expected.toStdString());
    // The switch file is named only when the resources hold one.
    EXPECT_TRUE(p.devConfigPath().isEmpty());
    writeFile(res + "/DevConfig.xml", "<config/>");
    EXPECT_EQ(p.devConfigPath().toStdString(), (res + "/DevConfig.xml").toStdString());
}

TEST_F(LibraryFolders, FirstStartMakesTheFoldersAndTheVersionFile)
{
    PathFactory::shared().init();
    // A first start is no event to report.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    EXPECT_EQ(readFile(root + "/version"), "1.1");
    for (const char* f : {"/Resources/Models", "/Resources/Samples", "/Resources/Models/Textures", "/data/Domovia"})
        EXPECT_TRUE(QFileInfo(temp.path() + f).isDir()) << f;
    // A second start finds the version file and leaves the caches.
    writeFile(root + "/123/Library/1.png", "png");
    log.clear();
    PathFactory::shared().init();
    EXPECT_TRUE(QFile::exists(root + "/123/Library/1.png"));
}

TEST_F(LibraryFolders, OnlyAMissingVersionFileWipesTheCaches)
{
    writeFile(root + "/version", "0.9");
    writeFile(root + "/7/Library/a.png", "png");
    PathFactory::shared().init();
    EXPECT_TRUE(QFile::exists(root + "/7/Library/a.png"));
    EXPECT_EQ(readFile(root + "/version"), "0.9");

    QFile::remove(root + "/version");
    PathFactory::shared().init();
    EXPECT_FALSE(QFile::exists(root + "/7"));
    EXPECT_EQ(readFile(root + "/version"), "1.1");
}

TEST_F(LibraryFolders, EnsureDirectoryExistsLeavesAFileWhereTheFolderShouldBe)
{
    const QString file = temp.path() + "/plain";
    writeFile(file, "keep");
    PathFactory::ensureDirectoryExists(file);
    EXPECT_TRUE(log.contains("failed to create directory : " + file));
    EXPECT_EQ(readFile(file), "keep");
    log.clear();
    PathFactory::ensureDirectoryExists(temp.path() + "/a/b/c");
    EXPECT_TRUE(QFileInfo(temp.path() + "/a/b/c").isDir());
    PathFactory::ensureDirectoryExists(temp.path() + "/a/b/c");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}

TEST_F(LibraryFolders, ThumbnailCacheFolderLife)
{
    PathFactory::shared().init();
    auto cache = fw::make<TestThumbnailCache>();
    cache->init();
    EXPECT_TRUE(log.contains("invalid initializer! ('TestThumbnailCache')") ||
                log.contains("invalid initializer! ('ThumbnailCache')"));
    cache->initWithDocument(nullptr);
    cache->documentDidLoad(nullptr);
    cache->documentWillClose();
    cache->invalidateEverything();
    EXPECT_EQ(log.count("has to be overwritten by subclasses!"), 3);

    // Before the document has loaded there is no folder: nothing is deleted.
    log.clear();
    cache->removeUnconfirmedThumbnails();
    EXPECT_TRUE(log.contains("_folderPath != NULL"));

    const QString folder = root + "/42/Library";
    writeFile(folder + "/1.png", "png");
    cache->useFolder(folder);
    cache->confirmAfterDocumentDidSave();
    EXPECT_TRUE(QFile::exists(folder + "/1.png"));
    cache->removeUnconfirmedThumbnails();
    EXPECT_FALSE(QFile::exists(folder));
    EXPECT_TRUE(QFileInfo(root).isDir());

    // Forgetting the folder deletes nothing.
    writeFile(folder + "/2.png", "png");
    cache->removeFolderPath();
    EXPECT_TRUE(cache->folderPath().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "/2.png"));
}

TEST_F(LibraryFolders, ThumbnailCacheNeverDeletesOutsideItsRoot)
{
    PathFactory::shared().init();
    auto cache = fw::make<TestThumbnailCache>();
    cache->initWithDocument(nullptr);
    const QString outside = temp.path() + "/Documents";
    writeFile(outside + "/plan.txt", "mine");
    for (const QString& folder : {root + "/../../../Documents", outside, root}) {
        cache->useFolder(folder);
        log.clear();
        cache->removeUnconfirmedThumbnails();
        EXPECT_TRUE(log.contains("folder outside the thumbnail caches")) << folder.toStdString();
    }
    EXPECT_TRUE(QFile::exists(outside + "/plan.txt"));
    EXPECT_TRUE(QFile::exists(root + "/version"));
}

// Thumbnails still being written as the folder goes (a document closed right after it opened):
// the folder goes whole, no write leaves a file behind in it.
TEST_F(LibraryFolders, AFolderRemovedWhileItsThumbnailsAreWrittenGoesWhole)
{
    PathFactory::shared().init();
    auto facade = fw::make<CacheFacade>();
    const fw::Ref<fw::Image> picture = fw::Image::imageWithPixelSize(96, 96, fw::Size(96, 96));
    ASSERT_TRUE(picture);
    int failed = 0, stayed = 0;
    for (int round = 0; round < 30 && failed + stayed == 0; ++round) {
        const QString folder = root + QString("/%1").arg(round);
        // Enough old files that the removal is still under way when the writes land.
        for (int i = 0; i < 300; ++i)
            writeFile(folder + QString("/Library/old%1.png").arg(i), "png");
        for (int i = 0; i < 16; ++i)
            facade->setImage(picture.get(), folder + QString("/Library/%1.png").arg(i));
        if (!CacheFacade::removeFolder(folder))
            ++failed;
        ASSERT_TRUE(CacheFacade::waitForWrites());
        if (QFileInfo::exists(folder))
            ++stayed;
    }
    EXPECT_EQ(failed, 0) << "the removal met a file written meanwhile";
    EXPECT_EQ(stayed, 0);
}

// ---- developer switches

namespace {
struct SwitchState {
    bool values[8];
};
std::atomic<bool>* const kSwitches[8] = {
    &DevSwitches::localizeModels,           &DevSwitches::localizeInspectorAttributes,
    &DevSwitches::localizeInspectorMaterialAttributes, &DevSwitches::localizeEnumGroups,
    &DevSwitches::localizeCompositeComponents,        &DevSwitches::displayMaterialRefs,
    &DevSwitches::logParsedModelName,       &DevSwitches::logCanCastShadows};

class DevConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 8; ++i)
            saved[i] = kSwitches[i]->load();
    }
    void TearDown() override
    {
        for (int i = 0; i < 8; ++i)
            kSwitches[i]->store(saved[i]);
    }
    QString file(const QByteArray& xml)
    {
        const QString p = temp.path() + QString("/DevConfig%1.xml").arg(++n);
        writeFile(p, xml);
        return p;
    }
    QTemporaryDir temp;
    bool saved[8];
    int n = 0;
    fw::LogCapture log;
};
}  // namespace

TEST_F(DevConfigTest, FlagsAreYesInAnyCaseAtAnyDepthButNotInsideAFlag)
{
    auto reader = fw::make<DevConfigReader>();
    reader->initWithPath(file(R"(<config>
        <flag name="a" value="YeS"/>
        <flag name="b" value="true"/>
        <group><deeper><flag name="c" value="yes"/></deeper></group>
        <flag name="d" value="no"><flag name="e" value="yes"/></flag>
        <flag name="a2" value="yes"/><flag name="a2" value="no"/>
        <flag value="yes"/><flag name="f"/>
        <!-- <flag name="g" value="yes"/> -->
    </config>)"));
    EXPECT_TRUE(log.contains("nameNode"));
    EXPECT_TRUE(log.contains("valueNode"));
    log.clear();
    const struct {
        const char* name;
        bool value, known;
    } cases[] = {{"a", true, true},   {"b", false, true}, {"c", true, true},  {"d", false, true},
                 {"e", false, false}, {"a2", false, true}, {"f", false, false}, {"g", false, false}};
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(reader->flagForKey(c.name), c.value) << c.name;
        EXPECT_EQ(log.contains(QString("key not found : ") + c.name), !c.known) << c.name;
    }
}

TEST_F(DevConfigTest, SetupSetsEverySwitchAndLogsTheUnusualOnes)
{
    // Only the material refs: localisation all off, refs shown.
    DevConfigReader::setupWithPath(file(R"(<c><flag name="displayMaterialRefs" value="yes"/></c>)"));
    const bool expected[8] = {false, false, false, false, false, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kSwitches[i]->load(), expected[i]) << i;
    const QStringList setupLines = log.lines().filter("Setup - ");
    EXPECT_EQ(setupLines, (QStringList{"Setup - DevConfig :: doesn't localize models",
                                       "Setup - DevConfig :: doesn't localize inspector attributes",
                                       "Setup - DevConfig :: doesn't localize inspector material attributes",
                                       "Setup - DevConfig :: doesn't localize enum groups",
                                       "Setup - DevConfig :: doesn't localize composite components",
                                       "Setup - DevConfig :: displays material refs"}));
    EXPECT_EQ(log.count("key not found"), 7);

    // A missing file: every switch off, after the file's own lines.
    log.clear();
    DevConfigReader::setupWithPath(temp.path() + "/none.xml");
    EXPECT_TRUE(log.contains("file doesn't exist"));
    EXPECT_TRUE(log.contains("xmldoc == NULL"));
    EXPECT_EQ(log.count("key not found"), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(kSwitches[i]->load()) << i;
}

TEST_F(DevConfigTest, TheShippedFileLocalisesAndLogsNothingExtra)
{
    DevConfigReader::setupWithPath(fw::Bundle::mainBundle().pathForResource("DevConfig", "xml"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
    const bool expected[8] = {true, true, true, true, true, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kSwitches[i]->load(), expected[i]) << i;
}

// ---- XML kit

TEST_F(DevConfigTest, XMLFilesThatCannotBeRead)
{
    const struct {
        QString path;
        const char* logged;
    } cases[] = {
        {QString(), "pCompletePath == NULL"},
        {temp.path() + "/missing.xml", "file doesn't exist"},
        {temp.path(), "file doesn't exist"},
        {file("<a>\xff\xfe</a>"), "str == NULL"},
        {file("<a><b></a>"), "error while reading xml file!"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(xmlDocForCompletePath(c.path)) << c.path.toStdString();
        EXPECT_TRUE(log.contains(c.logged)) << c.logged << ": " << log.lines().join("\n").toStdString();
    }
}

TEST_F(DevConfigTest, XMLIsKeptAsWritten)
{
    const QByteArray text = "<!DOCTYPE m [<!ENTITY x \"y\">]>\n<m  a='1' b=\"&amp;\">\n  <![CDATA[<raw>]]>&x;&#65;<e/>\n</m>";
    fw::Ref<fw::XMLDocument> doc = xmlDocForCompletePath(file(text));
    ASSERT_TRUE(doc);
    const QString written = doc->rootElement()->XMLString();
    for (const char* part : {"<![CDATA[<raw>]]>", "&x;", "&#65;", "\n  ", "&amp;"})
        EXPECT_TRUE(written.contains(part)) << part << " in " << written.toStdString();
}

TEST_F(DevConfigTest, FindingAndChangingElements)
{
    fw::Ref<fw::XMLDocument> doc = xmlDocForCompletePath(file(R"(<model>
        <editor><width title="W"/></editor>
        <Attributes>
          <attribute name="width" defaultvalue="80"/>
          <attribute name="depth" defaultvalue="40"/>
        </Attributes>
        <data>text<cube size="1;2;3"/>tail</data>
    </model>)"));
    ASSERT_TRUE(doc);
    const struct {
        const char* pattern;
        const char* found;  // null: none
    } finds[] = {{"ATTRIBUTES", "Attributes"}, {"attr*", "Attributes"}, {"?ditor", "editor"},
                 {"model", "model"},           {"*", "model"},           {"c?be", "cube"},
                 {"cub", nullptr},             {"x*", nullptr}};
    for (const auto& f : finds) {
        fw::Ref<fw::XMLElement> e = XMLParseUtils::findNodeIn(doc.get(), f.pattern);
        EXPECT_EQ(e ? e->name().toStdString() : std::string("-"), f.found ? f.found : "-") << f.pattern;
    }
    fw::Ref<fw::XMLElement> depth = XMLParseUtils::findAttributeIn(doc.get(), "depth");
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->attributeForName("defaultvalue"), "40");
    EXPECT_FALSE(XMLParseUtils::findAttributeIn(doc.get(), "Depth"));
    fw::Ref<fw::XMLElement> data = XMLParseUtils::findNodeIn(doc.get(), "data");
    log.clear();
    EXPECT_FALSE(XMLParseUtils::findAttributeIn(data.get(), "width"));
    EXPECT_TRUE(log.contains("attributesNode == NULL ( width )"));

    EXPECT_EQ(XMLParseUtils::stringInAttributeWithName("size", "cube", doc.get()), "1;2;3");
    log.clear();
    EXPECT_TRUE(XMLParseUtils::stringInAttributeWithName("size", "sphere", doc.get()).isNull());
    EXPECT_TRUE(log.contains("node == NULL ( sphere )"));
    EXPECT_TRUE(XMLParseUtils::stringInAttributeWithName("radius", "cube", doc.get()).isNull());
    EXPECT_TRUE(log.contains("attribute == NULL for attribute name and node name : radius, cube"));

    fw::Ref<fw::XMLElement> cube = XMLParseUtils::findNodeIn(doc.get(), "cube");
    XMLParseUtils::setAttributeInXMLNode(cube.get(), "size", "4;5;6");
    XMLParseUtils::setAttributeInXMLNode(cube.get(), "radius", "2");
    EXPECT_EQ(cube->attributeForName("size"), "4;5;6");
    EXPECT_FALSE(cube->hasAttribute("radius"));

    XMLParseUtils::flushSubNodes(data.get());
    EXPECT_EQ(data->childCount(), 0);
    EXPECT_EQ(data->XMLString(), "<data/>");
}
