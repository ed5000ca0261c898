#pragma once
// User defaults: registered factory values under the user's own, typed access,
// change notices (key-value observing of each key and a notification), persistence
// as a property list in the user's configuration folder.

#include "Platform/Core/Dictionary.h"

namespace fw {

extern const QString UserDefaultsDidChangeNotification;

class UserDefaults : public Object {
    FW_OBJECT(UserDefaults, Object)
public:
    static UserDefaults& standardUserDefaults();
    // Tests: a fresh, empty store in a temporary file, so no run sees the user's values.
    static void useIsolatedStore();

    void registerDefaults(const Dictionary& defaults);
    Value objectForKey(const QString& key) const;
    bool hasUserValueForKey(const QString& key) const;  // set by the user, not only registered
    QStringList userKeys() const { return values_.allKeys(); }  // the keys set by the user
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    Ref<Array> arrayForKey(const QString& key) const;
    Ref<Dictionary> dictionaryForKey(const QString& key) const;

    void setObject(const Value& value, const QString& key);  // null removes
    void setInteger(qint64 v, const QString& key) { setObject(v, key); }
    void setBool(bool v, const QString& key) { setObject(v, key); }
    void setFloat(float v, const QString& key) { setObject(v, key); }
    void setDouble(double v, const QString& key) { setObject(v, key); }
    void removeObjectForKey(const QString& key) { setObject(Value(), key); }

    // Writes the store now; answers whether it succeeded.
    bool synchronize();
    QString storePath() const { return path_; }
    void setStorePath(const QString& path);  // loads what is there

    Value valueForKey(const QString& key) override { return objectForKey(key); }
    void setValueForKey(const Value& value, const QString& key) override { setObject(value, key); }

    UserDefaults();

private:
    void load();
    // The store's property list: values a property list cannot hold are written as their
    // text (points, sizes, rects, ranges) or left out (colours, pointers, other objects).
    static Value storableValue(const Value& v);
    // Whether a loaded store holds what synchronize writes (a tree of storable values).
    static bool isStoredForm(const Value& v);
    Dictionary values_;
    Dictionary registered_;
    QString path_;
    bool dirty_ = false;
};

}  // namespace fw
