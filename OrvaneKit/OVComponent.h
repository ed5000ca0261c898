#pragma once
// One installed media component: its bundle identifier, version and path (both may be absent).

#include "Platform/Core/Object.h"

#include <mutex>

class OVComponent : public fw::Object {
    FW_OBJECT(OVComponent, fw::Object)
public:
    OVComponent() = default;
    static fw::Ref<OVComponent> component(const QString& bundleId, const QString& version = QString(),
                                          const QString& path = QString());

    // Each held and set atomically.
    QString bundleId() const;
    void setBundleId(const QString& s);
    QString version() const;  // null when absent
    void setVersion(const QString& s);
    QString path() const;  // null when absent
    void setPath(const QString& s);

private:
    mutable std::mutex mutex_;
    QString bundleId_, version_, path_;
};
