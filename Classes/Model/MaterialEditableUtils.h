#pragma once
// The material mapping of a template object turned into its properties ("mconfig_id_" and the
// node name → configuration id) and inspector fields: a materials topic and one material editor
// per visible node (names beginning with "." or "*" are internal and get none). A stair's free
// panel material gets the stair's editor, which also offers the panel's mode.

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
    static void _addStairMConfigEditorToMaterialEditable(XMLSelectable* item, const QString& textureName,
                                                         const QString& configID, bool doChangeProperties,
                                                         bool doChangeUIProperties);
    // The node's title: its name, looked up in "InspectorMaterialFields" unless the item was
    // imported or the developer switch is off.
    static QString materialFieldTitle(const XMLSelectable* item, const QString& textureName);
    // The stair's editor of a free panel material key.
    static fw::Ref<fw::Dictionary> stairPanelFieldDescription(const QString& key);

private:
    static void _addField(XMLSelectable* item, const QString& key, const QString& configID, bool doChangeProperties,
                          bool doChangeUIProperties, const fw::Ref<fw::Dictionary>& description);
};
