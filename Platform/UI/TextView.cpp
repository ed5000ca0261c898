#include "Platform/UI/TextView.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(TextAttachmentCell, Object, fw::NotArchivable)
FW_DEFINE_CLASS(TextAttachment, Object, fw::NotArchivable)

static void setupTextView(Class& c)
{
    auto action = [&c](const char* name, void (TextView::*fn)(Object*)) {
        c.addMethod(name, [fn](Object* self, const Arguments& args) {
            (static_cast<TextView*>(self)->*fn)(args.empty() ? nullptr : args[0].toObject());
            return Value();
        });
    };
    action("copy:", &TextView::copy);
    action("cut:", &TextView::cut);
    action("paste:", &TextView::paste);
    action("selectAll:", &TextView::selectAll);
    action("complete:", &TextView::complete);
}

FW_DEFINE_CLASS_WITH(TextView, View, fw::NotArchivable, setupTextView)

// ---------------------------------------------------------------------------

Rect TextAttachmentCell::cellFrame(TextView*, qint64)
{
    return Rect(0, 0, 16, 16);
}

void TextAttachmentCell::drawWithFrameInViewCharacterIndex(const Rect& frame, TextView* view, qint64)
{
    drawWithFrame(frame, view);
}

TextAttachment::~TextAttachment()
{
    if (cell_)
        cell_->_setAttachment(nullptr);
}

void TextAttachment::setAttachmentCell(const Ref<TextAttachmentCell>& cell)
{
    if (cell_)
        cell_->_setAttachment(nullptr);
    cell_ = cell;
    if (cell_)
        cell_->_setAttachment(this);
}

AttachmentText AttachmentText::withAttachment(const Ref<TextAttachment>& a)
{
    AttachmentText t;
    t.text = QString(TextAttachment::AttachmentCharacter);
    t.attachments.push_back(a);
    return t;
}

void AttachmentText::append(const AttachmentText& o)
{
    text += o.text;
    attachments.insert(attachments.end(), o.attachments.begin(), o.attachments.end());
}

AttachmentText AttachmentText::substring(const Range& r) const
{
    AttachmentText t;
    const qint64 from = std::clamp<qint64>(r.location, 0, length());
    const qint64 to = std::clamp<qint64>(r.location + r.length, from, length());
    t.text = text.mid(from, to - from);
    t.attachments.assign(attachments.begin() + from, attachments.begin() + to);
    return t;
}

Range AttachmentText::runAt(qint64 i) const
{
    if (i < 0 || i >= length())
        return Range(Range::NotFound, 0);
    TextAttachment* a = attachmentAt(i);
    qint64 end = i + 1;
    while (end < length() && attachmentAt(end) == a)
        ++end;
    return Range(i, end - i);
}

// ---------------------------------------------------------------------------

TextView::TextView() = default;

TextView::~TextView()
{
    delete completionList_;
}

void TextView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    if (!font_)
        font_ = Font::systemFontOfSize(Font::systemFontSize());
}

void TextView::setFont(const Ref<Font>& f)
{
    font_ = f ? f : Font::systemFontOfSize(0);
    _invalidateLayout();
}

void TextView::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    _invalidateLayout();
}

void TextView::_invalidateLayout()
{
    layoutValid_ = false;
    setNeedsDisplay(true);
}

bool TextView::becomeFirstResponder()
{
    focused_ = true;
    setNeedsDisplay(true);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (isShowingCompletions())
        _endCompletion(TextMovement::Other, true);
    focused_ = false;
    setNeedsDisplay(true);
    if (delegate_)
        delegate_->textDidEndEditing(this);
    return true;
}

void TextView::setString(const QString& s)
{
    setTextStorageContents(AttachmentText(s));
}

void TextView::setTextStorageContents(const AttachmentText& t)
{
    storage_ = t;
    storage_.attachments.resize(size_t(storage_.text.size()));
    selection_ = {Range(storage_.length(), 0)};
    selectionAnchor_ = storage_.length();
    _invalidateLayout();
}

