#pragma once
// The window shown when the program starts without a document (or the last one closes) and
// "showStartupSheet" is not 0: a strip of six sample buildings that scrolls sideways, two arrows,
// and buttons for a blank document, the quick-start guide and cancel. Clicking a sample opens a
// copy of it as a new untitled document.

#include "Classes/Application/ViewController.h"

#include "Platform/Core/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Window.h"

#include <functional>
#include <map>
#include <memory>

class StartupSheetController;
class StartupSheetData;
class StartupSheetList;

// One running animation of the strip.
class SDAnimation {
public:
    virtual ~SDAnimation() = default;
    virtual void process(StartupSheetData& data) = 0;
    // Ends it; true when that changed the strip.
    virtual bool shutdown(StartupSheetData& data) = 0;
};

// The strip's position, its animations and the click in progress.
class StartupSheetData : public fw::Object {
    FW_OBJECT(StartupSheetData, fw::Object)
public:
    static constexpr int SampleCount = 6;
    ~StartupSheetData() override;

    void setStartupSheetController(StartupSheetController* c) { _controller = c; }
    void setStartupSheetList(StartupSheetList* v) { _view = v; }
    StartupSheetList* view() const { return _view; }

    int firstIndex() const;
    int countOfSamplesToDraw() const;
    float xOffsetInPercents() const { return float(firstIndex()) - _firstIndex_current; }
    float currentPosition() const { return _firstIndex_current; }
    float targetPosition() const { return _firstIndex_target; }
    bool leftArrowPressed() const { return _animations.count("leftArrowPressed") > 0; }
    bool rightArrowPressed() const { return _animations.count("rightArrowPressed") > 0; }
    bool indexIsPressed(int index) const;
    double leftArrowOffset() const;
    double rightArrowOffset() const { return leftArrowOffset(); }

    void beginLeftArrowPressed() { _beginArrow(true); }
    void beginRightArrowPressed() { _beginArrow(false); }
    void endArrowPressed();
    void scrollWithDeltaX_deltaY(double dx, double dy);
    void beginClickIndex(int index);
    bool changeClickedIndex(int index);
    void endClickIndex();
    void doRefreshDisplay();
    void doIncrement();
    void doDecrement();
    void doApplyDelta(float delta);
    void doSnapTargetToIntegerValue();
    void doBeginHighlightArrow(bool left);
    void doEndHighlightArrow();
    // One timer tick; answers whether the timer keeps running.
    bool handleTimer();
    void removeFromDocument();
    bool timerRuns() const { return bool(_timer); }

    // The clock in seconds (tests set their own).
    std::function<double()> clock;
    double now() const;

private:
    friend struct StartupSheetTestPeer;  // the tests step the scroll and clip the first sample directly
    static int _clipFirstSampleIndex_floor(float v);
    static int _clipFirstSampleIndex_round(float v);
    // Moves the position toward the target for this many frames; true when it arrived.
    bool _moveCurrentToTarget(double frames);
    static float _clipFirstSampleValue(float v);
    void _beginArrow(bool left);
    void _startTimer();
    void _stopTimer();

    StartupSheetController* _controller = nullptr;  // not retained: the controller owns the data
    StartupSheetList* _view = nullptr;              // not retained: the window owns the list
    bool _isSamplePressed = false;
    int _indexOfPressedSample = -1;
    int _indexOfInitiallyPressedSample = -1;
    std::map<std::string, std::unique_ptr<SDAnimation>> _animations;
    float _firstIndex_current = 0;
    float _firstIndex_target = 0;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
    friend class SDAnimation_Scroll;
};

// The strip: six framed samples, two arrows.
class StartupSheetList : public fw::View {
    FW_OBJECT(StartupSheetList, fw::View)
public:
    void setStartupSheetData(StartupSheetData* data);
    StartupSheetData* data() const { return _data.get(); }
    void drawRect(const fw::Rect& dirtyRect) override;
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void scrollWheel(fw::Event* e) override;
    void forwardMouseMovedInWindow(fw::Event* e);
    fw::Rect leftArrowFrame() const;
    fw::Rect rightArrowFrame() const;
    void removeFromDocument() { _data = nullptr; }

    // The names and areas of the samples ("sample_%i" of the string table "SampleNames").
    static QString sampleName(int index);
    static int sampleAreaQM(int index);
    static QString sampleAreaText(int index);  // in the user's area unit

private:
    friend struct StartupSheetTestPeer;
    int _indexForClickedPt(const fw::Point& p) const;
    void _track(fw::Event* e);
    void _render(int sample, const fw::Point& at, int frameType);
    fw::Ref<StartupSheetData> _data;
    fw::Point _cursorPos;
    bool _overLeft = false, _overRight = false;
};

// The sheet's window: passes mouse moves to the strip before the normal dispatch.
class StartupSheetWindow : public fw::Window {
    FW_OBJECT(StartupSheetWindow, fw::Window)
public:
    void setListener(StartupSheetList* list) { _listener = fw::Ref<StartupSheetList>(list); }
    void removeFromDocument() { _listener = nullptr; }
    void sendEvent(fw::Event* event) override;

private:
    fw::Ref<StartupSheetList> _listener;
};

class StartupSheetController : public ViewController, public fw::WindowDelegate {
    FW_OBJECT(StartupSheetController, ViewController)
public:
    ~StartupSheetController() override;
    StartupSheetController* initWithDocument(MyDocument* document);
    QString doGetNibName() override;
    bool doGetNeedsNoDocument() override { return true; }
    fw::View* doGetOuterContainer(IContainerSet* set) override;
    void doDocumentDidLoad(AccessorDoc&) override;
    void doEmbeddDidFinish() override;

    void doBlankDocument();
    void doOpenQuickstartGuide();
    void doCancel();
    // Opens sample i (0 to 5) as a new untitled document; false (and an alert) when it cannot be copied.
    bool doClickIndex(int index);
    void _closeWindow();
    void removeFromDocument();
    // The newsletter question on the 5th showing and every 50th; answers whether it was asked.
    bool considerNewsletter();
    void openNewsletterSubscription(fw::Object* sender);

    StartupSheetWindow* window() const { return _window.get(); }
    StartupSheetList* list() const { return _startupSheetList.get(); }
    StartupSheetData* data() const { return _startupSheetData.get(); }
    fw::Button* blankDocumentButton() const { return _blankDocumentButton.get(); }
    void setOutlets(const fw::Ref<StartupSheetList>& list, const fw::Ref<fw::Button>& blank)
    {
        _startupSheetList = list;
        _blankDocumentButton = blank;
    }
    // The path of sample i in the resources.
    static QString samplePath(int index);

private:
    fw::Ref<StartupSheetList> _startupSheetList;
    fw::Ref<fw::Button> _blankDocumentButton;
    fw::Ref<StartupSheetWindow> _window;
    fw::Ref<StartupSheetData> _startupSheetData;
    bool _closed = false;
};
