#pragma once
// Hidden data files in the user's configuration folder: "<config>/.<identifier>".

#include <QtCore/QByteArray>
#include <QtCore/QString>

class OrvHiddenFiles {
public:
    // The file of an identifier; empty when the identifier is not a plain file name.
    static QString pathForIdentifier(const QString& identifier);
    // Replaces the file with the data (through a temporary file); nothing without data.
    static bool writeData(const QByteArray& data, const QString& identifier);
    static QByteArray readDataWithIdentifier(const QString& identifier);  // null when absent
};
