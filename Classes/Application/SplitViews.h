#pragma once
// The document window's split views: the outer thin one (library, the thick split view, inspector or
// the combined pane, side by side) and the inner thick one (the plan's scroll view above the 3D
// container). Their subviews are known by name; the sizes are remembered per split-view class and
// subview count in the user defaults as a short text ("FVScrollView>flexible;GLContainer>fix@400;")
// under "SVFrames_<class>_<count>", and restored when a document loads.

#include "Platform/Core/Object.h"
#include "Platform/UI/SplitView.h"

#include <optional>
#include <vector>

class MyDocument;
class DelSplitView;
class DelSplitViewEntry;

// The name a split view knows a subview by: a placeholder's own name, else the view's class name.
QString svName(const fw::View* view);

// One part of a description: a subview's name and either flexible or a fixed length in pixels.
struct DelSubviewDesc {
    QString name;
    bool flexible = false;
    int pixels = 0;

    static DelSubviewDesc flexible_(const QString& name) { return {name, true, 0}; }
    static DelSubviewDesc fixed_pixels(const QString& name, int pixels) { return {name, false, pixels}; }
    // The view's current width in a vertical split view, else its height, truncated.
    static DelSubviewDesc fixed_isVertical(const fw::View* view, bool vertical);
    QString formatString() const;  // "%@>flexible" or "%@>fix@%i"
    bool operator==(const DelSubviewDesc&) const = default;
};

class DelSplitViewDesc {
public:
    static DelSplitViewDesc mutableDesc() { return {}; }
    // Parts end with ";"; a piece without ">" or with more than one "@" is logged and skipped.
    static DelSplitViewDesc descWithFormatString(const QString& text);
    static DelSplitViewDesc descWithDelSplitView(DelSplitView* splitView);

    void addFlexiblePart(const QString& name) { _parts.push_back(DelSubviewDesc::flexible_(name)); }
    void addFixedPart_pixels(const QString& name, int pixels) { _parts.push_back(DelSubviewDesc::fixed_pixels(name, pixels)); }
    void addPart(const DelSubviewDesc& part) { _parts.push_back(part); }
    const std::vector<DelSubviewDesc>& parts() const { return _parts; }
    QString formatString() const;
    void applyToSplitView(DelSplitView* splitView) const;

private:
    const DelSubviewDesc* _partForSubview(const fw::View* view) const;
    std::vector<DelSubviewDesc> _parts;
    bool _finalized = false;
};

class DelSplitView : public fw::SplitView {
    FW_OBJECT(DelSplitView, fw::SplitView)
public:
    static constexpr int EntryCount = 5;
    ~DelSplitView() override;

    // Restores the stored (or the default) description and makes five fresh container entries.
    virtual void documentDidLoad(MyDocument* document);
    // Stores the description, shuts the entries down.
    virtual void documentWillClose();
    MyDocument* document() const { return _document; }

    virtual fw::View* doGetContainer(int containerMode);
    virtual void resortSubviews();
    virtual fw::View* doGetGrowingView();
    virtual double doGetMinElemSize();
    virtual std::optional<DelSplitViewDesc> doGetDefaultSplitViewDesc();
    virtual std::optional<DelSubviewDesc> doGetSubviewDescForSVName(const QString& name);

    void storeDescInUserDefaults();
    QString dfGetUnique() const;  // "SVFrames_%@_%i"
    QString dfMakeDescription();
    void dfApplySplitViewDesc(const DelSplitViewDesc& desc) { desc.applyToSplitView(this); }

    fw::View* subviewLeftOf(qint64 index) const;
    fw::View* subviewRightOf(qint64 index) const;
    fw::View* subviewOfSVName(const QString& name) const;
    void storeDesiredFrame_forSubview(const fw::Rect& frame, fw::View* subview) { subview->setFrame(frame); }

    // Containers in and out of the window.
    bool containerCanBeSeparated(int containerMode) const;
    bool containerCanBeUnSeparated(int containerMode) const;
    void ensureContainer_isInMode(int containerMode, int mode);
    DelSplitViewEntry* entryAtIndex(int containerMode) const;

    // The shared delegate's hooks are in place once a document loaded.
    void resizeSubviewsWithOldSize(const fw::Size& oldSize) override;
    void setUsesSharedDelegate(bool on);
    bool usesSharedDelegate() const { return _usesDelegate; }

protected:
    // The re-sort's tail: adjust, then let the plan relayout at the end of the accessor.
    void _didResort();
    void _sortWith(const std::function<bool(fw::View*, fw::View*)>& before);

    MyDocument* _document = nullptr;  // not retained
    std::vector<fw::Ref<DelSplitViewEntry>> _entries;
    bool _usesDelegate = false;
};

// Plan scroll view above the 3D container, a 4-pixel divider drawn with the "ThickSplitView" image.
class ThickSplitView : public DelSplitView {
    FW_OBJECT(ThickSplitView, DelSplitView)
public:
    void initWithFrame(const fw::Rect& frame) override;  // not to be used
    ThickSplitView* initWithFrame_document(const fw::Rect& frame, MyDocument* document);

    double dividerThickness() const override { return 4.0; }
    void drawDividerInRect(const fw::Rect& rect) override;

    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    fw::View* doGetContainer(int containerMode) override;
    void resortSubviews() override;
    fw::View* doGetGrowingView() override;
    double doGetMinElemSize() override { return 260; }
    std::optional<DelSplitViewDesc> doGetDefaultSplitViewDesc() override;
    std::optional<DelSubviewDesc> doGetSubviewDescForSVName(const QString& name) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    // Hides or shows the plan and the 3D container for a 2D/3D state (0 both, 1 2D only, 2 3D only).
    void applyToggleState(int state);

private:
    bool _observesToggle = false;
    bool _initialised = false;
};

// Side-by-side panes with a 1-pixel grey divider.
class ThinSplitView : public DelSplitView {
    FW_OBJECT(ThinSplitView, DelSplitView)
public:
    void initWithFrame(const fw::Rect& frame) override;

    double dividerThickness() const override { return 1.0; }
    void drawDividerInRect(const fw::Rect& rect) override;

    void documentDidLoad(MyDocument* document) override;
    void documentWillClose() override;
    fw::View* doGetContainer(int containerMode) override;
    void resortSubviews() override;
    fw::View* doGetGrowingView() override;
    double doGetMinElemSize() override { return 260; }
    std::optional<DelSplitViewDesc> doGetDefaultSplitViewDesc() override;
    std::optional<DelSubviewDesc> doGetSubviewDescForSVName(const QString& name) override;
    // Adds and keeps the rank order (library, thick split view, the rest).
    void addSubviewSorted(const fw::Ref<fw::View>& view);
    void replaceSubviewSorted(fw::View* oldView, const fw::Ref<fw::View>& newView);
    static int rankOf(const fw::View* view, bool* known);
};

// Keeps every subview at its minimum while a divider is dragged and chooses which subview takes a
// resize of the window.
class SplitViewDelegate {
public:
    static SplitViewDelegate& shared();
    double constrainMinCoordinate(DelSplitView* splitView, double proposed, qint64 dividerIndex) const;
    double constrainMaxCoordinate(DelSplitView* splitView, double proposed, qint64 dividerIndex) const;
    void splitView_resizeSubviewsWithOldSize(DelSplitView* splitView, const fw::Size& oldSize) const;
};
