#pragma once
// The application object: every key-up event first goes to all open documents (through the document
// controller); a termination request is remembered and goes ahead once the documents with unsaved
// changes were answered for.

#include "Platform/UI/Application.h"
#include "Platform/UI/Menu.h"

class MyApplication : public fw::Application {
    FW_OBJECT(MyApplication, fw::Application)
public:
    void finishLaunching() { _myAppIsTerminating = false; }
    void sendEvent(fw::Event* event) override;
    void terminate(int code = 0) override;
    bool myAppIsTerminating() const { return _myAppIsTerminating; }

private:
    bool _myAppIsTerminating = false;
};
