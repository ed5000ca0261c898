#pragma once
// The document's material table as template objects see it (ITemplateMaterials).

struct ITemplateMaterials;
ITemplateMaterials& applicationTemplateMaterials();
