// The update window and the consent window, built in code, their texts and the control panels.
#include "OrvaneKit/OVAutoUpdate.h"

#include "OrvaneKit/OVAutoUpdateWindow.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Box.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ProgressIndicator.h"
#include "Platform/UI/RichTextView.h"
#include "Platform/UI/TextField.h"

#include <cmath>

using fw::Rect;

namespace {

// ControlsHeight is both the height of the controls area and the lower edge of the info box, so
// the two meet without a gap. The panel switch keeps them joined when the height changes.
constexpr double WindowWidth = 540, WindowHeight = 400, ControlsHeight = 56;

fw::Ref<fw::TextField> label(fw::View* parent, const Rect& frame, double size = 12, bool bold = false)
{
    auto t = fw::TextField::labelWithString(QString(), frame);
    if (bold)
        t->setFontSize(size);
    parent->addSubview(t);
    return t;
}

fw::Ref<OrvWrappingLabel> wrapping(fw::View* parent, const Rect& frame, double size = 12)
{
    auto t = OrvWrappingLabel::label(frame, size);
    parent->addSubview(t);
    return t;
}

fw::Ref<fw::Button> button(fw::View* parent, const Rect& frame, OVAutoUpdate* target, const char* action,
                           bool escape = false)
{
    auto b = fw::Button::buttonWithTitle(QString(), frame);
    b->setTarget(target);
    b->setAction(action);
    // 0x1b is the Escape character. sendEventToCancelButton relies on this key equivalent when it
    // passes an event on.
    if (escape)
        b->setKeyEquivalent(QString(QChar(0x1b)));
    parent->addSubview(b);
    return b;
}

fw::Ref<fw::View> panel(double height)
{
    // The panel is created outside any window; changeControllerViewTo puts it into the controls
    // area later and takes that area's height from it.
    return fw::View::create(Rect(0, 0, WindowWidth, height));
}

}  // namespace

