#pragma once
// The plan editor's drawing options (per render style, on screen and for printing) and its snapping
// options: integer user defaults named "<prefix>_<key>". Option panels build one check box or
// pop-up per key from a factory dictionary, bound to its default both ways; every change tells the
// PlanAttributes listeners, on which the plan views redraw.

#include "Platform/Core/Dictionary.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/View.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class PConfig {
public:
    static QString snappingPrefix();  // "snappingConfig"
    static fw::Ref<fw::Dictionary> snappingFactorySettings();
    static QString prefixForPrinting(const QString& prefix);  // "%@ForPrinting"
    static QString prefixedKey(const QString& prefix, const QString& key);
    // Writes every missing option value: snapping, the three styles, the three print variants.
    static void ensurePConfigsExistInUserDefaults();
    // The prefixes in that order.
    static QStringList allPrefixes();
    // The builder of the printing panels' check boxes.
    static fw::Ref<class ItemBuilderBase> standardPrintItemBuilderForKey(const QString& key);
};

// A control that knows the option key it shows.
class AttributedCheckBox : public fw::Button {
    FW_OBJECT(AttributedCheckBox, fw::Button)
public:
    QString prefixedKey() const { return _prefixedKey; }
    void setPrefixedKey(const QString& key) { _prefixedKey = key; }

private:
    QString _prefixedKey;
};

class AttributedPopupButton : public fw::PopUpButton {
    FW_OBJECT(AttributedPopupButton, fw::PopUpButton)
public:
    QString prefixedKey() const { return _prefixedKey; }
    void setPrefixedKey(const QString& key) { _prefixedKey = key; }

private:
    QString _prefixedKey;
};

// Makes one option's control and keeps it in step with its user default.
class ItemBuilderBase : public fw::Object {
    FW_OBJECT(ItemBuilderBase, fw::Object)
public:
    ~ItemBuilderBase() override;
    virtual fw::Ref<fw::Control> itemWithVPos(float vpos, const QString& title, qint64 value, fw::View* parent);
    void registerItem(fw::Control* item, const QString& prefixedKey);
    void unregisterItem(fw::Control* item, const QString& prefixedKey);
    fw::Ref<fw::Button> resetButtonWithParent(fw::View* parent);
    // The control's value written to its key (check box: 0 on, 1 off; pop-up: the index).
    void changeIndexFromSender(fw::Object* sender);
    static void informFloorView();

    unsigned controlSize() const { return _controlSize; }
    void setControlSize(unsigned v) { _controlSize = v; }
    unsigned resetButtonSize() const { return _resetButtonSize; }
    void setResetButtonSize(unsigned v) { _resetButtonSize = v; }
    qint64 resetButtonBehaviour() const { return _resetButtonBehaviour; }
    void setResetButtonBehaviour(qint64 v) { _resetButtonBehaviour = v; }
    float controlWidth() const { return _controlWidth; }
    void setControlWidth(float v) { _controlWidth = v; }
    float border() const { return _border; }
    void setBorder(float v) { _border = v; }
    float dist() const { return _dist; }
    void setDist(float v) { _dist = v; }
    float labelSize() const { return _labelSize; }
    void setLabelSize(float v) { _labelSize = v; }
    float fontSize() const { return _fontSize; }
    void setFontSize(float v) { _fontSize = v; }

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

protected:
    // Shows a stored value in the control.
    virtual void _showValue(fw::Control* item, qint64 value);

private:
    unsigned _controlSize = 0;
    unsigned _resetButtonSize = 0;
    qint64 _resetButtonBehaviour = 1;
    float _controlWidth = 240;
    float _border = 15;
    float _dist = 15;
    float _labelSize = 150;
    float _fontSize = 13;
    std::vector<std::pair<QString, fw::WeakRef<fw::Control>>> _registered;
};

