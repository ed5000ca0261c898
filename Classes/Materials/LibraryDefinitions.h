#pragma once
// The library definition files of the model library's "XMLGlobal" folder, each read once by a
// process-wide reader: the categories with their sub-categories and models, the composite types
// with their groups of interchangeable parts, and the enumeration groups of the inspector.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fw {
class XMLElement;
}

class LibDataFactory;

// Categories, sub-categories and the models listed under them ("CategoryDefinition.xml").
class CategoryDefinition {
public:
    static CategoryDefinition& shared();
    // Reads the file at the path; a reader of its own for tests and tools.
    explicit CategoryDefinition(const QString& completePath);

    QStringList categories() const { return _categories; }
    QStringList subcatsForCategory(const QString& category) const;
    // The sub-category's paths; the factory's imported paths when it lists none.
    QStringList incompletePathesForSubcat(const QString& subcat, const QString& category,
                                          const LibDataFactory* factory) const;
    QStringList incompletePathes() const { return _incompletePathes; }
    QStringList incompletePathesForCategory(const QString& category) const;
    QStringList categoriesForIncompletePath(const QString& path) const;
    int sideViewTypeForIncompletePath(const QString& path) const { return _sideViewTypesForIncompletePath.value(path); }
    QString viewVectorForIncompletePath(const QString& path) const { return _viewVectorsForIncompletePath.value(path); }
    QStringList allSubcats() const;

private:
    struct CatDefContext {
        QString category, subcat;
    };
    using SubcatTable = std::vector<std::pair<QString, QStringList>>;  // in file order
    void _processTag(const fw::XMLElement* node, CatDefContext& context, int depth);
    SubcatTable* subcatsOf(const QString& category);
    const SubcatTable* subcatsOf(const QString& category) const;

    std::vector<std::pair<QString, SubcatTable>> _tree;
    QStringList _categories;
    QStringList _incompletePathes;
    QHash<QString, QStringList> _incompletePathesForCategory;
    QHash<QString, QStringList> _categoriesForIncompletePath;
    QHash<QString, int> _sideViewTypesForIncompletePath;
    QHash<QString, QString> _viewVectorsForIncompletePath;
};

// One block of model paths; its list is shared by every group made from it.
class CompositeBlockDefinition : public fw::Object {
    FW_OBJECT(CompositeBlockDefinition, fw::Object)
public:
    void init() { _pathes = std::make_shared<QStringList>(); }
    const std::shared_ptr<QStringList>& pathes() const { return _pathes; }

private:
    std::shared_ptr<QStringList> _pathes = std::make_shared<QStringList>();
};

// One composite type: its group names in order and each group's (shared) path list.
class CompositeTypeDefinition : public fw::Object {
    FW_OBJECT(CompositeTypeDefinition, fw::Object)
public:
    void init();
    const QStringList& groupStringsInSortOrder() const { return _groupStringsInSortOrder; }
    const QHash<QString, std::shared_ptr<QStringList>>& incompletePathes() const { return _incompletePathes; }
    void addInstanceFromBlockDefinition(CompositeBlockDefinition* block, const QString& name);

private:
    QStringList _groupStringsInSortOrder;
    QHash<QString, std::shared_ptr<QStringList>> _incompletePathes;
};

// "CompositeDefinition.xml".
class CompositeDefinition {
public:
    static CompositeDefinition& shared();
    explicit CompositeDefinition(const QString& completePath);

    // Null, with a log line, for a type the file does not define.
    const QStringList* groupStringsInSortOrderForCompositeType(const QString& type) const;
    // Group name → paths; empty, with a log line, for a type the file does not define.
    QHash<QString, QStringList> incompletePathGroupsForCompositeType(const QString& type) const;
    // Every path of every group once, without "".
    QStringList allIncompletePathes() const;
    QStringList compositeTypes() const { return _typesForCompositeTypes.keys(); }

private:
    struct CompDefContext {
        fw::Ref<CompositeBlockDefinition> block;
        QHash<QString, fw::Ref<CompositeBlockDefinition>> blocks;
        QString type;
        bool hasType = false;
    };
    void _processTag(const fw::XMLElement* node, CompDefContext& context, int depth);
    QHash<QString, fw::Ref<CompositeTypeDefinition>> _typesForCompositeTypes;
};

// "EnumGroup.xml": keys with optional icons and tooltips.
class EnumGroup {
public:
    static EnumGroup& shared();
    explicit EnumGroup(const QString& completePath);

    // The group's keys; for "auto" (not in the file) max + 1 generated keys "$auto_1" …; null,
    // with a log line, for another unknown name.
    std::optional<QStringList> enumGroupKeysForName(const QString& name, int max) const;
    // Null when the group has no icon / no tooltip.
    const std::vector<fw::Ref<fw::Image>>* enumGroupIconsForName(const QString& name) const;
    const QStringList* enumGroupTooltipsForName(const QString& name) const;
    std::vector<QStringList> allEnumGroupKeys() const;
    QStringList groupNames() const { return _keys.keys(); }

private:
    struct EnumGroupContext {
        QString group;
    };
    void _processTag(const fw::XMLElement* node, EnumGroupContext& context, int depth);
    QHash<QString, QStringList> _keys;
    QHash<QString, std::vector<fw::Ref<fw::Image>>> _icons;
    QHash<QString, QStringList> _tooltips;
};
