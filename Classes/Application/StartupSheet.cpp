/*
 * Runs the startup window that offers the sample plans, a blank document, a quick-start guide and
 * a way out. The controller builds the window and ties three objects together: the list view draws
 * and takes mouse and wheel events, and the data object holds the scroll position, the pressed
 * sample and the running animations. Input only moves a target position; a 60 Hz timer in the data
 * object runs the animations, glides the current position towards the target and asks the list to
 * redraw. A sample clicked and released travels back through the data object to the controller,
 * which copies it to a temporary place and opens it. The window has to be created before the
 * embedding step shows it, and the leaving paths for Cancel, a blank document or a sample share
 * one close routine that acts once.
 */
#include "Classes/Application/StartupSheet.h"

#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/DomoviaVersion.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Base/Metrics.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Nib.h"

#include <QtCore/QFileInfo>
#include <chrono>
#include <cmath>

FW_DEFINE_CLASS(StartupSheetData, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(StartupSheetList, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(StartupSheetWindow, fw::Window, fw::NotArchivable)
namespace {
// The sheet's buttons send their actions by name to the controller.
void setupStartupSheetController(fw::Class& c)
{
    using Command = void (StartupSheetController::*)();
    // These names must stay equal to the selectors given to the buttons in doGetNibName; a button
    // whose name is not listed here would not reach its method.
    const struct {
        const char* action;
        Command command;
    } actions[] = {
        {"doBlankDocument:", &StartupSheetController::doBlankDocument},
        {"doOpenQuickstartGuide:", &StartupSheetController::doOpenQuickstartGuide},
        {"doCancel:", &StartupSheetController::doCancel},
    };
    for (const auto& a : actions) {
        // The member pointer is copied so that the lambda owns its value; the table is local and
        // is gone by the time a button sends its action.
        const Command command = a.command;
        c.addMethod(a.action, [command](fw::Object* o, const fw::Arguments&) {
            (static_cast<StartupSheetController*>(o)->*command)();
            return fw::Value();
        });
    }
}
}  // namespace

FW_DEFINE_CLASS_WITH(StartupSheetController, ViewController, fw::NotArchivable, setupStartupSheetController)

namespace {
// Held arrow: one step at the press and one more every 0.6 seconds.
class SDAnimation_ArrowPressed : public SDAnimation {
public:
    SDAnimation_ArrowPressed(bool moveToLeft, double start) : _moveToLeft(moveToLeft), _start(start) {}
    void process(StartupSheetData& data) override
    {
        // The count starts at -1, so the first tick fires at once: at 0 seconds floor gives 0 and
        // -1 < 0. At 1.3 seconds floor(2.17) is 2, so three steps have been made in total. The
        // loop catches up when ticks come late.
        while (_fireCount < int(std::floor((data.now() - _start) / 0.6)))
            _fire(data);
    }
    bool shutdown(StartupSheetData& data) override
    {
        // A click can be released before the timer has ticked once. Then no step has been made
        // yet, so it is made here and true tells endArrowPressed that the target moved; otherwise
        // a fast click would do nothing.
        if (_fireCount >= 0)
            return false;
        _fire(data);
        return true;
    }

private:
    void _fire(StartupSheetData& data)
    {
        _moveToLeft ? data.doDecrement() : data.doIncrement();
        ++_fireCount;
    }
    bool _moveToLeft;
    double _start;
    int _fireCount = -1;
};

// Makes the arrow under the pointer swing gently; it has no end of its own and runs until
// doEndHighlightArrow removes it.
class SDAnimation_Hover : public SDAnimation {
public:
    explicit SDAnimation_Hover(double start) : _start(start) {}
    void process(StartupSheetData& data) override
    {
        _durationYet = data.now() - _start;
        data.doRefreshDisplay();
    }
    bool shutdown(StartupSheetData& data) override
    {
        // One last pass asks for a redraw, so the arrow is painted again in its resting place
        // after the hover ends.
        process(data);
        return false;
    }
    // A sine with an amplitude of 1.6 pixels and a period of about 1.4 seconds (2 pi / 4.5). It
    // begins at 0, so the arrow doesn't jump when the pointer enters.
    double offset() const { return std::sin(_durationYet * 4.5) * 1.6; }

private:
    double _start;
    double _durationYet = 0;
};
}  // namespace

// Scroll-wheel motion, snapped to a whole sample 0.35 seconds after the last movement.
class SDAnimation_Scroll : public SDAnimation {
public:
    explicit SDAnimation_Scroll(double now) : _lastActivity(now) {}
    // Deltas add up between ticks and are applied together. 15 units of wheel movement make one
    // sample, with the sign turned: a delta of 30 moves the target by -2.
    void scrollBy(double delta) { _delta += float(-delta / 15.0); }
    void process(StartupSheetData& data) override
    {
        if (_delta != 0) {
            data.doApplyDelta(_delta);
            _delta = 0;
            _lastActivity = data.now();
        } else if (data.now() - _lastActivity >= 0.35) {
            // The activity time is set again after the snap, so the next snap is at least another
            // 0.35 seconds away instead of coming at every tick.
            data.doSnapTargetToIntegerValue();
            _lastActivity = data.now();
        }
    }
    bool shutdown(StartupSheetData&) override { return false; }

private:
    float _delta = 0;
    double _lastActivity;
};

// ---------------------------------------------------------------------------
// StartupSheetData

StartupSheetData::~StartupSheetData() { _stopTimer(); }

// Time in seconds for all animations. A set clock replaces the steady clock, which never runs
// backwards, so elapsed times don't suffer when the system time is changed. Only differences
// between two values have a meaning.
double StartupSheetData::now() const
{
    if (clock)
        return clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With six samples and three in view, the first visible one ranges from 0 to 3. The extra 0.15 at
// both ends lets the list be pulled slightly past its edge before a snap brings it back.
float StartupSheetData::_clipFirstSampleValue(float v) { return std::clamp(v, -0.15f, 3.15f); }
// Unlike the value above, an index has no overshoot: 3.1 gives 3 and -0.1 gives 0, so the first
// sample drawn is always a real one.
int StartupSheetData::_clipFirstSampleIndex_floor(float v) { return std::clamp(int(std::floor(v)), 0, 3); }
int StartupSheetData::_clipFirstSampleIndex_round(float v) { return std::clamp(int(std::lround(v)), 0, 3); }

int StartupSheetData::firstIndex() const { return _clipFirstSampleIndex_floor(_firstIndex_current); }

int StartupSheetData::countOfSamplesToDraw() const
{
    // Between two whole positions parts of four samples are visible: at 1.4 the first is 1 and
    // samples 1 to 4 are drawn. The exact float comparison works because _moveCurrentToTarget
    // lands on the target itself, not near it.
    return (_firstIndex_current != float(firstIndex()) || leftArrowPressed() || rightArrowPressed()) ? 4 : 3;
}

bool StartupSheetData::indexIsPressed(int index) const
{
    // The press must have begun on this sample and the pointer must be on it now. Dragging away
    // removes the highlight and dragging back restores it, in step with what endClickIndex would
    // open.
    return _isSamplePressed && _indexOfPressedSample == index && _indexOfInitiallyPressedSample == index;
}

double StartupSheetData::leftArrowOffset() const
{
    auto it = _animations.find("highlightArrow");
    // The cast relies on doBeginHighlightArrow being the place that fills this key, and on it
    // storing nothing but an SDAnimation_Hover there. Without a hover the offset is 0.
    return it == _animations.end() ? 0 : static_cast<SDAnimation_Hover*>(it->second.get())->offset();
}

// Rounds first and clips afterwards, so a step at the end overshoots: from 3 the sum is 4, clipped
// to 3.15. The list nudges past its edge, and the snap in endArrowPressed takes it back to 3.
void StartupSheetData::doIncrement() { _firstIndex_target = _clipFirstSampleValue(std::round(_firstIndex_target + 1)); }
void StartupSheetData::doDecrement() { _firstIndex_target = _clipFirstSampleValue(std::round(_firstIndex_target - 1)); }
void StartupSheetData::doApplyDelta(float delta) { _firstIndex_target = _clipFirstSampleValue(_firstIndex_target + delta); }
void StartupSheetData::doSnapTargetToIntegerValue() { _firstIndex_target = std::round(_clipFirstSampleValue(_firstIndex_target)); }

void StartupSheetData::doRefreshDisplay()
{
    if (_view)
        _view->setNeedsDisplay(true);
}

void StartupSheetData::_beginArrow(bool left)
{
    // A leftover wheel animation would go on snapping the target while the arrow moves it, so it
    // is dropped first. The step itself comes from the timer's first tick or, for a quick click,
    // from the animation's shutdown.
    _animations.erase("scroll");
    _animations[left ? "leftArrowPressed" : "rightArrowPressed"] = std::make_unique<SDAnimation_ArrowPressed>(left, now());
    _startTimer();
}

void StartupSheetData::endArrowPressed()
{
    // Runs at every mouse release, also when no arrow was held; in that case it just settles the
    // target on a whole sample.
    doSnapTargetToIntegerValue();
    for (const char* key : {"leftArrowPressed", "rightArrowPressed"}) {
        auto it = _animations.find(key);
        if (it == _animations.end())
            continue;
        if (it->second->shutdown(*this)) {
            // The step that shutdown just made may have ended at 3.15 or -0.15, so the target is
            // snapped a second time. The timer has to run for the list to travel there.
            doSnapTargetToIntegerValue();
            _startTimer();
        }
        _animations.erase(key);
    }
}

void StartupSheetData::scrollWithDeltaX_deltaY(double dx, double dy)
{
    // A held arrow owns the target; wheel movement during that time is thrown away, not saved for
    // later.
    if (leftArrowPressed() || rightArrowPressed())
        return;
    // An existing wheel animation is reused, so quick successive events gather in one delta and
    // push back the same snap.
    auto& slot = _animations["scroll"];
    if (!slot)
        slot = std::make_unique<SDAnimation_Scroll>(now());
    auto* scroll = static_cast<SDAnimation_Scroll*>(slot.get());
    // Both directions feed the same horizontal motion, which lets an ordinary vertical wheel move
    // the list too.
    scroll->scrollBy(dx);
    scroll->scrollBy(dy);
    _startTimer();
}

// The index may be -1 for a press beside the samples. It is recorded like any other, and
// endClickIndex then opens nothing.
void StartupSheetData::beginClickIndex(int index)
{
    _isSamplePressed = true;
    _indexOfPressedSample = index;
    _indexOfInitiallyPressedSample = index;
}

// Returns true only if the pressed sample changed, which tells the caller to redraw. Moves without
// a press, or within one sample, cost no redraw.
bool StartupSheetData::changeClickedIndex(int index)
{
    if (!_isSamplePressed || index == _indexOfPressedSample)
        return false;
    _indexOfPressedSample = index;
    return true;
}

void StartupSheetData::endClickIndex()
{
    const bool open = _isSamplePressed && _indexOfPressedSample == _indexOfInitiallyPressedSample && _indexOfPressedSample != -1;
    // The index is saved and the press state cleared before the controller is called, because
    // opening a sample closes the window and may take this object's connections apart during the
    // call.
    const int index = _indexOfPressedSample;
    _isSamplePressed = false;
    _indexOfPressedSample = -1;
    _indexOfInitiallyPressedSample = -1;
    if (open && _controller)
        _controller->doClickIndex(index);
}

void StartupSheetData::doBeginHighlightArrow(bool)
{
    // One key serves both arrows, since the pointer is over one at a time. Assigning a new
    // animation restarts the swing from 0 when the pointer enters.
    _animations["highlightArrow"] = std::make_unique<SDAnimation_Hover>(now());
    _startTimer();
}

void StartupSheetData::doEndHighlightArrow()
{
    auto it = _animations.find("highlightArrow");
    if (it == _animations.end())
        return;
    it->second->shutdown(*this);
    _animations.erase(it);
}

// Moves the current position towards the target and returns true once it is there. The pace is one
// sample in about 21 frames plus a part growing with the square of the distance, so far targets
// are reached faster. For one frame and a distance of 1 the move is 1/21 + 0.2/21, about 0.057.
bool StartupSheetData::_moveCurrentToTarget(double frames)
{
    const double step = frames / 21.0;
    const double d = std::fabs(_firstIndex_current - _firstIndex_target);
    const double move = 0.2 * step * d * d + step;
    // A move that would reach or pass the target lands exactly on it. This prevents swinging
    // around the target and gives countOfSamplesToDraw its whole number.
    if (move >= d) {
        _firstIndex_current = _firstIndex_target;
        return true;
    }
    _firstIndex_current += float(_firstIndex_target > _firstIndex_current ? move : -move);
    return false;
}

bool StartupSheetData::handleTimer()
{
    fw::Ref<StartupSheetData> keep(this);
    const double t = now();
    // Time since the last tick in units of 1/60 second, so the speed doesn't depend on the tick
    // rate: a tick after 50 ms counts as 3 frames. The first tick after a start has no predecessor
    // and counts as 1.
    const double frames = _timeInterval < 0 ? 1.0 : (t - _timeInterval) * 60.0;
    _timeInterval = t;
    // An animation may change the target or ask for a redraw in process, but it must not add or
    // remove entries of _animations, because this loop is walking through them.
    for (auto& [key, animation] : _animations)
        animation->process(*this);
    const bool arrived = _moveCurrentToTarget(frames);
    doRefreshDisplay();
    // The timer ends only when nothing is animated and the position has arrived; whoever changes
    // the target afterwards must call _startTimer again.
    if (_animations.empty() && arrived) {
        _stopTimer();
        return false;
    }
    return true;
}

void StartupSheetData::_startTimer()
{
    // Safe to call at any time: a running timer is kept, along with its time base.
    if (_timer)
        return;
    // 60 ticks a second, also while a button is held and in modal panels.
    _timer = fw::Timer::timer(1.0 / 60.0, true, [this](fw::Timer*) { handleTimer(); });
    fw::RunLoop::main().addTimer(_timer, fw::RunLoopCommonModes);
}

void StartupSheetData::_stopTimer()
{
    if (_timer)
        _timer->invalidate();
    _timer = nullptr;
    // Marks the time base as unset; otherwise the idle time until the next start would count as
    // elapsed and the list would leap to its target.
    _timeInterval = -1;
}

// Cuts the links to the controller and the view and ends all motion. After this a click release
// opens nothing and no tick arrives.
void StartupSheetData::removeFromDocument()
{
    _controller = nullptr;
    _view = nullptr;
    _animations.clear();
    _stopTimer();
}

// ---------------------------------------------------------------------------
// StartupSheetList

static const int kSampleAreas[StartupSheetData::SampleCount] = {82, 37, 60, 44, 39, 106};

QString StartupSheetList::sampleName(int index)
{
    const QString key = fw::format("sample_%i", index + 1);
    const QString name = fw::Bundle::mainBundle().localizedString(key, QString(), QStringLiteral("SampleNames"));
    // The lookup hands back the key when the table has no entry. That is logged, and the key is
    // then shown as the name.
    if (name == key)
        fw::logf("%s - %@ : %@, %@", "-[SDImageContainer name]", "not localized", key, name);
    return name;
}

// An index outside 0 to 5 gives 0 instead of reading beyond the table.
int StartupSheetList::sampleAreaQM(int index) { return index >= 0 && index < 6 ? kSampleAreas[index] : 0; }

QString StartupSheetList::sampleAreaText(int index)
{
    return Metrics::shared()->areaStringFromValue(float(sampleAreaQM(index)) * 10000.0f);
}

void StartupSheetList::setStartupSheetData(StartupSheetData* data)
{
    if (!data)
        fw::logf("%s - %@ == NULL", "-[StartupSheetList setStartupSheetData:]", "pData");
    _data = fw::Ref<StartupSheetData>(data);
}

fw::Rect StartupSheetList::leftArrowFrame() const
{
    const fw::Rect b = bounds();
    return fw::Rect(b.origin.x + 32, b.origin.y + 142, 48, 48);
}

fw::Rect StartupSheetList::rightArrowFrame() const
{
    const fw::Rect b = bounds();
    return fw::Rect(b.origin.x + 795, b.origin.y + 142, 48, 48);
}

// Turns a point into a sample index, or -1. The numbers must match those in drawRect: samples are
// 253 wide at a pitch of 261, so at rest the second covers x 312 to 565, and a click in the 8
// pixel gap before it hits nothing.
int StartupSheetList::_indexForClickedPt(const fw::Point& p) const
{
    if (!_data)
        return -1;
    const fw::Rect b = bounds();
    for (int i = 0; i < _data->countOfSamplesToDraw(); ++i) {
        const fw::Rect r(b.origin.x + 51 + (i + _data->xOffsetInPercents()) * 261, 20, 253, 290);
        if (fw::pointInRect(p, r))
            return _data->firstIndex() + i;
    }
    return -1;
}

void StartupSheetList::_render(int sample, const fw::Point& at, int frameType)
{
    // When the list is pulled past its right end, four samples starting at 3 are asked for; the
    // last would be index 6 and has no data, so it is left out.
    if (sample > 5 || !_data)
        return;
    const bool pressed = _data->indexIsPressed(sample);
    const fw::Rect frame(at.x, at.y, 253, 290);
    // No frame pictures ship: the frame is drawn, rounded on its open sides.
    fw::Color::deviceRGB(pressed ? 0.2157 : 0.33, pressed ? 0.1255 : 0.25, pressed ? 0.0 : 0.16).set();
    fw::BezierPath::bezierPathWithRoundedRect(frame, frameType == 1 ? 4 : 10, frameType == 1 ? 4 : 10)->fill();
    fw::Color::deviceRGB(0.93, 0.91, 0.86).set();
    const fw::Rect plan(at.x + 14, at.y + 60, 225, 216);
    fw::BezierPath::fillRect(plan);
    // A sketch of the plan: its outline in proportion to the area.
    const double side = std::sqrt(double(sampleAreaQM(sample))) * 16;
    const fw::Rect outline(plan.origin.x + (plan.size.width - side) / 2, plan.origin.y + (plan.size.height - side * 0.8) / 2,
                           side, side * 0.8);
    fw::Color::deviceWhite(0.25).set();
    auto walls = fw::BezierPath::bezierPathWithRect(outline);
    walls->setLineWidth(4);
    walls->stroke();
    auto inner = fw::BezierPath::bezierPath();
    inner->moveToPoint(fw::Point(outline.origin.x + outline.size.width * 0.45, outline.origin.y));
    inner->lineToPoint(fw::Point(outline.origin.x + outline.size.width * 0.45, outline.origin.y + outline.size.height));
    inner->setLineWidth(2);
    inner->stroke();

    auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
    style->alignment = fw::TextAlignment::Center;
    const fw::Color text = pressed ? fw::Color::deviceRGB(0.425, 0.42, 0.3917) : fw::Color::deviceRGB(1.0, 0.9882, 0.9216);
    fw::TextAttributes name = fw::TextAttributes::withFont(fw::Font::fontWithNameOrSystemFont("Helvetica-Bold", 16), text);
    name.paragraphStyle = style;
    fw::TextAttributes area = fw::TextAttributes::withFont(fw::Font::fontWithNameOrSystemFont("Helvetica-Bold", 12), text);
    area.paragraphStyle = style;
    // The name above the area, both in the frame's band below the sketch.
    fw::StringDrawing::drawInRect(sampleName(sample), fw::Rect(std::round(at.x), std::round(at.y + 28), 253, 22), name);
    fw::StringDrawing::drawInRect(sampleAreaText(sample), fw::Rect(std::round(at.x), at.y + 10, 253, 18), area);
}

void StartupSheetList::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    fw::Color::deviceRGB(0.86, 0.84, 0.8).set();
    fw::BezierPath::fillRect(b);
    if (!_data)
        return;
    fw::GraphicsContext::saveGraphicsState();
    // Cuts off samples sliding in and out at the sides. The state is restored before the arrows
    // are drawn, because their circles reach beyond this rectangle.
    fw::BezierPath::bezierPathWithRect(fw::Rect(55, 22, 765, 285))->addClip();
    const int count = _data->countOfSamplesToDraw();
    for (int i = 0; i < count; ++i) {
        const int sample = _data->firstIndex() + i;
        const int type = (sample == 5 || i == count - 1) ? 2 : i == 0 ? 0 : 1;
        _render(sample, fw::Point(b.origin.x + 51 + (i + _data->xOffsetInPercents()) * 261, 20), type);
    }
    fw::GraphicsContext::restoreGraphicsState();
    // Draws a round button with a triangle in it. The offset is applied outwards, so the left
    // arrow swings to the left first and the right one to the right.
    const auto arrow = [&](const fw::Rect& frame, bool left, bool pressed, double offset) {
        fw::Color::deviceWhite(pressed ? 0.35 : 0.55).set();
        fw::BezierPath::bezierPathWithOvalInRect(frame)->fill();
        const double cx = frame.origin.x + frame.size.width / 2 + (left ? -offset : offset);
        const double cy = frame.origin.y + frame.size.height / 2;
        auto tri = fw::BezierPath::bezierPath();
        tri->moveToPoint(fw::Point(cx + (left ? 8 : -8), cy - 12));
        tri->lineToPoint(fw::Point(cx + (left ? -10 : 10), cy));
        tri->lineToPoint(fw::Point(cx + (left ? 8 : -8), cy + 12));
        tri->closePath();
        fw::Color::whiteColor().set();
        tri->fill();
    };
    // Both arrows share one hover animation, so the offset is passed on only for the arrow the
    // pointer is over; otherwise both would swing.
    arrow(leftArrowFrame(), true, _data->leftArrowPressed(), _overLeft ? _data->leftArrowOffset() : 0);
    arrow(rightArrowFrame(), false, _data->rightArrowPressed(), _overRight ? _data->rightArrowOffset() : 0);
}

void StartupSheetList::_track(fw::Event* e)
{
    _cursorPos = convertPointFromView(e->locationInWindow(), nullptr);
    const bool overLeft = fw::pointInRect(_cursorPos, leftArrowFrame());
    const bool overRight = fw::pointInRect(_cursorPos, rightArrowFrame());
    if (_data && (overLeft != _overLeft || overRight != _overRight)) {
        // Entering an arrow starts the swing, also when the pointer jumps straight from one arrow
        // to the other. Only a change that enters neither arrow ends it.
        if ((overLeft && !_overLeft) || (overRight && !_overRight))
            _data->doBeginHighlightArrow(overLeft);
        else
            _data->doEndHighlightArrow();
    }
    _overLeft = overLeft;
    _overRight = overRight;
}

void StartupSheetList::mouseDown(fw::Event* e)
{
    _track(e);
    if (!_data)
        return;
    // The arrows are tested first because they overlap the outer samples: the left one covers x 32
    // to 80 while the first sample starts at 51.
    if (_overLeft)
        _data->beginLeftArrowPressed();
    else if (_overRight)
        _data->beginRightArrowPressed();
    else
        _data->beginClickIndex(_indexForClickedPt(_cursorPos));
    setNeedsDisplay(true);
}

void StartupSheetList::mouseDragged(fw::Event* e)
{
    _track(e);
    if (_data && _data->changeClickedIndex(_indexForClickedPt(_cursorPos)))
        setNeedsDisplay(true);
}

void StartupSheetList::mouseUp(fw::Event* e)
{
    _track(e);
    // The reference keeps the data alive to the end of the release, since opening a sample can
    // remove this view's connections on the way.
    fw::Ref<StartupSheetData> data = _data;
    if (!data)
        return;
    // The release point counts as a last drag, so letting go outside the pressed sample opens
    // nothing. endClickIndex comes last because it may close the window; for an arrow press it
    // finds no pressed sample and does nothing.
    data->changeClickedIndex(_indexForClickedPt(_cursorPos));
    data->endArrowPressed();
    data->endClickIndex();
    setNeedsDisplay(true);
}

void StartupSheetList::scrollWheel(fw::Event* e)
{
    if (_data)
        _data->scrollWithDeltaX_deltaY(e->scrollingDeltaX(), e->scrollingDeltaY());
}

void StartupSheetList::forwardMouseMovedInWindow(fw::Event* e) { _track(e); }

void StartupSheetWindow::sendEvent(fw::Event* event)
{
    // Handling an event may close the window, for instance a click on Cancel; the reference holds
    // it until sendEvent returns.
    fw::Ref<StartupSheetWindow> keep(this);
    if (event && event->type() == fw::EventType::MouseMoved && _listener)
        _listener->forwardMouseMovedInWindow(event);
    fw::Window::sendEvent(event);
}

// ---------------------------------------------------------------------------
// StartupSheetController

StartupSheetController::~StartupSheetController()
{
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_window) {
        _window->setDelegate(nullptr);
        _window->removeFromDocument();
        _window->orderOut(nullptr);
    }
    if (_startupSheetData)
        _startupSheetData->removeFromDocument();
}

StartupSheetController* StartupSheetController::initWithDocument(MyDocument* document)
{
    ViewController::initWithDocument(document);
    _startupSheetData = fw::make<StartupSheetData>();
    return this;
}

QString StartupSheetController::doGetNibName()
{
    static bool registered = false;
    // The builder is registered once per run, yet it runs for each load and wires up the
    // controller passed in as owner. It refuses an owner of another class.
    if (!registered) {
        registered = true;
        fw::Nib::registerNib(QStringLiteral("StartupSheet.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
            auto* controller = dynamic_cast<StartupSheetController*>(owner);
            if (!controller)
                return false;
            auto root = fw::View::create(fw::Rect(0, 0, 880, 430));
            auto list = fw::View::create<StartupSheetList>(fw::Rect(0, 0, 860, 310));
            const auto button = [&](const char* title, const char* action, double x, double w) {
                auto b = fw::Button::buttonWithTitle(QLatin1String(title), fw::Rect(x, 12, w, 30));
                b->setTarget(controller);
                b->setAction(fw::Selector(action));
                root->addSubview(b);
                return b;
            };
            button("Quick-Start Guide", "doOpenQuickstartGuide:", 20, 170);
            button("Cancel", "doCancel:", 560, 120);
            fw::Ref<fw::Button> blank = button("Blank Document", "doBlankDocument:", 700, 160);
            root->addSubview(list);
            controller->setContainer(root);
            controller->setOutlets(list, blank);
            objects.push_back(root);
            return true;
        });
    }
    return QStringLiteral("StartupSheet.nib");
}

void StartupSheetController::doDocumentDidLoad(AccessorDoc&)
{
    fw::logf("%s - call forbidden! '%@'", "-[StartupSheetController documentDidLoad:]",
             "no document exists yet, so there can't be an acccessor");
}

QString StartupSheetController::samplePath(int index)
{
    // File names count from 1: index 0 is the resource sample_1.
    return fw::Bundle::mainBundle().pathForResource(fw::format("sample_%i", index + 1), MyDocument::FileExtension,
                                                    QStringLiteral("Samples"));
}

// Creates the window around the loaded container and connects list, data and controller. Returns
// null if the container outlet is missing; doEmbeddDidFinish then finds no window and stops.
fw::View* StartupSheetController::doGetOuterContainer(IContainerSet*)
{
    if (!_container) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[StartupSheetController doGetOuterContainer:]", "_container",
                 className());
        return nullptr;
    }
    const fw::Rect frame = _container->frame();
    _window = fw::Window::create<StartupSheetWindow>(frame, fw::WindowStyleTitled | fw::WindowStyleClosable);
    QString title = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_STARTUP_SHEET_WINDOW_TITLE"), QString());
    if (!DomoviaVersionString().isEmpty())
        title += QLatin1Char(' ') + DomoviaVersionString();
    _window->setTitle(title);
    _window->setAcceptsMouseMovedEvents(true);
    _window->setDelegate(this);
    _window->center();
    // The window's own close button takes the same way out as Cancel. _closeWindow removes this
    // observer, so it can't be called back from here afterwards.
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::WindowWillCloseNotification, _window.get(),
                                                        [this](const fw::Notification&) { _closeWindow(); });
    if (_startupSheetList) {
        _startupSheetList->setStartupSheetData(_startupSheetData.get());
        _startupSheetData->setStartupSheetList(_startupSheetList.get());
        _window->setListener(_startupSheetList.get());
        const fw::Rect b = _container->bounds();
        // Leaves the strip below y 69 to the buttons, which end at 42. For the 880 wide container
        // the list becomes 859 wide.
        _startupSheetList->setFrame(fw::Rect(b.origin.x + 10, b.origin.y + 69, b.size.width - 21, 310));
    } else {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[StartupSheetController doGetOuterContainer:]",
                 "_startupSheetList", className());
    }
    _startupSheetData->setStartupSheetController(this);
    return _window->contentView();
}

