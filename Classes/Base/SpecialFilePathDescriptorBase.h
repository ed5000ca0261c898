#pragma once
// The registry of special paths: the application bundle, its resources, the document package
// and named folders below them, each entry found by id and lying below its parent entry.
// Filled once at start-up, before other threads run.

#include <QtCore/QString>

namespace fw {
class Object;
}

class SpecialFilePathDescriptorBase {
public:
    SpecialFilePathDescriptorBase(int id, int parentId) : id(id), parentId(parentId) {}
    SpecialFilePathDescriptorBase(const SpecialFilePathDescriptorBase&) = delete;
    SpecialFilePathDescriptorBase& operator=(const SpecialFilePathDescriptorBase&) = delete;
    virtual ~SpecialFilePathDescriptorBase();

    virtual QString GetPath() const = 0;
    virtual QString GetPath(fw::Object* document) const = 0;
    virtual bool NeedsDocument() const { return false; }

    int GetId() const { return id; }
    int GetParentId() const { return parentId; }

protected:
    static void logForbidden();

private:
    int id;
    int parentId;  // -1 for a root entry
};

class SpecialApplicationFilePathDescriptor : public SpecialFilePathDescriptorBase {
public:
    using SpecialFilePathDescriptorBase::SpecialFilePathDescriptorBase;
    QString GetPath() const override;
    QString GetPath(fw::Object* document) const override;
};

class SpecialApplicationResourcesFilePathDescriptor : public SpecialFilePathDescriptorBase {
public:
    using SpecialFilePathDescriptorBase::SpecialFilePathDescriptorBase;
    QString GetPath() const override;
    QString GetPath(fw::Object* document) const override;
};

class SpecialDocumentFilePathDescriptor : public SpecialFilePathDescriptorBase {
public:
    using SpecialFilePathDescriptorBase::SpecialFilePathDescriptorBase;
    QString GetPath() const override;
    QString GetPath(fw::Object* document) const override;
    bool NeedsDocument() const override { return true; }
};

class SpecialFilePathDescriptor : public SpecialFilePathDescriptorBase {
public:
    SpecialFilePathDescriptor(int id, const QString& name, int parentId)
        : SpecialFilePathDescriptorBase(id, parentId), name(name) {}
    QString GetPath() const override { return name; }
    QString GetPath(fw::Object* document) const override;

private:
    QString name;
};

// Inserts the descriptor under its id (sorted). The registry owns it: it is deleted when another
// takes its id, when the registry is cleared, or with the process.
void RegisterSpecialFilePathDescriptor(SpecialFilePathDescriptorBase* descriptor);
// The entry's path, below its parent's ("%@/%@"); empty (with a log line) for an unknown id.
QString GetSpecialPath(int id);
// The application bundle's resource folder.
QString GetApplicationResourcesPath();
// What the application's entry registers at start-up: 5 bundle, 6 resources, 20 document package,
// 7 "Models" and 8 "Samples" below 6, 9 "Doors", 10 "Windows", 11 "Lights", 12 "Textures" below 7.
void RegisterApplicationSpecialFilePaths();
// Tests: empties the registry, deleting its descriptors.
void ClearSpecialFilePathRegistryForTesting();
