#include "OrvaneKit/OrvFrameworkBundle.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QFile>

static const QString FrameworkFolder = QStringLiteral("OrvaneKit");

OrvFrameworkBundle& OrvFrameworkBundle::frameworkBundle()
{
    static OrvFrameworkBundle b;
    return b;
}

QString OrvFrameworkBundle::resourcePath() const
{
    return fw::Bundle::mainBundle().resourcePath() + QLatin1Char('/') + FrameworkFolder;
}

QString OrvFrameworkBundle::pathForResource(const QString& name, const QString& type) const
{
    return fw::Bundle::mainBundle().pathForResource(name, type, FrameworkFolder);
}

QString OrvFrameworkBundle::localizedString(const QString& key) const
{
    std::lock_guard lock(mutex_);
    const QString language = fw::Bundle::mainBundle().language();
    if (!loaded_ || language != language_) {
        table_.clear();
        language_ = language;
        loaded_ = true;
        for (const QString& lang : {language, QStringLiteral("en")}) {
            QFile f(resourcePath() + QStringLiteral("/%1.lproj/OrvaneKit.strings").arg(lang));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString error;
            if (!fw::Bundle::parseStringsFile(QString::fromUtf8(f.readAll()), table_, &error))
                fw::logf("OrvaneKit strings of '%@' unreadable: %@", lang, error);
            break;
        }
    }
    return table_.value(key, key);
}

fw::Ref<fw::Image> OrvFrameworkBundle::imageNamed(const QString& name, const QString& type) const
{
    const QString path = pathForResource(name, type);
    return path.isEmpty() ? fw::Ref<fw::Image>() : fw::Image::imageWithContentsOfFile(path);
}

void OrvFrameworkBundle::forgetStrings()
{
    std::lock_guard lock(mutex_);
    loaded_ = false;
}

QString OrvLocalizedString(const QString& key) { return OrvFrameworkBundle::frameworkBundle().localizedString(key); }
