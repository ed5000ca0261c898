/*
 * Parses an XML file of named flags into a hash and copies the ones it knows into process-wide
 * atomic switches. The reader is needed only while setup runs: afterwards the program asks the
 * atomics, not the file. A missing file or flag is logged and counts as off, so setup always
 * leaves each switch with a definite value.
 */
#include "Classes/Materials/DevConfigReader.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(DevConfigReader, fw::Object, fw::NotArchivable)

void DevConfigReader::init() { initWithPath(PathFactory::shared().devConfigPath()); }

void DevConfigReader::initWithPath(const QString& completePath)
{
    // Emptied before parsing, so a second read keeps nothing of the first, and a file that fails
    // to parse leaves every flag unknown.
    _flags.clear();
    fw::Ref<fw::XMLDocument> xmldoc = xmlDocForCompletePath(completePath.isEmpty() ? QString() : completePath);
    if (!xmldoc) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[DevConfigReader init]", QStringLiteral("xmldoc"), completePath);
        return;
    }
    _processTag(xmldoc->rootElement().get(), 0);
}

void DevConfigReader::_processTag(const fw::XMLElement* node, int depth)
{
    // The root has depth 0; elements below the limit are skipped without a log line, which bounds
    // the recursion on deeply nested files.
    if (!node || depth > kLibraryXMLMaxDepth)
        return;
    if (node->name() == QLatin1String("flag")) {
        const QString name = node->attributeForName(QStringLiteral("name"));
        const QString value = node->attributeForName(QStringLiteral("value"));
        // Only null strings are refused. An empty value passes and is stored as off, as are "1"
        // and "true"; "YES" is lowered to "yes" and is on. When a name occurs twice, the flag
        // visited last wins.
        if (name.isNull())
            fw::logf("%s - %@ == NULL", "-[DevConfigReader _processTag:]", QStringLiteral("nameNode"));
        else if (value.isNull())
            fw::logf("%s - %@ == NULL", "-[DevConfigReader _processTag:]", QStringLiteral("valueNode"));
        else
            _flags.insert(name, value.toLower() == QLatin1String("yes"));
        return;
    }
    for (const auto& c : node->childElements())
        _processTag(c.get(), depth + 1);
}

bool DevConfigReader::flagForKey(const QString& name) const
{
    auto it = _flags.find(name);
    if (it == _flags.end()) {
        fw::logf("%s - %@ : %@", "-[DevConfigReader flagForKey:]", QStringLiteral("key not found"), name);
        return false;
    }
    return *it;
}

void DevConfigReader::setup() { setupWithPath(PathFactory::shared().devConfigPath()); }

void DevConfigReader::setupWithPath(const QString& completePath)
{
    struct Switch {
        const char* name;
        std::atomic<bool>* value;
        bool logWhenOn;  // the localisation switches are logged when off
        const char* text;
    };
    static const Switch switches[] = {
        {"localizeModels", &DevSwitches::localizeModels, false, "DevConfig :: doesn't localize models"},
        {"localizeInspectorAttributes", &DevSwitches::localizeInspectorAttributes, false,
         "DevConfig :: doesn't localize inspector attributes"},
        {"localizeInspectorMaterialAttributes", &DevSwitches::localizeInspectorMaterialAttributes, false,
         "DevConfig :: doesn't localize inspector material attributes"},
        {"localizeEnumGroups", &DevSwitches::localizeEnumGroups, false, "DevConfig :: doesn't localize enum groups"},
        {"localizeCompositeComponents", &DevSwitches::localizeCompositeComponents, false,
         "DevConfig :: doesn't localize composite components"},
        {"displayMaterialRefs", &DevSwitches::displayMaterialRefs, true, "DevConfig :: displays material refs"},
        {"logParsedModelName", &DevSwitches::logParsedModelName, true, "DevConfig :: logs incomplete pathes"},
        {"logCanCastShadows", &DevSwitches::logCanCastShadows, true, "DevConfig :: logs canCastShadows"},
    };
    {
        // Each switch is stored whether or not the file names it, so no earlier value survives a
        // setup.
        auto reader = fw::make<DevConfigReader>();
        reader->initWithPath(completePath);
        for (const Switch& s : switches)
            s.value->store(reader->flagForKey(QString::fromLatin1(s.name)));
    }
    // Logs a switch when its value equals logWhenOn: localizeModels off gives false == false and
    // is logged, displayMaterialRefs off gives false == true and is not. With an unreadable file
    // all eight are off, so the five localisation lines appear and the other three do not.
    for (const Switch& s : switches)
        if (s.value->load() == s.logWhenOn)
            fw::logf("%s - %@", "Setup", QString::fromLatin1(s.text));
}
