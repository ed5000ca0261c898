#pragma once
// Free names of the form "name (n)": among the files of a folder and among the names of a list.

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <vector>

class IncrementUtils {
public:
    // "folder/name.extension", or the first "folder/name (n).extension" (n = 1, 2, …) no file holds.
    static QString uniqueNameInFolder(const QString& folder, const QString& file, const QString& extension);
    // The name, or the first "name (n)" that equals no element.
    static QString uniqueNameInNames(const QStringList& names, const QString& name);
    // The same over the names the selector answers for the element and for every one of the elements.
    static QString uniqueNameInElements(const std::vector<fw::Ref<fw::Object>>& elements, fw::Object* element,
                                        fw::Selector fetchNameSelector);
};
