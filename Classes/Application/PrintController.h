#pragma once
// The document's print and image-export sheet: one sheet in print mode (1) or export mode (2), the
// mode a small strategy object that supplies what differs (confirm button, option tab, PNG options,
// the stored background and its choices, the paper the preview shows). A live preview shows the
// plan of the selected floor or the 3D view; the controls are bound to the user defaults of
// printing. Confirming prints or writes a PNG or PDF file chosen in a save panel.

#include "Classes/3D/Containers/LightMapNotices.h"
#include "Classes/Application/ViewController.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <functional>

class GLPrintCache;
class ImageExportData;
class LightmapHintView;
class FloorSwitchControl;
class Preview;
class PrintController;
namespace fw {
class Button;
class Menu;
class PopUpButton;
class SavePanel;
class TabView;
class Window;
}  // namespace fw

class PrintControllerDelegate : public fw::Object {
    FW_OBJECT(PrintControllerDelegate, fw::Object)
public:
    static fw::Ref<PrintControllerDelegate> delegateForType(qint64 type);
    virtual qint64 delegateType() const;
    virtual void setupDefaultButton(fw::Button* defaultButton, fw::Button* cancelButton);
    virtual void setupPageLayoutButton(fw::Button* pageLayoutButton, fw::TabView* tabView);
    virtual QString confirmName() const;
    virtual void doConfirm(MyDocument* document, PrintController* controller);
    virtual qint64 formatOptionsTabIndex() const;
    virtual bool pngOptionsAreVisible() const;
    virtual qint64 skyboxModeForPrinting() const;
    virtual void setSkyboxModeForPrinting(qint64 mode);
    virtual fw::Ref<fw::Menu> backgroundModeMenu() const;
    // The imageable page of the shared print information.
    virtual fw::Size paperFormatSize() const;

protected:
    static fw::Ref<fw::Menu> backgroundMenu(bool withTransparent);
};

class PrintControllerDelegate_Print : public PrintControllerDelegate {
    FW_OBJECT(PrintControllerDelegate_Print, PrintControllerDelegate)
public:
    qint64 delegateType() const override { return 1; }
    void setupDefaultButton(fw::Button*, fw::Button*) override {}
    void setupPageLayoutButton(fw::Button* pageLayoutButton, fw::TabView* tabView) override;
    QString confirmName() const override;
    void doConfirm(MyDocument* document, PrintController* controller) override;
    qint64 formatOptionsTabIndex() const override { return 1; }
    bool pngOptionsAreVisible() const override { return false; }
    qint64 skyboxModeForPrinting() const override;
    void setSkyboxModeForPrinting(qint64 mode) override;
    fw::Ref<fw::Menu> backgroundModeMenu() const override { return backgroundMenu(false); }
};

class PrintControllerDelegate_Export : public PrintControllerDelegate {
    FW_OBJECT(PrintControllerDelegate_Export, PrintControllerDelegate)
public:
    qint64 delegateType() const override { return 2; }
    void setupDefaultButton(fw::Button* defaultButton, fw::Button* cancelButton) override;
    void setupPageLayoutButton(fw::Button*, fw::TabView*) override {}
    QString confirmName() const override;
    void doConfirm(MyDocument* document, PrintController* controller) override;
    qint64 formatOptionsTabIndex() const override;
    bool pngOptionsAreVisible() const override;
    qint64 skyboxModeForPrinting() const override;
    void setSkyboxModeForPrinting(qint64 mode) override;
    fw::Ref<fw::Menu> backgroundModeMenu() const override;
    fw::Size paperFormatSize() const override;
    ImageExportData* exportData() const { return _exportData.get(); }

    // Runs the save panel (tests answer it): the chosen path, empty when cancelled.
    using SavePanelRunner = std::function<QString(fw::SavePanel& panel)>;
    static void setSavePanelRunner(SavePanelRunner runner);

private:
    fw::Ref<ImageExportData> _exportData;
};

class PrintWindow : public fw::Object {
    FW_OBJECT(PrintWindow, fw::Object)
};

class PrintController : public PanelController, public ILightMapCalculationListener {
    FW_OBJECT(PrintController, PanelController)
public:
    static constexpr double MinWidth = 840;
    static constexpr double MinHeight = 680;

