/*
 * Reads an XML file of dependency sets into a table keyed by each set's unique, and answers which
 * fields belong to a value of the deciding property and how much height they take. One recursive
 * walk fills the sets, their lists and the listed fields; only after it does the constructor put
 * topic headings in front of the lists. Lookups then hand out raw pointers into the table, which
 * stay valid as long as the definition lives.
 */
#include "Classes/Inspector/FieDependencyDefinition.h"

#include "Classes/Inspector/FieBase.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Descriptions and lists

float FieDepEditorDesc::reservedSpace(const FieInitContext& context) const
{
    const QString abbreviation = FieEditorDefinition::shared()->fieEditorClassForEditorType(_editorType);
    const FieClassDefinition::EditorClass c = FieClassDefinition::instantiateFieEditorClass(abbreviation);
    if (!c.isValid() || !c.reservedSpace)
        return 0;
    // The class measures with this field's key and class; the rest, such as the item, stays the
    // caller's, whose own context is not changed.
    FieInitContext own = context;
    own.key = _key;
    own.editorClass = c;
    return c.reservedSpace(own);
}

void FieDepEditorDescSet::addEditorDesc(const QString& key, const QString& editorType, const QString& enumGroup)
{
    _editorDescs.emplace_back(key, editorType, enumGroup);
}

// Has to run once per list and after the list is filled: an empty list gets no heading, and a
// second run would add another one. The topic is stored as the heading's key, and the heading's
// title is later made from that key.
void FieDepEditorDescSet::setupTopics(const QString& topic)
{
    if (_editorDescs.empty())
        return;
    _editorDescs.insert(_editorDescs.begin(), FieDepEditorDesc(topic, QStringLiteral("Topic"), QString()));
}

float FieDepEditorDescSet::reservedSpace(const FieInitContext& context) const
{
    // Two fields of heights 30 and 40 give 8 + 35 + 45 = 88; a list without fields gives 8.
    float height = 8;
    for (const FieDepEditorDesc& d : _editorDescs) {
        // A type no field shows takes no room.
        if (FieEditorDefinition::shared()->fieEditorClassForEditorType(d.editorType()).isEmpty())
            continue;
        height += d.reservedSpace(context) + 5;
    }
    return height;
}

// ---------------------------------------------------------------------------
// FieDependency

const FieDepEditorDescSet* FieDependency::editorDesSetAtIndex(int index) const
{
    // The test for a negative index has to come before the cast to size_t, which would turn -1
    // into a huge index.
    if (index < 0 || index >= editorDesSetCount()) {
        fw::logf("%s - %@ : %i", "-[FieDependency editorDesSetAtIndex:]", "index out of bounds", index);
        return nullptr;
    }
    return _descSets[size_t(index)].get();
}

float FieDependency::reservedSpace(const FieInitContext& context, int index) const
{
    if (index < 0 || index >= editorDesSetCount()) {
        fw::logf("%s - %@ : %i", "-[FieDependency reservedSpace:atIndex:]", "no desc set found for index", index);
        return 0;
    }
    return _descSets[size_t(index)]->reservedSpace(context);
}

FieDepEditorDescSet* FieDependency::addEditorDescSet()
{
    // Each list has its own heap block, so the returned pointer survives later growth of the
    // vector; processTag keeps it while it adds fields.
    _descSets.push_back(std::make_unique<FieDepEditorDescSet>());
    return _descSets.back().get();
}

void FieDependency::setupTopics()
{
    if (_topic.isNull())
        return;
    for (auto& set : _descSets)
        set->setupTopics(_topic);
}

// Halves round away from zero: 1.4 gives 1, 1.5 gives 2 and -0.5 gives -1. A result outside the
// lists is caught by the methods that take the index, not here.
int FieDependency::indexForValue(double value) { return int(std::lround(value)); }

