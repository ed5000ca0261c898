#pragma once
// What the segmented controls need of the document: keeping a chosen segment as a document property
// (the document mirrors some keys into the user defaults). Reached through fw::Seam until the document
// class exists.

#include "Platform/Core/Value.h"

class DocumentHandle;

struct IDocumentPropertyStore {
    virtual ~IDocumentPropertyStore() = default;
    virtual void storeDocumentProperty(DocumentHandle* document, const QString& property, const fw::Value& value) = 0;
    static IDocumentPropertyStore& absent();
};
