#pragma once
// The model cache's template files, read with the template reader.

class ITemplateFiles;

ITemplateFiles& templateFiles();
