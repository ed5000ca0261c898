#pragma once
// The page as it will come out, inside the print and export sheet: white paper of the current paper
// proportions on a dark ground in a scroll view, drawn by the content that prints; a strip that
// zooms the paper from 1 to 4 times while the mouse is held on one of its halves; a hint laid over
// the preview while light maps are being calculated.

#include "Classes/3D/Containers/LightMapNotices.h"
#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/PreferenceListeners.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/View.h"

class MyDocument;
class PrintController;

class LightmapHintView : public fw::View {
    FW_OBJECT(LightmapHintView, fw::View)
public:
    static fw::Ref<LightmapHintView> hintView(const fw::Rect& frame);
    // Hidden unless the 3D view is the content.
    void adjustToPrintContentMode();
    void drawRect(const fw::Rect& dirtyRect) override;
    void startIndicators();
    void stopIndicators();
    bool indicatorsAnimate() const;
};

DOMOVIA_PREFERENCE(PrintContentModePreference, "printContentMode");  // the page shows the plan or the 3D view
// The exported image's format and pixel size, which the preview's page follows.
struct ExportImageSizePreferences {
    static QStringList keys()
    {
        return {QStringLiteral("exportImagesAsType"), QStringLiteral("pngResolutionMode"),
                QStringLiteral("pngResolutionCustomX"), QStringLiteral("pngResolutionCustomY")};
    }
};

class Preview : public fw::View, public ViewExt::IViewScales, public ILightMapCalculationListener,
                public IPreferenceListener<PrintContentModePreference>, public IPreferenceListener<ExportImageSizePreferences> {
    FW_OBJECT(Preview, fw::View)
public:
    ~Preview() override;
    void initWithFrame(const fw::Rect& frame) override;
    bool isFlipped() const override { return true; }
    float zoomFactor() const override { return 0.5f; }
    float fetchTextScale() const override;

    void documentDidLoad(MyDocument* document, PrintController* controller, LightmapHintView* hintView);
    void documentWillClose();
    void rescale();
    void beginLightmapHints();
    void endLightmapHints();
    void lightMapCalculationsDidStart() override { beginLightmapHints(); }
    void lightMapCalculationsDidFinish() override { endLightmapHints(); }
    void zoomIn(float step);
    void zoomOut(float step);
    float scale() const { return _scale; }
    bool showsLightmapHint() const { return _overlayingLightmapHintView != nullptr; }
    PrintController* printController() const { return _printControllerRef; }

    fw::Rect insettedBounds() const;
    fw::Rect contentBounds() const;
    // The frame for paper p seen in a visible area c at scale s.
    static fw::Size frameSizeForPaper(const fw::Size& paper, const fw::Size& visible, float scale);
    // The cells of the transparent background: ceil(w / 10) × ceil(h / 10), light in odd rows + columns.
    static void drawCheckerboard(const fw::Rect& r);

    void drawRect(const fw::Rect& dirtyRect) override;
    void mouseDragged(fw::Event* e) override;
    void preferenceDidChange(PrintContentModePreference) override;
    void preferenceDidChange(ExportImageSizePreferences) override { rescale(); }

private:
    void _registerObservers();
    void _removeObservers();
    PrintController* _printControllerRef = nullptr;     // not retained
    LightmapHintView* _lightmapHintViewRef = nullptr;   // not retained
    fw::Ref<LightmapHintView> _overlayingLightmapHintView;
    MyDocument* _observedDocument = nullptr;
    bool _observing = false;
    float _scale = 1.0f;
};

class PreviewZoomControl : public fw::View {
    FW_OBJECT(PreviewZoomControl, fw::View)
public:
    ~PreviewZoomControl() override;
    void awakeFromNib();
    void setPreview(Preview* preview) { _preview = preview; }
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void handleTimer(fw::Timer* timer);
    void drawRect(const fw::Rect& dirtyRect) override;
    void removeFromSuperview();

    // The mouse at x (in the strip): zoom out on the left half, intensity |offset| / 60 in 0.25 … 2.
    void trackMouseAtX(double x);
    bool pressed() const { return _pressed; }
    bool mouseInZoomOut() const { return _mouseInZoomOut; }
    float mouseIntensity() const { return _mouseIntensity; }
    bool hasTimer() const { return _timer != nullptr; }

private:
    void _releaseTimer();
    Preview* _preview = nullptr;  // outlet
    bool _pressed = false;
    bool _mouseInZoomOut = false;
    float _mouseIntensity = 0;
    fw::Ref<fw::Timer> _timer;
};
