#pragma once
// A preference domain shared by the maker's programs, outside the application's own defaults:
// a property-list dictionary in the user's configuration folder ("Orvane/<domain>.plist").
// Every read loads the file again, so that other programs' writes are seen.

#include "Platform/Core/Value.h"

class OrvPreferenceDomain {
public:
    // A domain name is a plain file name (letters, digits, '.', '-', '_'); anything else is refused.
    static bool isValidDomainName(const QString& domain);
    static QString pathForDomain(const QString& domain);  // empty for an invalid name

    static fw::Value valueForKey(const QString& key, const QString& domain);
    // A null value removes the key. Written through a temporary file; false when it fails.
    static bool setValueForKey(const fw::Value& value, const QString& key, const QString& domain);
};