bool OVAutoUpdate::loadNib()
{
    // A repeated call keeps the existing window. After a failed creation the flag is still false,
    // so the next call tries again.
    if (nibHasBeenLoaded_)
        return updateWindow != nullptr;
    updateWindow = fw::Window::create<OVAutoUpdateWindow>(Rect(0, 0, WindowWidth, WindowHeight),
                                                          fw::WindowStyleTitled | fw::WindowStyleClosable);
    if (!updateWindow) {
        fw::logf("Nib named '%@' failed loading or has no window", QStringLiteral("OVAutoUpdate.nib"));
        return false;
    }
    // A plain back pointer, which unloadNib clears before it lets go of the window.
    updateWindow->autoUpdater = this;
    fw::View* content = updateWindow->contentView();

    appIcon = fw::View::create<fw::ImageView>(Rect(20, WindowHeight - 84, 64, 64));
    content->addSubview(appIcon);
    infoBox = fw::View::create<fw::Box>(Rect(100, ControlsHeight, WindowWidth - 116, WindowHeight - ControlsHeight - 12));
    content->addSubview(infoBox);
    // Only a first guess at the size, 408 by 304 for the starting frame; the final size is read
    // back once the box has taken the view.
    auto inner = fw::View::create(Rect(0, 0, infoBox->frame().size.width - 16, infoBox->frame().size.height - 28));
    inner->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    infoBox->setContentView(inner);
    // The box lays its content out; place the texts in what it gave.
    const double w = infoBox->contentView()->frame().size.width, h = infoBox->contentView()->frame().size.height;
    updateAvailableTextField = label(inner.get(), Rect(8, h - 44, w - 16, 26), 13, true);
    updateAvailableInfoTextField = wrapping(inner.get(), Rect(12, h - 70, w - 20, 26), 11);
    currentVersionTextField = label(inner.get(), Rect(8, h - 94, w - 16, 20));
    newVersionTextField = label(inner.get(), Rect(8, h - 114, w - 16, 20));
    changesDescriptionTextField = label(inner.get(), Rect(8, h - 138, w - 16, 20));
    // The top edge lies at h - 142, just under the last label at h - 138. The size mask lets the
    // text grow and shrink with the box when a panel of another height comes in.
    webView = fw::View::create<fw::RichTextView>(Rect(8, 8, w - 16, h - 150));
    webView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    inner->addSubview(webView);

    controlsView = fw::View::create(Rect(0, 0, WindowWidth, ControlsHeight));
    content->addSubview(controlsView);

    // The four panels are kept alive by their members while they are outside the view tree. None
    // is shown by this method.
    controlViewDownloadButtons = panel(ControlsHeight);
    cancelButton = button(controlViewDownloadButtons.get(), Rect(20, 14, 96, 28), this, "cancelAutoUpdate:", true);
    // Ends at 414, ten points left of the download button at 424; _localizeWindow keeps that gap
    // when the titles change the widths.
    skipVersionButton = button(controlViewDownloadButtons.get(), Rect(WindowWidth - 276, 14, 150, 28), this, "skipUpdate:");
    loadButton = button(controlViewDownloadButtons.get(), Rect(WindowWidth - 116, 14, 96, 28), this, "downloadUpdate:");
    updateWindow->setDefaultButton(loadButton.get());

    controlViewDownloadProgress = panel(ControlsHeight);
    cancelDownloadButton = button(controlViewDownloadProgress.get(), Rect(20, 14, 96, 28), this, "cancelAutoUpdate:", true);
    download_indicator = fw::View::create<fw::ProgressIndicator>(Rect(130, 30, WindowWidth - 150, 14));
    download_indicator->setIndeterminate(false);
    controlViewDownloadProgress->addSubview(download_indicator);
    progressTextField = label(controlViewDownloadProgress.get(), Rect(130, 8, WindowWidth - 150, 18), 11);

    controlViewInstallButtons = panel(ControlsHeight);
    cancelInstallButton = button(controlViewInstallButtons.get(), Rect(20, 14, 96, 28), this, "cancelAutoUpdate:", true);
    installButton = button(controlViewInstallButtons.get(), Rect(WindowWidth - 116, 14, 96, 28), this, "installUpdate:");

    // This panel has no cancel button, so sendEventToCancelButton finds no target while it is
    // shown.
    controlViewInstallProgress = panel(ControlsHeight);
    install_indicator = fw::View::create<fw::ProgressIndicator>(Rect(20, 18, 20, 20));
    install_indicator->setStyle(fw::ProgressIndicator::Style::Spinning);
    install_indicator->setIndeterminate(true);
    install_indicator->setDisplayedWhenStopped(false);
    controlViewInstallProgress->addSubview(install_indicator);
    progressInstallTextField = label(controlViewInstallProgress.get(), Rect(50, 18, WindowWidth - 70, 18), 11);

    nibHasBeenLoaded_ = true;
    return true;
}

bool OVAutoUpdate::_loadConsentWindow()
{
    // The consent window is built once and kept; unloadNib does not touch it.
    if (anonymSystemInfoWindow)
        return true;
    anonymSystemInfoWindow = fw::Window::create(Rect(0, 0, 480, 230), fw::WindowStyleTitled);
    if (!anonymSystemInfoWindow) {
        fw::logf("Nib named '%@' failed loading or has no window", QStringLiteral("OVAutoUpdate.nib"));
        return false;
    }
    fw::View* content = anonymSystemInfoWindow->contentView();
    profileHeaderTextfield = label(content, Rect(20, 186, 440, 26), 13, true);
    profileQuestionTextfield = wrapping(content, Rect(20, 146, 440, 36), 12);
    profileInfoTextfield = wrapping(content, Rect(20, 60, 440, 80), 11);
    cancelProfileButton = button(content, Rect(20, 16, 96, 28), this, "cancelProfileInfo:", true);
    sendProfileButton = button(content, Rect(364, 16, 96, 28), this, "sendProfileInfo:");
    anonymSystemInfoWindow->setDefaultButton(sendProfileButton.get());
    return true;
}

