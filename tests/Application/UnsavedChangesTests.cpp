// Closing a window or quitting with unsaved changes asks first. A window asks on its own sheet:
// Save (an untitled document asks where), Don't Save, Cancel; quitting asks about every edited
// document in turn (several after one question: review, discard all, cancel) and closes nothing
// until every answer is in, so that a Cancel at any point keeps everything as it was.

#include "ChangesFixture.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyApplication.h"
#include "Classes/Application/MyDocumentController.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/SavePanel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <functional>

namespace {
// How the user answers an alert: its keys, or a click on a button.
enum class Answer { Return, Escape, CommandD, ClickThird };

// Answers through the input paths a user has: key events sent through the application, or a click
// on the button itself. In the question about one document Return means Save, Escape means Cancel,
// and both Command-D and the third button mean Don't Save.
void answerAlert(fw::Alert* alert, Answer answer)
{
    // A key event carries its text twice. With Command-D the two differ: the control character
    // \x04 as typed, and the plain "d" when modifiers are ignored.
    const auto press = [&](const QString& characters, const QString& ignoringModifiers, unsigned flags,
                           unsigned short code) {
        auto e = fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), flags, 0, alert->window(), characters,
                                     ignoringModifiers, false, code);
        fw::Application::sharedApplication()->sendEvent(e.get());
    };
    switch (answer) {
    case Answer::Return:
        press("\r", "\r", 0, fw::KeyCode::Return);
        break;
    case Answer::Escape:
        press("\x1b", "\x1b", 0, fw::KeyCode::Escape);
        break;
    case Answer::CommandD:
        press("\x04", "d", fw::CommandKeyMask, fw::KeyCode::D);
        break;
    case Answer::ClickThird:
        // Index 2 is Don't Save when one document is asked about and Discard Changes when several
        // are, so the button order is part of what these tests rely on.
        alert->buttons().at(2)->performClick(nullptr);
        break;
    }
}

// What an alert showed, copied while it was up so that tests can check it after it has gone. The
// document stays null for an alert that is not tied to one, such as the question about several
// documents or the error after a failed save.
struct Question {
    QString message, informative;
    QStringList buttons;
    MyDocument* document = nullptr;
    bool onItsWindow = false;  // a sheet of the document's window
};

