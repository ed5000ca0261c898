/*
 * Looks up material texts in the application's string tables and exposes one developer switch. The
 * lookups share a helper that answers a null string for a missing key; its callers turn that null
 * into an empty string or into a marked text showing the key.
 */
#include "Classes/Materials/MaterialStrings.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"

#include "Classes/Base/DevSwitches.h"

namespace {
// A value no table holds: tells "missing" from any text.
const QString kMissing = QStringLiteral("\x01missing\x01");

QString lookup(const QString& key, const QString& table)
{
    // The marker is passed as the fallback, so getting it back means the table has no such key.
    const QString s = fw::Bundle::mainBundle().localizedString(key, kMissing, table);
    return s == kMissing ? QString() : s;
}

QString namedTable(const QString& key, const char* table)
{
    const QString s = lookup(key, QString::fromLatin1(table));
    return s.isNull() ? fw::format("NOT LOCALIZED >> %@ <<", key) : s;
}
}  // namespace

QString MaterialStrings::localizedOrEmpty(const QString& key)
{
    const QString s = lookup(key, QString());
    // The null of a missing key becomes a non-null empty string, so callers cannot use isNull to
    // find out that the text was missing.
    return s.isNull() ? QString("") : s;
}

QString MaterialStrings::materialName(const QString& ref) { return namedTable(ref, "MNames"); }
QString MaterialStrings::categoryName(const QString& name) { return namedTable(name, "MCategories"); }
QString MaterialStrings::textureName(const QString& text) { return namedTable(text, "Textures"); }
bool MaterialStrings::displayMaterialRefs() { return DevSwitches::displayMaterialRefs.load(); }
void MaterialStrings::setDisplayMaterialRefs(bool on) { DevSwitches::displayMaterialRefs.store(on); }