void StartupSheetController::doEmbeddDidFinish()
{
    if (!_window) {
        fw::logf("%s - %@ == NULL", "-[StartupSheetController embedd]", "_window");
        return;
    }
    _window->makeKeyAndOrderFront(nullptr);
    // Comes after the window has been ordered in, because the form is attached to it as a sheet.
    considerNewsletter();
    if (_blankDocumentButton) {
        _window->setDefaultButton(_blankDocumentButton.get());
        _window->makeFirstResponder(_blankDocumentButton.get());
    } else {
        fw::logf("%s - %@ == NULL", "-[StartupSheetController embedd]", "_blankDocumentButton");
    }
}

bool StartupSheetController::considerNewsletter()
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // The launch is counted before any check, also for subscribers. The question comes at launch 5
    // and then at 50, 100, 150 and so on; true means it was asked.
    const qint64 n = defaults.integerForKey(QStringLiteral("NewsletterAskLaunchCount")) + 1;
    defaults.setInteger(n, QStringLiteral("NewsletterAskLaunchCount"));
    if (defaults.boolForKey(QStringLiteral("hasSubscribedToNewsletter")))
        return false;
    if (n != 5 && n % 50 != 0)
        return false;
    openNewsletterSubscription(nullptr);
    return true;
}

void StartupSheetController::openNewsletterSubscription(fw::Object*)
{
    // The maker's sign-up form, as a sheet on this window.
    if (!_window) {
        fw::logf("%s - %@ == NULL", "-[StartupSheetController openNewsletterSubscription:]", "_window");
        return;
    }
    fw::Seam<IMakerFramework>::get().openNewsletterSheet(_window.get(), {});
}