// Plays the user from a script. A test fills answers, starts a close or quit, and runs the main
// loop; the handlers note each alert in asked and reply to alert number i with answers[i]. A test
// that runs several cases has to clear asked and reset answered for each one, because the position
// in the script is taken from the size of asked.
struct UnsavedChanges : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        controller.setInteractive(true);
        // Each alert is answered from the run loop, as the user would while it is up.
        controller.setAlertShownHandler([this](fw::Alert* alert, MyDocument* document) {
            Question q{alert->messageText(), alert->informativeText(), {}, document, false};
            for (const auto& b : alert->buttons())
                q.buttons << b->title();
            // Has to be read here: once the alert is answered the sheet is gone, and the test
            // could no longer tell where it was attached.
            if (document && document->mainWindowController())
                q.onItsWindow = document->mainWindowController()->window()->attachedSheet() == alert->window();
            asked.push_back(q);
            // The alert just recorded is the last entry, so the third alert sees a size of 3 and
            // takes answers[2].
            const size_t turn = asked.size() - 1;
            if (turn >= answers.size())
                ADD_FAILURE() << "unexpected alert: " << q.message.toStdString();
            // An alert beyond the script fails the test but is still dismissed with Escape, so
            // that it does not stay up and block what follows.
            const Answer answer = turn < answers.size() ? answers[turn] : Answer::Escape;
            // The handler receives a bare pointer, while the answer comes after it has returned;
            // this reference keeps the alert alive until then.
            const fw::Ref<fw::Alert> keep(alert);
            // Deferring the answer lets the call that raised the alert return first. That is what
            // allows tests to look at the program while the question is still up.
            later([this, keep, answer] {
                answerAlert(keep.get(), answer);
                // Counted after the answer has been delivered, so runUntilAnswered does not stop
                // ahead of the last key press or click.
                ++answered;
            });
        });
        controller.setSavePanelShownHandler([this](fw::SavePanel* panel) {
            ++savePanels;
            const fw::Ref<fw::SavePanel> keep(panel);
            // The path is read when the timer fires, not when the panel opens. It must therefore
            // keep its value until the loop has run.
            later([this, keep] {
                if (savePanelPath.isEmpty())
                    keep->cancel();
                else
                    keep->ok({savePanelPath});
            });
        });
        // Another window stays open: the last one closed would bring the start-up sheet.
        bystander = fw::Ref<MyDocument>(controller.newDocument());
    }
    void TearDown() override
    {
        // An answer still due (a test that failed before it came) must not reach the next test.
        for (const fw::Ref<fw::Timer>& t : pending)
            t->invalidate();
        pending.clear();
        // Done before the base fixture is torn down, because the controller is a member and
        // outlives this function.
        controller.applicationWillTerminate();
        DocumentTest::TearDown();
    }

    // Queues a one-shot call on the main run loop after 0.01 seconds. Nothing happens until
    // somebody runs that loop, and the timer is kept in pending so that TearDown can cancel it.
    void later(std::function<void()> fn)
    {
        auto t = fw::Timer::timer(0.01, false, [fn = std::move(fn)](fw::Timer*) { fn(); });
        pending.push_back(t);
        fw::RunLoop::main().addTimer(t, fw::RunLoopCommonModes);
    }
    // Runs the main loop until every planned answer was given (and what it started has ended).
    // Generous: a sanitizer build on a loaded machine takes seconds per question.
    void runUntilAnswered()
    {
        // Uses >= because an unplanned alert is counted as well. With an empty script 0 >= 0 holds
        // from the start, so tests that expect no question do not need this call.
        EXPECT_TRUE(fw::RunLoop::main().runFor(60, [this] { return answered >= answers.size(); }))
            << "answered " << answered << " of " << answers.size();
    }
    std::vector<fw::Ref<fw::Timer>> pending;

    // An edited document: a flat, then a renamed floor (one undo step); titled when saved first.
    fw::Ref<MyDocument> editedDocument(const QString& savedAs = QString())
    {
        // The order matters: draw, clear the change count, save, then rename. The package on disk
        // thus holds the flat without the rename, which lets a test tell a saved edit from a
        // discarded one.
        fw::Ref<MyDocument> d(controller.newDocument());
        Floor* floor = d->building()->selectedFloor();
        drawFlat(*d, floor, 0, 0, 900, 600, 400);
        // Without this an untitled document would count the drawing as a change too; now the
        // rename is the single edit in both variants.
        d->updateChangeCount(MyDocument::ChangeCleared);
        QString error;
        if (!savedAs.isEmpty()) {
            EXPECT_TRUE(controller.saveDocumentToPath(d.get(), path(savedAs), &error)) << error.toStdString();
        }
        renameFloorWithUndo(*d, floor, "Edited " + savedAs);
        EXPECT_TRUE(d->isDocumentEdited());
        return d;
    }
    // Reads a package into a fresh document that is not created through the controller, so it does
    // not join the open documents under test. The caller closes it. A failed read is reported as a
    // test failure, but the document is still returned.
    static fw::Ref<MyDocument> reopened(const QString& package)
    {
        fw::Ref<MyDocument> d = fw::make<MyDocument>();
        d->init();
        QString error;
        EXPECT_TRUE(d->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
        d->documentDidLoad();
        return d;
    }
    // Open means three things at once: listed by the controller, not closed, and with a visible
    // window. A document missing from the list gives false without being dereferenced.
    bool isOpen(MyDocument* d) const
    {
        for (const auto& open : controller.documents())
            if (open.get() == d)
                return !d->isClosed() && d->mainWindowController()->window()->isVisible();
        return false;
    }

    MyDocumentController controller;
    fw::Ref<MyDocument> bystander;
    // The script, in the order the alerts are expected. Set it before running the loop, since an
    // alert that finds no entry fails the test.
    std::vector<Answer> answers;
    std::vector<Question> asked;
    // Lags behind asked.size() for as long as a question is up.
    size_t answered = 0;
    QString savePanelPath;  // empty: the save panel is cancelled
    int savePanels = 0;
};
}  // namespace

TEST_F(UnsavedChanges, ADocumentWithoutChangesClosesWithoutAQuestion)
{
    fw::Ref<MyDocument> doc(controller.newDocument());
    // No run loop is needed here: without changes the window closes within this call.
    doc->mainWindowController()->window()->performClose(nullptr);
    EXPECT_TRUE(doc->isClosed());
    EXPECT_FALSE(isOpen(doc.get()));
    EXPECT_TRUE(asked.empty());
}

