#include "OrvaneKit/OrvPreferenceWindowController.h"

#include "OrvaneKit/OVAutoUpdatePrefPane.h"
#include "OrvaneKit/OrvActions.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cmath>

static void setupController(fw::Class& c)
{
    OrvAddAction(c, "selectionChanged:", &OrvPreferenceWindowController::selectionChanged);
    OrvAddAction(c, "open:", &OrvPreferenceWindowController::open);
    c.addProperty("itemIdentifier", [](fw::Object* self) {
        return fw::Value(static_cast<OrvPreferenceWindowController*>(self)->itemIdentifier());
    });
}

FW_DEFINE_CLASS_WITH(OrvPreferenceWindowController, fw::Object, fw::NotArchivable, setupController)

fw::Ref<OrvPreferenceWindowController> OrvPreferenceWindowController::controller()
{
    auto c = fw::make<OrvPreferenceWindowController>();
    c->init();
    return c;
}

OrvPreferenceWindowController::~OrvPreferenceWindowController()
{
    if (resizeTimer_)
        resizeTimer_->invalidate();
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (preferenceWindow)
        preferenceWindow->orderOut(nullptr);
}

OrvPreferencePane* OrvPreferenceWindowController::addPreferencePaneFromNibFileNamed(const QString& nibName,
                                                                                  const QString& paneName,
                                                                                  const fw::Ref<fw::Image>& icon)
{
    return addPreferencePaneFromNibFileNamed(nibName, paneName, icon, QStringLiteral("OrvPreferencePane"));
}

OrvPreferencePane* OrvPreferenceWindowController::addPreferencePaneFromNibFileNamed(const QString& nibName,
                                                                                  const QString& paneName,
                                                                                  const fw::Ref<fw::Image>& icon,
                                                                                  const QString& className)
{
    fw::Ref<OrvPreferencePane> pane;
    if (const fw::Class* cls = fw::Class::classNamed(className);
        cls && cls->canCreate() && cls->isSubclassOfClass(OrvPreferencePane::staticClass()))
        pane = fw::ref_cast<OrvPreferencePane>(cls->createInstance());
    if (!pane)
        pane = fw::make<OrvPreferencePane>();
    pane->init();
    pane->setPaneName(paneName);
    pane->setNibName(nibName);
    pane->setIcon(icon);
    panes_.push_back(pane);
    pane->loadNib();
    return pane.get();
}

OrvPreferencePane* OrvPreferenceWindowController::addAutoUpdatePrefPane()
{
    auto pane = fw::make<OVAutoUpdatePrefPane>();
    pane->init();
    panes_.push_back(pane);
    pane->loadNib();
    return pane.get();
}

bool OrvPreferenceWindowController::_loadPreferenceWindow()
{
    // The framework's preferences window, built in code: a titled, closable window.
    preferenceWindow = fw::Window::create(fw::Rect(0, 0, 480, 240), fw::WindowStyleTitled | fw::WindowStyleClosable);
    if (preferenceWindow)
        preferenceWindow->setTitle(OrvLocalizedString(QStringLiteral("_PreferenceWindow_Title")));
    return preferenceWindow != nullptr;
}

void OrvPreferenceWindowController::open(fw::Object*)
{
    if (!preferenceWindow) {
        if (!_loadPreferenceWindow() || !preferenceWindow)
            return;
        fw::NotificationCenter::defaultCenter().addObserver(
            this, fw::WindowWillCloseNotification, preferenceWindow.get(), [this](const fw::Notification&) {
                if (currentPane_)
                    currentPane_->paneWillBeRemoved();
            });
        toolbar_ = fw::Toolbar::toolbarWithIdentifier(QStringLiteral("PreferenceToolbar"));
        for (const QString& identifier : toolbarDefaultItemIdentifiers())
            if (auto item = toolbarItemForItemIdentifier(identifier))
                toolbar_->insertItem(item, qint64(toolbar_->items().size()));
        toolbar_->setVisible(true);
        preferenceWindow->setToolbar(toolbar_);
        preferenceWindow->center();
        if (toolbar_->selectedItemIdentifier().isEmpty() && !toolbar_->items().empty()) {
            fw::ToolbarItem* first = toolbar_->items().front().get();
            toolbar_->setSelectedItemIdentifier(first->itemIdentifier());
            selectionChanged(first);
        }
        // The title bar has no toolbar button to take out on this platform.
    } else if (currentPane_) {
        currentPane_->update();
    }
    preferenceWindow->makeKeyAndOrderFront(nullptr);
}

QString OrvPreferenceWindowController::itemIdentifier() const
{
    return toolbar_ ? toolbar_->selectedItemIdentifier() : QString();
}

