#include "OrvaneKit/OVMTokenField.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <algorithm>

FW_DEFINE_CLASS(OVMTokenFieldCell, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(OVMTokenField, fw::View, fw::NotArchivable)

static void setupTokenTextView(fw::Class& c)
{
    // Every paste command performs the ordinary paste.
    for (const char* name : {"pasteAsPlainText:", "pasteAsRichText:", "pasteAsString:"})
        c.addMethod(name, [](fw::Object* self, const fw::Arguments& args) {
            static_cast<OVMTokenTextView*>(self)->paste(args.empty() ? nullptr : args[0].toObject());
            return fw::Value();
        });
}

FW_DEFINE_CLASS_WITH(OVMTokenTextView, fw::TextView, fw::NotArchivable, setupTokenTextView)

const QString OVMTokenTextView::RTFDPboardType = QStringLiteral("NeXT RTFD pasteboard type");
const QString OVMTokenTextView::RTFPboardType = QStringLiteral("NeXT Rich Text Format v1.0 pasteboard type");
const QString OVMTokenTextView::HTMLPboardType = QStringLiteral("Apple HTML pasteboard type");

bool OVMTokenCompletionCharacter(QChar c)
{
    return c == QLatin1Char(' ') || c.isLetterOrNumber() || c.isMark();
}

QStringList OVMTokenSplit(const QString& text, const QString& split)
{
    QStringList pieces;
    qint64 p = 0;
    while (p < text.size()) {
        qint64 found = split.isEmpty() ? -1 : text.indexOf(split, p);
        if (found < 0)
            found = text.size();
        if (found > p)
            pieces << text.mid(p, found - p);
        p = found + std::max<qint64>(1, split.size());
    }
    return pieces;
}

// ---------------------------------------------------------------------------
// The cell

OVMTokenTextView* OVMTokenFieldCell::fieldEditorForView(fw::View*)
{
    if (!tokenField_)
        return nullptr;
    if (!editor_)
        editor_ = OVMTokenTextView::textViewWithTokenField(tokenField_, fw::Rect(0, 0, 10, 10));
    return editor_.get();
}

// ---------------------------------------------------------------------------
// The field

fw::Ref<OVMTokenField> OVMTokenField::tokenField(const fw::Rect& frame)
{
    auto f = fw::make<OVMTokenField>();
    f->initFromInterfaceFile(frame);
    return f;
}

void OVMTokenField::initWithFrame(const fw::Rect& frame)
{
    cell_ = fw::make<OVMTokenFieldCell>();
    fw::View::initWithFrame(frame);
}

void OVMTokenField::initFromInterfaceFile(const fw::Rect& frame)
{
    initWithFrame(frame);
    splitCharacter_ = 9;
    autoFitHeight_ = false;
    setDelimiterCharacters(nullptr);
    autoComplete_ = true;
    // The interface file connects the cell to its field.
    cell_->setTokenField(this);
}

OVMTokenField::~OVMTokenField()
{
    if (cell_ && cell_->editor())
        cell_->editor()->dispose();
}

std::shared_ptr<const QSet<QChar>> OVMTokenField::delimiterCharacters() const
{
    std::lock_guard<std::mutex> hold(delimiterLock_);
    return delimiterCharacters_;
}

void OVMTokenField::setDelimiterCharacters(std::shared_ptr<const QSet<QChar>> set)
{
    std::lock_guard<std::mutex> hold(delimiterLock_);
    delimiterCharacters_ = std::move(set);
}

fw::Font* OVMTokenField::font() const
{
    return font_.get();
}

void OVMTokenField::setFont(const fw::Ref<fw::Font>& font)
{
    font_ = font;
    if (fw::TextView* e = currentEditor())
        e->setFont(font);
}

fw::TextView* OVMTokenField::currentEditor()
{
    fw::TextView* editor = cell_ ? cell_->fieldEditorForView(this) : nullptr;
    if (!editor) {
        if (!plainEditor_) {
            plainEditor_ = fw::View::create<fw::TextView>(fw::Rect(0, 0, 10, 10));
            plainEditor_->setFieldEditor(true);
        }
        editor = plainEditor_.get();
    }
    if (editor->superview() != this) {
        if (!font_)
            font_ = fw::Font::systemFontOfSize(fw::Font::systemFontSize());
        editor->setFont(font_);
        editor->setDelegate(this);
        editor->setDrawsBackground(false);
        editor->setFrame(fw::insetRect(bounds(), BezelInset, BezelInset));
        editor->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        addSubview(fw::Ref<fw::View>(editor));
    }
    return editor;
}

bool OVMTokenField::focus()
{
    fw::TextView* e = currentEditor();
    return window() && window()->makeFirstResponder(e);
}

fw::Value OVMTokenField::representedObjectForEditingString(const QString& editingString)
{
    if (delegate_)
        if (std::optional<fw::Value> v = delegate_->tokenFieldRepresentedObjectForEditingString(this, editingString);
            v && !v->isNull())
            return *v;
    return fw::Value(editingString);
}

fw::Ref<OVMTokenFieldAttachment> OVMTokenField::makeToken(const QString& editingString)
{
    return OVMTokenFieldAttachment::attachment(this, representedObjectForEditingString(editingString), editingString);
}

void OVMTokenField::setStringValue(const QString& s)
{
    setAttributedStringValue(fw::AttachmentText(s));
}

void OVMTokenField::setAttributedStringValue(const fw::AttachmentText& t)
{
    fw::AttachmentText result;
    QString plain = t.text;
    plain.remove(fw::TextAttachment::AttachmentCharacter);
    for (const QString& piece : OVMTokenSplit(plain, splitString()))
        result.append(fw::AttachmentText::withAttachment(makeToken(piece)));
    currentEditor()->setTextStorageContents(result);
    if (autoFitHeight_)
        fitHeight();
}

std::vector<OVMTokenFieldAttachment*> OVMTokenField::tokens()
{
    std::vector<OVMTokenFieldAttachment*> out;
    const fw::AttachmentText& t = currentEditor()->textStorage();
    for (qint64 i = 0; i < t.length(); ++i)
        if (auto* a = dynamic_cast<OVMTokenFieldAttachment*>(t.attachmentAt(i)))
            out.push_back(a);
    return out;
}

QString OVMTokenField::stringValue()
{
    QString result;
    for (OVMTokenFieldAttachment* a : tokens()) {
        if (!result.isEmpty())
            result += splitString();
        result += a->editingString();
    }
    return result;
}

fw::AttachmentText OVMTokenField::attributedStringValue()
{
    return fw::AttachmentText(stringValue());
}

void OVMTokenField::ajustSelection()
{
    fw::TextView* e = currentEditor();
    e->setSelectedRanges({fw::Range(e->textStorage().length(), 0)}, false);
}

double OVMTokenField::cellHeightForWidth(double width)
{
    return currentEditor()->usedHeightForWidth(width - 2 * BezelInset) + 2 * BezelInset;
}

void OVMTokenField::fitHeight()
{
    if (fitting_)
        return;
    const double h = cellHeightForWidth(bounds().size.width);
    if (h != frame().size.height) {
        fitting_ = true;
        setFrameSize(fw::Size(frame().size.width, h));
        fitting_ = false;
    }
}

void OVMTokenField::setFrame(const fw::Rect& f)
{
    fw::View::setFrame(f);
    if (autoFitHeight_ && cell_)
        fitHeight();
}

void OVMTokenField::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    fw::Color::whiteColor().setFill();
    fw::BezierPath::fillRect(b);
    fw::Color::calibratedWhite(0.6).setStroke();
    auto edge = fw::BezierPath::bezierPathWithRect(fw::insetRect(b, 0.5, 0.5));
    edge->setLineWidth(1);
    edge->stroke();
}