void OVAutoUpdate::unloadNib()
{
    fw::RunLoop::main().performOnMainThread(
        [this] {
            // Must come first: a panel step still waiting would otherwise run after the views
            // below are gone and use a null controlsView.
            finishControllerViewAnimation();
            if (updateWindow) {
                // The window object may outlive this reference if something else still holds it,
                // so its back pointer is cleared explicitly.
                updateWindow->autoUpdater = nullptr;
                updateWindow->orderOut(nullptr);
            }
            updateWindow = nullptr;
            appIcon = nullptr;
            infoBox = nullptr;
            updateAvailableInfoTextField = nullptr;
            updateAvailableTextField = currentVersionTextField = newVersionTextField =
                changesDescriptionTextField = progressTextField = progressInstallTextField = nullptr;
            webView = nullptr;
            controlsView = controlViewDownloadButtons = controlViewDownloadProgress = controlViewInstallButtons =
                controlViewInstallProgress = nullptr;
            loadButton = skipVersionButton = cancelButton = cancelDownloadButton = cancelInstallButton =
                installButton = nullptr;
            download_indicator = install_indicator = nullptr;
            // Lets the next loadNib build the whole window again.
            nibHasBeenLoaded_ = false;
        },
        true);
}

double OVAutoUpdate::getButtonWidth(fw::Button* button, const QString& title)
{
    if (!button || title.isEmpty())
        return 0;
    const double size = button->fontSize() > 0 ? button->fontSize() : fw::Font::systemFontSize();
    // Adds 48 points to the text width and never goes below 96: a text of 40 points gives 96, one
    // of 70 gives 118.
    const double width = std::round(fw::Font::controlContentFontOfSize(size)->widthOfString(title) + 48);
    return std::max(96.0, width);
}

namespace {

// Sets the title and width; answers how much wider the button became.
double retitle(fw::Button* b, const QString& title, bool keepRightEdge)
{
    if (!b)
        return 0;
    const double width = OVAutoUpdate::getButtonWidth(b, title);
    Rect f = b->frame();
    // Negative when the new title needs less room than the old one.
    const double gained = width - f.size.width;
    // Moving the origin left by the gain fixes the right edge: a button from 424 to 520 that
    // widens to 118 starts at 402 and still ends at 520.
    if (keepRightEdge)
        f.origin.x -= gained;
    f.size.width = width;
    b->setTitle(title);
    b->setFrame(f);
    return gained;
}

}  // namespace

