#include "Classes/Model/IModelDocument.h"

IModelDocument::IModelDocument() = default;
IModelDocument::~IModelDocument() = default;

IModelDocument* IModelDocument::of(DocumentHandle* document)
{
    // The application's document is both; a handle of anything else has no model side.
    return dynamic_cast<IModelDocument*>(document);
}