void TextView::replaceCharactersInRange(const Range& r, const AttachmentText& with)
{
    const qint64 from = std::clamp<qint64>(r.location, 0, storage_.length());
    const qint64 to = std::clamp<qint64>(r.location + r.length, from, storage_.length());
    storage_.text.replace(from, to - from, with.text);
    storage_.attachments.erase(storage_.attachments.begin() + from, storage_.attachments.begin() + to);
    std::vector<Ref<TextAttachment>> inserted = with.attachments;
    inserted.resize(size_t(with.text.size()));
    storage_.attachments.insert(storage_.attachments.begin() + from, inserted.begin(), inserted.end());
    // Selections follow the edit: positions after it move by the change, positions inside it
    // go to the end of what was put in.
    const qint64 delta = with.length() - (to - from);
    auto follow = [&](qint64 p) { return p >= to ? p + delta : (p > from ? from + with.length() : p); };
    for (Range& s : selection_) {
        const qint64 a = follow(s.location), b = follow(s.location + s.length);
        s = Range(a, std::max<qint64>(0, b - a));
    }
    selectionAnchor_ = follow(selectionAnchor_);
    _invalidateLayout();
}

void TextView::insertAttachmentText(const AttachmentText& t)
{
    if (!editable_)
        return;
    const Range r = selectedRange();
    replaceCharactersInRange(r, t);
    const qint64 caret = r.location + t.length();
    selectionAnchor_ = caret;
    setSelectedRanges({Range(caret, 0)}, false);
    didChangeText();
}

void TextView::setSelectedRanges(const std::vector<Range>& ranges, bool)
{
    std::vector<Range> out;
    for (Range r : ranges) {
        if (r.location == Range::NotFound)
            continue;
        r.location = std::clamp<qint64>(r.location, 0, storage_.length());
        r.length = std::clamp<qint64>(r.length, 0, storage_.length() - r.location);
        out.push_back(r);
    }
    if (out.empty())
        out.push_back(Range(storage_.length(), 0));
    std::sort(out.begin(), out.end(), [](const Range& a, const Range& b) { return a.location < b.location; });
    selection_ = out;
    setNeedsDisplay(true);
}

qint64 TextView::_caret() const
{
    return selection_.front().location;
}

// ---------------------------------------------------------------------------
// Layout

double TextView::lineHeight() const
{
    return std::ceil(font_->ascender() - font_->descender() + font_->leading());
}

void TextView::_layout()
{
    _layoutForWidth(bounds().size.width);
}

void TextView::_layoutForWidth(double width)
{
    if (layoutValid_ && laidOutWidth_ == width)
        return;
    layoutValid_ = true;
    laidOutWidth_ = width;
    fragments_.clear();
    lineTops_.clear();
    const double avail = std::max(1.0, width - 2 * inset_.width);
    const TextAttributes attrs = TextAttributes::withFont(font_);
    const qint64 n = storage_.length();
    struct Item {
        qint64 index;
        double advance;
        Rect cell;  // attachments only
        bool attachment;
    };
    std::vector<std::vector<Item>> lines(1);
    double x = 0;
    for (qint64 i = 0; i < n; ++i) {
        Item it{i, 0, Rect(), false};
        if (TextAttachment* a = storage_.attachmentAt(i); a && a->attachmentCell()) {
            it.attachment = true;
            it.cell = a->attachmentCell()->cellFrame(this, i);
            it.advance = it.cell.size.width;
        } else {
            const QChar ch = storage_.text.at(i);
            if (ch.isLowSurrogate())
                it.advance = 0;
            else if (ch.isHighSurrogate() && i + 1 < n)
                it.advance = StringDrawing::widthWithAttributes(storage_.text.mid(i, 2), attrs);
            else
                it.advance = StringDrawing::widthWithAttributes(QString(ch), attrs);
        }
        if (x + it.advance > avail && !lines.back().empty()) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(it);
        x += it.advance;
    }
    double top = inset_.height;
    const double fontAscent = font_->ascender(), fontDescent = -font_->descender();
    for (size_t l = 0; l < lines.size(); ++l) {
        double ascent = fontAscent, descent = fontDescent;
        for (const Item& it : lines[l])
            if (it.attachment) {
                ascent = std::max(ascent, it.cell.origin.y + it.cell.size.height);
                descent = std::max(descent, -it.cell.origin.y);
            }
        const double baseline = std::round(top + ascent);
        const double bottom = std::ceil(baseline + descent);
        lineTops_.push_back(top);
        double px = inset_.width;
        for (const Item& it : lines[l]) {
            Rect r = it.attachment ? Rect(px + it.cell.origin.x, baseline - (it.cell.origin.y + it.cell.size.height),
                                          it.cell.size.width, it.cell.size.height)
                                   : Rect(px, top, it.advance, bottom - top);
            fragments_.push_back(Fragment{it.index, r, baseline, int(l)});
            px += it.advance;
        }
        if (l + 1 == lines.size())
            fragments_.push_back(Fragment{n, Rect(px, top, 0, bottom - top), baseline, int(l)});
        top = bottom;
    }
    lineTops_.push_back(top);
}

