#pragma once
// The stair's own fields besides its panel materials: the row of toggle buttons that switch the top
// banister segments of the stair's shape on and off, and a button that runs an action of the stair.

#include "Classes/Inspector/FieBase.h"

#include "Platform/UI/Button.h"

class FieTopBanisterField : public FieBase {
    FW_OBJECT(FieTopBanisterField, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    // The fifteen flags, in the order the shapes name them.
    static const QStringList& topBanisterFlags();
    static bool keyPathIsTopBanisterFlag(const QString& keyPath);
    // The picture of a flag's button: "<flag>", or "<flag>_flipped" on a flipped stair.
    static QString imageNameForFlag(const QString& flag, bool flipped);

    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    void rebuildButtons();
    // A button's press: 1 or 0 written to the primary item only, with no undo step of its own.
    void doHitButton(fw::Button* button);
    fw::Button* buttonForKey(const QString& flag) const;
    const std::vector<fw::Ref<fw::Button>>& buttons() const { return _buttons; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;

private:
    void _removeButtons();
    FieBindContext _bindContext;
    std::vector<fw::Ref<fw::Button>> _buttons;
};

class FieStairActionButton : public FieBase {
    FW_OBJECT(FieStairActionButton, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return 4 + 50; }
    float titleHeight() const override { return 4; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    // It runs an action and edits nothing.
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_button}; }
    fw::Button* button() const { return _button.get(); }

private:
    fw::Ref<fw::Button> _button;
};
