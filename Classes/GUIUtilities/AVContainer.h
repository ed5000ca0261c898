#pragma once
// The holder of a view's overlay controls, by unique, in drawing order. Made when the owner view's document
// has loaded and ended with documentWillClose.

#include "Classes/GUIUtilities/AVControl.h"

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <vector>

class IAVTechnique;
class DocumentHandle;
namespace fw {
class View;
}

class AVContainer : public fw::Object {
    FW_OBJECT(AVContainer, fw::Object)
public:
    AVContainer() = default;
    ~AVContainer() override;
    AVContainer* init();  // not to be used: logs and answers the object
    AVContainer* initWithOwnerView(fw::View* ownerView, DocumentHandle* document);
    // Ends the container's use with its document.
    virtual void documentWillClose();

    fw::View* ownerView() const { return _ownerView; }
    DocumentHandle* document() const { return _document; }

    // The owner view's technique: the graphics view's, else the one set here.
    IAVTechnique* technique() const;
    void setTechnique(IAVTechnique* technique) { _technique = technique; }

    AVControl* makeControl(int designType, const QString& unique);
    bool hasControlForUnique(const QString& unique) const { return _controlsForUniques.contains(unique); }
    AVControl* controlForUnique(const QString& unique) const;
    void removeControl(const QString& unique);
    const std::vector<fw::Ref<AVControl>>& controls() const { return _controls; }
    // Every control in order, later ones over earlier ones.
    void drawInRect(const fw::Rect& rect);
    void flushControls();

protected:
    fw::View* _ownerView = nullptr;  // not retained
    DocumentHandle* _document = nullptr;  // not retained; nil after documentWillClose
    IAVTechnique* _technique = nullptr;  // not owned
    std::vector<fw::Ref<AVControl>> _controls;
    QHash<QString, AVControl*> _controlsForUniques;
};
