// The token field: splitting and joining its value, the tokenizer's triggers while typing,
// completion after a pause, copy and paste as text, and the tokens' geometry, colours and clicks.
#include "OrvaneKit/OVMTokenField.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Delegate : OVMTokenFieldDelegate {
    QMap<QString, QString> display;  // editing string -> display string
    QStringList words;
    QStringList asked;
    std::optional<fw::Color> background, border, text;
    bool menus = false;
    int menuAsks = 0;
    fw::Ref<fw::Menu> menu = fw::Menu::menuWithTitle(QStringLiteral("Token"));

    std::optional<fw::Value> tokenFieldRepresentedObjectForEditingString(OVMTokenField*, const QString& s) override
    {
        return fw::Value(QStringLiteral("obj:") + s);
    }
    std::optional<QString> tokenFieldDisplayStringForRepresentedObject(OVMTokenField*, const fw::Value& v) override
    {
        const QString editing = v.toString().mid(4);
        return display.contains(editing) ? display[editing] : editing;
    }
    std::optional<QStringList> tokenFieldCompletionsForSubstring(OVMTokenField*, const QString& s, qint64* index) override
    {
        asked << s;
        *index = 0;
        QStringList out;
        for (const QString& w : words)
            if (w.startsWith(s.trimmed(), Qt::CaseInsensitive))
                out << w;
        return out;
    }
    std::optional<bool> tokenFieldHasMenuForRepresentedObject(OVMTokenField*, const fw::Value&) override { return menus; }
    fw::Ref<fw::Menu> tokenFieldMenuForRepresentedObject(OVMTokenField*, const fw::Value&) override
    {
        ++menuAsks;
        return menu;
    }
    std::optional<fw::Color> tokenFieldBackgroundColorForRepresentedObject(OVMTokenField*, const fw::Value&) override
    {
        return background;
    }
    std::optional<fw::Color> tokenFieldForegroundColorForRepresentedObject(OVMTokenField*, const fw::Value&) override
    {
        return text;
    }
    std::optional<fw::Color> tokenFieldBorderColorForRepresentedObject(OVMTokenField*, const fw::Value&) override
    {
        return border;
    }
};

struct FieldFixture {
    explicit FieldFixture(bool withDelegate = true)
    {
        window = fw::Window::create(fw::Rect(100, 100, 420, 120), fw::WindowStyleTitled);
        field = OVMTokenField::tokenField(fw::Rect(20, 60, 380, 24));
        other = fw::View::create<fw::TextView>(fw::Rect(20, 20, 380, 24));
        window->contentView()->addSubview(field);
        window->contentView()->addSubview(other);
        if (withDelegate)
            field->setDelegate(&delegate);
        editor()->setNextKeyView(other.get());
        EXPECT_TRUE(field->focus());
    }
    OVMTokenTextView* editor() const { return field->cell()->fieldEditorForView(field.get()); }
    void type(const QString& chars, unsigned short code = fw::KeyCode::Unknown, unsigned flags = 0)
    {
        auto e = fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), flags, 0, window.get(), chars, chars, false, code);
        window->firstResponder()->keyDown(e.get());
    }
    void typeText(const QString& s)
    {
        for (QChar c : s)
            type(QString(c));
    }
    QStringList editingStrings()
    {
        QStringList out;
        for (OVMTokenFieldAttachment* t : field->tokens())
            out << t->editingString();
        return out;
    }
    QString plainText() const
    {
        QString s = editor()->string();
        s.remove(fw::TextAttachment::AttachmentCharacter);
        return s;
    }
    Delegate delegate;
    fw::Ref<fw::Window> window;
    fw::Ref<OVMTokenField> field;
    fw::Ref<fw::TextView> other;
};

}  // namespace

