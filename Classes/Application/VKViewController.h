#pragma once
// A view controller that embeds into a root view given to it instead of a container of the set.

#include "Classes/Application/ViewController.h"

class VKViewController : public ViewController {
    FW_OBJECT(VKViewController, ViewController)
public:
    void setRootView(fw::View* rootView) { _rootView = fw::Ref<fw::View>(rootView); }
    fw::View* doGetOuterContainer(IContainerSet*) override { return _rootView.get(); }

private:
    fw::Ref<fw::View> _rootView;
};
