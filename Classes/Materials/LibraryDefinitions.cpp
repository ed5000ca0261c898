/*
 * Reads three XML library definition files into lookup tables: furniture categories with their
 * model paths, composite types built from named blocks, and named groups of keys with icons and
 * tooltips. A shared instance loads its file in its constructor, through one recursive tag walk
 * that hands a context by reference from element to element, so what a tag means depends on the
 * tags read before it. The lookups then only read the tables, and they differ in how they answer
 * an unknown name: a null pointer, an empty list, or a fallback to the imported models.
 */
#include "Classes/Materials/LibraryDefinitions.h"

#include "Classes/Materials/LibData.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QSet>

FW_DEFINE_CLASS(CompositeBlockDefinition, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CompositeTypeDefinition, fw::Object, fw::NotArchivable)

namespace {
// The root element of the file, or null with the readers' log line.
fw::Ref<fw::XMLElement> libDefRoot(const QString& completePath, const char* op, fw::Ref<fw::XMLDocument>& keep)
{
    // The caller's reference in keep holds the document while its elements are walked. An empty
    // path is passed on as a null string, while the log line below prints the path as it was
    // given.
    keep = xmlDocForCompletePath(completePath.isEmpty() ? QString() : completePath);
    if (!keep) {
        fw::logf("%s - %@ == NULL ( %@ )", op, QStringLiteral("xmldoc"), completePath);
        return {};
    }
    // A document without a root gives null with no log line; the constructors then skip the walk
    // and their tables stay empty.
    return keep->rootElement();
}

void libDefMissing(const char* op, const char* label) { fw::logf("%s - %@ == NULL", op, QString::fromLatin1(label)); }

const char* const kCatDefOp = "-[CategoryDefinition _processTag:context:]";
const char* const kCompDefOp = "-[CompositeDefinition _processTag:context:]";
const char* const kEnumOp = "-[EnumGroup _processTag:context:]";
}  // namespace

// ---- CategoryDefinition

CategoryDefinition& CategoryDefinition::shared()
{
    // Built on the first call and never deleted, so references and pointers into its tables last
    // until the process ends. The file is read once; later changes to it are not picked up.
    static CategoryDefinition* instance = new CategoryDefinition(PathFactory::shared().categoryDefinitionPath());
    return *instance;
}

CategoryDefinition::CategoryDefinition(const QString& completePath)
{
    fw::Ref<fw::XMLDocument> doc;
    if (fw::Ref<fw::XMLElement> root = libDefRoot(completePath, "-[CategoryDefinition init]", doc)) {
        CatDefContext context;
        _processTag(root.get(), context, 0);
    }
}

// Linear search that keeps the file's category order. The result points into _tree itself, so
// fetch it again after a category has been added instead of holding on to it.
CategoryDefinition::SubcatTable* CategoryDefinition::subcatsOf(const QString& category)
{
    for (auto& c : _tree)
        if (c.first == category)
            return &c.second;
    return nullptr;
}

const CategoryDefinition::SubcatTable* CategoryDefinition::subcatsOf(const QString& category) const
{
    // The non-const overload only searches, so casting const away here modifies nothing.
    return const_cast<CategoryDefinition*>(this)->subcatsOf(category);
}

