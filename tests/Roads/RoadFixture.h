#pragma once
// A road: the program started as Classes/main.cpp starts it (the application object, the special
// paths, the shared GL context, the document controller with its dialogs, the launch), then driven
// by a person's input from a thread of the road's own while the main thread runs the program's
// event loop. Between roads every document closes unsaved, the windows go and the settings start
// from their factory values again, so roads run alone or one after another in one process.
//
//   TEST_F(RoadSomething, WhatThePersonDoes)
//   {
//       drive([&](RoadDriver& d) {
//           ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
//           d.clickAt(d.screenRect(blankDocumentButton()).center());
//           ...
//       });
//   }
//
// Program objects (MyDocument*, fw::Window*) are handles on the road's thread: read them inside
// d.onMain(...) or through the helpers here, which do.

#include "RoadDriver.h"

#include "Platform/Core/Object.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

class MyApplication;
class MyDocument;
class MyDocumentController;

class RoadTest : public ::testing::Test {
public:
    RoadTest();
    ~RoadTest() override;
    // The launch with the documents named on the command line; drive() launches without any when
    // the road did not.
    void launch(const QStringList& paths = {});
    // A new start of the program after the last one ended (or was left running): as teardown
    // leaves it, then launch(paths); the settings stay as the last run left them. Main thread,
    // between drives.
    void relaunch(const QStringList& paths = {});
    // Runs the road on its own thread; returns when it ended (modal dialogs it left open are
    // cancelled first, so the program is back in its main loop).
    void drive(const std::function<void(RoadDriver&)>& road);

    // Whether the program ended as the running program does (Quit, the last window closed):
    // MyApplication::terminate ran and, as after main's event loop, applicationWillTerminate.
    bool programEnded() const { return _ended.load(); }

    // --- the program's objects, read on the main thread (any thread may ask) ----------------------
    MyDocumentController* controller() const { return _controller.get(); }
    int documentCount();
    // The document at i in the controller's order (null when there is none): a handle.
    MyDocument* document(int i = 0);
    QPointer<QWidget> documentWindow(MyDocument* document);
    QPointer<QWidget> welcomeWindow();
    QPointer<QWidget> blankDocumentButton();
    QString documentDisplayName(MyDocument* document);
    bool documentEdited(MyDocument* document);

    // --- what many roads begin with ----------------------------------------------------------------
    // The welcome window's Blank Document clicked (its newsletter question declined first); the new document once its window is on the screen (null when it did not come).
    MyDocument* openBlankDocument(RoadDriver& d);
    // The welcome window's newsletter question cancelled when it is up (it asks the fifth time the
    // window shows).
    void declineNewsletter(RoadDriver& d);

protected:
    // The harness's own checks run without the program.
    virtual bool launchesProgram() const { return true; }
    void SetUp() override;
    void TearDown() override;

private:
    void _noteTermination();
    bool _unwindModals();
    void _closeEverything();

    RoadDriver _driver;
    fw::Ref<MyDocumentController> _controller;
    MyApplication* _application = nullptr;
    std::atomic<bool> _ended{false};
    bool _launched = false;
    bool _connected = false;
};
