#pragma once
// A document's interface settings (the combined pane's tab, the library and gallery categories, the
// plan tool, 2D/3D), kept in a dictionary inside the document's properties under "guiprefs" so that
// views observe each value through "properties.guiprefs.properties.<key>" on the document. The set is
// remembered per document file in the user defaults ("guiPrefs_<url>") and as the default for new ones.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"

class MyDocument;

class GUIPrefs : public fw::Object {
    FW_OBJECT(GUIPrefs, fw::Object)
public:
    static const QString LibraryTab;    // "_LIBRARY_"
    static const QString InspectorTab;  // "_INSPECTOR_"

    GUIPrefs* init();  // not to be used
    GUIPrefs* initWithDocument(MyDocument* document);
    void documentDidLoad() {}
    // Stores the set (without the 2D/3D state and the tool) under the document's key and the default key.
    void documentWillClose();

    fw::Dictionary* properties() const { return _properties.get(); }

    QString librarySelectedCategory() const;
    QString matSelectedCategory() const;
    QString switchTabName() const;
    int toggleState2D3D() const;
    int toolIndex() const;

    void setLibrarySelectedCategory(const QString& value);
    void setMatSelectedCategory(const QString& value);
    void setSwitchTabName(const QString& value);
    void setToggleState2D3D(int value);
    void setToolIndex(int value);

    static QString keyPathForKey(const QString& key);  // "properties.guiprefs.properties.%@"
    static QString keyPathForLibrarySelectedCategory() { return keyPathForKey(QStringLiteral("librarySelectedCategory")); }
    static QString keyPathForMatSelectedCategory() { return keyPathForKey(QStringLiteral("matSelectedCategory")); }
    static QString keyPathForSwitchTabName() { return keyPathForKey(QStringLiteral("switchTabName")); }
    static QString keyPathForToggleState2D3D() { return keyPathForKey(QStringLiteral("toggleState2D3D")); }
    static QString keyPathForToolIndex() { return keyPathForKey(QStringLiteral("toolIndex")); }

    // The keys a set may hold.
    static const QStringList& knownKeys();
    // "guiPrefs_%@" of the standardized file URL, or "guiPrefs_default" for a document without a file.
    static QString defaultsKeyForFileURL(const QString& path);

private:
    QString _string(const char* key, const char* fallback) const;
    int _int(const char* key, int fallback) const;

    MyDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _properties;
};
