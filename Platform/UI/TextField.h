#pragma once
// Text fields and labels: editable or not, with an optional formatter that validates what
// the user typed before the edit ends.

#include "Platform/Graphics/Color.h"
#include "Platform/UI/Control.h"

class QLineEdit;

namespace fw {

class TextField;

// What a text field's delegate may answer; optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TextField* field) {}
    virtual void controlTextDidChange(TextField* field) {}
    virtual bool controlTextShouldEndEditing(TextField* field, const QString& text) { return true; }
    virtual void controlTextDidEndEditing(TextField* field) {}
    virtual void controlDidFailToFormatString(TextField* field, const QString& text, const QString& error) {}
};

class TextField : public Control {
    FW_OBJECT(TextField, Control)
public:
    TextField() = default;
    static Ref<TextField> textField(const Rect& frame, const QString& text = QString());
    static Ref<TextField> labelWithString(const QString& text, const Rect& frame);

    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool on);
    bool isBordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; setBezeled(bezeled_); }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c);
    QString placeholderString() const { return placeholder_; }
    void setPlaceholderString(const QString& s);
    void setAlignment(TextAlignment a) override;
    // Completions offered while typing.
    QStringList completions() const { return completions_; }
    void setCompletions(const QStringList& words);
    Object* delegate() const { return delegate_; }
    void setDelegate(Object* d) { delegate_ = d; }
    bool isEditing() const { return editing_; }

    // The text as shown (while editing: as typed).
    QString text() const;
    // The width that shows the whole text in the field's font, its margins and frame included.
    double fittingWidth() const;
    // What a user's typing does: the text changes, continuous fields send their action.
    void userTyped(const QString& text);
    // Ends editing as Return or leaving the field does: validates through the formatter and
    // the delegate; on success the value is taken, bindings and the action follow. Answers
    // whether the edit ended.
    bool endEditing();
    void abortEditing();

    bool acceptsFirstResponder() override { return editable_ || selectable_; }
    bool becomeFirstResponder() override;
    void keyDown(Event* e) override;

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;

private:
    QLineEdit* _edit() const;
    void _beginEditingIfNeeded();
    void _applyStyle();
    bool editable_ = true, selectable_ = true, bezeled_ = true, bordered_ = false, drawsBackground_ = true;
    Color background_ = Color::calibratedWhite(1.0);
    Color textColor_ = Color::calibratedWhite(0.0);
    QString placeholder_;
    QStringList completions_;
    Object* delegate_ = nullptr;
    bool editing_ = false;
    bool syncing_ = false;
};

}  // namespace fw