void OrvPreferenceWindowController::selectionChanged(fw::Object* sender)
{
    removeCurrentPane();
    QString identifier;
    if (auto* item = dynamic_cast<fw::ToolbarItem*>(sender))
        identifier = item->itemIdentifier();
    else if (sender)
        identifier = sender->valueForKey(QStringLiteral("itemIdentifier")).toString();
    OrvPreferencePane* pane = paneForNibName(identifier);
    if (!pane || !preferenceWindow)
        return;
    if (toolbar_)
        toolbar_->setSelectedItemIdentifier(identifier);
    currentPane_ = pane;
    fw::View* view = pane->contentView();
    if (!view) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "selectionChanged", QStringLiteral("contentView"), identifier);
        return;
    }
    fw::View* content = preferenceWindow->contentView();
    const fw::Rect frame = preferenceWindow->frame();
    const fw::Size contentSize = content ? content->frame().size : frame.size;
    const fw::Size chrome(frame.size.width - contentSize.width, frame.size.height - contentSize.height);
    _animateToFrame(frameForPaneSize(frame, contentSize, view->frame().size, chrome));
    view->setFrameOrigin(fw::Point(0, 0));
    if (content)
        content->addSubview(fw::Ref<fw::View>(view));
    pane->update();
}

OrvPreferencePane* OrvPreferenceWindowController::paneForNibName(const QString& nibName) const
{
    for (const auto& p : panes_)
        if (p->nibName() == nibName)
            return p.get();
    return nullptr;
}

void OrvPreferenceWindowController::removeCurrentPane()
{
    if (currentPane_)
        currentPane_->paneWillBeRemoved();
    currentPane_ = nullptr;
    if (!preferenceWindow || !preferenceWindow->contentView())
        return;
    const auto subviews = preferenceWindow->contentView()->subviews();
    for (const auto& v : subviews)
        v->removeFromSuperview();
}

QStringList OrvPreferenceWindowController::toolbarAllowedItemIdentifiers() const
{
    QStringList ids;
    for (const auto& p : panes_)
        ids << p->nibName();
    return ids;
}

fw::Ref<fw::ToolbarItem> OrvPreferenceWindowController::toolbarItemForItemIdentifier(const QString& identifier)
{
    OrvPreferencePane* pane = paneForNibName(identifier);
    if (!pane)
        return {};
    auto item = fw::ToolbarItem::itemWithItemIdentifier(identifier);
    item->setLabel(pane->paneName());
    if (fw::Image* icon = pane->icon())
        item->setImage(icon->qimage());
    item->setAction("selectionChanged:");
    item->setTarget(this);
    return item;
}

fw::Rect OrvPreferenceWindowController::frameForPaneSize(const fw::Rect& oldFrame, const fw::Size& oldContentSize,
                                                         const fw::Size& paneSize, const fw::Size& chrome)
{
    const double w = paneSize.width, h = paneSize.height;
    fw::Rect f;
    f.size = fw::Size(w + chrome.width, h + chrome.height);
    f.origin.x = oldFrame.origin.x - (w - oldContentSize.width) / 2;
    f.origin.y = oldFrame.origin.y - (h - oldContentSize.height);
    return f;
}

void OrvPreferenceWindowController::_animateToFrame(const fw::Rect& frame)
{
    finishResizeAnimation();
    if (!preferenceWindow->isVisible()) {
        preferenceWindow->setFrame(frame, true);
        return;
    }
    resizeFrom_ = preferenceWindow->frame();
    resizeTo_ = frame;
    resizeStart_ = fw::monotonicSeconds();
    resizeTimer_ = fw::Timer::timer(1.0 / 60, true, [this](fw::Timer*) {
        const double t = std::clamp((fw::monotonicSeconds() - resizeStart_) / ResizeAnimationTime, 0.0, 1.0);
        if (t >= 1) {
            finishResizeAnimation();
            return;
        }
        const double e = t * t * (3 - 2 * t);
        auto mix = [e](double a, double b) { return std::round(a + (b - a) * e); };
        preferenceWindow->setFrame(fw::Rect(mix(resizeFrom_.origin.x, resizeTo_.origin.x),
                                            mix(resizeFrom_.origin.y, resizeTo_.origin.y),
                                            mix(resizeFrom_.size.width, resizeTo_.size.width),
                                            mix(resizeFrom_.size.height, resizeTo_.size.height)),
                                   true);
    });
    fw::RunLoop::main().addTimer(resizeTimer_, fw::RunLoopCommonModes);
}

void OrvPreferenceWindowController::finishResizeAnimation()
{
    if (!resizeTimer_)
        return;
    fw::Ref<fw::Timer> timer = std::move(resizeTimer_);
    timer->invalidate();
    preferenceWindow->setFrame(resizeTo_, true);
}