void OVAutoUpdate::_localizeWindow()
{
    // Needs a window built by loadNib, as most views are used without a null check. Calling it
    // again with the same texts moves nothing, because the gains are measured against the current
    // frames.
    const QString name = appName();
    // The application's own icon comes first, then the framework's; if neither is found the image
    // view is left as it is.
    const bool hasAppIcon = !fw::Bundle::mainBundle().pathForResource(QStringLiteral("AppIcon"), QStringLiteral("png")).isEmpty();
    if (hasAppIcon)
        appIcon->setImage(fw::Image::imageNamed(QStringLiteral("AppIcon")));
    else if (fw::Ref<fw::Image> fallback = OrvFrameworkBundle::frameworkBundle().imageNamed(QStringLiteral("UpdateIcon")))
        appIcon->setImage(fallback);
    updateWindow->setTitle(fw::format("%@ (%@)", OrvLocalizedString(QStringLiteral("_AutoUpdateSoftwareUpdate")), name));
    updateAvailableTextField->setStringValue(OrvLocalizedString(QStringLiteral("_AutoUpdateNewVersionAvailable")));
    updateAvailableInfoTextField->setStringValue(
        fw::format(OrvLocalizedString(QStringLiteral("_AutoUpdateNewVersionAvailbaleInfo")), name));
    infoBox->setTitle(OrvLocalizedString(QStringLiteral("_INFORMATION")));
    progressInstallTextField->setStringValue(OrvLocalizedString(QStringLiteral("_AutoUpdateInstallWaitInfo")));

    const double gained = retitle(loadButton.get(), OrvLocalizedString(QStringLiteral("_DOWNLOAD")), true);
    retitle(installButton.get(), OrvLocalizedString(QStringLiteral("_INSTALL")), true);
    retitle(skipVersionButton.get(), OrvLocalizedString(QStringLiteral("_AutoUpdateSkipVersion")), true);
    // The skip button stands to the left of the download button, so it also has to move by what
    // that one gained. With a gain of 22 its right edge goes from 414 to 392, again ten points
    // before 402.
    if (skipVersionButton) {
        Rect f = skipVersionButton->frame();
        f.origin.x -= gained;
        skipVersionButton->setFrame(f);
    }
    const QString cancel = OrvLocalizedString(QStringLiteral("_CANCEL"));
    retitle(cancelButton.get(), cancel, false);
    retitle(cancelInstallButton.get(), cancel, false);
    const double cancelGained = retitle(cancelDownloadButton.get(), cancel, false);
    // The cancel button grows to the right, so the bar starts later by the same amount and loses
    // that width, which leaves its right edge in place.
    if (download_indicator) {
        Rect f = download_indicator->frame();
        f.origin.x += cancelGained;
        f.size.width -= cancelGained;
        download_indicator->setFrame(f);
    }
    // Takes away each way to cancel or skip. The Escape route is closed too, since
    // sendEventToCancelButton ignores hidden buttons.
    if (_forceInstallMode)
        for (fw::Button* b : {cancelInstallButton.get(), cancelDownloadButton.get(), cancelButton.get(), skipVersionButton.get()})
            if (b)
                b->setHidden(true);
}

void OVAutoUpdate::_localizeConsentWindow()
{
    // Needs _loadConsentWindow to have succeeded, because the window and its labels are used
    // unchecked.
    const QString name = appName();
    anonymSystemInfoWindow->setTitle(
        fw::format("%@ (%@)", OrvLocalizedString(QStringLiteral("_AutoUpdateSoftwareUpdate")), name));
    profileHeaderTextfield->setStringValue(OrvLocalizedString(QStringLiteral("_ANONYM_SYSTEMPROFIL")));
    profileQuestionTextfield->setStringValue(
        fw::format(OrvLocalizedString(QStringLiteral("_AUTO_UP_SYSTEMPROFILE_QUESTION")), name));
    profileInfoTextfield->setStringValue(OrvLocalizedString(QStringLiteral("_AUTO_UP_SYSTEMPROFIL_INFO")));
    retitle(sendProfileButton.get(), OrvLocalizedString(QStringLiteral("_AUTO_UP_SEND_INFOS")), true);
    retitle(cancelProfileButton.get(), OrvLocalizedString(QStringLiteral("_AUTO_UP_DONT_SEND_INFOS")), false);
}

// The control panel switch: fade out the old panel, resize the controls area and the box
// together, fade in the new panel; each a third of the time (a half without an old panel).

fw::View* OVAutoUpdate::shownControlPanel() const
{
    // During a switch the incoming panel already counts as the shown one, even before it is in the
    // controls area.
    if (newAnimationView)
        return newAnimationView.get();
    if (!controlsView || controlsView->subviews().empty())
        return nullptr;
    return controlsView->subviews().front().get();
}

void OVAutoUpdate::changeControllerViewTo(fw::View* panel, double duration)
{
    // Nothing to do for a panel that is in the controls area or already on its way in; without
    // this check a repeated request would restart the switch.
    if (!panel || !controlsView || panel->superview() == controlsView.get() || panel == newAnimationView.get())
        return;
    // Completes a switch still under way, so that the first subview read next is a settled panel.
    finishControllerViewAnimation();
    oldAnimationView = controlsView->subviews().empty() ? fw::Ref<fw::View>() : controlsView->subviews().front();
    newAnimationView = fw::Ref<fw::View>(panel);
    const fw::Rect area = controlsView->frame();
    // The panel takes the width of the area but keeps its own height, which step 1 then gives to
    // the area.
    panel->setFrame(Rect(0, 0, area.size.width, panel->frame().size.height));
    // 0.5 seconds make three steps of about 0.17 with an old panel, or two of 0.25 without one.
    animationStepTime_ = duration / (oldAnimationView ? 3 : 2);
    // A new number for each switch makes any step left over from an earlier one return without
    // effect.
    const int generation = ++animationGeneration_;
    _panelSwitchStep(generation, oldAnimationView ? 0 : 1);
}

