// The print and export sheet's layout ("Print.nib"), built in code: the preview with its zoom strip
// on the left, the options on the right, the option tabs (PNG size, paper and print styles) and the
// buttons below.
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PrintPreview.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/GUIUtilities/FloorSwitchControl.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/TextField.h"

namespace {

// The scroll view that keeps its preview's paper sized to what it shows.
class PreviewScrollView : public fw::ScrollView {
    FW_OBJECT(PreviewScrollView, fw::ScrollView)
public:
    // The paper's frame depends on the visible area, so it is recomputed after the base class has
    // taken the new frame. Until the preview has its controller, rescale() is skipped.
    void setFrame(const fw::Rect& frame) override
    {
        fw::ScrollView::setFrame(frame);
        if (auto* preview = dynamic_cast<Preview*>(documentView()); preview && preview->printController())
            preview->rescale();
    }
};

// The flexible left and bottom margins hold a label at the top right while the sheet grows;
// rightColumn does the same for controls.
fw::Ref<fw::TextField> sheetLabel(fw::View* parent, const char* key, const fw::Rect& frame)
{
    auto label = fw::TextField::labelWithString(fw::localizedText(key), frame);
    label->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMinYMargin);
    parent->addSubview(label);
    return label;
}

template <class T> fw::Ref<T> rightColumn(fw::View* parent, fw::Ref<T> control)
{
    control->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMinYMargin);
    parent->addSubview(control);
    return control;
}

}  // namespace

FW_DEFINE_CLASS(PreviewScrollView, fw::ScrollView, fw::NotArchivable)

