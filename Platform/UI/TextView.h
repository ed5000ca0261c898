#pragma once
// An editable text view drawn by ourselves, in one font, whose text may hold inline objects:
// an attachment character (U+FFFC) carries a TextAttachment whose cell sizes, draws and tracks
// it. Editing goes through overridable operations (insertText, insertNewline, insertTab,
// setSelectedRanges, didChangeText…) so that a subclass can shape what typing does; in
// field-editor mode Return and Tab end the line instead of entering it. It offers a completion
// list and copy and paste through the pasteboards.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/View.h"

#include <vector>

class QListWidget;

namespace fw {

class TextView;
class Pasteboard;
class TextAttachment;

// Sizes, draws and tracks one attachment character.
class TextAttachmentCell : public Object {
    FW_OBJECT(TextAttachmentCell, Object)
public:
    TextAttachmentCell() = default;
    TextAttachment* attachment() const { return attachment_; }
    void _setAttachment(TextAttachment* a) { attachment_ = a; }
    // The cell's frame relative to where it sits on the line: x from the pen position, y from the
    // baseline upwards (a negative y reaches below the baseline).
    virtual Rect cellFrame(TextView* view, qint64 charIndex);
    // Draws with the character index (the view is flipped); the default draws without it.
    virtual void drawWithFrameInViewCharacterIndex(const Rect& frame, TextView* view, qint64 charIndex);
    virtual void drawWithFrame(const Rect& frame, TextView* view) {}
    virtual bool wantsToTrackMouse() { return false; }
    // A mouse-down on the cell; answers whether the cell handled the click to its end.
    virtual bool trackMouse(Event* e, const Rect& frame, TextView* view, qint64 charIndex) { return false; }

private:
    TextAttachment* attachment_ = nullptr;  // the owner
};

class TextAttachment : public Object {
    FW_OBJECT(TextAttachment, Object)
public:
    static constexpr QChar AttachmentCharacter = QChar(0xFFFC);
    TextAttachment() = default;
    ~TextAttachment() override;
    TextAttachmentCell* attachmentCell() const { return cell_.get(); }
    void setAttachmentCell(const Ref<TextAttachmentCell>& cell);

private:
    Ref<TextAttachmentCell> cell_;
};

// Text with an attachment (or none) per UTF-16 position.
struct AttachmentText {
    QString text;
    std::vector<Ref<TextAttachment>> attachments;  // as long as text

    AttachmentText() = default;
    explicit AttachmentText(const QString& plain) : text(plain), attachments(size_t(plain.size())) {}
    static AttachmentText withAttachment(const Ref<TextAttachment>& a);
    qint64 length() const { return text.size(); }
    void append(const AttachmentText& o);
    AttachmentText substring(const Range& r) const;
    TextAttachment* attachmentAt(qint64 i) const
    {
        return i >= 0 && i < qint64(attachments.size()) ? attachments[size_t(i)].get() : nullptr;
    }
    // The longest run from i on whose characters all carry the same attachment (or none).
    Range runAt(qint64 i) const;
};

// What a text view tells its delegate; optional.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textDidBeginEditing(TextView*) {}
    virtual void textDidChange(TextView*) {}
    virtual void textDidEndEditing(TextView*) {}
};

// How a completion ended (the platform's movement codes).
enum class TextMovement : int { Other = 0, Return = 16, Tab = 17, Backtab = 18, Left = 19, Right = 20, Cancel = 23 };