void OVAutoUpdate::_panelSwitchStep(int generation, int step)
{
    // Step 0 has no branch below: it leaves the old panel in place and only schedules step 1.
    if (generation != animationGeneration_)
        return;
    animationStep_ = step;
    if (step == 1) {
        // The fade-out is over: the old panel leaves, the area and the box change height together.
        if (oldAnimationView)
            oldAnimationView->removeFromSuperview();
        oldAnimationView = nullptr;
        Rect area = controlsView->frame();
        // Positive when the area shrinks. Going from 56 to 80 gives -24: the box's lower edge
        // rises by 24 and its height drops by 24, so its top edge stays where it was.
        const double d = std::round(area.size.height - newAnimationView->frame().size.height);
        area.size.height = newAnimationView->frame().size.height;
        controlsView->setFrame(area);
        if (infoBox) {
            Rect box = infoBox->frame();
            box.origin.y -= d;
            box.size.height += d;
            infoBox->setFrame(box);
        }
    } else if (step == 2) {
        controlsView->addSubview(newAnimationView);
    } else if (step == 3) {
        // From here on the controls area alone leads to the panel, and shownControlPanel falls
        // back to its first subview. Step -1 means no switch is running.
        newAnimationView = nullptr;
        animationStep_ = -1;
        return;
    }
    // The weak reference lets the updater be destroyed while a step is waiting; the step then does
    // nothing.
    fw::WeakRef<OVAutoUpdate> weak(this);
    fw::RunLoop::main().performAfterDelay(
        animationStepTime_,
        [weak, generation, step] {
            if (fw::Ref<OVAutoUpdate> self = weak.lock())
                self->_panelSwitchStep(generation, step + 1);
        },
        this, QStringLiteral("panelSwitch"), {fw::RunLoopCommonModes});
}

void OVAutoUpdate::finishControllerViewAnimation()
{
    // Drops the waiting step, because the loop below carries out the remaining ones itself.
    // Stopped at step 0 it runs 1, 2 and 3 in one go, and step 3 ends the loop by clearing
    // newAnimationView.
    fw::RunLoop::main().cancelPerforms(this, QStringLiteral("panelSwitch"));
    // Stopped early: the same clean-up as at each end, without the waits.
    while (animationStep_ >= 0 && newAnimationView) {
        const int generation = animationGeneration_;
        const int next = animationStep_ + 1;
        // Steps 1 and 2 each schedule a successor, which has to be cancelled before the next one
        // is run by hand.
        fw::RunLoop::main().cancelPerforms(this, QStringLiteral("panelSwitch"));
        _panelSwitchStep(generation, next);
    }
    fw::RunLoop::main().cancelPerforms(this, QStringLiteral("panelSwitch"));
    animationStep_ = -1;
}

void OVAutoUpdate::sendEventToCancelButton(fw::Event* e)
{
    // Picks the cancel button of the panel on show. In the middle of a switch that is the button
    // of the incoming panel, so the key never acts on the one that is leaving.
    fw::View* shown = shownControlPanel();
    fw::Button* target = nullptr;
    if (shown && shown == controlViewDownloadButtons.get())
        target = cancelButton.get();
    else if (shown && shown == controlViewDownloadProgress.get())
        target = cancelDownloadButton.get();
    else if (shown && shown == controlViewInstallButtons.get())
        target = cancelInstallButton.get();
    if (target && !target->isHidden())
        target->performKeyEquivalent(e);
}