void OVMTokenField::textDidChange(fw::TextView*)
{
    // The delegate hears nothing while the user types: only the height follows.
    if (autoFitHeight_)
        fitHeight();
}

// ---------------------------------------------------------------------------
// The field editor

fw::Ref<OVMTokenTextView> OVMTokenTextView::textViewWithTokenField(OVMTokenField* field, const fw::Rect& frame)
{
    auto v = fw::View::create<OVMTokenTextView>(frame);
    v->initWithTokenField(field);
    return v;
}

void OVMTokenTextView::initWithTokenField(OVMTokenField* field)
{
    tokenField_ = field;
    setFieldEditor(true);
}

OVMTokenTextView::~OVMTokenTextView()
{
    _cancelTimer();
}

void OVMTokenTextView::dispose()
{
    _cancelTimer();
}

void OVMTokenTextView::_cancelTimer()
{
    if (autoCompletionTimer_) {
        autoCompletionTimer_->invalidate();
        autoCompletionTimer_ = nullptr;
    }
}

bool OVMTokenTextView::selectionIntersectsRange(const fw::Range& r) const
{
    if (r.location == fw::Range::NotFound)
        return false;
    const qint64 L = r.location, E = r.location + r.length;
    for (const fw::Range& s : selectedRanges()) {
        const qint64 sl = s.location, sn = s.length, se = sl + sn;
        if (sl >= L && ((sn > 0 && sl < E) || (sn == 0 && sl <= E)))
            return true;
        if (se <= E && ((sn > 0 && se > L) || (sn == 0 && se >= L)))
            return true;
        if (sl < L && se > E)
            return true;
    }
    return false;
}

