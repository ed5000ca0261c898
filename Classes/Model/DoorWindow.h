#pragma once
// The two kinds of opening. A door's style key, portal rule (whether one sees past its open
// leaves from room to room), daylight rule and base height (the higher room floor beside it);
// a window's style key, its sill and its base-height offset. Both name their undocked warning,
// plan fill and the fields that stay active for a breakthrough (an opening without leaf or frame).

#include "Classes/Model/Gap.h"

class Door : public Gap {
    FW_OBJECT(Door, Gap)
public:
    QString doGetMainStyle() override { return QStringLiteral("door_style"); }
    bool doGetIsPortal() override;
    bool doGetEmitsDaylight(int style, float openingAngle) override;
    void createUndockedWarning(AccessorServices* accessor) override;
    void deleteUndockedWarning(AccessorServices* accessor) override;
    fw::Color doGetBackgroundColor_Std(float opacity) override;
    fw::Color doGetBackgroundColor_CAD(float opacity) override;
    float makeNewBaseHeight(Floor* floor, AccessorServices* accessor) override;
    fw::Ref<fw::Array> keysForFieActiveUpdate() override;
    bool fieldEditorIsActive(const QString& key) override;

protected:
    bool _hasTransparentMaterials();
    void _gapSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor) override;

private:
    friend struct DoorWindowTestPeer;  // the tests ask the portal and legacy rules directly
    bool _isBreakthrough();
    bool _isLegacy() const { return _incompletePath.startsWith(QLatin1String("Models:Doors/")); }
    int _calculateIsPortal();
};

class Window : public Gap {
    FW_OBJECT(Window, Gap)
public:
    QString doGetMainStyle() override { return QStringLiteral("window_style"); }
    bool doGetIsPortal() override { return true; }
    bool doGetEmitsDaylight(int, float) override { return true; }
    void createUndockedWarning(AccessorServices* accessor) override;
    void deleteUndockedWarning(AccessorServices* accessor) override;
    fw::Color doGetBackgroundColor_Std(float opacity) override;
    fw::Color doGetBackgroundColor_CAD(float opacity) override;
    float makeNewBaseHeight(Floor* floor, AccessorServices* accessor) override;
    fw::Ref<fw::Array> keysForFieActiveUpdate() override;
    bool fieldEditorIsActive(const QString& key) override;
    float sillHeightForReveal() override;

private:
    friend struct DoorWindowTestPeer;
    bool _isBreakthrough();
};
