#pragma once
// Installed media components against the white and black lists shipped with the framework and
// the per-computer list of components known to work.

#include "OrvaneKit/OVComponent.h"

#include <QtCore/QStringList>
#include <vector>

class OVComponentCheck : public fw::Object {
    FW_OBJECT(OVComponentCheck, fw::Object)
public:
    using ComponentList = std::vector<fw::Ref<OVComponent>>;

    // Keys of the working-components domain.
    static const QString AllWorkingComponentPathsKey;  // "OV_ALL_WORKING_MEDIA_COMPONENT_PATHS"
    static const QString NewWorkingComponentPathsKey;  // "OV_NEW_WORKING_MEDIA_COMPONENT_PATHS"
    // User-defaults key naming that domain, and its factory value.
    static const QString ComponentDomainKey;  // "OrvaneWorkingComponentsDomain"

    OVComponentCheck() = default;
    static OVComponentCheck* sharedInstance();
    static QString componentDomain();

    // The folders scanned for "*.component" bundles, in order; "~" is the home folder.
    static QStringList componentFolders();
    static void setComponentFolders(const QStringList& folders);  // tests and installations

    const ComponentList& mediaComponentPaths();
    const ComponentList* componentsOnWhitelist();
    const ComponentList* componentsOnBlacklist();
    // The list resource of that name; null (and a log line) when it is missing.
    std::unique_ptr<ComponentList> parseComponentsFromListNamed(const QString& name);
    // The text form of a list; bad lines are logged and skipped.
    static ComponentList parseComponentList(const QString& text);

    bool isComponentWhiteListed(const OVComponent* component);
    bool isComponentBlackListed(const OVComponent* component);
    bool isComponentWorkingOnThisComputer(const OVComponent* component) const;
    void addComponentToListofWorkingComponentOnThisComputer(const OVComponent* component);
    void updateComponentCompatibility() {}
    bool checkComponentCompatibility() const { return true; }

    void forgetCachedLists();  // tests

private:
    std::unique_ptr<ComponentList> installed_;
    std::unique_ptr<ComponentList> whitelist_, blacklist_;
};