TEST_F(UnsavedChanges, CloseWithAWindowOfNoDocumentInFrontClosesThatWindowAlone)
{
    fw::Ref<MyDocument> doc = editedDocument("Behind.domovia");
    doc->mainWindowController()->window()->makeKeyAndOrderFront(nullptr);
    auto front = fw::Window::create(fw::Rect(100, 100, 300, 200), fw::WindowStyleTitled | fw::WindowStyleClosable);
    front->makeKeyAndOrderFront(nullptr);
    ASSERT_EQ(fw::Application::sharedApplication()->keyWindow(), front.get());
    // Sent to the controller as the Close command, not to a window, so it has to work out from the
    // key window what to close. The script is still empty, so a question about the document behind
    // would also fail in the alert handler.
    controller.performSelector("performClose:", fw::Value());
    EXPECT_FALSE(front->isVisible()) << "the window in front stayed";
    EXPECT_TRUE(asked.empty()) << "the document behind was asked to close";
    EXPECT_TRUE(isOpen(doc.get()));
    // With the document's own window in front, Close asks about it.
    doc->mainWindowController()->window()->makeKeyAndOrderFront(nullptr);
    answers = {Answer::Escape};
    controller.performSelector("performClose:", fw::Value());
    EXPECT_EQ(asked.size(), 1u);
    runUntilAnswered();
    EXPECT_TRUE(isOpen(doc.get()));
}

