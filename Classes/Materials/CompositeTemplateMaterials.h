#pragma once
// The library's side of composite cells (the model's ICompositeTemplateMaterials): the material
// mapping of a model instance of a cell's template.

struct ICompositeTemplateMaterials;

ICompositeTemplateMaterials& libraryCompositeTemplateMaterials();
