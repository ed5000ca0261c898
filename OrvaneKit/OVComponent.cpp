#include "OrvaneKit/OVComponent.h"

FW_DEFINE_CLASS(OVComponent, fw::Object, fw::NotArchivable)

fw::Ref<OVComponent> OVComponent::component(const QString& bundleId, const QString& version, const QString& path)
{
    auto c = fw::make<OVComponent>();
    c->setBundleId(bundleId);
    c->setVersion(version);
    c->setPath(path);
    return c;
}

QString OVComponent::bundleId() const
{
    std::lock_guard lock(mutex_);
    return bundleId_;
}
void OVComponent::setBundleId(const QString& s)
{
    std::lock_guard lock(mutex_);
    bundleId_ = s;
}
QString OVComponent::version() const
{
    std::lock_guard lock(mutex_);
    return version_;
}
void OVComponent::setVersion(const QString& s)
{
    std::lock_guard lock(mutex_);
    version_ = s;
}
QString OVComponent::path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}
void OVComponent::setPath(const QString& s)
{
    std::lock_guard lock(mutex_);
    path_ = s;
}
