#pragma once
// A row or column of picture buttons of which one is selected; the selection is an integer at a key path of
// a target object, followed through key-value observing. Abstract: a kind of segments names the target,
// key path, count, orientation, icons, titles and tool tips.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/View.h"

#include <QtCore/QStringList>

class AccessorServices;
class DocumentHandle;
class SubSegment;

class Segments : public fw::View {
    FW_OBJECT(Segments, fw::View)
public:
    Segments() = default;
    Segments* init();
    void awakeFromNib() { _buildSubsegments(); }
    void documentDidLoad(AccessorServices* accessor);
    void removeFromDocument();
    DocumentHandle* document() const { return _document; }
    int subSegmentCount() const { return int(subviews().size()); }
    SubSegment* subSegmentAtIndex(int index) const;
    int segmentIndex();
    void setSegmentIndex(int index);
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    virtual fw::Ref<SubSegment> doBuildSubSegmentWithWithPosition(const fw::Point& position, int index,
                                                                 const fw::Ref<fw::Image>& icon,
                                                                 const fw::Ref<fw::Image>& iconPressed,
                                                                 const fw::Ref<fw::Image>& iconHighlight,
                                                                 const QString& title, const QString& tooltip);
    virtual void doRenderTitle(const QString& title, float segmentCenterX, bool segmentIsSelected);

protected:
    // Hooks of a kind of segments; the base logs and answers nothing.
    virtual fw::Object* _target();
    virtual QString _keyPath();
    virtual int _segmentCount();
    virtual bool _horizontal();
    virtual QStringList _iconNames();
    virtual QStringList _iconNamesPressed();
    virtual QStringList _iconNamesHighlight();
    virtual QStringList _titles();
    virtual QStringList _tooltips();
    // The framework's named image of an icon name.
    virtual fw::Ref<fw::Image> _imageNamed(const QString& name);

private:
    void _buildSubsegments();
    void _registerKVO();
    void _unregisterKVO();
    void _mustOverride(const char* hook);
    DocumentHandle* _document = nullptr;  // not retained
    fw::Object* _observed = nullptr;  // the target observed between documentDidLoad and removeFromDocument
    QString _observedKeyPath;
};

// A segment of a Segments control.
class SubSegment : public fw::View {
    FW_OBJECT(SubSegment, fw::View)
public:
    SubSegment() = default;
    SubSegment* init();
    void initWithPosition(const fw::Point& position, Segments* segments, int index, const fw::Ref<fw::Image>& icon,
                          const fw::Ref<fw::Image>& iconPressed, const fw::Ref<fw::Image>& iconHighlight,
                          const QString& title, const QString& tooltip);
    DocumentHandle* document() const { return _segments ? _segments->document() : nullptr; }
    Segments* segments() const { return _segments; }
    int index() const { return _index; }
    bool isHighlighted() const { return _highlight; }
    QString title() const { return _title; }
    // The icon drawn now: pressed when selected, highlight while pressed over, else normal.
    fw::Image* currentIcon() const;

    void drawRect(const fw::Rect& dirtyRect) override;
    void mouseDown(fw::Event* e) override { mouseDragged(e); }
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;

protected:
    bool _isSelected() const;

private:
    bool _eventInside(fw::Event* e) const;
    Segments* _segments = nullptr;  // not retained: the owner
    int _index = 0;
    fw::Ref<fw::Image> _icon, _iconPressed, _iconHighlight;
    QString _title;
    bool _highlight = false;
};

// Segments with a button face under each icon.
class ButtonSegments : public Segments {
    FW_OBJECT(ButtonSegments, Segments)
public:
    fw::Ref<SubSegment> doBuildSubSegmentWithWithPosition(const fw::Point& position, int index,
                                                         const fw::Ref<fw::Image>& icon,
                                                         const fw::Ref<fw::Image>& iconPressed,
                                                         const fw::Ref<fw::Image>& iconHighlight, const QString& title,
                                                         const QString& tooltip) override;
};

class ButtonSubSegment : public SubSegment {
    FW_OBJECT(ButtonSubSegment, SubSegment)
public:
    // "ButtonSegment" + Left/Center/Right + ""/_Highlight/_Pressed/_Highlight_Pressed.
    QString faceImageName() const;
    void drawRect(const fw::Rect& dirtyRect) override;
};
