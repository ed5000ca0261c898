#pragma once
// The preferences window: a toolbar whose items are the panes, in the order they were added;
// selecting one shows its view, the window resizing (animated) around its top edge and centre.

#include "OrvaneKit/OrvPreferencePane.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

namespace fw {
class Image;
class Timer;
class Toolbar;
class ToolbarItem;
class View;
class Window;
}  // namespace fw

class OrvPreferenceWindowController : public fw::Object {
    FW_OBJECT(OrvPreferenceWindowController, fw::Object)
public:
    OrvPreferenceWindowController() = default;
    ~OrvPreferenceWindowController() override;
    static fw::Ref<OrvPreferenceWindowController> controller();

    void init() {}
    OrvPreferencePane* addPreferencePaneFromNibFileNamed(const QString& nibName, const QString& paneName,
                                                         const fw::Ref<fw::Image>& icon);
    OrvPreferencePane* addPreferencePaneFromNibFileNamed(const QString& nibName, const QString& paneName,
                                                         const fw::Ref<fw::Image>& icon,
                                                         const QString& customPaneClassName);
    OrvPreferencePane* addAutoUpdatePrefPane();

    void open(fw::Object* sender);
    // Shows the pane whose nib name is the sender's item identifier (a toolbar item, or this
    // controller, which answers the toolbar's selected item identifier).
    void selectionChanged(fw::Object* sender);
    QString itemIdentifier() const;
    OrvPreferencePane* paneForNibName(const QString& nibName) const;
    void removeCurrentPane();

    fw::Window* window() const { return preferenceWindow.get(); }
    fw::Toolbar* toolbar() const { return toolbar_.get(); }
    OrvPreferencePane* currentPane() const { return currentPane_; }
    const std::vector<fw::Ref<OrvPreferencePane>>& panes() const { return panes_; }

    // The toolbar's delegate: allowed, default and selectable identifiers are the panes' nib names.
    QStringList toolbarAllowedItemIdentifiers() const;
    QStringList toolbarDefaultItemIdentifiers() const { return toolbarAllowedItemIdentifiers(); }
    QStringList toolbarSelectableItemIdentifiers() const { return toolbarAllowedItemIdentifiers(); }
    fw::Ref<fw::ToolbarItem> toolbarItemForItemIdentifier(const QString& identifier);

    // The window frame that shows content of paneSize below the toolbar: the same horizontal
    // centre and top edge as oldFrame; chrome is what the window adds around its content.
    static fw::Rect frameForPaneSize(const fw::Rect& oldFrame, const fw::Size& oldContentSize,
                                     const fw::Size& paneSize, const fw::Size& chrome);
    // The resize under way ends at once (tests, and a new selection).
    void finishResizeAnimation();
    static constexpr double ResizeAnimationTime = 0.2;

private:
    bool _loadPreferenceWindow();
    void _animateToFrame(const fw::Rect& frame);
    fw::Ref<fw::Window> preferenceWindow;
    fw::Ref<fw::Toolbar> toolbar_;
    OrvPreferencePane* currentPane_ = nullptr;  // not owned
    std::vector<fw::Ref<OrvPreferencePane>> panes_;
    fw::Ref<fw::Timer> resizeTimer_;
    fw::Rect resizeFrom_, resizeTo_;
    double resizeStart_ = 0;
};
