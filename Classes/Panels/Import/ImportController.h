#pragma once
// The import panel: the chosen model in a 3D preview of its own, with its name, its size along
// the three world axes (in the length unit or in percent, proportionally or per axis), turns in
// 90° steps and mirrors about each axis, its polygon count and warnings. OK imports it (after
// asking when a warning is critical) and records one undo step in the document; Cancel throws
// the model and its temporary materials away. The panel changes nothing in the document itself.

#include "Classes/3D/View/GLPanelController.h"
#include "Classes/Base/PreferenceListeners.h"
#include "Classes/GUIUtilities/MetricsLabel.h"
#include "Classes/Panels/Import/ImportOptions.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/TextField.h"

#include <memory>

class IMaterialDocument;
class ImportSelection;
class LibData;
class ObjectNode;
class AlertTextFieldImportScale;

// The model file and the folder its textures may be taken from (the model's own path when it
// names none), from the open and confirm panels.
struct ImportPanelContext {
    QString modelPath;
    QString folderPath;
    bool offered = true;  // false: a kind the open panel does not import, shown with the reason
};

// What is told after an import: the library and the material gallery show the "Import" category,
// the imported-texture menu is rebuilt.
class IImportResultDisplay {
public:
    virtual ~IImportResultDisplay() = default;
    virtual void showImportedModel(IMaterialDocument* document, LibData* libData) = 0;
    static IImportResultDisplay& absent();
};

class ImportController : public GLPanelController, public IMetricsUnitsListener,
                         public IPreferenceListener<ImportScaleModePreference> {
    FW_OBJECT(ImportController, GLPanelController)
public:
    ImportController();
    ~ImportController() override;
    ImportController* initWithDocument_context(IGLPanelDocument* document, IMaterialDocument* materials,
                                               const ImportPanelContext& context);

    // Run when the panel ends (confirmed or cancelled), after it has been taken down.
    void setDidClose(std::function<void(ImportController*)> didClose) { _didClose = std::move(didClose); }

    const ImportOptions& options() const { return _options; }
    const ImportSelection* selection() const { return _selection.get(); }
    bool hasModel() const;
    QString nameFieldText() const;
    // The texts of the readouts and the warnings, as the panel shows them.
    QString sizeSummaryString() const;
    QString polyCountString() const;
    QStringList warningTexts() const;
    // Why the model cannot be imported (OK is disabled), empty when it can.
    QString unimportableReason() const;
    QString currentCriticalWarning() const;
    fw::TextField* sizeField(int worldAxis) const;
    LibData* importedLibData() const { return _imported; }

    // The panel's actions.
    void rotate(int axis, float degrees);
    void toggleMirror(int axis);
    void toggleScaleProportional();
    void setScaleMode(int mode);
    void typedSize(int worldAxis, double value);
    void importConfirm();

protected:
    const fw::Class* doGetSceneClass() override;
    fw::Ref<GLPanelGLView> doCreateGLView(const fw::Rect& frame, FocusNavController* navController, GLText* glText) override;
    fw::Ref<GLPanelGLViewSelectionManager> doCreateGLViewSelectionManager() override;
    void doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor) override;
    void doDeconstructObjects3D(GLPanelScene* scene) override;
    void doUpdateScreen_Vertices(GLPanelScene*, AccessorDoc&, bool) override {}
    void doUpdateScreen_Materials(GLPanelScene*, AccessorDoc&) override {}

    fw::Size doGetContainerSize() override { return fw::Size(880, 520); }
    fw::Size doGetMinWindowSize() override { return fw::Size(820, 480); }
    bool doGetApplyButtonIsHidden() override { return true; }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override { return {}; }
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doEmbeddDidFinish() override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    // The scale mode and the length unit, changed elsewhere while the panel is open.
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void preferenceDidChange(ImportScaleModePreference) override;
    void metricsUnitsDidChange(const QString& key) override;
    void _followScaleModeAndUnit(bool unitChanged);
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool, fw::Object*, AccessorServices*) override {}
    void _cleanUpEditingData(AccessorServices* accessor) override;

private:
    void optionsDidChange();
    void applyOptionsToPreview();
    double textFieldScale() const;
    void closeSelection();
    bool _observing = false;

    IMaterialDocument* _materials = nullptr;  // not retained
    ImportPanelContext _context;
    ImportOptions _options;
    int _scaleMode = ImportScaleInUnit;
    std::unique_ptr<ImportSelection> _selection;
    ObjectNode* _rootContainer = nullptr;  // in the preview scene while shown
    LibData* _imported = nullptr;
    std::function<void(ImportController*)> _didClose;

    fw::Ref<fw::View> _previewContainer;
    fw::Ref<fw::TextField> _nameField;
    fw::Ref<AlertTextFieldImportScale> _sizeFields[3];
    fw::Ref<fw::TextField> _unitLabels[3];
    fw::Ref<fw::PopUpButton> _scaleModePopUp;
    fw::Ref<fw::Button> _proportionalBox;
    fw::Ref<fw::TextField> _turnLabels[3];
    fw::Ref<fw::Button> _mirrorBoxes[3];
    fw::Ref<fw::TextField> _summaryLabel;
    fw::Ref<fw::TextField> _polyCountLabel;
    fw::Ref<fw::TextField> _warningsLabel;
};
