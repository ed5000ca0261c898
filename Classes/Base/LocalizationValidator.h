#pragma once
// Entry points of the library's localization validator, switched off: each says so in the
// log and does nothing else.

#include <QtCore/QString>

namespace LocalizationValidator {
void lvLogLibValidatorEnabled();
void lvCheckInitially();
void lvCheckModelExists(const QString& path);
void lvCheckModelIsLocalized(const QString& path);
void lvCheckCompositeQModelIsLocalized(const QString& path);
void lvCheckTextureIsLocalized(const QString& path);
void lvCheckAttributeIsLocalized(const QString& attribute);
bool lvIsOnBlacklist(const QString& name);
}  // namespace LocalizationValidator
