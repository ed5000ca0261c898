#pragma once
// Turns an incomplete path into a full file path for one document. A path that would leave its base
// folder (through "..") completes to the empty string: stored references never reach outside the
// library or the package.

#include "Platform/Core/Object.h"

class MyDocument;

class PathCompleter : public fw::Object {
    FW_OBJECT(PathCompleter, fw::Object)
public:
    PathCompleter* init();  // not to be used
    PathCompleter* initWithDocument(MyDocument* document);
    QString completePath(const QString& incompletePath) const;

private:
    MyDocument* _document = nullptr;  // not retained: the document owns the completer
};
