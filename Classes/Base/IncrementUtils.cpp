/*
 * Finds a free name by trying the plain one first and then counting up from 1 until nothing
 * matches. Nothing is created or reserved, so a result holds only until the folder or list
 * changes.
 */
#include "Classes/Base/IncrementUtils.h"

#include "Platform/Core/Format.h"

#include <QtCore/QFileInfo>

QString IncrementUtils::uniqueNameInFolder(const QString& folder, const QString& file, const QString& extension)
{
    QString path = fw::format("%@/%@.%@", folder, file, extension);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = fw::format("%@/%@ (%i).%@", folder, file, n, extension);
    return path;
}

QString IncrementUtils::uniqueNameInNames(const QStringList& names, const QString& name)
{
    QString candidate = name;
    for (int n = 1; names.contains(candidate); ++n)
        candidate = fw::format("%@ (%i)", name, n);
    return candidate;
}

// If the element is itself in the list, its own name counts as taken, so "Wall" becomes "Wall
// (1)".
QString IncrementUtils::uniqueNameInElements(const std::vector<fw::Ref<fw::Object>>& elements, fw::Object* element,
                                             fw::Selector fetchNameSelector)
{
    auto nameOf = [&](fw::Object* o) { return o ? o->performSelector(fetchNameSelector).toString() : QString(); };
    QStringList names;
    for (const auto& e : elements)
        names << nameOf(e.get());
    return uniqueNameInNames(names, nameOf(element));
}
