#pragma once
// A single-line field in which typed entries turn into tokens once finished. Its value is the
// tokens' editing strings joined by a split character (Tab unless set). Tokenizing, completion
// and copy and paste happen in its field editor, a text view of its own that its cell supplies.

#include "OrvaneKit/OVMTokenFieldAttachment.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/TextView.h"

#include <QtCore/QSet>

#include <memory>
#include <mutex>
#include <optional>

class OVMTokenField;
class OVMTokenTextView;

// What a token field asks its delegate; each message answers nullopt (or null) when it is not
// taken, which leaves the default.
class OVMTokenFieldDelegate {
public:
    virtual ~OVMTokenFieldDelegate() = default;
    virtual std::optional<fw::Value> tokenFieldRepresentedObjectForEditingString(OVMTokenField*, const QString&)
    {
        return std::nullopt;
    }
    virtual std::optional<QString> tokenFieldDisplayStringForRepresentedObject(OVMTokenField*, const fw::Value&)
    {
        return std::nullopt;
    }
    virtual std::optional<QStringList> tokenFieldCompletionsForSubstring(OVMTokenField*, const QString&,
                                                                         qint64* indexOfSelectedItem)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> tokenFieldHasMenuForRepresentedObject(OVMTokenField*, const fw::Value&)
    {
        return std::nullopt;
    }
    virtual fw::Ref<fw::Menu> tokenFieldMenuForRepresentedObject(OVMTokenField*, const fw::Value&) { return {}; }
    virtual std::optional<fw::Color> tokenFieldBackgroundColorForRepresentedObject(OVMTokenField*, const fw::Value&)
    {
        return std::nullopt;
    }
    virtual std::optional<fw::Color> tokenFieldForegroundColorForRepresentedObject(OVMTokenField*, const fw::Value&)
    {
        return std::nullopt;
    }
    virtual std::optional<fw::Color> tokenFieldBorderColorForRepresentedObject(OVMTokenField*, const fw::Value&)
    {
        return std::nullopt;
    }
};

// The field's cell: it supplies the token field editor once it serves a token field.
class OVMTokenFieldCell : public fw::Object {
    FW_OBJECT(OVMTokenFieldCell, fw::Object)
public:
    OVMTokenFieldCell() = default;
    OVMTokenField* tokenField() const { return tokenField_; }
    void setTokenField(OVMTokenField* f) { tokenField_ = f; }
    // Null without a token field (the ordinary field editor serves then); made once otherwise.
    OVMTokenTextView* fieldEditorForView(fw::View* view);
    OVMTokenTextView* editor() const { return editor_.get(); }

private:
    fw::Ref<OVMTokenTextView> editor_;
    OVMTokenField* tokenField_ = nullptr;  // not owned
};

// Characters that start completion when typed: letters, marks, digits and the space.
bool OVMTokenCompletionCharacter(QChar c);

// Splits text at the split string into untrimmed, non-empty pieces; the inverse of joining
// editing strings with it.
QStringList OVMTokenSplit(const QString& text, const QString& splitString);

class OVMTokenField : public fw::View, public fw::TextViewDelegate {
    FW_OBJECT(OVMTokenField, fw::View)
public:
    OVMTokenField() = default;
    ~OVMTokenField() override;
    // As the field comes from an interface file: the defaults set and the cell connected.
    static fw::Ref<OVMTokenField> tokenField(const fw::Rect& frame);
    void initFromInterfaceFile(const fw::Rect& frame);
    void initWithFrame(const fw::Rect& frame) override;

    quint16 splitCharacter() const { return splitCharacter_; }
    void setSplitCharacter(quint16 c) { splitCharacter_ = c; }
    QString splitString() const { return QString(QChar(splitCharacter_)); }
    bool autoFitHeight() const { return autoFitHeight_; }
    void setAutoFitHeight(bool on) { autoFitHeight_ = on; }
    std::shared_ptr<const QSet<QChar>> delimiterCharacters() const;
    void setDelimiterCharacters(std::shared_ptr<const QSet<QChar>> set);
    bool autoComplete() const { return autoComplete_; }
    void setAutoComplete(bool on) { autoComplete_ = on; }
    OVMTokenFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(OVMTokenFieldDelegate* d) { delegate_ = d; }
    OVMTokenFieldCell* cell() const { return cell_.get(); }
    fw::Font* font() const;
    void setFont(const fw::Ref<fw::Font>& font);

