#pragma once
// The framework's own resources: the folder "OrvaneKit" inside the program's Resources/, with its
// string table "OrvaneKit.strings" per language and its images.

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <mutex>

namespace fw {
class Image;
}

class OrvFrameworkBundle {
public:
    static OrvFrameworkBundle& frameworkBundle();

    QString resourcePath() const;
    // Full path of "name.type" inside the framework's folder (or its language folder); empty when absent.
    QString pathForResource(const QString& name, const QString& type) const;
    // The text for key from the framework's table; the key itself when it is missing.
    QString localizedString(const QString& key) const;
    fw::Ref<fw::Image> imageNamed(const QString& name, const QString& type = QStringLiteral("png")) const;
    void forgetStrings();  // tests and language changes

private:
    OrvFrameworkBundle() = default;
    mutable std::mutex mutex_;
    mutable QString language_;
    mutable QHash<QString, QString> table_;
    mutable bool loaded_ = false;
};

// Shorthand for the framework's texts.
QString OrvLocalizedString(const QString& key);