TEST(OVMTokenField, SplittingAndJoiningRoundTrips)
{
    struct Case {
        QString text;
        QStringList pieces;
    } cases[] = {
        {"alpha\tbeta\t\tgamma", {"alpha", "beta", "gamma"}},
        {"\tone\t", {"one"}},
        {" x \ty", {" x ", "y"}},  // pieces are not trimmed
        {"", {}},
        {"solo", {"solo"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OVMTokenSplit(c.text, "\t"), c.pieces) << c.text.toStdString();
        FieldFixture f;
        f.field->setStringValue(c.text);
        EXPECT_EQ(f.editingStrings(), c.pieces) << c.text.toStdString();
        EXPECT_EQ(f.field->stringValue(), c.pieces.join('\t')) << c.text.toStdString();
        // Joining and splitting again gives the same value.
        f.field->setStringValue(f.field->stringValue());
        EXPECT_EQ(f.editingStrings(), c.pieces) << c.text.toStdString();
        EXPECT_EQ(f.field->attributedStringValue().text, c.pieces.join('\t'));
    }
    // Another split character, and represented objects from the delegate.
    FieldFixture f;
    f.field->setSplitCharacter(',');
    f.field->setStringValue("a,b,,c");
    EXPECT_EQ(f.field->stringValue(), "a,b,c");
    ASSERT_EQ(f.field->tokens().size(), 3u);
    EXPECT_EQ(f.field->tokens()[1]->representedObject().toString(), "obj:b");
    // Without a delegate the represented object is the editing string and the display string is empty.
    FieldFixture bare(false);
    bare.field->setStringValue("z");
    ASSERT_EQ(bare.field->tokens().size(), 1u);
    EXPECT_EQ(bare.field->tokens()[0]->representedObject().toString(), "z");
    EXPECT_EQ(bare.field->tokens()[0]->displayString(), "");
    // A field made in code has no split character and no token editor.
    auto plain = fw::View::create<OVMTokenField>(fw::Rect(0, 0, 100, 22));
    EXPECT_EQ(plain->splitCharacter(), 0);
    EXPECT_FALSE(plain->autoComplete());
    EXPECT_EQ(plain->cell()->fieldEditorForView(plain.get()), nullptr);
    EXPECT_FALSE(dynamic_cast<OVMTokenTextView*>(plain->currentEditor()));
}

TEST(OVMTokenField, TypingTurnsEntriesIntoTokens)
{
    FieldFixture f;
    f.typeText(" x ");
    EXPECT_EQ(f.field->stringValue(), "");  // still being typed: not part of the value
    f.type("\r", fw::KeyCode::Return);
    EXPECT_EQ(f.editingStrings(), QStringList{"x"});  // typed text is trimmed
    EXPECT_EQ(f.window->firstResponder(), f.editor());  // Return keeps the focus

    f.typeText("ab");
    // Moving the caret away (a click elsewhere) turns the run into a token.
    f.editor()->setSelectedRanges({fw::Range(0, 0)}, false);
    EXPECT_EQ(f.editingStrings(), (QStringList{"x", "ab"}));

    // Tab converts and keeps the focus; a second Tab moves on.
    f.field->ajustSelection();
    f.typeText("cd");
    f.type("\t", fw::KeyCode::Tab);
    EXPECT_EQ(f.editingStrings(), (QStringList{"x", "ab", "cd"}));
    EXPECT_EQ(f.window->firstResponder(), f.editor());
    f.type("\t", fw::KeyCode::Tab);
    EXPECT_EQ(f.window->firstResponder(), f.other.get());
    EXPECT_EQ(f.field->stringValue(), "x\tab\tcd");

    // Delimiters finish an entry and are not inserted.
    FieldFixture d;
    d.field->setDelimiterCharacters(std::make_shared<const QSet<QChar>>(QSet<QChar>{QLatin1Char(',')}));
    d.typeText("ef,");
    EXPECT_EQ(d.editingStrings(), QStringList{"ef"});
    EXPECT_EQ(d.plainText(), "");
    d.type(",");  // consumed even with nothing to convert
    EXPECT_EQ(d.plainText(), "");
    // Losing the focus tokenizes what was typed.
    d.typeText("gh");
    d.window->makeFirstResponder(d.other.get());
    EXPECT_EQ(d.field->stringValue(), "ef\tgh");
}

TEST(OVMTokenField, TokenizerSparesTheRunAtTheCaret)
{
    FieldFixture f;
    f.typeText("one");
    // The caret touches the run at its end: typing goes on without a token.
    EXPECT_TRUE(f.field->tokens().empty());
    EXPECT_TRUE(f.editor()->selectionIntersectsRange(fw::Range(0, 3)));
    struct Case {
        fw::Range selection, run;
        bool touches;
    } cases[] = {
        {{0, 0}, {0, 3}, true},  {{3, 0}, {0, 3}, true},  {{4, 0}, {0, 3}, false}, {{1, 1}, {0, 3}, true},
        {{3, 2}, {0, 3}, false}, {{0, 5}, {1, 2}, true},  {{5, 0}, {fw::Range::NotFound, 0}, false},
    };
    OVMTokenTextView* e = f.editor();
    e->fw::TextView::setString("abcdefgh");
    for (const Case& c : cases) {
        e->fw::TextView::setSelectedRanges({c.selection}, false);
        EXPECT_EQ(e->selectionIntersectsRange(c.run), c.touches)
            << c.selection.location << "+" << c.selection.length << " vs " << c.run.location << "+" << c.run.length;
    }
}

TEST(OVMTokenField, CompletionAfterAPause)
{
    FieldFixture f;
    f.delegate.words = {"Alpha", "Alpine", "Beta"};
    f.field->setDelimiterCharacters(std::make_shared<const QSet<QChar>>(QSet<QChar>{QLatin1Char(',')}));
    f.typeText("al");
    EXPECT_TRUE(f.editor()->hasPendingCompletionTimer());
    EXPECT_TRUE(f.delegate.asked.isEmpty());
    fw::RunLoop::main().runFor(0.15);
    EXPECT_TRUE(f.delegate.asked.isEmpty());  // not before 0.3 s
    ASSERT_TRUE(fw::RunLoop::main().runFor(2, [&] { return !f.delegate.asked.isEmpty(); }));
    EXPECT_EQ(f.delegate.asked, QStringList{"al"});
    ASSERT_TRUE(f.editor()->isShowingCompletions());
    EXPECT_EQ(f.plainText(), "Alpha");
    // Right Arrow leaves what was typed.
    f.type(QString(), fw::KeyCode::RightArrow);
    EXPECT_FALSE(f.editor()->isShowingCompletions());
    EXPECT_EQ(f.plainText(), "al");
    EXPECT_TRUE(f.field->tokens().empty());

    // Down then Return takes the second completion and makes a token of it.
    f.editor()->complete(nullptr);
    ASSERT_TRUE(f.editor()->isShowingCompletions());
    f.type(QString(), fw::KeyCode::DownArrow);
    f.type("\r", fw::KeyCode::Return);
    EXPECT_EQ(f.editingStrings(), QStringList{"Alpine"});

    // A comma neither schedules completion nor is inserted; after a token there is no partial text.
    f.type(",");
    EXPECT_FALSE(f.editor()->hasPendingCompletionTimer());
    f.delegate.asked.clear();
    f.editor()->complete(nullptr);
    EXPECT_TRUE(f.delegate.asked.isEmpty());
    // With completion off no timer starts.
    f.field->setAutoComplete(false);
    f.typeText("b");
    EXPECT_FALSE(f.editor()->hasPendingCompletionTimer());
}

TEST(OVMTokenField, CopyAndPasteAsText)
{
    FieldFixture f;
    f.delegate.display["jd"] = "John Doe";
    f.field->setStringValue("jd\tann");
    f.editor()->fw::TextView::setSelectedRanges({fw::Range(0, 2)}, false);
    ASSERT_EQ(f.editor()->writablePasteboardTypes(), QStringList{fw::StringPboardType});
    f.editor()->copy(nullptr);
    EXPECT_EQ(fw::Pasteboard::generalPasteboard()->stringForType(fw::StringPboardType), "John Doe\tann");

    // Pasting that text makes tokens whose editing strings are the display strings.
    FieldFixture g;
    g.editor()->paste(nullptr);
    EXPECT_EQ(g.editingStrings(), (QStringList{"John Doe", "ann"}));
    // Rich text gives its characters; a pasteboard with HTML only is refused with one line.
    fw::Pasteboard* pb = fw::Pasteboard::pasteboardWithName(QStringLiteral("token-rtf"));
    pb->declareTypes({OVMTokenTextView::RTFPboardType}, nullptr);
    pb->setData("{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard caf\\'e9\\tab tea}", OVMTokenTextView::RTFPboardType);
    FieldFixture h;
    EXPECT_TRUE(h.editor()->readSelectionFromPasteboard(pb, OVMTokenTextView::RTFPboardType));
    EXPECT_EQ(h.editingStrings(), (QStringList{QString::fromUtf8("caf\xc3\xa9"), "tea"}));
    fw::Pasteboard* html = fw::Pasteboard::pasteboardWithName(QStringLiteral("token-html"));
    html->declareTypes({OVMTokenTextView::HTMLPboardType}, nullptr);
    html->setString("<b>x</b>", OVMTokenTextView::HTMLPboardType);
    fw::LogCapture log;
    EXPECT_FALSE(h.editor()->readSelectionFromPasteboard(html, OVMTokenTextView::HTMLPboardType));
    EXPECT_TRUE(log.contains("unsupported pastboard typed"));
    EXPECT_EQ(h.editingStrings().size(), 2);
    // Nothing selected: nothing to write.
    h.field->ajustSelection();
    EXPECT_TRUE(h.editor()->writablePasteboardTypes().isEmpty());
}

TEST(OVMTokenField, GrowsWithItsContent)
{
    FieldFixture f;
    f.field->setAutoFitHeight(true);
    f.field->setStringValue("a");
    const double one = f.field->frame().size.height;
    EXPECT_DOUBLE_EQ(one, f.field->cellHeightForWidth(f.field->bounds().size.width));  // a line of tokens
    f.field->setStringValue("first entry\tsecond entry\tthird entry\tfourth entry\tfifth");
    EXPECT_GT(f.field->frame().size.height, one + 10);
    EXPECT_DOUBLE_EQ(f.field->frame().size.height, f.field->cellHeightForWidth(f.field->bounds().size.width));
    f.field->setStringValue("a");
    EXPECT_DOUBLE_EQ(f.field->frame().size.height, one);
}

TEST(OVMTokenFieldAttachment, CellFrameAndColours)
{
    FieldFixture f;
    f.field->setStringValue("alpha");
    OVMTokenFieldAttachment* token = f.field->tokens().at(0);
    auto* cell = dynamic_cast<OVMTokenFieldAttachmentCell*>(token->attachmentCell());
    ASSERT_TRUE(cell);
    const fw::TextAttributes attrs = fw::TextAttributes::withFont(fw::Ref<fw::Font>(f.field->font()));
    const fw::Size s = fw::StringDrawing::sizeWithAttributes("alpha", attrs);
    const fw::Rect frame = cell->cellFrame(f.editor(), 0);
    EXPECT_DOUBLE_EQ(frame.size.width, s.width + 36);
    EXPECT_DOUBLE_EQ(frame.size.height, s.height + 3);
    EXPECT_DOUBLE_EQ(frame.origin.x, 0);
    EXPECT_DOUBLE_EQ(frame.origin.y, std::floor(f.field->font()->descender()) - 2);
    // The parts inside a frame.
    const fw::Rect F(10, 0, 76, 17);
    EXPECT_EQ(OVMTokenFieldAttachmentCell::tokenBody(F), fw::Rect(14, 1, 68, 14));
    EXPECT_EQ(OVMTokenFieldAttachmentCell::textRect(F), fw::Rect(28, 0, 40, 14));
    EXPECT_EQ(OVMTokenFieldAttachmentCell::menuClickArea(F), fw::Rect(68, 2, 14, 14));

    // Colours: the defaults; a given background alone gets a darker border.
    OVMTokenFieldAttachmentCell::Colors c = cell->colors();
    EXPECT_EQ(c.background, OVMTokenFieldAttachmentCell::DefaultBackground);
    EXPECT_EQ(c.border, OVMTokenFieldAttachmentCell::DefaultBorder);
    EXPECT_EQ(c.text, fw::Color::blackColor());
    f.delegate.background = fw::Color::redColor();
    c = cell->colors();
    EXPECT_EQ(c.border, fw::Color::redColor().blendedColorWithFraction(0.2, fw::Color::blackColor()));
    f.delegate.background.reset();

    // Selected while drawn: darker background, white text, over a white band one point wider each side.
    auto canvas = fw::Image::imageWithSize(fw::Size(120, 30));
    f.editor()->fw::TextView::setSelectedRanges({fw::Range(0, 1)}, false);
    {
        fw::GraphicsContextScope scope(fw::GraphicsContext::graphicsContextWithImage(canvas, true));
        fw::Color::blackColor().setFill();
        fw::GraphicsContext::currentContext()->fillRect(fw::Rect(0, 0, 120, 30));
        cell->drawWithFrameInViewCharacterIndex(fw::Rect(10, 5, 76, 17), f.editor(), 0);
    }
    EXPECT_FALSE(cell->isSelected());  // only during the drawing
    EXPECT_EQ(canvas->colorAtPixel(9, 10).qcolor(), fw::Color::whiteColor().qcolor());
    EXPECT_EQ(canvas->colorAtPixel(8, 10).qcolor(), fw::Color::blackColor().qcolor());
    const fw::Color fill = canvas->colorAtPixel(20, 13);
    const fw::Color darker = OVMTokenFieldAttachmentCell::DefaultBackground.blendedColorWithFraction(0.3, fw::Color::blackColor());
    EXPECT_NEAR(fill.red, darker.red, 0.01);
    EXPECT_NEAR(fill.blue, darker.blue, 0.01);
    // A caret after the token does not select it; a covering selection does.
    f.editor()->fw::TextView::setSelectedRanges({fw::Range(1, 0)}, false);
    EXPECT_FALSE(cell->isCharIndexSelectedInView(0, f.editor()));
    f.editor()->fw::TextView::setSelectedRanges({fw::Range(0, 1)}, false);
    EXPECT_TRUE(cell->isCharIndexSelectedInView(0, f.editor()));
    EXPECT_FALSE(cell->isCharIndexSelectedInView(fw::Range::NotFound, f.editor()));
}

TEST(OVMTokenFieldAttachment, ClicksSelectOpenTheMenuAndEdit)
{
    FieldFixture f;
    f.delegate.menus = true;
    f.field->setStringValue("alpha\tbeta");
    ASSERT_TRUE(OVMTokenFieldAttachmentCell::sharedMenuImage());
    auto* cell = dynamic_cast<OVMTokenFieldAttachmentCell*>(f.field->tokens().at(1)->attachmentCell());
    ASSERT_TRUE(cell && cell->hasMenu());
    const fw::Rect frame = f.editor()->rectForCharacterAtIndex(1);
    auto click = [&](double x, double y, int count) {
        const fw::Point p = f.editor()->convertPointToView(fw::Point(x, y), nullptr);
        auto e = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, p, 0, 0, f.window.get(), count);
        f.editor()->mouseDown(e.get());
    };
    // A click in the body selects the token only.
    click(frame.origin.x + 12, frame.midY(), 1);
    EXPECT_EQ(f.editor()->selectedRange(), fw::Range(1, 1));
    EXPECT_EQ(f.delegate.menuAsks, 0);
    // A click on the indicator opens the token's menu.
    click(frame.maxX() - 10, frame.midY(), 1);
    EXPECT_EQ(f.delegate.menuAsks, 1);
    f.delegate.menu->_qmenu()->hide();
    // A double click turns the token back into its text, selected.
    click(frame.origin.x + 12, frame.midY(), 2);
    EXPECT_EQ(f.field->stringValue(), "alpha");
    EXPECT_EQ(f.plainText(), "beta");
    EXPECT_EQ(f.editor()->selectedRange(), fw::Range(1, 4));
    // Confirming makes it a token again.
    f.type("\r", fw::KeyCode::Return);
    EXPECT_EQ(f.field->stringValue(), "alpha\tbeta");
}