const std::vector<TextView::Fragment>& TextView::layoutFragments()
{
    _layout();
    return fragments_;
}

Rect TextView::rectForCharacterAtIndex(qint64 i)
{
    _layout();
    i = std::clamp<qint64>(i, 0, storage_.length());
    return fragments_[size_t(i)].rect;
}

double TextView::usedHeightForWidth(double width)
{
    _layoutForWidth(width);
    const double h = lineTops_.back() + inset_.height;
    _layout();
    return h;
}

qint64 TextView::characterIndexForInsertionAtPoint(const Point& p)
{
    _layout();
    const int lines = int(lineTops_.size()) - 1;
    int line = 0;
    for (int l = 0; l < lines; ++l)
        if (p.y >= lineTops_[size_t(l)])
            line = l;
    for (const Fragment& f : fragments_) {
        if (f.line < line)
            continue;
        if (f.line > line || p.x < f.rect.midX() || f.index == storage_.length())
            return f.index;
    }
    return storage_.length();
}

qint64 TextView::characterIndexAtPoint(const Point& p)
{
    _layout();
    for (const Fragment& f : fragments_)
        if (f.index < storage_.length() && pointInRect(p, f.rect))
            return f.index;
    return Range::NotFound;
}

// ---------------------------------------------------------------------------
// Editing

void TextView::didChangeText()
{
    _invalidateLayout();
    if (delegate_)
        delegate_->textDidChange(this);
}

void TextView::insertText(const QString& s)
{
    insertAttachmentText(AttachmentText(s));
}

void TextView::_moveKeyView(bool forward)
{
    View* to = forward ? nextKeyView() : previousKeyView();
    if (to && window())
        window()->makeFirstResponder(to);
}

void TextView::insertNewline(Object*)
{
    if (fieldEditor_) {
        if (delegate_)
            delegate_->textDidEndEditing(this);
        return;
    }
    insertText(QStringLiteral("\n"));
}

void TextView::insertTab(Object*)
{
    if (fieldEditor_) {
        _moveKeyView(true);
        return;
    }
    insertText(QStringLiteral("\t"));
}

void TextView::insertBacktab(Object*)
{
    if (fieldEditor_)
        _moveKeyView(false);
}

void TextView::deleteBackward(Object*)
{
    if (!editable_)
        return;
    Range r = selectedRange();
    if (r.length == 0) {
        if (r.location == 0)
            return;
        r = Range(r.location - 1, 1);
        if (r.location > 0 && storage_.text.at(r.location).isLowSurrogate())
            r = Range(r.location - 1, 2);
    }
    replaceCharactersInRange(r, AttachmentText());
    selectionAnchor_ = r.location;
    setSelectedRanges({Range(r.location, 0)}, false);
    didChangeText();
}

void TextView::deleteForward(Object*)
{
    if (!editable_)
        return;
    Range r = selectedRange();
    if (r.length == 0) {
        if (r.location >= storage_.length())
            return;
        r = Range(r.location, storage_.text.at(r.location).isHighSurrogate() ? 2 : 1);
    }
    replaceCharactersInRange(r, AttachmentText());
    selectionAnchor_ = r.location;
    setSelectedRanges({Range(r.location, 0)}, false);
    didChangeText();
}

void TextView::moveLeft(Object*)
{
    const Range r = selectedRange();
    const qint64 to = r.length > 0 ? r.location : std::max<qint64>(0, r.location - 1);
    selectionAnchor_ = to;
    setSelectedRanges({Range(to, 0)}, false);
}

void TextView::moveRight(Object*)
{
    const Range r = selectedRange();
    const qint64 to = r.length > 0 ? r.location + r.length : std::min(storage_.length(), r.location + 1);
    selectionAnchor_ = to;
    setSelectedRanges({Range(to, 0)}, false);
}

