#pragma once
// The material texts of the application's string tables and the one developer switch the
// materials read.

#include <QtCore/QString>

namespace MaterialStrings {
// The main table's text for the key, the empty string when the table has none.
QString localizedOrEmpty(const QString& key);
// "MNames" under the ref, "NOT LOCALIZED >> ref <<" when the table has none.
QString materialName(const QString& ref);
// "MCategories" under the name, "NOT LOCALIZED >> name <<" when the table has none.
QString categoryName(const QString& name);
// "Textures" under the text (texture and folder names), "NOT LOCALIZED >> text <<" when it has none.
QString textureName(const QString& text);
// The developer switch displayMaterialRefs: display names carry the ref. Off unless set.
bool displayMaterialRefs();
void setDisplayMaterialRefs(bool on);
}  // namespace MaterialStrings
