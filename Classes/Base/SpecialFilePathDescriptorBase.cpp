#include "Classes/Base/SpecialFilePathDescriptorBase.h"

#include "Classes/Base/FilePathFolders.h"
#include "Classes/Base/pilHashtable.h"
#include "Classes/Base/pilIntegerComparer.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

namespace {

// Owns its descriptors: those still registered go with the process.
struct Registry : pilHashtable<int, SpecialFilePathDescriptorBase*, pilIntegerComparer<int>> {
    ~Registry()
    {
        for (int i = 0; i < GetCount(); ++i)
            delete GetValueByIndex(i);
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

SpecialFilePathDescriptorBase::~SpecialFilePathDescriptorBase() = default;

void SpecialFilePathDescriptorBase::logForbidden()
{
    fw::logf("%s - call forbidden! '%@'", "GetPath", "document reference");
}

QString SpecialApplicationFilePathDescriptor::GetPath() const
{
    return fw::Bundle::mainBundle().bundlePath();
}

QString SpecialApplicationFilePathDescriptor::GetPath(fw::Object*) const
{
    logForbidden();
    return GetPath();
}

QString SpecialApplicationResourcesFilePathDescriptor::GetPath() const
{
    return fw::Bundle::mainBundle().resourcePath();
}

QString SpecialApplicationResourcesFilePathDescriptor::GetPath(fw::Object*) const
{
    logForbidden();
    return GetPath();
}

QString SpecialDocumentFilePathDescriptor::GetPath() const
{
    logForbidden();
    return QString();
}

QString SpecialDocumentFilePathDescriptor::GetPath(fw::Object* document) const
{
    return FilePathFolders::currentBundlePath(document);
}

QString SpecialFilePathDescriptor::GetPath(fw::Object*) const
{
    logForbidden();
    return name;
}

void RegisterSpecialFilePathDescriptor(SpecialFilePathDescriptorBase* descriptor)
{
    if (!descriptor)
        return;
    // The registry owns its descriptors: registering an id again replaces (and frees) the old one.
    Registry& r = registry();
    int i = r.IndexOfKey(descriptor->GetId());
    if (i >= 0) {
        SpecialFilePathDescriptorBase*& slot = r.GetValueByIndex(i);
        if (slot != descriptor)
            delete slot;
        slot = descriptor;
        return;
    }
    r.Add(descriptor->GetId(), descriptor);
}

QString GetSpecialPath(int id)
{
    // Parent links are followed iteratively and at most as often as there are entries, so a
    // cycle of parents cannot recurse without end.
    Registry& r = registry();
    QString path;
    bool first = true;
    int steps = 0;
    for (int current = id; current != -1; ++steps) {
        int i = r.IndexOfKey(current);
        if (i < 0 || steps > r.GetCount()) {
            fw::logf("%s - %@ == NULL", "GetSpecialPath", "descriptor");
            return QString();
        }
        SpecialFilePathDescriptorBase* d = r.GetValueByIndex(i);
        path = first ? d->GetPath() : fw::format("%@/%@", d->GetPath(), path);
        first = false;
        current = d->GetParentId();
    }
    return path;
}

QString GetApplicationResourcesPath()
{
    return fw::Bundle::mainBundle().resourcePath();
}

void RegisterApplicationSpecialFilePaths()
{
    RegisterSpecialFilePathDescriptor(new SpecialApplicationFilePathDescriptor(5, -1));
    RegisterSpecialFilePathDescriptor(new SpecialApplicationResourcesFilePathDescriptor(6, -1));
    RegisterSpecialFilePathDescriptor(new SpecialDocumentFilePathDescriptor(20, -1));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(7, QStringLiteral("Models"), 6));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(8, QStringLiteral("Samples"), 6));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(9, QStringLiteral("Doors"), 7));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(10, QStringLiteral("Windows"), 7));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(11, QStringLiteral("Lights"), 7));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(12, QStringLiteral("Textures"), 7));
}

void ClearSpecialFilePathRegistryForTesting()
{
    Registry& r = registry();
    for (int i = 0; i < r.GetCount(); ++i)
        delete r.GetValueByIndex(i);
    r.RemoveAll();
}
