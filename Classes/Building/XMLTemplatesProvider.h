#pragma once
// The model templates as the plan's template objects read them (installed at the composition
// root): the declared attributes and editor entries of a template, and its flaps.

#include "Classes/Model/TemplateObjectSeams.h"

IXMLTemplates& buildingXMLTemplates();
