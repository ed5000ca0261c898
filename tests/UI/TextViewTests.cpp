// The text view with attachment characters: typing and deleting, selection that follows edits,
// layout around an attachment cell, cell clicks, the completion list and copy and paste; and the
// index set's runs through a keyed archive.
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/IndexSet.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

// Gives the text view a cell of known size and records what the view hands it, so the layout and
// click tests can compare exact numbers.
class BoxCell : public TextAttachmentCell {
    FW_OBJECT(BoxCell, TextAttachmentCell)
public:
    // The frame is relative to the baseline: y -4 with height 20 puts the box 4 below the baseline
    // and 16 above it.
    Rect cellFrame(TextView*, qint64) override { return Rect(0, -4, 30, 20); }
    bool wantsToTrackMouse() override { return true; }
    bool trackMouse(Event*, const Rect& frame, TextView*, qint64 charIndex) override
    {
        clicks.push_back(charIndex);
        lastFrame = frame;
        return true;
    }
    // Holds character indexes, not points; the attachment after "ab" is reported as 2.
    std::vector<qint64> clicks;
    Rect lastFrame;
};
FW_DEFINE_CLASS(BoxCell, TextAttachmentCell, fw::NotArchivable)

class Completing : public TextView {
    FW_OBJECT(Completing, TextView)
public:
    QStringList completionsForPartialWordRange(const Range& r, qint64* index) override
    {
        // Keeps the text that the range cuts out, so a test sees which part the view took for the
        // partial word.
        partials << string().mid(r.location, r.length);
        *index = 1;
        return {"table", "tablet", "tabloid"};
    }
    void insertCompletion(const QString& word, const Range& r, TextMovement m, bool isFinal) override
    {
        // Words shown while the user moves through the list are provisional and not recorded, so
        // each finished completion adds just one movement.
        if (isFinal)
            finals.push_back(m);
        // The base class changes the text; without this call the string would stay at the partial
        // word.
        TextView::insertCompletion(word, r, m, isFinal);
    }
    QStringList partials;
    std::vector<TextMovement> finals;
};
FW_DEFINE_CLASS(Completing, TextView, fw::NotArchivable)

Ref<TextAttachment> box(Ref<BoxCell>* cellOut = nullptr)
{
    auto a = make<TextAttachment>();
    auto c = make<BoxCell>();
    a->setAttachmentCell(c);
    // A test that needs to read the clicks keeps its own reference to the cell; other callers pass
    // nothing.
    if (cellOut)
        *cellOut = c;
    return a;
}

void key(TextView* v, const QString& chars, unsigned short code = KeyCode::Unknown, unsigned flags = 0)
{
    // Calls the view directly, without going through the application or window. The same string
    // serves as the characters with and without modifiers, and keys such as the arrows pass an
    // empty one and only a code.
    v->keyDown(Event::keyEvent(EventType::KeyDown, Point(), flags, 0, v->window(), chars, chars, false, code).get());
}

}  // namespace

TEST(TextView, TypingDeletingAndSelectionFollowEdits)
{
    auto w = Window::create(Rect(0, 0, 300, 60), WindowStyleTitled);
    auto v = View::create<TextView>(Rect(0, 0, 300, 30));
    w->contentView()->addSubview(v);
    // One key event per letter, as in real typing, so the caret has to advance five times.
    for (QChar c : QStringLiteral("hello"))
        key(v.get(), QString(c));
    EXPECT_EQ(v->string(), "hello");
    EXPECT_EQ(v->selectedRange(), Range(5, 0));
    key(v.get(), QString(), KeyCode::LeftArrow);
    // The plain arrow moved the caret from 5 to 4. With Shift the selection grows left to index 3
    // and covers the second "l", which Delete then removes.
    key(v.get(), QString(), KeyCode::LeftArrow, ShiftKeyMask);
    EXPECT_EQ(v->selectedRange(), Range(3, 1));
    key(v.get(), QString(), KeyCode::Delete);
    EXPECT_EQ(v->string(), "helo");
    EXPECT_EQ(v->selectedRange(), Range(3, 0));
    // An edit before the caret moves it; an attachment is one character.
    v->replaceCharactersInRange(Range(0, 1), AttachmentText::withAttachment(box()));
    // Swapping "h" for one attachment character keeps the length, so the caret stays at 3;
    // inserting two letters before it moves it to 5.
    v->replaceCharactersInRange(Range(0, 0), AttachmentText(QStringLiteral("ab")));
    EXPECT_EQ(v->string(), QStringLiteral("ab") + TextAttachment::AttachmentCharacter + "elo");
    EXPECT_EQ(v->selectedRange(), Range(5, 0));
    EXPECT_TRUE(v->textStorage().attachmentAt(2));
    // The attachment splits the six characters into three runs: "ab", the attachment itself and
    // "elo".
    EXPECT_EQ(v->textStorage().runAt(0), Range(0, 2));
    EXPECT_EQ(v->textStorage().runAt(2), Range(2, 1));
    EXPECT_EQ(v->textStorage().runAt(3), Range(3, 3));
    // Field-editor mode: Return and Tab do not enter the text.
    v->setFieldEditor(true);
    key(v.get(), "\r", KeyCode::Return);
    key(v.get(), "\t", KeyCode::Tab);
    EXPECT_EQ(v->string().size(), 6);
}