// The context outlives the element that set it: an entry belongs to the category and sub-category
// read last before it, whatever the nesting. The return value of a tag is its effect on the tables
// and on that context.
void CategoryDefinition::_processTag(const fw::XMLElement* node, CatDefContext& context, int depth)
{
    // The root has depth 0. An element deeper than the limit is dropped with its whole subtree,
    // which bounds the recursion for deeply nested files.
    if (!node || depth > kLibraryXMLMaxDepth)
        return;
    const QString name = node->name();
    const QString nameAttr = node->attributeForName(QStringLiteral("name"));
    if (name == QLatin1String("category")) {
        if (nameAttr.isNull()) {
            libDefMissing(kCatDefOp, "nameNode");
        } else {
            context.category = nameAttr;
            // A category named a second time keeps its place in _tree but loses its
            // sub-categories; the flat path lists filled by its earlier entries remain. Since the
            // table starts empty either way, a sub-category name left in the context from before
            // matches nothing until a new subcat tag is read.
            if (SubcatTable* t = subcatsOf(nameAttr))
                t->clear();
            else
                _tree.emplace_back(nameAttr, SubcatTable());
        }
    } else if (name == QLatin1String("subcat")) {
        if (nameAttr.isNull()) {
            libDefMissing(kCatDefOp, "nameNode");
        } else if (SubcatTable* t = subcatsOf(context.category)) {
            context.subcat = nameAttr;
            auto it = std::find_if(t->begin(), t->end(), [&](const auto& e) { return e.first == nameAttr; });
            // As with categories, a repeated sub-category keeps its position and starts with no
            // paths.
            if (it != t->end())
                it->second.clear();
            else
                t->emplace_back(nameAttr, QStringList());
        } else {
            // A sub-category before any category has nowhere to go.
            fw::logf("%s - %@ : %@", kCatDefOp, QStringLiteral("subcat outside a category"), nameAttr);
        }
    } else if (name == QLatin1String("entry")) {
        const QString path = node->attributeForName(QStringLiteral("path"));
        if (path.isNull()) {
            libDefMissing(kCatDefOp, "pathNode");
            return;
        }
        if (context.category.isNull()) {
            fw::logf("%s - %@ : %@", kCatDefOp, QStringLiteral("entry outside a category"), path);
            return;
        }
        const QString& cat = context.category;
        // A category is listed here at its first entry, so one without entries never gets into
        // _categories, although _tree knows it.
        if (!_categories.contains(cat))
            _categories.append(cat);
        if (!_incompletePathes.contains(path))
            _incompletePathes.append(path);
        // These two lists are not checked for duplicates, unlike the two above. A path listed
        // under categories A and B is once in _incompletePathes, once in the list of A and of B,
        // and its own category list is A, B.
        _incompletePathesForCategory[cat].append(path);
        _categoriesForIncompletePath[path].append(cat);
        if (node->hasAttribute(QStringLiteral("viewVector")))
            _viewVectorsForIncompletePath.insert(path, node->attributeForName(QStringLiteral("viewVector")));
        // Only the presence of the attribute counts, not its value, and isComposite wins over
        // isStair: an entry with both gets 3. When a path is listed again, the type from its last
        // entry stands.
        const int type = node->hasAttribute(QStringLiteral("isComposite")) ? 3
                         : node->hasAttribute(QStringLiteral("isStair"))   ? 2
                                                                           : 1;
        _sideViewTypesForIncompletePath.insert(path, type);
        // An entry directly under a category, before any subcat, matches no name here and is found
        // through the category only.
        if (SubcatTable* t = subcatsOf(cat))
            for (auto& s : *t)
                if (s.first == context.subcat) {
                    s.second.append(path);
                    break;
                }
        return;  // a leaf
    }
    for (const auto& c : node->childElements())
        _processTag(c.get(), context, depth + 1);
}

QStringList CategoryDefinition::subcatsForCategory(const QString& category) const
{
    const SubcatTable* t = subcatsOf(category);
    // An unknown category answers with the single import sub-category, while a known one without
    // sub-categories answers with an empty list.
    if (!t)
        return {QStringLiteral("ImportSubCat")};
    QStringList out;
    for (const auto& s : *t)
        out.append(s.first);
    return out;
}

QStringList CategoryDefinition::incompletePathesForSubcat(const QString& subcat, const QString& category,
                                                          const LibDataFactory* factory) const
{
    // A sub-category without paths is treated like an unknown one: both fall through to the
    // imported models, or to an empty list when there is no factory.
    if (const SubcatTable* t = subcatsOf(category))
        for (const auto& s : *t)
            if (s.first == subcat && !s.second.isEmpty())
                return s.second;
    return factory ? factory->importedIncompletePathes() : QStringList();
}