bool FieDependency::listsKey(const QString& key) const
{
    // Searches the lists of every value, not just the current one.
    for (const auto& set : _descSets)
        for (const FieDepEditorDesc& d : set->editorDescs())
            if (d.key() == key)
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// The file

namespace {
const char* const kProcessOp = "-[FieDependencyDefintion _processTag:context:]";

// The set and list that the next elements are added to. One context goes by reference through the
// whole walk, so what an element sets holds for its children and for the elements after it. The
// pointers own nothing; the table does.
struct DependencyContext {
    FieDependency* set = nullptr;
    FieDepEditorDescSet* list = nullptr;
};

void processTag(const fw::XMLElement* node, DependencyContext& context, int depth,
                QHash<QString, std::shared_ptr<FieDependency>>& into)
{
    // Elements nested too deeply are dropped without a log, which bounds the recursion whatever
    // the file contains.
    if (!node || depth > kLibraryXMLMaxDepth)
        return;
    const QString name = node->name();
    // A missing attribute gives a null string, which the isNull tests below depend on.
    auto attribute = [node](const char* n) {
        const QString a = QString::fromLatin1(n);
        return node->hasAttribute(a) ? node->attributeForName(a) : QString();
    };
    if (name == QLatin1String("dependencySet")) {
        const QString unique = attribute("unique"), key = attribute("key");
        if (unique.isNull() || key.isNull()) {
            fw::logf("%s - %@ == NULL", kProcessOp, unique.isNull() ? "uniqueNode" : "keyNode");
            // A set that cannot be stored keeps its values to itself rather than adding them to the
            // set before it.
            context.set = nullptr;
            context.list = nullptr;
        } else {
            // A repeated unique replaces the earlier set in the table. The context moves on to the
            // new set at once, so it never keeps a pointer to the replaced one.
            auto set = std::make_shared<FieDependency>(key, attribute("topic"));
            into.insert(unique, set);
            context.set = set.get();
            context.list = nullptr;
        }
    } else if (name == QLatin1String("value")) {
        // Every value element opens a list, even if it shows nothing, because the position is the
        // index: the third value element of a set becomes list 2.
        context.list = context.set ? context.set->addEditorDescSet() : nullptr;
    } else if (name == QLatin1String("show")) {
        const QString key = attribute("key"), editor = attribute("editor");
        if (key.isNull())
            fw::logf("%s - %@ == NULL", kProcessOp, "keyNode");
        else if (editor.isNull())
            fw::logf("%s - %@ == NULL", kProcessOp, "editorNode");
        else if (context.list)
            context.list->addEditorDesc(key, editor, attribute("enumgroup"));
        return;
    }
    for (const auto& child : node->childElements())
        processTag(child.get(), context, depth + 1, into);
}
}  // namespace

FieDependencyDefinition& FieDependencyDefinition::shared()
{
    // Allocated and never deleted, so fields that hold a pointer to one of its sets can still use
    // it while the program shuts down.
    static FieDependencyDefinition* instance = new FieDependencyDefinition(PathFactory::shared().fieDependenciesPath());
    return *instance;
}

FieDependencyDefinition::FieDependencyDefinition(const QString& completePath)
{
    fw::Ref<fw::XMLDocument> doc = xmlDocForCompletePath(completePath);
    if (!doc) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieDependencyDefintion _addFromXML]", "xmldoc", completePath);
        return;
    }
    DependencyContext context;
    // The headings need complete lists, so they wait until the whole tree is read.
    processTag(doc->rootElement().get(), context, 0, _dependencies);
    for (auto& set : _dependencies)
        set->setupTopics();
}

const FieDependency* FieDependencyDefinition::dependencyForUnique(const QString& unique) const
{
    const auto it = _dependencies.find(unique);
    if (it == _dependencies.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieDependencyDefintion dependencyForUnique:]", "result", unique);
        return nullptr;
    }
    return it->get();
}

bool FieDependencyDefinition::isShownInGroup(const QString& key, const fw::Dictionary& uiProperties) const
{
    // A field counts as shown in a group even if the group belongs to a value that is not the
    // current one.
    for (const auto& [k, v] : uiProperties) {
        const fw::Dictionary* d = v.toDictionary();
        if (!d || d->objectForKey("editorClass").toString() != QLatin1String("DependencyField"))
            continue;
        // Looked up directly and not through dependencyForUnique, so an unknown unique is passed
        // over without a log.
        const auto it = _dependencies.find(d->objectForKey("unique").toString());
        if (it != _dependencies.end() && (*it)->listsKey(key))
            return true;
    }
    return false;
}
