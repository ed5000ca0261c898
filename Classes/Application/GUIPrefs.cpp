/*
 * Loads a document's interface settings from the user defaults, completes them with factory values
 * and writes them back when the document closes. Getters read the dictionary held here and fall
 * back to a fixed value, while setters write by key path through the document, so that observers
 * of the path hear the change. initWithDocument has to run before the setters are of use, since
 * plain init leaves no document. The file path decides the defaults key both at loading and at
 * storing.
 */
#include "Classes/Application/GUIPrefs.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Base/ObjectExt.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {
void setupGUIPrefs(fw::Class& c)
{
    // Makes the dictionary reachable by name, which the second "properties" step of
    // "properties.guiprefs.properties.<key>" needs in order to resolve.
    c.addProperty("properties", [](fw::Object* o) {
        return fw::Value(static_cast<fw::Object*>(static_cast<GUIPrefs*>(o)->properties()));
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(GUIPrefs, fw::Object, fw::NotArchivable, setupGUIPrefs)

const QString GUIPrefs::LibraryTab = QStringLiteral("_LIBRARY_");
const QString GUIPrefs::InspectorTab = QStringLiteral("_INSPECTOR_");

GUIPrefs* GUIPrefs::init()
{
    // The dictionary is still made, so the getters find an empty one, log and return their
    // fallbacks instead of reaching through null.
    fw::logf("%s - invalid initializer! ('%@')", "-[GUIPrefs init]", className());
    _properties = fw::make<fw::Dictionary>();
    return this;
}

const QStringList& GUIPrefs::knownKeys()
{
    // initWithDocument filters the stored set by this list, so a new setting missing here would be
    // written at closing and dropped at the next opening.
    static const QStringList keys = {"librarySelectedCategory", "matSelectedCategory", "switchTabName",
                                     "toggleState2D3D", "toolIndex", "windowFrame", "glContainerHeight",
                                     "libLeftContainerWidth", "switchContainerWidth"};
    return keys;
}

QString GUIPrefs::defaultsKeyForFileURL(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("guiPrefs_default");
    const QString standardized = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return fw::format("guiPrefs_%@", QUrl::fromLocalFile(standardized).toString());
}

QString GUIPrefs::keyPathForKey(const QString& key)
{
    return fw::format("properties.guiprefs.properties.%@", key);
}

GUIPrefs* GUIPrefs::initWithDocument(MyDocument* document)
{
    _document = document;
    _properties = fw::make<fw::Dictionary>();
    const QString key = defaultsKeyForFileURL(document ? document->fileURL() : QString());
    fw::Ref<fw::Dictionary> stored = fw::UserDefaults::standardUserDefaults().dictionaryForKey(key);
    if (stored) {
        // Only the keys of the set, with values of their kinds: the defaults are user data.
        for (const QString& k : stored->allKeys()) {
            const fw::Value v = stored->objectForKey(k);
            // The test takes a number or a string under any known key. Whether the kind suits the
            // key is settled on reading: a number under "switchTabName" is kept here, and _string
            // then returns its fallback.
            if (knownKeys().contains(k) && (v.isNumber() || v.type() == fw::Value::Type::String))
                _properties->setObject(v, k);
        }
    }  // else the document's first opening here: the factory values below
    const auto fill = [&](const char* k, const fw::Value& v) {
        // A value already loaded wins, so the fills must come after the loop above.
        if (!_properties->objectForKey(QLatin1String(k)).isNull())
            return;
        _properties->setObject(v, QLatin1String(k));
    };
    fill("windowFrame", fw::Value(fw::stringFromRect(fw::Rect())));
    fill("librarySelectedCategory", fw::Value(QStringLiteral("Bedroom")));
    fill("matSelectedCategory", fw::Value(QStringLiteral("Marble")));
    fill("switchTabName", fw::Value(LibraryTab));
    fill("toggleState2D3D", fw::Value(0));
    fill("glContainerHeight", fw::Value(400.0f));
    fill("libLeftContainerWidth", fw::Value(300.0f));
    fill("switchContainerWidth", fw::Value(300.0f));
    fill("toolIndex", fw::Value(0));
    return this;
}

void GUIPrefs::documentWillClose()
{
    // The two keys left out are absent at the next loading, where the fills set both to 0.
    fw::Ref<fw::Dictionary> copy = fw::make<fw::Dictionary>();
    for (const QString& k : _properties->allKeys())
        if (k != QLatin1String("toggleState2D3D") && k != QLatin1String("toolIndex"))
            copy->setObject(_properties->objectForKey(k), k);
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // The key is worked out again from the file URL at closing, so a document that got its file
    // while open is remembered under that file.
    defaults.setObject(fw::Value(static_cast<fw::Object*>(copy.get())),
                       defaultsKeyForFileURL(_document ? _document->fileURL() : QString()));
    // A second dictionary with the same entries, so that the two defaults keys do not share one
    // object. Without a file both writes go to "guiPrefs_default".
    fw::Ref<fw::Dictionary> second = fw::make<fw::Dictionary>();
    for (const QString& k : copy->allKeys())
        second->setObject(copy->objectForKey(k), k);
    defaults.setObject(fw::Value(static_cast<fw::Object*>(second.get())), QStringLiteral("guiPrefs_default"));
    defaults.synchronize();
}

QString GUIPrefs::_string(const char* key, const char* fallback) const
{
    // A missing value and one of another kind are treated alike: logged and replaced by the
    // fallback, with the dictionary left as it is.
    const fw::Value v = _properties->objectForKey(QLatin1String(key));
    if (v.type() != fw::Value::Type::String) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[GUIPrefs stringForKey:]", "result", key);
        return QLatin1String(fallback);
    }
    return v.toString();
}

int GUIPrefs::_int(const char* key, int fallback) const
{
    const fw::Value v = _properties->objectForKey(QLatin1String(key));
    if (!v.isNumber()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[GUIPrefs intForKey:]", "wrap", key);
        return fallback;
    }
    return int(v.toInt());
}

// The fallbacks here repeat the factory values of initWithDocument, so a changed default has to be
// changed in both places.
QString GUIPrefs::librarySelectedCategory() const { return _string("librarySelectedCategory", "Bedroom"); }
QString GUIPrefs::matSelectedCategory() const { return _string("matSelectedCategory", "Marble"); }
QString GUIPrefs::switchTabName() const { return _string("switchTabName", "_LIBRARY_"); }
int GUIPrefs::toggleState2D3D() const { return _int("toggleState2D3D", 0); }
int GUIPrefs::toolIndex() const { return _int("toolIndex", 0); }

void GUIPrefs::setLibrarySelectedCategory(const QString& value)
{
    ObjectExt::bcPutString(_document, value, keyPathForLibrarySelectedCategory());
}

void GUIPrefs::setMatSelectedCategory(const QString& value)
{
    ObjectExt::bcPutString(_document, value, keyPathForMatSelectedCategory());
}

void GUIPrefs::setSwitchTabName(const QString& value)
{
    ObjectExt::bcPutString(_document, value, keyPathForSwitchTabName());
}

void GUIPrefs::setToggleState2D3D(int value)
{
    // A switch during a navigation drag is logged and dropped, not postponed. The old state stays
    // and the caller gets no sign of it.
    if (_document && _document->inGLNavigationDragging()) {
        fw::logf("%s - %@", "-[GUIPrefs setToggleState2D3D:]", "[_document inGLNavigationDragging]");
        return;
    }
    ObjectExt::bcPutInt(_document, value, keyPathForToggleState2D3D());
}

void GUIPrefs::setToolIndex(int value)
{
    ObjectExt::bcPutInt(_document, value, keyPathForToolIndex());
}