class TextView : public View {
    FW_OBJECT(TextView, View)
public:
    TextView();
    ~TextView() override;
    void initWithFrame(const Rect& frame) override;

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() override { return editable_ || selectable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Contents.
    const AttachmentText& textStorage() const { return storage_; }
    QString string() const { return storage_.text; }
    void setString(const QString& s);
    void setTextStorageContents(const AttachmentText& t);
    // Replaces a range as an edit (no delegate notice; callers end with didChangeText).
    void replaceCharactersInRange(const Range& r, const AttachmentText& with);
    // Replaces the selection as typing does, then didChangeText.
    void insertAttachmentText(const AttachmentText& t);

    Font* font() const { return font_.get(); }
    void setFont(const Ref<Font>& f);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(true); }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c) { background_ = c; setNeedsDisplay(true); }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on) { drawsBackground_ = on; setNeedsDisplay(true); }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool on) { fieldEditor_ = on; }
    // Space between the bounds and the text.
    Size textContainerInset() const { return inset_; }
    void setTextContainerInset(const Size& s) { inset_ = s; _invalidateLayout(); }
    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* d) { delegate_ = d; }
    // Where Tab and Shift-Tab move the focus in field-editor mode (the key-view loop of the field
    // that hosts this editor).
    View* nextKeyView() const { return nextKeyView_.lock().get(); }
    void setNextKeyView(View* v) { nextKeyView_ = WeakRef<View>(v); }
    View* previousKeyView() const { return previousKeyView_.lock().get(); }
    void setPreviousKeyView(View* v) { previousKeyView_ = WeakRef<View>(v); }

    // Selection: ranges sorted, never empty (a caret is a range of length 0).
    const std::vector<Range>& selectedRanges() const { return selection_; }
    Range selectedRange() const { return selection_.front(); }
    virtual void setSelectedRanges(const std::vector<Range>& ranges, bool stillSelecting);
    void setSelectedRange(const Range& r) { setSelectedRanges({r}, false); }

    // Layout: where each character sits (flipped view coordinates).
    Rect rectForCharacterAtIndex(qint64 i);
    // The character boundary nearest to a point.
    qint64 characterIndexForInsertionAtPoint(const Point& p);
    // The character whose box holds the point; NotFound when none does.
    qint64 characterIndexAtPoint(const Point& p);
    // Height the text needs laid out in a width (insets included).
    double usedHeightForWidth(double width);
    double lineHeight() const;

    // Editing operations (the key bindings call them).
    virtual void insertText(const QString& s);
    virtual void insertNewline(Object* sender);
    virtual void insertTab(Object* sender);
    virtual void insertBacktab(Object* sender);
    virtual void deleteBackward(Object* sender);
    virtual void deleteForward(Object* sender);
    void moveLeft(Object* sender);
    void moveRight(Object* sender);
    void moveLeftAndModifySelection(Object* sender);
    void moveRightAndModifySelection(Object* sender);
    void moveToBeginningOfLine(Object* sender);
    void moveToEndOfLine(Object* sender);
    void selectAll(Object* sender);
    // Tells the delegate and the view that the text changed.
    virtual void didChangeText();

    // Completion: complete() asks for the partial range and its completions and shows the list;
    // the list's choice goes through insertCompletion.
    void complete(Object* sender);
    virtual Range rangeForUserCompletion();
    virtual QStringList completionsForPartialWordRange(const Range& r, qint64* indexOfSelectedItem);
    virtual void insertCompletion(const QString& word, const Range& charRange, TextMovement movement, bool isFinal);
    bool isShowingCompletions() const { return !completions_.isEmpty(); }
    const QStringList& shownCompletions() const { return completions_; }
    qint64 shownCompletionIndex() const { return completionIndex_; }
    // The list's window while it is shown on screen (null otherwise).
    QWidget* completionListWidget() const;
    // The partial word as typed, while a completion is shown or ending.
    QString shownCompletionPartial() const { return completionPartial_; }

    // Pasteboard.
    void copy(Object* sender);
    void cut(Object* sender);
    void paste(Object* sender);
    virtual QStringList writablePasteboardTypes();
    virtual bool writeSelectionToPasteboard(Pasteboard* pb, const QString& type);
    virtual QStringList readablePasteboardTypes();
    virtual bool readSelectionFromPasteboard(Pasteboard* pb, const QString& type);

    // Events.
    void keyDown(Event* e) override;
    void mouseDown(Event* e) override;
    void mouseDragged(Event* e) override;
    void mouseUp(Event* e) override;
    void drawRect(const Rect& dirty) override;
    void setFrame(const Rect& frame) override;

    struct Fragment {
        qint64 index;
        Rect rect;        // the character's box (an attachment's cell frame), flipped coordinates
        double baseline;  // y of the line's baseline
        int line;
    };
    const std::vector<Fragment>& layoutFragments();

protected:
    void _invalidateLayout();
    void _endCompletion(TextMovement movement, bool accept);

private:
    void _layout();
    void _layoutForWidth(double width);
    void _moveKeyView(bool forward);
    void _showCompletionList();
    void _keyInCompletion(Event* e, bool* consumed);
    qint64 _caret() const;

    AttachmentText storage_;
    std::vector<Range> selection_{Range(0, 0)};
    qint64 selectionAnchor_ = 0;
    Ref<Font> font_;
    Color textColor_ = Color::blackColor();
    Color background_ = Color::whiteColor();
    bool drawsBackground_ = true;
    bool editable_ = true, selectable_ = true, fieldEditor_ = false;
    bool focused_ = false;
    Size inset_ = Size(2, 2);
    TextViewDelegate* delegate_ = nullptr;
    WeakRef<View> nextKeyView_, previousKeyView_;
    std::vector<Fragment> fragments_;
    std::vector<double> lineTops_;
    bool layoutValid_ = false;
    double laidOutWidth_ = -1;
    QStringList completions_;
    qint64 completionIndex_ = -1;
    Range completionRange_;
    QString completionPartial_;
    QListWidget* completionList_ = nullptr;
};

}  // namespace fw