static Range spanning(qint64 a, qint64 b)
{
    return Range(std::min(a, b), std::abs(a - b));
}

void TextView::moveLeftAndModifySelection(Object*)
{
    const Range r = selectedRange();
    const qint64 moving = r.location == selectionAnchor_ ? r.location + r.length : r.location;
    setSelectedRanges({spanning(selectionAnchor_, std::max<qint64>(0, moving - 1))}, false);
}

void TextView::moveRightAndModifySelection(Object*)
{
    const Range r = selectedRange();
    const qint64 moving = r.location == selectionAnchor_ ? r.location + r.length : r.location;
    setSelectedRanges({spanning(selectionAnchor_, std::min(storage_.length(), moving + 1))}, false);
}

void TextView::moveToBeginningOfLine(Object*)
{
    selectionAnchor_ = 0;
    setSelectedRanges({Range(0, 0)}, false);
}

void TextView::moveToEndOfLine(Object*)
{
    selectionAnchor_ = storage_.length();
    setSelectedRanges({Range(storage_.length(), 0)}, false);
}

void TextView::selectAll(Object*)
{
    selectionAnchor_ = 0;
    setSelectedRanges({Range(0, storage_.length())}, false);
}

// ---------------------------------------------------------------------------
// Completion

Range TextView::rangeForUserCompletion()
{
    // The word before the caret.
    const qint64 p = _caret();
    qint64 start = p;
    while (start > 0 && !storage_.attachmentAt(start - 1) && storage_.text.at(start - 1).isLetterOrNumber())
        --start;
    return start == p ? Range(Range::NotFound, 0) : Range(start, p - start);
}

QStringList TextView::completionsForPartialWordRange(const Range&, qint64*)
{
    return {};
}

void TextView::complete(Object*)
{
    if (isShowingCompletions()) {
        _endCompletion(TextMovement::Cancel, false);
        return;
    }
    const Range r = rangeForUserCompletion();
    if (r.location == Range::NotFound || r.length == 0)
        return;
    qint64 index = 0;
    const QStringList words = completionsForPartialWordRange(r, &index);
    if (words.isEmpty())
        return;
    completionRange_ = r;
    completionPartial_ = storage_.text.mid(r.location, r.length);
    completions_ = words;
    completionIndex_ = std::clamp<qint64>(index, 0, words.size() - 1);
    insertCompletion(words[completionIndex_], r, TextMovement::Other, false);
    _showCompletionList();
}

void TextView::insertCompletion(const QString& word, const Range& charRange, TextMovement, bool)
{
    // What stands in place of the partial word now: the partial itself, or a completion shown.
    qint64 end = charRange.location + charRange.length;
    if (!completionPartial_.isNull() || isShowingCompletions())
        end = std::max(end, _caret());
    const Range replaced(charRange.location, std::max<qint64>(0, end - charRange.location));
    replaceCharactersInRange(replaced, AttachmentText(word));
    const qint64 caret = charRange.location + word.size();
    selectionAnchor_ = caret;
    setSelectedRanges({Range(caret, 0)}, false);
    didChangeText();
}

void TextView::_endCompletion(TextMovement movement, bool accept)
{
    if (!isShowingCompletions())
        return;
    const QString word = accept ? completions_[completionIndex_] : completionPartial_;
    const Range r = completionRange_;
    completions_.clear();
    completionIndex_ = -1;
    if (completionList_)
        completionList_->hide();
    insertCompletion(word, r, movement, true);
    completionPartial_ = QString();
}

QWidget* TextView::completionListWidget() const
{
    return completionList_ && completionList_->isVisible() ? completionList_ : nullptr;
}

void TextView::_showCompletionList()
{
    if (!widget() || !widget()->isVisible())
        return;
    if (!completionList_) {
        completionList_ = new QListWidget();
        completionList_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        completionList_->setFocusPolicy(Qt::NoFocus);
    }
    completionList_->clear();
    completionList_->addItems(completions_);
    completionList_->setCurrentRow(int(completionIndex_));
    const Rect caret = rectForCharacterAtIndex(completionRange_.location);
    const QPoint at = widget()->mapToGlobal(QPoint(int(caret.origin.x), int(caret.maxY()) + 2));
    completionList_->resize(std::max(120, int(bounds().size.width / 2)), std::min(8, int(completions_.size())) * 18 + 6);
    completionList_->move(at);
    completionList_->show();
}

