#include "Classes/Model/IModelDocument.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex& liveMutex()
{
    static std::mutex m;
    return m;
}
std::vector<IModelDocument*>& live()
{
    static std::vector<IModelDocument*> documents;
    return documents;
}
}  // namespace

IModelDocument::IModelDocument()
{
    std::lock_guard<std::mutex> lock(liveMutex());
    live().push_back(this);
}

IModelDocument::~IModelDocument()
{
    std::lock_guard<std::mutex> lock(liveMutex());
    std::erase(live(), this);
}

IModelDocument* IModelDocument::of(DocumentHandle* document)
{
    if (!document)
        return nullptr;
    std::lock_guard<std::mutex> lock(liveMutex());
    for (IModelDocument* d : live())
        if (d->myDocument() == document)
            return d;
    return nullptr;
}