TEST_F(UnsavedChanges, TheQuestionSitsOnTheWindowNamesTheDocumentAndKeepsTheWindowUntilAnswered)
{
    fw::Ref<MyDocument> doc = editedDocument("Cottage.domovia");
    fw::Window* window = doc->mainWindowController()->window();
    answers = {Answer::Escape};
    window->performClose(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    // Refers into the asked vector, where a further alert could move the entries, so it is read
    // before anything else is tried.
    const Question& q = asked[0];
    EXPECT_EQ(q.message, QString::fromUtf8("Do you want to save the changes you made in the document \u201cCottage\u201d?"));
    EXPECT_EQ(q.informative, "Your changes will be lost if you don't save them.");
    EXPECT_EQ(q.buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
    EXPECT_EQ(q.document, doc.get());
    EXPECT_TRUE(q.onItsWindow) << "window-modal";
    // Asked again while the question is up, or told to quit: nothing more, and no quit.
    window->performClose(nullptr);
    controller.performSelector("performClose:", fw::Value());
    // -1 stands for "not called yet". The 0 expected below shows that the quit was refused at
    // once, while the first question still waits for its Escape.
    int quit = -1;
    controller.reviewUnsavedDocumentsBeforeQuitting([&](bool q) { quit = q; });
    EXPECT_EQ(quit, 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(isOpen(doc.get()));
    runUntilAnswered();
    EXPECT_EQ(window->attachedSheet(), nullptr);
}

TEST_F(UnsavedChanges, EachAnswerClosesSavesOrKeepsTheDocument)
{
    struct Case {
        const char* name;
        const char* savedAs;  // null: untitled
        std::vector<Answer> answers;
        const char* savePanelChooses;  // where an untitled document goes; null: the panel is cancelled
        bool byCloseButton;  // else the Close command (Ctrl+W)
        bool closes;
        const char* writes;  // the package that then holds the edit
    };
    // The last row, for example: Return picks Save, the document has no path so the panel appears,
    // and the null path makes the fixture cancel it. The document must then stay open and edited,
    // with nothing written.
    const Case cases[] = {
        {"Don't Save, untitled", nullptr, {Answer::CommandD}, nullptr, true, true, nullptr},
        {"Don't Save, titled", "Kept.domovia", {Answer::ClickThird}, nullptr, false, true, nullptr},
        {"Cancel, untitled", nullptr, {Answer::Escape}, nullptr, false, false, nullptr},
        {"Cancel, titled", "Stays.domovia", {Answer::Escape}, nullptr, true, false, nullptr},
        {"Save, titled", "Saved.domovia", {Answer::Return}, nullptr, true, true, "Saved.domovia"},
        {"Save, untitled, where chosen", nullptr, {Answer::Return}, "Chosen.domovia", false, true, "Chosen.domovia"},
        {"Save, untitled, panel cancelled", nullptr, {Answer::Return}, nullptr, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the second case's alert would be entry 1, past the end of its
        // one-answer script, and would be reported as unexpected.
        asked.clear();
        answered = 0;
        savePanels = 0;
        answers = c.answers;
        savePanelPath = c.savePanelChooses ? path(c.savePanelChooses) : QString();
        fw::Ref<MyDocument> doc = editedDocument(c.savedAs ? QString::fromLatin1(c.savedAs) : QString());
        // The plan, the temporary path and the package bytes are noted before closing, as the
        // state afterwards is compared with them.
        const std::vector<std::string> edited = planState(*doc);
        const QString temporary = doc->tmpBundlePath();
        const auto objects = [&](const char* package) { return fileBytes(path(package) + "/Contents/Objects"); };
        const QByteArray saved = c.savedAs ? objects(c.savedAs) : QByteArray();
        fw::Window* window = doc->mainWindowController()->window();
        if (c.byCloseButton) {
            window->performClose(nullptr);
        } else {
            // The command acts on the window in front, so this one must be made key first; the
            // close button addresses its window directly.
            window->makeKeyAndOrderFront(nullptr);
            controller.performSelector("performClose:", fw::Value());
        }
        runUntilAnswered();
        ASSERT_EQ(asked.size(), 1u);
        // A panel is due only for an untitled document answered with Save. In the untitled Don't
        // Save row the answer is CommandD, which makes the expected count 0.
        EXPECT_EQ(savePanels, !c.savedAs && c.answers[0] == Answer::Return ? 1 : 0);
        EXPECT_EQ(doc->isClosed(), c.closes);
        EXPECT_EQ(isOpen(doc.get()), !c.closes);
        if (!c.closes) {
            // The window and every edit stay.
            EXPECT_TRUE(doc->isDocumentEdited());
            EXPECT_EQ(planState(*doc), edited);
            EXPECT_EQ(window->attachedSheet(), nullptr);
            // Takes the surviving edited document out of the controller, so that it does not carry
            // over into the next case.
            controller.removeDocument(doc.get());
        }
        if (!temporary.isEmpty() && c.closes) {
            EXPECT_FALSE(QFileInfo::exists(temporary)) << "the untitled package goes with its document";
        }
        // Compares raw bytes, so even a rewrite that altered the stored objects in passing would
        // show up.
        if (c.savedAs && !c.writes) {
            EXPECT_EQ(objects(c.savedAs), saved) << "the package keeps the plan as it was saved";
        }
        if (c.writes) {
            // Loads the package anew, because the closed document's memory would prove nothing
            // about what reached the disk.
            fw::Ref<MyDocument> read = reopened(path(c.writes));
            EXPECT_EQ(planState(*read), edited);
            read->close();
        }
    }
}

TEST_F(UnsavedChanges, ASaveThatFailsKeepsTheDocumentOpenAndSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(path("Plans")));
    fw::Ref<MyDocument> doc = editedDocument("Plans/Lost.domovia");
    const std::vector<std::string> edited = planState(*doc);
    // Its folder has become a plain file: nothing can be written there.
    ASSERT_TRUE(QDir(path("Plans")).removeRecursively());
    QFile blocker(path("Plans"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answers = {Answer::Return, Answer::Return};  // Save, then OK on the error
    // Starts as true so that the false expected below can come only from the callback.
    bool closed = true;
    // Goes through the controller with a callback, which makes the outcome of the failed save
    // visible as a value and not just by the window staying.
    controller.closeDocumentAskingToSave(doc.get(), [&](bool c) { closed = c; });
    runUntilAnswered();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].document, nullptr) << "the error";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(isOpen(doc.get()));
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(planState(*doc), edited);
}

TEST_F(UnsavedChanges, QuittingAsksAboutEachEditedDocumentAndACancelKeepsEverything)
{
    struct Case {
        const char* name;
        std::vector<Answer> answers;  // the first to the question about both, when there is one
        bool quits;
        int documentQuestions;
        bool firstSaved;
    };
    // In the third row Return starts the review, Return saves the first document and Escape
    // cancels at the second. The quit is refused, yet the first document stays saved: a cancel
    // does not take back a save already made.
    const Case cases[] = {
        {"review: Don't Save, then Cancel", {Answer::Return, Answer::CommandD, Answer::Escape}, false, 2, false},
        {"review: Save, then Don't Save", {Answer::Return, Answer::Return, Answer::ClickThird}, true, 2, true},
        {"review: Save, then Cancel", {Answer::Return, Answer::Return, Answer::Escape}, false, 2, true},
        {"discard every change", {Answer::ClickThird}, true, 0, false},
        {"cancel before reviewing", {Answer::Escape}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        answered = 0;
        answers = c.answers;
        // One titled and one untitled document. Save is answered only for the titled one, so no
        // row needs the save panel.
        const fw::Ref<MyDocument> first = editedDocument("First.domovia");
        const fw::Ref<MyDocument> second = editedDocument();
        const std::vector<std::string> firstPlan = planState(*first), secondPlan = planState(*second);
        int quit = -1;
        controller.reviewUnsavedDocumentsBeforeQuitting([&](bool q) { quit = q; });
        runUntilAnswered();
        // -1 would mean that the callback never ran; it is checked first because the next
        // comparison would read -1 as a refused quit.
        ASSERT_NE(quit, -1) << "the review ended";
        EXPECT_EQ(quit == 1, c.quits);
        EXPECT_FALSE(controller.isReviewingUnsavedDocuments());
        ASSERT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(asked[0].document, nullptr);
        // The count is 2 although three documents are open: the bystander has no changes and is
        // left out.
        EXPECT_EQ(asked[0].message,
                  "You have 2 documents with unsaved changes. Do you want to review these changes before quitting?");
        EXPECT_EQ(asked[0].buttons, (QStringList{QString::fromUtf8("Review Changes\u2026"), "Cancel", "Discard Changes"}));
        // Entry 0 is the joint question, so document i is found at 1 + i, in the order the
        // documents were made. The discard and early cancel rows have no such entries and skip the
        // loop.
        for (int i = 0; i < c.documentQuestions; ++i) {
            EXPECT_EQ(asked[1 + i].document, i == 0 ? first.get() : second.get());
            EXPECT_TRUE(asked[1 + i].onItsWindow);
        }
        // Nothing closed: the quit closes them, a cancel keeps them with every edit.
        for (const auto& d : {first, second})
            EXPECT_TRUE(isOpen(d.get()));
        EXPECT_EQ(planState(*first), firstPlan);
        EXPECT_EQ(planState(*second), secondPlan);
        EXPECT_EQ(first->isDocumentEdited(), !c.firstSaved);
        // Holds even after Don't Save: during the review that answer is merely noted, and the
        // document keeps its changes.
        EXPECT_TRUE(second->isDocumentEdited());
        if (c.firstSaved) {
            fw::Ref<MyDocument> read = reopened(path("First.domovia"));
            EXPECT_EQ(planState(*read), firstPlan);
            read->close();
        }
        // Left in the controller, these two would still count as edited documents in the next case
        // and change the number in its question.
        controller.removeDocument(first.get());
        controller.removeDocument(second.get());
    }
}

TEST_F(UnsavedChanges, OneEditedDocumentIsAskedAboutDirectly)
{
    const fw::Ref<MyDocument> doc = editedDocument();
    answers = {Answer::Escape};
    int quit = -1;
    controller.reviewUnsavedDocumentsBeforeQuitting([&](bool q) { quit = q; });
    runUntilAnswered();
    ASSERT_EQ(asked.size(), 1u);
    // A document on the very first alert shows that the joint question was skipped.
    EXPECT_EQ(asked[0].document, doc.get());
    EXPECT_EQ(quit, 0);
    EXPECT_TRUE(isOpen(doc.get()));
    // Without edited documents the answer is at once.
    doc->updateChangeCount(MyDocument::ChangeCleared);
    // The callback runs inside this call, so quit is already 1 on the next line without the loop
    // being run.
    controller.reviewUnsavedDocumentsBeforeQuitting([&](bool q) { quit = q; });
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(UnsavedChanges, AQuitTheUserCancelsLeavesTheProgramRunning)
{
    const fw::Ref<MyDocument> doc = editedDocument();
    auto app = fw::make<MyApplication>();
    answers = {Answer::Escape};
    app->terminate(0);
    // terminate returns while the question is still up, with the flag already raised. Cancelling
    // has to lower it again, which is checked once the answer is in.
    EXPECT_TRUE(app->myAppIsTerminating());
    ASSERT_EQ(asked.size(), 1u);
    // Quit again while the question is up: no second question.
    app->terminate(0);
    EXPECT_EQ(asked.size(), 1u);
    runUntilAnswered();
    EXPECT_FALSE(app->myAppIsTerminating());
    EXPECT_TRUE(isOpen(doc.get()));
    EXPECT_TRUE(doc->isDocumentEdited());
}
