#pragma once
// The height of a wall, node or room (from its lowest to its highest point where it varies) and
// the button that opens the editor where heights and slopes are changed. It edits nothing itself.

#include "Classes/Inspector/FieBase.h"

#include "Platform/UI/Button.h"

class FieWNCHeight : public FieBase {
    FW_OBJECT(FieWNCHeight, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 48; }
    QString doGetEditorTitle(const fw::Dictionary&) override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_editButton}; }
    void drawRect(const fw::Rect& dirty) override;
    // What the field writes: one length, or the lowest and the highest joined; empty for an item
    // that shows no height.
    QString heightText();
    fw::Button* editButton() const { return _editButton.get(); }

private:
    fw::Ref<fw::Button> _editButton;
};