TEST(OVMTokenFieldShot, FieldInAWindow)
{
    FieldFixture f;
    f.delegate.display["jd"] = "John Doe";
    f.delegate.menus = true;
    f.field->setStringValue("jd\tkitchen\tliving room");
    f.editor()->fw::TextView::setSelectedRanges({fw::Range(1, 1)}, false);
    // A second, larger field with text still being typed after its tokens.
    auto big = OVMTokenField::tokenField(fw::Rect(20, 6, 380, 40));
    f.window->contentView()->addSubview(big);
    big->setFont(fw::Font::systemFontOfSize(20));
    big->setDelegate(&f.delegate);
    big->setStringValue("garden\tgarage");
    big->currentEditor()->replaceCharactersInRange(fw::Range(2, 0), fw::AttachmentText(QStringLiteral(" attic")));
    f.window->makeKeyAndOrderFront(nullptr);
    fw::RunLoop::main().runFor(0.2);
    const QImage shot = f.window->widget()->grab().toImage();
    EXPECT_GT(shot.width(), 300);
    const QByteArray dir = qgetenv("ORVANE_SHOTS_DIR");
    if (!dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/token-field.png");
    // The completion list opens under the partial word of a field on screen.
    f.delegate.words = {"Attic", "Attic room", "Basement"};
    ASSERT_TRUE(big->focus());
    big->ajustSelection();
    big->currentEditor()->complete(nullptr);
    ASSERT_TRUE(big->currentEditor()->isShowingCompletions());
    fw::RunLoop::main().runFor(0.2);
    QWidget* list = big->currentEditor()->completionListWidget();
    ASSERT_TRUE(list);
    EXPECT_GE(list->mapToGlobal(QPoint(0, 0)).y(), big->currentEditor()->widget()->mapToGlobal(QPoint(0, 0)).y());
    if (!dir.isEmpty()) {
        f.window->widget()->grab().toImage().save(QString::fromLocal8Bit(dir) + "/token-field-typing.png");
        list->grab().toImage().save(QString::fromLocal8Bit(dir) + "/token-completion.png");
    }
    big->currentEditor()->complete(nullptr);  // a second complete cancels
    EXPECT_FALSE(big->currentEditor()->isShowingCompletions());
    EXPECT_FALSE(big->currentEditor()->completionListWidget());
    f.window->orderOut(nullptr);
}
