#pragma once
// The holder of a view's overlay controls. Made when the owner view's document has loaded and
// ended with documentWillClose. Only the container's life is built: no control is made yet.

#include "Platform/Core/Object.h"

class MyDocument;
namespace fw {
class View;
}

class AVContainer : public fw::Object {
    FW_OBJECT(AVContainer, fw::Object)
public:
    AVContainer() = default;
    ~AVContainer() override;
    AVContainer* init();  // not to be used: logs and answers the object
    AVContainer* initWithOwnerView(fw::View* ownerView, MyDocument* document);
    // Ends the container's use with its document.
    virtual void documentWillClose();

    fw::View* ownerView() const { return _ownerView; }
    MyDocument* document() const { return _document; }

protected:
    fw::View* _ownerView = nullptr;  // not retained
    MyDocument* _document = nullptr;  // not retained; nil after documentWillClose
};