    ~PrintController() override;
    PrintController* initWithDocument(MyDocument* document);

    // The document's fresh controller for one showing of the sheet (mode 1 print, 2 export).
    static PrintController* showPanel(MyDocument* document, qint64 mode);
    static PrintController* controllerForDocument(fw::Object* document);
    // The document closes: a sheet still up is taken down.
    static void documentIsClosing(MyDocument* document);

    void printDocument(MyDocument* document, qint64 delegateType, AccessorDoc& accessor);
    qint64 contentID() const;
    PrintControllerDelegate* printControllerDelegate() const { return _printControllerDelegate.get(); }
    qint64 delegateType() const;
    bool isInExportMode() const { return delegateType() == 2; }
    fw::Size paperFormatSize() const;
    QStringList pngResolutionModeNames() const;
    qint64 formatOptionsTabIndex() const;
    bool pngOptionsAreVisible() const;
    bool pngOptionsAreHidden() const { return !pngOptionsAreVisible(); }
    bool pngCustomResolutionOptionsAreHidden() const;
    GLPrintCache* glPrintCache() const { return _glPrintCache.get(); }

    fw::Value valueForKey(const QString& key) override;
    void setValueForKey(const fw::Value& value, const QString& key) override;

    // Actions.
    void doPrint(fw::Object* sender);
    void doPageLayout(fw::Object* sender);
    void doCancel(fw::Object* sender);
    void updateFromBackgroundModeButton(fw::Object* sender);
    void sheetDidEnd(int returnCode);
    void pageLayoutDidEnd();

    // The view-controller contract.
    QString doGetNibName() override { return QStringLiteral("Print.nib"); }
    void doDocumentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc& accessor) override;
    void removeFromDocumentAndClose();
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    // A finished bake lights the 3D print image differently: it is made again.
    void lightMapCalculationsDidFinish() override;

    // The layout's parts (the interface file connects them).
    void setOutlets(Preview* preview, fw::Button* defaultButton, fw::Button* cancelButton, fw::Button* pageLayoutButton,
                    fw::TabView* tabView, FloorSwitchControl* floorSwitch, fw::PopUpButton* skyboxPopUp,
                    LightmapHintView* hintView);
    Preview* preview() const { return _preview2D; }
    fw::Button* defaultButton() const { return _defaultButton; }
    fw::Button* cancelButton() const { return _cancelButton; }
    fw::Button* pageLayoutButton() const { return _pageLayoutButton; }
    fw::TabView* pageLayoutTabView() const { return _pageLayoutTabView; }
    fw::PopUpButton* skyboxModePopUpButton() const { return _skyboxModePopUpButton; }
    LightmapHintView* lightmapHintView() const { return _lightmapHintView; }
    fw::Window* window() const { return _window.get(); }
    void updateBackgroundPopUp();

private:
    void _registerObservers(AccessorDoc& accessor);
    void _removeObservers();
    void _showSheet();
    void _closeWindow();
    void _announce(const char* key);
    static void _registerInterfaceFile();

    Preview* _preview2D = nullptr;
    fw::Button* _defaultButton = nullptr;
    fw::Button* _cancelButton = nullptr;
    fw::Button* _pageLayoutButton = nullptr;
    fw::TabView* _pageLayoutTabView = nullptr;
    FloorSwitchControl* _floorSwitchControl = nullptr;
    fw::PopUpButton* _skyboxModePopUpButton = nullptr;
    LightmapHintView* _lightmapHintView = nullptr;
    fw::Ref<fw::Window> _window;
    bool _documentDidLoad = false;
    fw::Ref<PrintControllerDelegate> _printControllerDelegate;
    fw::Ref<GLPrintCache> _glPrintCache;
    std::unique_ptr<class DocumentFloorSwitch> _floorSwitchDocument;
    fw::Object* _observedBuilding = nullptr;
    fw::Ref<fw::Object> _observedCameraRep;
    bool _observing = false;
};

struct IWindowCommands;
// The window commands with printing, export and page layout connected.
IWindowCommands& printingWindowCommands();