class ItemBuilderCheckBox : public ItemBuilderBase {
    FW_OBJECT(ItemBuilderCheckBox, ItemBuilderBase)
public:
    fw::Ref<fw::Control> itemWithVPos(float vpos, const QString& title, qint64 value, fw::View* parent) override;
};

class ItemBuilderPopupButton : public ItemBuilderBase {
    FW_OBJECT(ItemBuilderPopupButton, ItemBuilderBase)
public:
    fw::Ref<fw::Control> itemWithVPos(float vpos, const QString& title, qint64 value, fw::View* parent) override;
};

// A panel of options built from a factory dictionary.
class PConfigView : public fw::View {
    FW_OBJECT(PConfigView, fw::View)
public:
    ~PConfigView() override;
    virtual QString prefix() const;
    virtual fw::Ref<fw::Dictionary> factorySettings() const;
    virtual fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const;
    virtual QStringList hiddenKeys() const { return {}; }
    virtual bool hasResetButton() const { return true; }
    QStringList keys() const;

    // Builds the controls once.
    void awakeFromNib();
    // Writes every factory value, equal or not.
    void restoreFactorySettings(fw::Object* sender);
    fw::Control* itemForKey(const QString& key) const;
    QStringList builtKeys() const { return _itemKeys; }

private:
    friend struct PConfigViewTestPeer;  // the tests release the panels before the view goes
    void _flushItems();
    std::vector<fw::Ref<fw::Control>> _items;
    std::vector<fw::Ref<ItemBuilderBase>> _builders;
    QStringList _itemKeys;
    QString _builtPrefix;
};

class SnappingConfigView : public PConfigView {
    FW_OBJECT(SnappingConfigView, PConfigView)
public:
    QString prefix() const override;
    fw::Ref<fw::Dictionary> factorySettings() const override;
    fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const override;
    bool hasResetButton() const override { return false; }
};

class StandardPerspectiveConfigView : public PConfigView {
    FW_OBJECT(StandardPerspectiveConfigView, PConfigView)
public:
    QString prefix() const override;
    fw::Ref<fw::Dictionary> factorySettings() const override;
    fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const override;
    QStringList hiddenKeys() const override { return {QStringLiteral("showBricks")}; }
    bool hasResetButton() const override { return false; }
};

class CADPerspectiveConfigView : public StandardPerspectiveConfigView {
    FW_OBJECT(CADPerspectiveConfigView, StandardPerspectiveConfigView)
public:
    QString prefix() const override;
};

class DetailPerspectiveConfigView : public StandardPerspectiveConfigView {
    FW_OBJECT(DetailPerspectiveConfigView, StandardPerspectiveConfigView)
public:
    QString prefix() const override;
};

class StandardPerspectiveConfigViewForPrinting : public StandardPerspectiveConfigView {
    FW_OBJECT(StandardPerspectiveConfigViewForPrinting, StandardPerspectiveConfigView)
public:
    QString prefix() const override;
    fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const override;
};

class CADPerspectiveConfigViewForPrinting : public CADPerspectiveConfigView {
    FW_OBJECT(CADPerspectiveConfigViewForPrinting, CADPerspectiveConfigView)
public:
    QString prefix() const override;
    fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const override;
};

class DetailPerspectiveConfigViewForPrinting : public DetailPerspectiveConfigView {
    FW_OBJECT(DetailPerspectiveConfigViewForPrinting, DetailPerspectiveConfigView)
public:
    QString prefix() const override;
    fw::Ref<ItemBuilderBase> itemBuilderForKey(const QString& key) const override;
};

// One render-style panel per tab; the factory-settings button acts on the selected tab.
class PerspectiveTabView : public fw::TabView {
    FW_OBJECT(PerspectiveTabView, fw::TabView)
public:
    // Tabs for the standard, CAD and detail styles, each holding its built panel (the screen
    // panels, or the printing ones).
    static fw::Ref<PerspectiveTabView> tabViewWithStylePanels(const fw::Rect& frame, bool forPrinting);
    void restoreFactorySettings(fw::Object* sender);
};
