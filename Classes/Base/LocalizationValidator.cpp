/*
 * Each entry point hands its own name to one shared helper, and the arguments stay unnamed because
 * they are not read. Nothing is loaded, compared or remembered, so the calls may come in any order
 * and any number of times.
 */
#include "Classes/Base/LocalizationValidator.h"

#include "Platform/Core/Log.h"

namespace LocalizationValidator {
namespace {
void off(const char* fn)
{
    fw::logf("%s - call forbidden! '%@'", fn, "VALIDATE_LOCALIZATION == NO");
}
}  // namespace

void lvLogLibValidatorEnabled() { off("lvLogLibValidatorEnabled"); }
void lvCheckInitially() { off("lvCheckInitially"); }
void lvCheckModelExists(const QString&) { off("lvCheckModelExists"); }
void lvCheckModelIsLocalized(const QString&) { off("lvCheckModelIsLocalized"); }
void lvCheckCompositeQModelIsLocalized(const QString&) { off("lvCheckCompositeQModelIsLocalized"); }
void lvCheckTextureIsLocalized(const QString&) { off("lvCheckTextureIsLocalized"); }
void lvCheckAttributeIsLocalized(const QString&) { off("lvCheckAttributeIsLocalized"); }
bool lvIsOnBlacklist(const QString&)
{
    off("lvIsOnBlacklist");
    // Answers false for every name, so a caller goes on as if nothing were listed.
    return false;
}
}  // namespace LocalizationValidator
