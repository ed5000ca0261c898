/*
 * Stands in for the maker's framework in tests: it shows no windows, answers with fixed values,
 * and records cancelled installs and update checks for the test to read.
 */
#pragma once
// The maker's framework as the application sees it, counting what reaches the update client.

#include "Classes/Application/PrefFramework.h"

#include <vector>

struct CountingFramework final : IMakerFramework {
    void addPreferencePane(const QString&, const QString&, const fw::Ref<fw::Image>&) override {}
    bool addAutoUpdatePrefPane() override { return true; }
    void openPreferences() override {}
    bool selectPreferencePane(const QString&) override { return true; }
    fw::Window* preferencesWindow() override { return nullptr; }
    QString shownPreferencePane() override { return QString(); }
    // Drops both callbacks, so neither is ever invoked from here.
    void startUpdateClient(std::function<void()>, std::function<void()>) override {}
    void checkForUpdates(bool withDialog) override { checks.push_back(withDialog); }
    void cancelInstallByClient() override { ++cancels; }
    bool hasSubscribedToNewsletter() override { return false; }
    void openNewsletterSheet(fw::Window*, std::function<void()>) override {}
    void releaseAll() override {}
    int cancels = 0;
    // One entry per check, in call order, holding the withDialog argument.
    std::vector<bool> checks;
};
