#pragma once
// The material mapping of a template object turned into its properties ("mconfig_id_" and the
// node name → configuration id) and inspector fields: a materials topic and one material editor
// per visible node (names beginning with "." or "*" are internal and get none).

#include "Platform/Core/Dictionary.h"

class XMLSelectable;

class MaterialEditableUtils {
public:
    static void initMaterialPropertiesInMaterialEditable(XMLSelectable* item, const fw::Dictionary* mapping,
                                                         bool resetProperties);
    static void _addMaterialsTopicToMaterialEditable(XMLSelectable* item);
    static void _addMConfigEditorToMaterialEditable(XMLSelectable* item, const QString& textureName,
                                                    const QString& configID, bool doChangeProperties,
                                                    bool doChangeUIProperties);
};