QStringList CategoryDefinition::incompletePathesForCategory(const QString& category) const
{
    auto it = _incompletePathesForCategory.find(category);
    // The record is made by the first entry, so a category that was declared without entries ends
    // up here too.
    if (it == _incompletePathesForCategory.end()) {
        fw::logf("%s - %@ : %@", "-[CategoryDefinition incompletePathesForCategory:]",
                 QStringLiteral("no result for pCategory"), category);
        return {};
    }
    return *it;
}

QStringList CategoryDefinition::categoriesForIncompletePath(const QString& path) const
{
    // A path that no entry names counts as imported, which matches the category name the library
    // panel tests for.
    auto it = _categoriesForIncompletePath.find(path);
    return it == _categoriesForIncompletePath.end() ? QStringList{QStringLiteral("Import")} : *it;
}

QStringList CategoryDefinition::allSubcats() const
{
    // Follows the order of _categories. A sub-category name used by two categories appears twice.
    QStringList out;
    for (const QString& c : _categories)
        out += subcatsForCategory(c);
    return out;
}

// ---- composite records

void CompositeTypeDefinition::init()
{
    _groupStringsInSortOrder.clear();
    _incompletePathes.clear();
}

void CompositeTypeDefinition::addInstanceFromBlockDefinition(CompositeBlockDefinition* block, const QString& name)
{
    // Adding the same name twice lists it twice in the sort order but keeps one path list, the
    // later one.
    _groupStringsInSortOrder.append(name);
    // The block's list is shared, not copied, so paths appended to the block after this call show
    // up in the type as well. A null block gets an empty list of its own, which lets readers
    // dereference the value.
    _incompletePathes.insert(name, block ? block->pathes() : std::make_shared<QStringList>());
}

// ---- CompositeDefinition

CompositeDefinition& CompositeDefinition::shared()
{
    static CompositeDefinition* instance = new CompositeDefinition(PathFactory::shared().compositeDefinitionPath());
    return *instance;
}

CompositeDefinition::CompositeDefinition(const QString& completePath)
{
    fw::Ref<fw::XMLDocument> doc;
    if (fw::Ref<fw::XMLElement> root = libDefRoot(completePath, "-[CompositeDefinition init]", doc)) {
        CompDefContext context;
        _processTag(root.get(), context, 0);
    }
}

// Definitions must precede their use in document order: a block_instance finds only blocks already
// read, and joins the type read last.
void CompositeDefinition::_processTag(const fw::XMLElement* node, CompDefContext& context, int depth)
{
    if (!node || depth > kLibraryXMLMaxDepth)
        return;
    const QString name = node->name();
    const QString nameAttr = node->attributeForName(QStringLiteral("name"));
    if (name == QLatin1String("block_definition")) {
        if (nameAttr.isNull()) {
            libDefMissing(kCompDefOp, "nameNode");
        } else {
            auto block = fw::make<CompositeBlockDefinition>();
            block->init();
            // A second definition with the same name replaces the first for later instances; types
            // that already took the first keep its list.
            context.blocks.insert(nameAttr, block);
            context.block = block;
        }
    } else if (name == QLatin1String("entry")) {
        const QString path = node->attributeForName(QStringLiteral("path"));
        if (path.isNull())
            libDefMissing(kCompDefOp, "pathNode");
        else if (context.block)
            context.block->pathes()->append(path);
        // An entry is a leaf, so its children are not visited. One that comes before any
        // block_definition is dropped without a log line.
        return;
    } else if (name == QLatin1String("type")) {
        if (nameAttr.isNull()) {
            libDefMissing(kCompDefOp, "nameNode");
        } else {
            // Only remembers the name. The type's record is made by its first valid
            // block_instance, so a type without one is unknown to the lookups.
            context.type = nameAttr;
            context.hasType = true;
        }
    } else if (name == QLatin1String("block_instance")) {
        if (nameAttr.isNull()) {
            libDefMissing(kCompDefOp, "nameNode");
        } else if (!context.blocks.contains(nameAttr)) {
            fw::logf("%s - %@ : %@", kCompDefOp, QStringLiteral("no definition found with name"), nameAttr);
        } else if (!context.hasType) {
            // An instance before any type has no type to join.
            fw::logf("%s - %@ : %@", kCompDefOp, QStringLiteral("block_instance outside a type"), nameAttr);
        } else {
            // The subscript inserts a null reference for a new type, which is filled at once;
            // later instances of the type find the record and add to it.
            fw::Ref<CompositeTypeDefinition>& type = _typesForCompositeTypes[context.type];
            if (!type) {
                type = fw::make<CompositeTypeDefinition>();
                type->init();
            }
            type->addInstanceFromBlockDefinition(context.blocks.value(nameAttr).get(), nameAttr);
        }
    }
    for (const auto& c : node->childElements())
        _processTag(c.get(), context, depth + 1);
}