void StartupSheetController::doBlankDocument()
{
    // _closeWindow hands this object to closeStartupSheet, after which others may no longer hold
    // it; the reference keeps it valid until the method ends.
    fw::Ref<StartupSheetController> keep(this);
    _closeWindow();
    if (MyDocumentController* dc = MyDocumentController::sharedDocumentController())
        dc->newDocument();
}

void StartupSheetController::doOpenQuickstartGuide()
{
    // The sheet stays: closed without a document it would end the program, guide or not, and a
    // guide that cannot be opened is told about over it.
    fw::Ref<StartupSheetController> keep(this);
    MenuController::openQuickstartGuide();
}

void StartupSheetController::doCancel()
{
    fw::Ref<StartupSheetController> keep(this);
    _closeWindow();
}

bool StartupSheetController::doClickIndex(int index)
{
    static const char* const function = "-[StartupSheetController doClickIndex:]";
    fw::Ref<StartupSheetController> keep(this);
    const QString source = samplePath(index);
    const QString destination = TmpDirAccess::findTmpPath();
    // The copy is made before the window closes, so a failure leaves the user with the list and
    // the chance to pick something else.
    const bool copied = !source.isEmpty() && !destination.isEmpty() && TmpDirAccess::copyTree(source, destination);
    if (!copied) {
        fw::log(QStringLiteral("Couldn't read sample file and write it to tmp-directory"));
        // The copy may have stopped halfway; what it left at the destination is cleared away.
        TmpDirAccess::removeBundleStructureAt(destination);
        if (_window && MyDocumentController::sharedDocumentController() &&
            MyDocumentController::sharedDocumentController()->isInteractive()) {
            fw::Ref<fw::Alert> alert = fw::Alert::alert();
            alert->setMessageText(QStringLiteral("Couldn't read sample file and write it to tmp-directory"));
            alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
            alert->beginSheetModalForWindow(_window.get(), [](int) {});
        }
        return false;
    }
    _closeWindow();
    // Empty folders of the package may not have travelled with the sample.
    TmpDirAccess::createBundleStructureAt(destination);
    const QString cacheRef = BundleAccess::cacheRefPathFromBundlePath(destination);
    if (QFileInfo::exists(cacheRef)) {
        // The reference that came with the sample is replaced by one built at the copy's own path.
        QFile::remove(cacheRef);
        TmpDirAccess::_buildCacheRefAtPath(cacheRef);
    } else {
        fw::logf("%s - %@ : %@", function, "file doesn't exist", cacheRef);
    }
    MyDocumentController* dc = MyDocumentController::sharedDocumentController();
    if (!dc)
        return false;
    // The flag is meant for this one opening and must be set back on success and failure alike, so
    // there is no return between the two calls.
    dc->setWasCreatedFromSample(true);
    QString error;
    MyDocument* document = dc->openDocumentWithContentsOfURL(destination, true, &error);
    if (document)
        document->becomeTemporaryAgain(destination);
    else
        fw::logf("%s - %@ : %@", function, "open failed", error);
    dc->setWasCreatedFromSample(false);
    return document != nullptr;
}

void StartupSheetController::_closeWindow()
{
    if (_closed)
        return;
    // Set before anything else, so a second call during or after the closing returns at once and
    // closeStartupSheet is told only once.
    _closed = true;
    fw::Ref<StartupSheetController> keep(this);
    // The observer goes before the window is taken off the screen, so no closing notice can lead
    // back into this method.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_window)
        _window->orderOut(nullptr);
    else
        fw::logf("%s - %@ == NULL", "-[StartupSheetController _closeWindow]", "_window");
    if (MyDocumentController* dc = MyDocumentController::sharedDocumentController())
        dc->closeStartupSheet(this);
}

void StartupSheetController::removeFromDocument()
{
    ViewController::removeFromDocument();
    if (_startupSheetList)
        _startupSheetList->removeFromDocument();
    if (_window)
        _window->removeFromDocument();
    if (_startupSheetData)
        _startupSheetData->removeFromDocument();
}
