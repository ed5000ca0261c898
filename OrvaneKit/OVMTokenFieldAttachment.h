#pragma once
// One token of a token field: an attachment character carrying the token's represented object
// and editing string, and its cell, which draws it as a rounded lozenge with its display string
// and an optional menu indicator and handles clicks on it.

#include "Platform/Graphics/Image.h"
#include "Platform/UI/TextView.h"

class OVMTokenField;

class OVMTokenFieldAttachment : public fw::TextAttachment {
    FW_OBJECT(OVMTokenFieldAttachment, fw::TextAttachment)
public:
    OVMTokenFieldAttachment() = default;
    static fw::Ref<OVMTokenFieldAttachment> attachment(OVMTokenField* field, const fw::Value& representedObject,
                                                       const QString& editingString);
    void initWithTokenField(OVMTokenField* field, const fw::Value& representedObject, const QString& editingString);
    OVMTokenField* tokenField() const { return tokenField_; }
    const fw::Value& representedObject() const { return representedObject_; }
    const QString& editingString() const { return editingString_; }
    // The delegate's text for the represented object; empty when it gives none.
    QString displayString() const;

private:
    OVMTokenField* tokenField_ = nullptr;  // not owned
    fw::Value representedObject_;
    QString editingString_;
};

class OVMTokenFieldAttachmentCell : public fw::TextAttachmentCell {
    FW_OBJECT(OVMTokenFieldAttachmentCell, fw::TextAttachmentCell)
public:
    static constexpr fw::Color DefaultBackground = fw::Color::calibratedRGB(0.871, 0.906, 0.973);
    static constexpr fw::Color DefaultBorder = fw::Color::calibratedRGB(0.643, 0.741, 0.925);

    OVMTokenFieldAttachmentCell() = default;
    void initWithTokenField(OVMTokenField* field);
    QString displayString() const;
    bool hasMenu() const;
    bool isCharIndexSelectedInView(qint64 charIndex, fw::View* view) const;
    bool isSelected() const { return selected_; }
    fw::Image* menuImage() const { return menuImage_.get(); }

    // The token's parts inside its cell frame (the text view is flipped).
    static fw::Rect tokenBody(const fw::Rect& frame);
    static fw::Rect textRect(const fw::Rect& frame);
    static fw::Rect menuClickArea(const fw::Rect& frame);
    fw::Rect menuIndicatorRect(const fw::Rect& frame) const;
    struct Colors {
        fw::Color background, border, text;
    };
    Colors colors() const;  // for the current selected state

    fw::Rect cellFrame(fw::TextView* view, qint64 charIndex) override;
    void drawWithFrameInViewCharacterIndex(const fw::Rect& frame, fw::TextView* view, qint64 charIndex) override;
    void drawWithFrame(const fw::Rect& frame, fw::TextView* view) override;
    bool wantsToTrackMouse() override { return true; }
    bool trackMouse(fw::Event* e, const fw::Rect& frame, fw::TextView* view, qint64 charIndex) override;

    // The shared indicator, loaded once from the framework's resources (tests forget it).
    static fw::Ref<fw::Image> sharedMenuImage();

private:
    OVMTokenFieldAttachment* tokenAttachment() const;
    OVMTokenField* tokenField_ = nullptr;  // not owned
    bool selected_ = false;
    fw::Ref<fw::Image> menuImage_;
};