const QStringList* CompositeDefinition::groupStringsInSortOrderForCompositeType(const QString& type) const
{
    auto it = _typesForCompositeTypes.find(type);
    if (it == _typesForCompositeTypes.end()) {
        fw::logf("%s - %@ : %@", "-[CompositeDefinition groupStringsInSortOrderForCompositeType:]",
                 QStringLiteral("result == NULL"), type);
        return nullptr;
    }
    // Points at the record's own list, which the caller does not own. The names come in the order
    // their instances were read.
    return &(*it)->groupStringsInSortOrder();
}

QHash<QString, QStringList> CompositeDefinition::incompletePathGroupsForCompositeType(const QString& type) const
{
    auto it = _typesForCompositeTypes.find(type);
    if (it == _typesForCompositeTypes.end()) {
        fw::logf("%s - %@ : %@", "-[CompositeDefinition incompletePathGroupsForCompositeType:]",
                 QStringLiteral("result == NULL"), type);
        return {};
    }
    // Returns copies keyed by block name, so a caller can change the result without touching the
    // shared lists. The hash has no useful order; pair it with the sort order list above.
    QHash<QString, QStringList> out;
    for (auto g = (*it)->incompletePathes().begin(); g != (*it)->incompletePathes().end(); ++g)
        out.insert(g.key(), *g.value());
    return out;
}

QStringList CompositeDefinition::allIncompletePathes() const
{
    // Blocks shared by several types would repeat their paths, hence the set. The order follows
    // the containers' iteration, so don't take it for the file's order.
    QSet<QString> seen;
    QStringList out;
    for (const auto& type : _typesForCompositeTypes)
        for (const auto& list : type->incompletePathes())
            for (const QString& p : *list)
                if (!p.isEmpty() && !seen.contains(p)) {
                    seen.insert(p);
                    out.append(p);
                }
    return out;
}

// ---- EnumGroup

EnumGroup& EnumGroup::shared()
{
    static EnumGroup* instance = new EnumGroup(PathFactory::shared().enumGroupPath());
    return *instance;
}

EnumGroup::EnumGroup(const QString& completePath)
{
    fw::Ref<fw::XMLDocument> doc;
    if (fw::Ref<fw::XMLElement> root = libDefRoot(completePath, "-[EnumGroup init]", doc)) {
        EnumGroupContext context;
        _processTag(root.get(), context, 0);
    }
    // Groups start with empty icon and tooltip lists; dropping those still empty makes the lookups
    // return null for "none" instead of an empty list. A group of two entries without icons keeps
    // its two keys and has no icon record. Erasing yields the next iterator, so the loop advances
    // only when it keeps an element.
    for (auto it = _icons.begin(); it != _icons.end();)
        it = it->empty() ? _icons.erase(it) : std::next(it);
    for (auto it = _tooltips.begin(); it != _tooltips.end();)
        it = it->isEmpty() ? _tooltips.erase(it) : std::next(it);
}