void TextView::_keyInCompletion(Event* e, bool* consumed)
{
    *consumed = true;
    switch (e->keyCode()) {
    case KeyCode::UpArrow:
    case KeyCode::DownArrow: {
        const qint64 step = e->keyCode() == KeyCode::UpArrow ? -1 : 1;
        completionIndex_ = std::clamp<qint64>(completionIndex_ + step, 0, completions_.size() - 1);
        insertCompletion(completions_[completionIndex_], completionRange_, TextMovement::Other, false);
        if (completionList_)
            completionList_->setCurrentRow(int(completionIndex_));
        return;
    }
    case KeyCode::Return:
    case KeyCode::KeypadEnter: _endCompletion(TextMovement::Return, true); return;
    case KeyCode::Tab: _endCompletion(TextMovement::Tab, true); return;
    case KeyCode::LeftArrow: _endCompletion(TextMovement::Left, true); return;
    case KeyCode::RightArrow: _endCompletion(TextMovement::Right, true); return;
    case KeyCode::Escape: _endCompletion(TextMovement::Cancel, false); return;
    default:
        // Typing on keeps what is shown and goes on with the key.
        _endCompletion(TextMovement::Other, true);
        *consumed = false;
    }
}

// ---------------------------------------------------------------------------
// Pasteboard

QStringList TextView::writablePasteboardTypes()
{
    return selectedRange().length > 0 ? QStringList{StringPboardType} : QStringList{};
}

bool TextView::writeSelectionToPasteboard(Pasteboard* pb, const QString& type)
{
    if (type != StringPboardType || selectedRange().length == 0)
        return false;
    QString s = storage_.substring(selectedRange()).text;
    s.remove(TextAttachment::AttachmentCharacter);
    return pb->setString(s, type);
}

QStringList TextView::readablePasteboardTypes()
{
    return {StringPboardType};
}

bool TextView::readSelectionFromPasteboard(Pasteboard* pb, const QString& type)
{
    if (type != StringPboardType)
        return false;
    const QString s = pb->stringForType(type);
    if (s.isEmpty())
        return false;
    insertText(s);
    return true;
}

void TextView::copy(Object*)
{
    const QStringList types = writablePasteboardTypes();
    if (types.isEmpty()) {
        Application::beep();
        return;
    }
    Pasteboard* pb = Pasteboard::generalPasteboard();
    pb->declareTypes(types, this);
    for (const QString& t : types)
        writeSelectionToPasteboard(pb, t);
}

void TextView::cut(Object* sender)
{
    if (!editable_ || selectedRange().length == 0)
        return;
    copy(sender);
    deleteBackward(sender);
}

void TextView::paste(Object*)
{
    if (!editable_)
        return;
    Pasteboard* pb = Pasteboard::generalPasteboard();
    const QString type = pb->availableTypeFromArray(readablePasteboardTypes());
    if (type.isEmpty() || !readSelectionFromPasteboard(pb, type))
        Application::beep();
}

// ---------------------------------------------------------------------------
// Events

void TextView::keyDown(Event* e)
{
    if (isShowingCompletions()) {
        bool consumed = false;
        _keyInCompletion(e, &consumed);
        if (consumed)
            return;
    }
    const unsigned flags = e->modifierFlagsOfEvent();
    const bool shift = flags & ShiftKeyMask;
    if (flags & CommandKeyMask) {
        const QString c = e->charactersIgnoringModifiers().toLower();
        if (c == QLatin1String("a")) selectAll(nullptr);
        else if (c == QLatin1String("c")) copy(nullptr);
        else if (c == QLatin1String("x")) cut(nullptr);
        else if (c == QLatin1String("v")) paste(nullptr);
        else View::keyDown(e);
        return;
    }
    const QString chars = e->characters();
    switch (e->keyCode()) {
    case KeyCode::Return:
    case KeyCode::KeypadEnter: insertNewline(nullptr); return;
    case KeyCode::Tab: shift ? insertBacktab(nullptr) : insertTab(nullptr); return;
    case KeyCode::Delete: deleteBackward(nullptr); return;
    case KeyCode::ForwardDelete: deleteForward(nullptr); return;
    case KeyCode::LeftArrow: shift ? moveLeftAndModifySelection(nullptr) : moveLeft(nullptr); return;
    case KeyCode::RightArrow: shift ? moveRightAndModifySelection(nullptr) : moveRight(nullptr); return;
    case KeyCode::UpArrow:
    case KeyCode::Home: moveToBeginningOfLine(nullptr); return;
    case KeyCode::DownArrow:
    case KeyCode::End: moveToEndOfLine(nullptr); return;
    case KeyCode::Escape: complete(nullptr); return;
    default: break;
    }
    if (chars == QLatin1String("\t")) {
        shift ? insertBacktab(nullptr) : insertTab(nullptr);
        return;
    }
    if (chars == QLatin1String("\r") || chars == QLatin1String("\n")) {
        insertNewline(nullptr);
        return;
    }
    if (chars == QString(QChar(0x19))) {
        insertBacktab(nullptr);
        return;
    }
    bool printable = !chars.isEmpty();
    for (QChar ch : chars)
        if (ch.category() == QChar::Other_Control || (ch.unicode() >= 0xF700 && ch.unicode() <= 0xF8FF))
            printable = false;
    if (printable && editable_) {
        insertText(chars);
        return;
    }
    View::keyDown(e);
}

