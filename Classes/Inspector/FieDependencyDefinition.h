#pragma once
// The library's dependency sets, read once from "FieDependencies.xml": for a deciding property of a
// model, the fields to show for each of its values (list i belongs to value i).

#include "Platform/Core/Dictionary.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <vector>

struct FieInitContext;

class FieDepEditorDesc {
public:
    FieDepEditorDesc(const QString& key, const QString& editorType, const QString& enumGroup)
        : _key(key), _editorType(editorType), _enumGroup(enumGroup)
    {
    }
    QString key() const { return _key; }
    QString editorType() const { return _editorType; }
    // Null when the field keeps the item's own group.
    QString enumGroup() const { return _enumGroup; }
    // The height the registered class of the editor type asks; 0 for a type without a class.
    float reservedSpace(const FieInitContext& context) const;

private:
    QString _key, _editorType, _enumGroup;
};

class FieDepEditorDescSet {
public:
    const std::vector<FieDepEditorDesc>& editorDescs() const { return _editorDescs; }
    void addEditorDesc(const QString& key, const QString& editorType, const QString& enumGroup);
    // A non-empty list starts with a heading of the topic.
    void setupTopics(const QString& topic);
    // 8 and, per description with a class, its height and 5.
    float reservedSpace(const FieInitContext& context) const;

private:
    std::vector<FieDepEditorDesc> _editorDescs;
};

class FieDependency {
public:
    FieDependency(const QString& key, const QString& topic) : _key(key), _topic(topic) {}
    QString key() const { return _key; }
    QString topic() const { return _topic; }
    int editorDesSetCount() const { return int(_descSets.size()); }
    // Null, logged, for an index outside the lists.
    const FieDepEditorDescSet* editorDesSetAtIndex(int index) const;
    float reservedSpace(const FieInitContext& context, int index) const;
    FieDepEditorDescSet* addEditorDescSet();
    void setupTopics();
    // The list index of a value of the deciding property: the nearest whole number.
    static int indexForValue(double value);
    bool listsKey(const QString& key) const;

private:
    QString _key, _topic;
    std::vector<std::unique_ptr<FieDepEditorDescSet>> _descSets;
};

class FieDependencyDefinition {
public:
    // The library's table, read at the first call.
    static FieDependencyDefinition& shared();
    // The table of the file at the path (an unreadable file leaves it empty, logged).
    explicit FieDependencyDefinition(const QString& completePath);

    // Null, logged, for a unique the file does not define.
    const FieDependency* dependencyForUnique(const QString& unique) const;
    QStringList uniques() const { return _dependencies.keys(); }
    // Whether one of the item's dependency fields (in its interface descriptions) lists the key in
    // one of its groups: such a field shows only there, with its group.
    bool isShownInGroup(const QString& key, const fw::Dictionary& uiProperties) const;

private:
    QHash<QString, std::shared_ptr<FieDependency>> _dependencies;
};