void EnumGroup::_processTag(const fw::XMLElement* node, EnumGroupContext& context, int depth)
{
    if (!node || depth > kLibraryXMLMaxDepth)
        return;
    const QString name = node->name();
    const QString nameAttr = node->attributeForName(QStringLiteral("name"));
    if (name == QLatin1String("group")) {
        if (nameAttr.isNull()) {
            libDefMissing(kEnumOp, "nameNode");
        } else {
            // A group named again starts over, as the inserts replace all three lists.
            context.group = nameAttr;
            QStringList keys;
            keys.reserve(node->childCount());
            _keys.insert(nameAttr, keys);
            _icons.insert(nameAttr, {});
            _tooltips.insert(nameAttr, {});
        }
    } else if (name == QLatin1String("entry")) {
        // An entry without a name is logged, but its icon and tooltip are still taken. Nothing
        // leaves a gap in a list, so the same index means the same entry in keys, icons and
        // tooltips only if the entries up to it have all three.
        const bool inGroup = !context.group.isNull();
        if (nameAttr.isNull())
            libDefMissing(kEnumOp, "nameNode");
        else if (inGroup)
            _keys[context.group].append(nameAttr);
        if (node->hasAttribute(QStringLiteral("icon"))) {
            const QString icon = node->attributeForName(QStringLiteral("icon"));
            fw::Ref<fw::Image> image = fw::Image::imageNamed(icon);
            if (!image)
                fw::logf("%s - %@ != NULL ( %@ )", kEnumOp, QStringLiteral("icon"), icon);
            else if (inGroup)
                _icons[context.group].push_back(image);
        }
        if (node->hasAttribute(QStringLiteral("tooltip")) && inGroup)
            _tooltips[context.group].append(node->attributeForName(QStringLiteral("tooltip")));
        return;
    }
    for (const auto& c : node->childElements())
        _processTag(c.get(), context, depth + 1);
}

std::optional<QStringList> EnumGroup::enumGroupKeysForName(const QString& name, int max) const
{
    // Groups from the file come first, so one named "auto" there replaces the generated keys.
    auto it = _keys.find(name);
    if (it != _keys.end())
        return *it;
    if (name == QLatin1String("auto")) {
        if (max <= 0)
            fw::logf("%s - %@ : %i", "-[EnumGroup enumGroupKeysForName:max:]", QStringLiteral("pMax <= 0"), max);
        QStringList keys;
        // Gives one key more than max: 3 yields $auto_1 to $auto_4. With 0 the log line is written
        // and $auto_1 still returned; below 0 the list is empty.
        for (int i = 1; i <= max + 1; ++i)
            keys.append(QStringLiteral("$auto_%1").arg(i));
        return keys;
    }
    fw::logf("%s - %@ : %@", "-[EnumGroup enumGroupKeysForName:max:]", QStringLiteral("no keys found for name"), name);
    // No value means an unknown group, as distinct from the empty list of a group without named
    // entries.
    return std::nullopt;
}

const std::vector<fw::Ref<fw::Image>>* EnumGroup::enumGroupIconsForName(const QString& name) const
{
    auto it = _icons.find(name);
    // Null covers both an unknown group and one without any loaded icon. Otherwise the pointer
    // leads into the table and is not the caller's to free.
    return it == _icons.end() ? nullptr : &*it;
}

const QStringList* EnumGroup::enumGroupTooltipsForName(const QString& name) const
{
    auto it = _tooltips.find(name);
    return it == _tooltips.end() ? nullptr : &*it;
}

std::vector<QStringList> EnumGroup::allEnumGroupKeys() const
{
    // Holds the key lists without their group names, in the container's order, so a list can't be
    // traced back to its group from here.
    std::vector<QStringList> out;
    for (const auto& k : _keys)
        out.push_back(k);
    return out;
}