void TextView::mouseDown(Event* e)
{
    if (!selectable_)
        return;
    if (window() && window()->firstResponder() != this)
        window()->makeFirstResponder(this);
    const Point p = convertPointFromView(e->locationInWindow(), nullptr);
    const qint64 hit = characterIndexAtPoint(p);
    if (TextAttachment* a = storage_.attachmentAt(hit); a && a->attachmentCell() && a->attachmentCell()->wantsToTrackMouse()) {
        Ref<TextAttachmentCell> cell(a->attachmentCell());
        cell->trackMouse(e, rectForCharacterAtIndex(hit), this, hit);
        return;
    }
    const qint64 i = characterIndexForInsertionAtPoint(p);
    if (e->modifierFlagsOfEvent() & ShiftKeyMask) {
        setSelectedRanges({spanning(selectionAnchor_, i)}, true);
        return;
    }
    selectionAnchor_ = i;
    setSelectedRanges({Range(i, 0)}, true);
}

void TextView::mouseDragged(Event* e)
{
    if (!selectable_)
        return;
    const qint64 i = characterIndexForInsertionAtPoint(convertPointFromView(e->locationInWindow(), nullptr));
    setSelectedRanges({spanning(selectionAnchor_, i)}, true);
}

void TextView::mouseUp(Event*)
{
    if (selectable_)
        setSelectedRanges(selection_, false);
}

void TextView::drawRect(const Rect& dirty)
{
    if (drawsBackground_) {
        background_.setFill();
        BezierPath::fillRect(dirty);
    }
    _layout();
    // Selection behind the text.
    Color::selectedControlColor().setFill();
    for (const Range& r : selection_)
        for (qint64 i = r.location; i < r.location + r.length && i < storage_.length(); ++i)
            if (!storage_.attachmentAt(i)) {
                const Fragment& f = fragments_[size_t(i)];
                BezierPath::fillRect(f.rect);
            }
    const TextAttributes attrs = TextAttributes::withFont(font_, textColor_);
    for (const Fragment& f : fragments_) {
        if (f.index >= storage_.length())
            break;
        if (TextAttachment* a = storage_.attachmentAt(f.index)) {
            if (TextAttachmentCell* cell = a->attachmentCell())
                cell->drawWithFrameInViewCharacterIndex(f.rect, this, f.index);
            continue;
        }
        const QChar ch = storage_.text.at(f.index);
        if (ch.isLowSurrogate() || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            continue;
        const QString s = ch.isHighSurrogate() ? storage_.text.mid(f.index, 2) : QString(ch);
        StringDrawing::drawAtPoint(s, Point(f.rect.origin.x, f.baseline - font_->ascender()), attrs);
    }
    if (focused_ && selection_.size() == 1 && selection_.front().length == 0) {
        const Fragment& f = fragments_[size_t(std::min(_caret(), storage_.length()))];
        textColor_.setFill();
        const double top = f.baseline - font_->ascender(), bottom = f.baseline - font_->descender();
        BezierPath::fillRect(Rect(std::floor(f.rect.origin.x), top, 1, bottom - top));
    }
}

}  // namespace fw