    // The editor that shows and edits the field's content: the cell's token editor, or an
    // ordinary text view when the cell serves no token field.
    fw::TextView* currentEditor();
    // Makes the editor the window's first responder, as a click or Tab into the field does.
    bool focus();

    QString stringValue();
    void setStringValue(const QString& s);
    fw::AttachmentText attributedStringValue();
    void setAttributedStringValue(const fw::AttachmentText& t);
    fw::Value representedObjectForEditingString(const QString& editingString);
    fw::Ref<OVMTokenFieldAttachment> makeToken(const QString& editingString);
    // The tokens in the field, in order.
    std::vector<OVMTokenFieldAttachment*> tokens();

    void ajustSelection();
    void fitHeight();
    double cellHeightForWidth(double width);
    void setFrame(const fw::Rect& frame) override;
    void drawRect(const fw::Rect& dirty) override;

    void textDidChange(fw::TextView* view) override;
    void textDidEndEditing(fw::TextView* view) override {}

    static constexpr double BezelInset = 2;

private:
    quint16 splitCharacter_ = 0;
    bool autoFitHeight_ = false;
    mutable std::mutex delimiterLock_;
    std::shared_ptr<const QSet<QChar>> delimiterCharacters_;
    bool autoComplete_ = false;
    OVMTokenFieldDelegate* delegate_ = nullptr;  // not owned
    fw::Ref<OVMTokenFieldCell> cell_;
    fw::Ref<fw::TextView> plainEditor_;
    fw::Ref<fw::Font> font_;
    bool fitting_ = false;
};

class OVMTokenTextView : public fw::TextView {
    FW_OBJECT(OVMTokenTextView, fw::TextView)
public:
    static const QString RTFDPboardType;  // "NeXT RTFD pasteboard type"
    static const QString RTFPboardType;   // "NeXT Rich Text Format v1.0 pasteboard type"
    static const QString HTMLPboardType;  // "Apple HTML pasteboard type"

    OVMTokenTextView() = default;
    ~OVMTokenTextView() override;
    static fw::Ref<OVMTokenTextView> textViewWithTokenField(OVMTokenField* field, const fw::Rect& frame);
    void initWithTokenField(OVMTokenField* field);
    OVMTokenField* tokenField() const { return tokenField_; }

    bool createAttachmentsIgnoringSelection(bool ignoreSelection);
    bool selectionIntersectsRange(const fw::Range& r) const;

    bool becomeFirstResponder() override;
    void keyDown(fw::Event* e) override;
    void insertNewline(fw::Object* sender) override;
    void insertTab(fw::Object* sender) override;
    void insertBacktab(fw::Object* sender) override;
    bool resignFirstResponder() override;
    void didChangeText() override;
    void setSelectedRanges(const std::vector<fw::Range>& ranges, bool stillSelecting) override;

    fw::Range rangeForUserCompletion() override;
    QStringList completionsForPartialWordRange(const fw::Range& r, qint64* indexOfSelectedItem) override;
    void insertCompletion(const QString& word, const fw::Range& charRange, fw::TextMovement movement,
                          bool isFinal) override;
    void autoCompletionTimer(fw::Timer* timer);
    bool hasPendingCompletionTimer() const { return bool(autoCompletionTimer_); }

    QStringList writablePasteboardTypes() override;
    bool writeSelectionToPasteboard(fw::Pasteboard* pb, const QString& type) override;
    QStringList readablePasteboardTypes() override;
    bool readSelectionFromPasteboard(fw::Pasteboard* pb, const QString& type) override;

    void dispose();

    // The plain characters of rich text data (RTF; RTFD's text part).
    static QString plainTextOfRichText(const QByteArray& data);

private:
    void _cancelTimer();
    OVMTokenField* tokenField_ = nullptr;  // not owned
    fw::Ref<fw::Timer> autoCompletionTimer_;
};