static QString trimmedSpacesAndTabs(const QString& s)
{
    qint64 a = 0, b = s.size();
    while (a < b && (s.at(a) == QLatin1Char(' ') || s.at(a) == QLatin1Char('\t')))
        ++a;
    while (b > a && (s.at(b - 1) == QLatin1Char(' ') || s.at(b - 1) == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a);
}

bool OVMTokenTextView::createAttachmentsIgnoringSelection(bool ignoreSelection)
{
    const fw::AttachmentText& storage = textStorage();
    const qint64 length = storage.length();
    for (qint64 p = 0; p < length;) {
        const fw::Range run = storage.runAt(p);
        if (run.location == fw::Range::NotFound)
            break;
        if (!storage.attachmentAt(p)) {
            const QString trimmed = trimmedSpacesAndTabs(storage.text.mid(run.location, run.length));
            if (!trimmed.isEmpty() && tokenField_ && (ignoreSelection || !selectionIntersectsRange(run))) {
                replaceCharactersInRange(run, fw::AttachmentText::withAttachment(tokenField_->makeToken(trimmed)));
                createAttachmentsIgnoringSelection(ignoreSelection);
                return true;
            }
        }
        p = run.location + run.length;
    }
    fw::TextView::didChangeText();
    return false;
}

bool OVMTokenTextView::becomeFirstResponder()
{
    const bool ok = fw::TextView::becomeFirstResponder();
    if (ok && tokenField_)
        tokenField_->ajustSelection();
    return ok;
}

void OVMTokenTextView::keyDown(fw::Event* e)
{
    fw::Ref<OVMTokenTextView> keep(this);
    _cancelTimer();
    const QString chars = e->characters();
    const QChar split = tokenField_ ? QChar(tokenField_->splitCharacter()) : QChar();
    const std::shared_ptr<const QSet<QChar>> delimiters = tokenField_ ? tokenField_->delimiterCharacters() : nullptr;
    bool allDelimiters = delimiters && !chars.isEmpty();
    if (allDelimiters)
        for (QChar c : chars)
            allDelimiters = allDelimiters && delimiters->contains(c);
    if (tokenField_ && !chars.isEmpty() && chars.contains(split)) {
        if (!createAttachmentsIgnoringSelection(true))
            fw::TextView::keyDown(e);
    } else if (allDelimiters) {
        createAttachmentsIgnoringSelection(true);
    } else {
        fw::TextView::keyDown(e);
    }
    bool completes = tokenField_ && tokenField_->autoComplete() && !chars.isEmpty();
    for (QChar c : chars)
        completes = completes && OVMTokenCompletionCharacter(c);
    if (completes) {
        fw::WeakRef<OVMTokenTextView> weak(this);
        autoCompletionTimer_ = fw::Timer::scheduledTimer(0.3, false, [weak](fw::Timer* t) {
            if (fw::Ref<OVMTokenTextView> v = weak.lock())
                v->autoCompletionTimer(t);
        });
    }
}

void OVMTokenTextView::autoCompletionTimer(fw::Timer*)
{
    _cancelTimer();
    if (tokenField_ && tokenField_->autoComplete())
        complete(nullptr);
}

void OVMTokenTextView::insertNewline(fw::Object*)
{
    createAttachmentsIgnoringSelection(true);
}

void OVMTokenTextView::insertTab(fw::Object* sender)
{
    if (!createAttachmentsIgnoringSelection(true))
        fw::TextView::insertTab(sender);
}

void OVMTokenTextView::insertBacktab(fw::Object* sender)
{
    if (!createAttachmentsIgnoringSelection(true))
        fw::TextView::insertBacktab(sender);
}

bool OVMTokenTextView::resignFirstResponder()
{
    createAttachmentsIgnoringSelection(true);
    return fw::TextView::resignFirstResponder();
}

void OVMTokenTextView::didChangeText()
{
    createAttachmentsIgnoringSelection(false);
}

void OVMTokenTextView::setSelectedRanges(const std::vector<fw::Range>& ranges, bool stillSelecting)
{
    fw::TextView::setSelectedRanges(ranges, stillSelecting);
    createAttachmentsIgnoringSelection(false);
}

fw::Range OVMTokenTextView::rangeForUserCompletion()
{
    const fw::Range none(fw::Range::NotFound, 0);
    if (selectedRanges().empty())
        return none;
    const qint64 p = selectedRanges().front().location;
    if (p == 0 || textStorage().attachmentAt(p - 1))
        return none;
    qint64 start = p - 1;
    while (start > 0 && !textStorage().attachmentAt(start - 1))
        --start;
    return p - start > 0 ? fw::Range(start, p - start) : none;
}

QStringList OVMTokenTextView::completionsForPartialWordRange(const fw::Range& r, qint64* indexOfSelectedItem)
{
    OVMTokenFieldDelegate* d = tokenField_ ? tokenField_->delegate() : nullptr;
    if (!d)
        return {};
    const std::optional<QStringList> words =
        d->tokenFieldCompletionsForSubstring(tokenField_, textStorage().text.mid(r.location, r.length), indexOfSelectedItem);
    return words ? *words : QStringList();
}

void OVMTokenTextView::insertCompletion(const QString& word, const fw::Range& charRange, fw::TextMovement movement,
                                        bool isFinal)
{
    if (isFinal && (movement == fw::TextMovement::Left || movement == fw::TextMovement::Right)) {
        // Moving away keeps what was typed: the partial text goes back in place of the completion.
        QString partial = word;
        if (charRange.location + charRange.length <= textStorage().length())
            partial = shownCompletionPartial();
        fw::TextView::insertCompletion(partial, charRange, fw::TextMovement::Cancel, true);
        return;
    }
    fw::TextView::insertCompletion(word, charRange, movement, isFinal);
    if (isFinal && (movement == fw::TextMovement::Return || movement == fw::TextMovement::Tab))
        createAttachmentsIgnoringSelection(true);
}

// ---------------------------------------------------------------------------
// Pasteboard

QStringList OVMTokenTextView::writablePasteboardTypes()
{
    return selectedRange().length > 0 ? QStringList{fw::StringPboardType} : QStringList{};
}

bool OVMTokenTextView::writeSelectionToPasteboard(fw::Pasteboard* pb, const QString& type)
{
    const fw::Range sel = selectedRange();
    if (type != fw::StringPboardType || sel.length == 0 || !pb)
        return false;
    const fw::AttachmentText& t = textStorage();
    QStringList parts;
    for (qint64 p = sel.location; p < sel.location + sel.length && p < t.length();) {
        const fw::Range run = t.runAt(p);
        if (auto* token = dynamic_cast<OVMTokenFieldAttachment*>(t.attachmentAt(p))) {
            // One part per token character of the run.
            for (qint64 k = 0; k < run.length; ++k)
                parts << token->displayString();
        } else if (!t.attachmentAt(p)) {
            const QString trimmed = trimmedSpacesAndTabs(t.text.mid(run.location, run.length));
            if (!trimmed.isEmpty())
                parts << trimmed;
        }
        p = run.location + run.length;
    }
    pb->setString(parts.join(tokenField_ ? tokenField_->splitString() : QStringLiteral("\t")), type);
    return true;
}

QStringList OVMTokenTextView::readablePasteboardTypes()
{
    return {RTFDPboardType, RTFPboardType, HTMLPboardType, fw::StringPboardType};
}

bool OVMTokenTextView::readSelectionFromPasteboard(fw::Pasteboard* pb, const QString&)
{
    if (!pb)
        return false;
    const QString type = pb->availableTypeFromArray({RTFDPboardType, RTFPboardType, fw::StringPboardType});
    QString text;
    if (type == RTFDPboardType || type == RTFPboardType) {
        text = plainTextOfRichText(pb->dataForType(type));
    } else if (type == fw::StringPboardType) {
        text = pb->stringForType(type);
    } else {
        fw::logf("unsupported pastboard typed: %@", pb->types().join(QStringLiteral(", ")));
        return false;
    }
    if (text.isEmpty() || !tokenField_)
        return false;
    fw::AttachmentText tokens;
    for (const QString& piece : OVMTokenSplit(text, tokenField_->splitString()))
        tokens.append(fw::AttachmentText::withAttachment(tokenField_->makeToken(piece)));
    insertAttachmentText(tokens);
    return true;
}

// Plain characters of RTF: groups of destinations that hold no text are skipped, control words
// that stand for characters are turned into them, the other control words are dropped.
QString OVMTokenTextView::plainTextOfRichText(const QByteArray& data)
{
    const qint64 start = data.indexOf("{\\rtf");
    if (start < 0)
        return QString();
    static const QSet<QByteArray> skipped = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                                             "expandedcolortbl", "listtable", "listoverridetable"};
    QString out;
    std::vector<bool> skipping{false};
    int ucSkip = 0;
    for (qint64 i = start; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '{') {
            skipping.push_back(skipping.back());
            continue;
        }
        if (c == '}') {
            if (skipping.size() > 1)
                skipping.pop_back();
            continue;
        }
        if (c == '\\' && i + 1 < data.size()) {
            const char n = data[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (!skipping.back())
                    out += QLatin1Char(n);
                ++i;
                continue;
            }
            if (n == '*') {
                skipping.back() = true;
                ++i;
                continue;
            }
            if (n == '\'' && i + 3 < data.size()) {
                bool ok = false;
                const int v = data.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && !skipping.back()) {
                    if (ucSkip > 0)
                        --ucSkip;
                    else
                        out += QChar(v);  // the cp1252 range that matters maps onto Latin-1
                }
                i += 3;
                continue;
            }
            qint64 j = i + 1;
            while (j < data.size() && std::isalpha(static_cast<unsigned char>(data[j])))
                ++j;
            const QByteArray word = data.mid(i + 1, j - i - 1);
            qint64 k = j;
            if (k < data.size() && (data[k] == '-' || std::isdigit(static_cast<unsigned char>(data[k]))))
                ++k;
            while (k < data.size() && std::isdigit(static_cast<unsigned char>(data[k])))
                ++k;
            const QByteArray param = data.mid(j, k - j);
            if (k < data.size() && data[k] == ' ')
                ++k;
            i = k - 1;
            if (word.isEmpty()) {
                ++i;
                continue;
            }
            if (skipped.contains(word)) {
                skipping.back() = true;
                continue;
            }
            if (skipping.back())
                continue;
            if (word == "par" || word == "line")
                out += QLatin1Char('\n');
            else if (word == "tab")
                out += QLatin1Char('\t');
            else if (word == "u") {
                int v = param.toInt();
                if (v < 0)
                    v += 65536;
                out += QChar(v);
                ucSkip = 1;
            }
            continue;
        }
        if (c == '\r' || c == '\n' || skipping.back())
            continue;
        if (ucSkip > 0) {
            --ucSkip;
            continue;
        }
        out += QLatin1Char(c);
    }
    return out.trimmed();
}