void PrintController::_registerInterfaceFile()
{
    // The builder is registered once per run; the lambda runs later, when the nib is loaded, and
    // builds a new view tree for that owner.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    fw::Nib::registerNib(QStringLiteral("Print.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        // An owner of another class ends the load before any view is made.
        auto* controller = dynamic_cast<PrintController*>(owner);
        if (!controller)
            return false;
        fw::UserDefaults* defaults = &fw::UserDefaults::standardUserDefaults();
        const fw::Rect frame(0, 0, MinWidth, MinHeight);
        auto root = fw::View::create(frame);
        root->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);

        // The preview.
        auto scroll = fw::View::create<PreviewScrollView>(fw::Rect(15, 60, 520, 605));
        scroll->setHasVerticalScroller(true);
        scroll->setHasHorizontalScroller(true);
        scroll->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        auto preview = fw::View::create<Preview>(fw::Rect(0, 0, 500, 585));
        scroll->setDocumentView(preview);
        root->addSubview(scroll);
        // 15 + (520 - 160) / 2 = 195 centres the strip of 160 under the preview of 520.
        auto zoom = fw::View::create<PreviewZoomControl>(fw::Rect(15 + (520 - 160) / 2, 22, 160, 24));
        zoom->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMaxXMargin | fw::ViewMaxYMargin);
        zoom->setPreview(preview.get());
        // Called by hand because the views are built in code, and after the outlet is set, the
        // order a nib load would follow.
        zoom->awakeFromNib();
        root->addSubview(zoom);
        // The hint is not added to root. It is handed on through setOutlets, for the preview to
        // lay over itself while light maps are calculated.
        auto hint = LightmapHintView::hintView(fw::Rect(0, 0, 300, 64));
        auto hintText = fw::TextField::labelWithString(fw::localizedText("STR_LIGHTMAP_HINT"), fw::Rect(56, 12, 230, 40));
        hint->addSubview(hintText);

        // The options.
        const double x = 555, w = 270;
        // The column starts 20 to the right of the preview (15 + 520 + 20 = 555) and ends at 825,
        // flush with the confirm button (720 + 105).
        sheetLabel(root.get(), "STR_PRINT_CONTENT", fw::Rect(x, 640, w, 20));
        auto content = rightColumn(root.get(), fw::PopUpButton::popUpButton(fw::Rect(x, 615, w, 24)));
        content->addItemsWithTitles({fw::localizedText("STR_PRINT_CONTENT_2D"), fw::localizedText("STR_PRINT_CONTENT_3D")});
        // The menu index itself is stored, so the order of the titles is the meaning of the value:
        // 0 the plan, 1 the 3D view. The other menus bound to the defaults work alike.
        content->bind("selectedIndex", defaults, "printContentMode");
        auto floors = FloorSwitchControl::floorSwitchControl(fw::Rect(x, 582, w, 24));
        rightColumn(root.get(), floors);
        auto style = rightColumn(root.get(), fw::PopUpButton::popUpButton(fw::Rect(x, 549, w, 24)));
        style->addItemsWithTitles({fw::localizedText("STR_PERSPECTIVE_STANDARD"), fw::localizedText("STR_PERSPECTIVE_CAD"),
                                   fw::localizedText("STR_PERSPECTIVE_DETAILS")});
        style->bind("selectedIndex", defaults, "perspectiveIndexForPrinting");
        auto sky = fw::Button::buttonWithTitle(fw::localizedText("STR_DRAW_SKY_AND_TERRAIN"), fw::Rect(x, 516, w, 24), fw::ButtonType::Switch);
        rightColumn(root.get(), sky);
        sky->bind("value", defaults, "drawSkyAndTerrainAsBackground");
        // Gets neither titles nor a binding here; the controller receives it as an outlet.
        auto background = rightColumn(root.get(), fw::PopUpButton::popUpButton(fw::Rect(x, 486, w, 24)));
        sheetLabel(root.get(), "STR_TEXT_SCALE", fw::Rect(x, 456, w, 20));
        auto textScale = rightColumn(root.get(), fw::Slider::slider(fw::Rect(x, 432, w, 22), -50, 50, 0));
        textScale->bind("value", defaults, "printTextScale");
        auto type = rightColumn(root.get(), fw::PopUpButton::popUpButton(fw::Rect(x, 400, w, 24)));
        type->addItemsWithTitles({fw::localizedText("STR_EXPORT_AS_PNG"), fw::localizedText("STR_EXPORT_AS_PDF")});
        // Index 0 must stay PNG, since resForPreviewWithProportions and GetSkyboxModeForExportType
        // compare the stored value with 0.
        type->bind("selectedIndex", defaults, "exportImagesAsType");
        type->bind("hidden", controller, "isInPrintMode");

        // The option tabs: PNG size, paper with the print styles.
        auto tabs = fw::View::create<fw::TabView>(fw::Rect(x - 5, 110, w + 10, 280));
        // No tab headers are drawn, so the user can't switch pages here; the controller gets the
        // tab view as an outlet. The view is 5 wider than the column on each side, which its
        // contents make up for by starting at 5.
        tabs->setDrawsTabs(false);
        tabs->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMinYMargin);
        auto pngTab = fw::TabViewItem::itemWithIdentifier(fw::Value(QStringLiteral("png")));
        auto png = fw::View::create(fw::Rect(0, 0, w + 10, 280));
        auto size = fw::PopUpButton::popUpButton(fw::Rect(5, 240, w, 24));
        size->addItemsWithTitles(PNGResolutionModeNames());
        // PNGResolutionModeNames lists the custom entry first, which makes the selected index the
        // mode number.
        size->bind("selectedIndex", defaults, "pngResolutionMode");
        png->addSubview(size);
        // The fields are bound to a bare pointer, so a static reference keeps the object for the
        // whole run. It holds no state of its own and can serve each sheet that is built.
        static fw::Ref<PNGCustomResController> customSize = fw::make<PNGCustomResController>();
        const auto sizeField = [&](const char* key, double fx) {
            auto field = fw::TextField::textField(fw::Rect(fx, 205, 120, 24));
            // Going through PNGCustomResController instead of the defaults keeps entries below 1
            // or with stray letters from being stored.
            field->bind("value", customSize.get(), QLatin1String(key));
            field->bind("hidden", controller, "pngCustomResolutionOptionsAreHidden");
            png->addSubview(field);
        };
        sizeField("pngResolutionCustomX", 5);
        sizeField("pngResolutionCustomY", 145);
        pngTab->setView(png);
        tabs->addTabViewItem(pngTab);
        auto paperTab = fw::TabViewItem::itemWithIdentifier(fw::Value(QStringLiteral("paper")));
        auto paper = fw::View::create(fw::Rect(0, 0, w + 10, 280));
        paper->addSubview(PerspectiveTabView::tabViewWithStylePanels(fw::Rect(0, 0, w + 10, 280), true));
        paperTab->setView(paper);
        tabs->addTabViewItem(paperTab);
        root->addSubview(tabs);
        auto pageLayout = rightColumn(root.get(), fw::Button::buttonWithTitle(fw::localizedText("STR_PAGE_LAYOUT"), fw::Rect(x, 72, w, 30)));
        pageLayout->setTarget(controller);
        pageLayout->setAction(fw::Selector("doPageLayout:"));

        // The buttons.
        auto cancel = fw::Button::buttonWithTitle(fw::localizedText("STR_CANCEL"), fw::Rect(600, 15, 110, 30));
        // Flexible left and top margins keep the buttons at the bottom right.
        cancel->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMaxYMargin);
        cancel->setTarget(controller);
        cancel->setAction(fw::Selector("doCancel:"));
        // Escape cancels and, further down, Return confirms.
        cancel->setKeyEquivalent(QStringLiteral("\x1b"));
        root->addSubview(cancel);
        auto confirm = fw::Button::buttonWithTitle(fw::localizedText("STR_PRINT"), fw::Rect(720, 15, 105, 30));
        confirm->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMaxYMargin);
        confirm->setTarget(controller);
        confirm->setAction(fw::Selector("doPrint:"));
        confirm->setKeyEquivalent(QStringLiteral("\r"));
        root->addSubview(confirm);

        // The views are passed as bare pointers. The tree under root keeps all of them but the
        // hint, which has no superview yet and therefore joins the top-level objects beside root.
        controller->setContainer(root);
        controller->setOutlets(preview.get(), confirm.get(), cancel.get(), pageLayout.get(), tabs.get(), floors.get(),
                               background.get(), hint.get());
        objects.push_back(root);
        objects.push_back(hint);
        return true;
    });
}