TEST(TextView, AttachmentCellsTakeTheirFrameAndTheirClicks)
{
    auto w = Window::create(Rect(0, 0, 300, 80), WindowStyleTitled);
    auto v = View::create<TextView>(Rect(0, 0, 300, 60));
    w->contentView()->addSubview(v);
    Ref<BoxCell> cell;
    AttachmentText t(QStringLiteral("ab"));
    t.append(AttachmentText::withAttachment(box(&cell)));
    t.append(AttachmentText(QStringLiteral("c")));
    v->setTextStorageContents(t);
    // The rectangle named a belongs to index 1, the letter "b"; the attachment is at 2 and "c" at
    // 3.
    const Rect a = v->rectForCharacterAtIndex(1), att = v->rectForCharacterAtIndex(2), c = v->rectForCharacterAtIndex(3);
    EXPECT_DOUBLE_EQ(att.origin.x, a.maxX());
    EXPECT_DOUBLE_EQ(att.size.width, 30);
    EXPECT_DOUBLE_EQ(att.size.height, 20);
    EXPECT_DOUBLE_EQ(c.origin.x, att.maxX());
    // The cell reaches 4 below the baseline.
    EXPECT_DOUBLE_EQ(att.maxY(), v->layoutFragments()[2].baseline + 4);
    // A click on the cell goes to the cell with its frame; elsewhere it places the caret.
    const Point inCell = v->convertPointToView(Point(att.midX(), att.midY()), nullptr);
    // The event carries window coordinates, which is why the point was converted from the view
    // first.
    v->mouseDown(Event::mouseEvent(EventType::LeftMouseDown, inCell, 0, 0, w.get(), 1).get());
    ASSERT_EQ(cell->clicks, std::vector<qint64>{2});
    EXPECT_EQ(cell->lastFrame, att);
    const Point nearA = v->convertPointToView(Point(a.origin.x + 1, a.midY()), nullptr);
    v->mouseDown(Event::mouseEvent(EventType::LeftMouseDown, nearA, 0, 0, w.get(), 1).get());
    // The click fell one point inside the left edge of "b", so the caret goes before it, at 1.
    EXPECT_EQ(v->selectedRange(), Range(1, 0));
    // Text wraps when it does not fit: more lines, more height.
    const double oneLine = v->usedHeightForWidth(300);
    // At width 40 the 30-point cell leaves at most 10 for three letters. Asking for more than 10
    // extra height rules out a mere rounding difference.
    EXPECT_GT(v->usedHeightForWidth(40), oneLine + 10);
}

TEST(TextView, CompletionListAndPasteboard)
{
    auto w = Window::create(Rect(0, 0, 300, 60), WindowStyleTitled);
    auto v = View::create<Completing>(Rect(0, 0, 300, 30));
    w->contentView()->addSubview(v);
    v->setString(QStringLiteral("a tab"));
    // No range is passed in; the view has to find the word at the caret, which here is "tab" and
    // not "a tab".
    v->complete(nullptr);
    EXPECT_EQ(v->partials, QStringList{"tab"});
    ASSERT_TRUE(v->isShowingCompletions());
    EXPECT_EQ(v->string(), "a tablet");  // the preselected one is shown
    // Moves from index 1 to index 2 of the list and replaces the provisional word in the text.
    key(v.get(), QString(), KeyCode::DownArrow);
    EXPECT_EQ(v->string(), "a tabloid");
    key(v.get(), QString(), KeyCode::Escape);  // cancel: the partial word comes back
    EXPECT_EQ(v->string(), "a tab");
    v->complete(nullptr);
    // With the list showing, Return accepts the preselected word and adds no line break.
    key(v.get(), "\r", KeyCode::Return);
    EXPECT_EQ(v->string(), "a tablet");
    EXPECT_EQ(v->finals, (std::vector<TextMovement>{TextMovement::Cancel, TextMovement::Return}));
    EXPECT_FALSE(v->isShowingCompletions());

    // Copy leaves attachments out; paste inserts at the selection.
    v->replaceCharactersInRange(Range(1, 0), AttachmentText::withAttachment(box()));
    // The text is now "a", the attachment and " tablet"; four characters cover "a", the
    // attachment, the space and "t", so the copy reads "a t".
    v->setSelectedRange(Range(0, 4));
    v->copy(nullptr);
    EXPECT_EQ(Pasteboard::generalPasteboard()->stringForType(StringPboardType), "a t");
    v->setSelectedRange(Range(v->string().size(), 0));
    v->paste(nullptr);
    EXPECT_TRUE(v->string().endsWith("tableta t"));
}

TEST(IndexSet, RunsThroughAKeyedArchive)
{
    auto s = IndexSet::indexSet();
    // Start and length, not start and end: this adds 2, 3 and 4, and with 9 the count becomes 4.
    s->addIndexesInRange(2, 3);
    s->addIndex(9);
    s->addIndex(-1);  // refused
    EXPECT_EQ(s->description(), "[2-4, 9]");
    EXPECT_EQ(s->count(), 4);
    EXPECT_EQ(s->firstIndex(), 2);
    EXPECT_EQ(s->lastIndex(), 9);
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(Value(s));
    ASSERT_FALSE(data.isEmpty());
    auto back = ref_cast<IndexSet>(KeyedUnarchiver::unarchivedObjectOfClass(IndexSet::staticClass(), data));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(s.get()));
    EXPECT_EQ(IndexSet::indexSet()->lastIndex(), IndexSet::NotFound);
    // Data that is not an archive of an index set gives none.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass(IndexSet::staticClass(), QByteArray("junk")));
    // This archive is readable but its root is a string, so the class check has to refuse it, not
    // the decoder.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass(
        IndexSet::staticClass(), KeyedArchiver::archivedDataWithRootObject(Value(QStringLiteral("text")))));
}
