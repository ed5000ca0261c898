#pragma once
// The field list: the field editors of the selected objects stacked downwards in the order the
// primary object gives its properties. Rebuilt from scratch when the selection or the shape of the
// primary object's descriptions changes; with several objects selected a key shows only when every
// object has it with a matching description and its editor may edit them together.

#include "Classes/3D/View/GLPanelController.h"
#include "Classes/Inspector/FieBase.h"

#include "Platform/Core/Array.h"
#include "Platform/UI/View.h"

#include <functional>

class GraphicsInspectorView : public fw::View, public IFieView, public IGraphicsInspectorView {
    FW_OBJECT(GraphicsInspectorView, fw::View)
public:
    ~GraphicsInspectorView() override;
    bool isFlipped() const override { return true; }

    void setSelection(const fw::Array* items);
    // The panels' editing stubs as the selection (IGraphicsInspectorView).
    void setSelection(const std::vector<fw::Ref<EditingStub>>& stubs) override;
    void rebuildFieldEditors(AccessorDoc& accessor) override { rebuildFieldEditors(&accessor); }
    void flushSelection() override { _selection.clear(); }
    const std::vector<fw::Ref<fw::Object>>& selection() const { return _selection; }
    void setMouseOverListener(IFieMouseOverListener* listener, AccessorDoc* accessor);

    std::vector<fw::Ref<FieBase>> fieldEditors() override { return _fieldEditors; }
    virtual void rebuildFieldEditors(AccessorDoc* accessor);
    void removeAllFieldEditors() override;
    void reorderFieldEditors();
    void resetInspectorHeight() override;
    // Shows the model's values again in every editor.
    void refreshFieldEditors();
    // A value still being typed into a field of the list arrives now, as if Return were pressed:
    // before the document is written or closed, a typed value is no longer only on the screen.
    // Whether a field was being typed into.
    bool endTyping();
    int rebuildCount() const { return _rebuildCount; }

    virtual bool shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* uiProperties,
                                                  const std::vector<fw::Dictionary*>& otherUIProperties);

    // The primary object's descriptions sorted by "order", with adjacent topics collapsed.
    static std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> sortedUIProperties(fw::Dictionary* uiProperties);
    static bool isEqualToUIProperties(const fw::Dictionary& receiver, const fw::Dictionary& other);

protected:
    std::vector<fw::Ref<fw::Object>> _selection;
    std::vector<fw::Ref<FieBase>> _fieldEditors;
    std::vector<fw::Ref<FieBase>> _retiredEditors;
    IFieMouseOverListener* _mouseOverListener = nullptr;  // not retained
    int _rebuildCount = 0;
};

// The multi-selection rules and the class rule of editing several objects together.
class MSSupportUtils {
public:
    static bool shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* uiProperties,
                                                 const std::vector<fw::Dictionary*>& otherUIProperties);
    static bool groupOfUserInterfacePropertiesCanBeEditedTogether(const std::vector<fw::Dictionary*>& group,
                                                                  const QString& abbreviation);
};

class TabSupport {
public:
    // Chains the keyboard focus through the editors' controls.
    static void connectEditorsInFieldsView(IFieView* view);
};

// The list with the multi-selection rules, its background messages, the topics' separator lines,
// the tab chain and scrolling to the top after a rebuild.
class MSSupportFieldsView : public GraphicsInspectorView {
    FW_OBJECT(MSSupportFieldsView, GraphicsInspectorView)
public:
    using GraphicsInspectorView::rebuildFieldEditors;
    void rebuildFieldEditors(AccessorDoc* accessor) override;
    bool shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* uiProperties,
                                          const std::vector<fw::Dictionary*>& otherUIProperties) override;
    void drawRect(const fw::Rect& dirty) override;
    // The message the list shows while it has no editor.
    virtual QString backgroundMessage();
    static void drawMessage(const QString& text, const fw::Rect& bounds, bool warning);
};

// The inspector panel's list: its messages follow the document's selection.
class InspectorFieldsView : public MSSupportFieldsView {
    FW_OBJECT(InspectorFieldsView, MSSupportFieldsView)
public:
    // Whether a standard light of the 3D view is the selection.
    void setStandardLightIsSelected(std::function<bool()> test) { _standardLightIsSelected = std::move(test); }
    QString backgroundMessage() override;

private:
    std::function<bool()> _standardLightIsSelected;
};
