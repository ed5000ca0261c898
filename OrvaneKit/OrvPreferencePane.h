#pragma once
// One pane of the preferences window: a view from its own interface file, a label and an icon.
// The four fields are also read and written by key ("contentView", "paneName", "nibName", "icon").

#include "Platform/Graphics/Image.h"
#include "Platform/UI/View.h"

class OrvPreferencePane : public fw::Object {
    FW_OBJECT(OrvPreferencePane, fw::Object)
public:
    OrvPreferencePane() = default;

    virtual void init() {}
    // Loads the interface file named nibName with the pane as owner; nothing without a name.
    virtual void loadNib();
    // The pane is shown, or the window is brought forward again.
    virtual void update() {}
    // The pane's view leaves the window, or the window closes.
    virtual void paneWillBeRemoved() {}

    virtual fw::View* contentView() const { return contentView_.get(); }
    void setContentView(const fw::Ref<fw::View>& v) { contentView_ = v; }
    virtual QString paneName() const { return paneName_; }
    void setPaneName(const QString& s) { paneName_ = s; }
    virtual QString nibName() const { return nibName_; }
    void setNibName(const QString& s) { nibName_ = s; }
    virtual fw::Image* icon() const { return icon_.get(); }
    void setIcon(const fw::Ref<fw::Image>& i) { icon_ = i; }

private:
    fw::Ref<fw::View> contentView_;
    QString paneName_, nibName_;
    fw::Ref<fw::Image> icon_;
};
