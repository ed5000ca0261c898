#pragma once

struct IAssemblyMaterials;

IAssemblyMaterials& applicationAssemblyMaterials();
