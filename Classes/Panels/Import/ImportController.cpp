/*
 * Runs the import panel: it loads a model, shows it in a preview, lets the user size, turn and
 * mirror it, and hands it to ImportOperation. Controls reach the panel by selector name; a handler
 * changes _options, then applyOptionsToPreview moves the preview where needed and optionsDidChange
 * rewrites the fields, labels and button from that state. hasModel decides whether there is
 * anything to import. importConfirm takes the preview out of the scene before it imports inside a
 * transaction, and closeSelection lets the loaded model go at the end.
 */
#include "Classes/Panels/Import/ImportController.h"

#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Panels/Import/ImportOperation.h"
#include "Classes/Panels/Import/ImportScaleField.h"
#include "Classes/Panels/Import/ImportSelection.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/AccessorServices.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Alert.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
// One key for three places: read at init, written by setScaleMode, and read again when the
// preference changes.
const QString kScaleModeKey = ImportScaleModePreference::key();

QString importLocalized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key)); }

// The cast is unchecked. It holds because these actions are registered only on ImportController's
// own class.
ImportController* panelOf(fw::Object* o) { return static_cast<ImportController*>(o); }

// The axis and direction are template arguments because an action receives only the object and its
// arguments. Axis is 1, 2 or 3 for X, Y or Z, so rotateAction<2, -1> turns by -90 degrees about Y.
template <int Axis, int Sign>
fw::Value rotateAction(fw::Object* o, const fw::Arguments&)
{
    panelOf(o)->rotate(Axis, Sign * 90.0f);
    return {};
}

template <int Axis>
fw::Value mirrorAction(fw::Object* o, const fw::Arguments&)
{
    panelOf(o)->toggleMirror(Axis);
    return {};
}

// These names must match the selector strings given to the controls in doAlignCustomElementsInBox
// and doEmbeddDidFinish; the compiler does not compare them.
void setupImportController(fw::Class& c)
{
    c.addMethod("doRotateXPlus:", rotateAction<1, 1>);
    c.addMethod("doRotateXMinus:", rotateAction<1, -1>);
    c.addMethod("doRotateYPlus:", rotateAction<2, 1>);
    c.addMethod("doRotateYMinus:", rotateAction<2, -1>);
    c.addMethod("doRotateZPlus:", rotateAction<3, 1>);
    c.addMethod("doRotateZMinus:", rotateAction<3, -1>);
    c.addMethod("toggleMirrorX:", mirrorAction<1>);
    c.addMethod("toggleMirrorY:", mirrorAction<2>);
    c.addMethod("toggleMirrorZ:", mirrorAction<3>);
    c.addMethod("toggleScaleProportional:", [](fw::Object* o, const fw::Arguments&) {
        panelOf(o)->toggleScaleProportional();
        return fw::Value();
    });
    // The index of the chosen item is the scale mode itself, so the order of the menu's items has
    // to follow the values of the mode constants.
    c.addMethod("scaleModeChanged:", [](fw::Object* o, const fw::Arguments& args) {
        auto* popUp = args.empty() ? nullptr : dynamic_cast<fw::PopUpButton*>(args.at(0).toObject());
        if (popUp)
            panelOf(o)->setScaleMode(int(popUp->indexOfSelectedItem()));
        return fw::Value();
    });
    c.addMethod("sizeFieldChanged:", [](fw::Object* o, const fw::Arguments& args) {
        auto* field = args.empty() ? nullptr : dynamic_cast<fw::TextField*>(args.at(0).toObject());
        // The sender is recognised by its pointer among the three size fields; a null or foreign
        // sender changes nothing.
        for (int axis = 1; field && axis <= 3; ++axis)
            if (panelOf(o)->sizeField(axis) == field)
                panelOf(o)->typedSize(axis, field->doubleValue());
        return fw::Value();
    });
    c.addMethod("importConfirm:", [](fw::Object* o, const fw::Arguments&) {
        panelOf(o)->importConfirm();
        return fw::Value();
    });
}

// A display that shows nothing and only logs the call; absent() hands out one shared instance of
// it.
class AbsentImportResultDisplay : public IImportResultDisplay {
public:
    void showImportedModel(IMaterialDocument*, LibData*) override { fw::logMissing("-[LibraryController selectCategoryWithName:]"); }
};

fw::Ref<fw::TextField> label(const QString& text, const fw::Rect& frame)
{
    return fw::TextField::labelWithString(text, frame);
}

fw::Ref<fw::Button> button(const QString& title, const fw::Rect& frame, fw::Object* target, const char* action,
                           fw::ButtonType type = fw::ButtonType::MomentaryLight)
{
    fw::Ref<fw::Button> b = fw::Button::buttonWithTitle(title, frame, type);
    b->setTarget(target);
    b->setAction(fw::Selector(action));
    return b;
}
}  // namespace

FW_DEFINE_CLASS_WITH(ImportController, GLPanelController, fw::NotArchivable, setupImportController)
FW_SEAM_NAME(IImportResultDisplay);

IImportResultDisplay& IImportResultDisplay::absent()
{
    static AbsentImportResultDisplay display;
    return display;
}

ImportController::ImportController() = default;

ImportController::~ImportController()
{
    // closeSelection resets _selection, so the Close below runs only for a panel destroyed with
    // its selection still held.
    MetricsUnits::removeListener(this);
    if (_selection)
        _selection->Close(_materials);
}

ImportController* ImportController::initWithDocument_context(IGLPanelDocument* document, IMaterialDocument* materials,
                                                             const ImportPanelContext& context)
{
    if (!GLPanelController::initWithDocument(document))
        return nullptr;
    _materials = materials;
    _context = context;
    const qint64 mode = fw::UserDefaults::standardUserDefaults().integerForKey(kScaleModeKey);
    // Any stored number other than the percent mode counts as the unit mode, so _scaleMode holds
    // one of two values and can serve as a menu index.
    _scaleMode = mode == ImportScaleInPercent ? ImportScaleInPercent : ImportScaleInUnit;
    return this;
}

// True only while the preview's container exists too. After doDeconstructObjects3D it is false
// even though the selection is still loaded, so code that needs the answer has to ask before that
// call.
bool ImportController::hasModel() const
{
    return _context.offered && _selection && _selection->root() && _rootContainer && _selection->measures.polygonCount > 0;
}

// The tests run from the general to the particular, and the first that fits gives the text. A load
// error comes before the tests of the root, so the reader's own message is preferred to the plain
// "not read" text. The last text is reached with a root present, for example when the model has no
// polygons.
QString ImportController::unimportableReason() const
{
    if (hasModel())
        return {};
    if (!_context.offered)
        return importLocalized("STR_IMPORT_KIND_NOT_OFFERED");
    ModelResource* resource = _selection ? _selection->resource() : nullptr;
    if (!resource)
        return importLocalized("STR_IMPORT_KIND_NOT_OFFERED");
    if (!resource->loadError.isEmpty())
        return fw::format(importLocalized("STR_IMPORT_READ_ERROR"), resource->loadError);
    if (!_selection->root() && resource->loadFoundNoDocument)
        return importLocalized(dynamic_cast<ModelResource_Collada*>(resource) ? "STR_IMPORT_NOT_COLLADA" : "STR_IMPORT_NOT_READ");
    if (!_selection->root())
        return importLocalized("STR_IMPORT_NOT_READ");
    return importLocalized("STR_IMPORT_NO_GEOMETRY");
}

QString ImportController::nameFieldText() const { return _nameField ? _nameField->stringValue() : QString(); }

// Axes count from 1 as in the actions, while the array counts from 0; any other axis gives null.
fw::TextField* ImportController::sizeField(int axis) const
{
    return axis >= 1 && axis <= 3 ? _sizeFields[axis - 1].get() : nullptr;
}

double ImportController::textFieldScale() const
{
    const float scale = Metrics::shared()->textFieldScale();
    // A scale of 0 or less is replaced, so the size conversions in optionsDidChange and typedSize
    // do not get a zero or negative factor.
    return scale > 0 ? scale : 1.0;
}

const fw::Class* ImportController::doGetSceneClass() { return &GLPanelScene::staticClass(); }

fw::Ref<GLPanelGLView> ImportController::doCreateGLView(const fw::Rect& frame, FocusNavController* nav, GLText* glText)
{
    auto view = fw::make<GLPanelGLView>();
    view->initWithFrame_navController_glText(frame, nav, glText);
    return view;
}

fw::Ref<GLPanelGLViewSelectionManager> ImportController::doCreateGLViewSelectionManager()
{
    auto m = fw::make<GLPanelGLViewSelectionManager>();
    return fw::Ref<GLPanelGLViewSelectionManager>(m->initForPanel());
}

void ImportController::doAlignCustomElementsInBox(const fw::Rect& box, float)
{
    fw::View* c = container();
    // Rows are placed from the top down with y falling. For a box whose top is 500, the name
    // stands at 476, the size heading at 436 and the size fields' labels at 406, 376 and 346.
    const double x = box.origin.x, top = box.maxY();
    const double column = 370;
    double y = top - 24;
    c->addSubview(label(importLocalized("STR_IMPORT_NAME_LABEL"), fw::Rect(x, y, 80, 20)));
    _nameField = fw::TextField::textField(fw::Rect(x + 84, y - 2, column - 84, 24));
    c->addSubview(_nameField);

    y -= 40;
    c->addSubview(label(importLocalized("STR_IMPORT_SIZE_LABEL"), fw::Rect(x, y, 120, 20)));
    _scaleModePopUp = fw::PopUpButton::popUpButton(fw::Rect(x + 200, y - 2, 90, 24));
    // The unit comes first and percent second: _scaleMode selects by index, and
    // _followScaleModeAndUnit replaces item 0 when the unit changes.
    _scaleModePopUp->addItemWithTitle(Metrics::shared()->textFieldAbbreviation());
    _scaleModePopUp->addItemWithTitle(QStringLiteral("%"));
    _scaleModePopUp->selectItemAtIndex(_scaleMode);
    _scaleModePopUp->setTarget(this);
    _scaleModePopUp->setAction(fw::Selector("scaleModeChanged:"));
    c->addSubview(_scaleModePopUp);
    // The order is that of axes 1, 2 and 3, so height is the second field. sizeFieldChanged and
    // optionsDidChange count on it.
    const char* sizeKeys[3] = {"STR_IMPORT_WIDTH", "STR_IMPORT_HEIGHT", "STR_IMPORT_DEPTH"};
    for (int i = 0; i < 3; ++i) {
        y -= 30;
        c->addSubview(label(importLocalized(sizeKeys[i]), fw::Rect(x + 10, y, 90, 20)));
        _sizeFields[i] = AlertTextFieldImportScale::importScaleField(fw::Rect(x + 104, y - 2, 100, 24));
        _sizeFields[i]->setTarget(this);
        _sizeFields[i]->setAction(fw::Selector("sizeFieldChanged:"));
        c->addSubview(_sizeFields[i]);
        _unitLabels[i] = label(QString(), fw::Rect(x + 210, y, 40, 20));
        c->addSubview(_unitLabels[i]);
    }
    _proportionalBox = button(importLocalized("STR_IMPORT_CHAIN_CONTROL_EXPLANATION"), fw::Rect(x + 10, y - 30, column - 10, 22), this,
                              "toggleScaleProportional:", fw::ButtonType::Switch);
    c->addSubview(_proportionalBox);
    fw::Control::chainKeyViews({_nameField.get(), _sizeFields[0].get(), _sizeFields[1].get(), _sizeFields[2].get()});

    y -= 74;
    const char* axisNames[3] = {"X", "Y", "Z"};
    const char* plus[3] = {"doRotateXPlus:", "doRotateYPlus:", "doRotateZPlus:"};
    const char* minus[3] = {"doRotateXMinus:", "doRotateYMinus:", "doRotateZMinus:"};
    const char* mirrors[3] = {"toggleMirrorX:", "toggleMirrorY:", "toggleMirrorZ:"};
    c->addSubview(label(importLocalized("STR_IMPORT_TURN_LABEL"), fw::Rect(x, y, 160, 20)));
    c->addSubview(label(importLocalized("STR_IMPORT_MIRROR_LABEL"), fw::Rect(x + 250, y, 120, 20)));
    for (int i = 0; i < 3; ++i) {
        y -= 30;
        c->addSubview(label(QString::fromLatin1(axisNames[i]), fw::Rect(x + 10, y, 20, 20)));
        c->addSubview(button(QStringLiteral("−90°"), fw::Rect(x + 34, y - 4, 64, 28), this, minus[i]));
        _turnLabels[i] = label(QString(), fw::Rect(x + 104, y, 50, 20));
        c->addSubview(_turnLabels[i]);
        c->addSubview(button(QStringLiteral("+90°"), fw::Rect(x + 158, y - 4, 64, 28), this, plus[i]));
        _mirrorBoxes[i] = button(QString::fromLatin1(axisNames[i]), fw::Rect(x + 260, y, 60, 22), this, mirrors[i],
                                 fw::ButtonType::Switch);
        c->addSubview(_mirrorBoxes[i]);
    }
    y -= 40;
    _summaryLabel = label(QString(), fw::Rect(x, y, column, 20));
    c->addSubview(_summaryLabel);
    _polyCountLabel = label(QString(), fw::Rect(x, y - 22, column, 20));
    c->addSubview(_polyCountLabel);
    // The warnings get what is left between the polygon count and the bottom of the box. With the
    // top at 500, y is 142 here, so the label reaches from the box's bottom up to 112.
    _warningsLabel = label(QString(), fw::Rect(x, box.origin.y, column, y - 30 - box.origin.y));
    _warningsLabel->setTextColor(fw::Color(0.7, 0.1, 0.0, 1.0));
    c->addSubview(_warningsLabel);

    // The preview takes the width beside the 370 wide column and a gap of 16: a box 900 wide
    // leaves it 514.
    _previewContainer = fw::View::create<fw::View>(
        fw::Rect(x + column + 16, box.origin.y, box.size.width - column - 16, box.size.height));
    _previewContainer->setAutoresizingMask(18);
    c->addSubview(_previewContainer);
    setGLViewContainer(_previewContainer.get());
}

void ImportController::doConstructObjects3D(GLPanelScene* scene, AccessorDoc&)
{
    DocumentHandle* doc = _materials ? _materials->templateDocument() : nullptr;
    // The file is loaded once. If the scene is built again, the held selection is used and only
    // the container is made anew.
    if (!_selection && _context.offered)
        _selection = ImportSelection::Load(_context.modelPath, _materials);
    if (_selection && _selection->root() && _selection->resource()) {
        const UpdateSceneObjectParams params(1, doc, true, nullptr);
        _rootContainer = _selection->resource()->UpdateSceneObject(&params);
    }
    if (_rootContainer && scene && scene->sceneNode()) {
        // The transform is set before the container is inserted, so the model enters the scene
        // already fitted and turned.
        applyOptionsToPreview();
        scene->sceneNode()->InsertSubNode(scene->sceneNode(), _rootContainer);
    }
    if (_nameField)
        _nameField->setStringValue(hasModel() ? QFileInfo(_context.modelPath).completeBaseName() : QString());
    optionsDidChange();
}

void ImportController::doDeconstructObjects3D(GLPanelScene* scene)
{
    if (_rootContainer && scene && scene->sceneNode())
        scene->sceneNode()->DeleteNode(_rootContainer);
    // Clearing the pointer makes a second call do nothing. importConfirm and closeSelection both
    // call this, so that can happen in one run of the panel.
    _rootContainer = nullptr;
}

void ImportController::doEmbeddDidFinish()
{
    // The base goes first, so the target and action set below are the ones that stay on the
    // button.
    GLPanelController::doEmbeddDidFinish();
    // OK imports first; the base's confirm then closes the panel.
    if (defaultButton()) {
        defaultButton()->setTarget(this);
        defaultButton()->setAction(fw::Selector("importConfirm:"));
        defaultButton()->setEnabled(hasModel());
    }
}

void ImportController::applyOptionsToPreview()
{
    if (!_rootContainer || !_selection)
        return;
    bool flipFaces = false;
    const ImportMatrix t = ImportMath::PreviewMatrix(_options, &flipFaces);
    // Shown at a size the preview's camera frames whatever the model's units, centred.
    const AABB& box = _selection->measures.originalAABB;
    const Vertex3f extent = box.IsEmpty() ? Vertex3f{1, 1, 1} : box.Max() - box.Min();
    // The small floor keeps the division below from dividing by zero when the box is a single
    // point.
    const float largest = std::max({extent.x, extent.y, extent.z, 1e-6f});
    // The largest side of the original box becomes 120: 200 x 100 x 50 gives a fit of 0.6 and
    // sides of 120, 60 and 30 before the options' own transform. The fit does not follow the
    // options, so a scale in that transform stays visible.
    const float fit = 120.0f / largest;
    const Vertex3f centre = box.IsEmpty() ? Vertex3f{} : (box.Min() + box.Max()) * 0.5f;
    // The first three entries of each row of t become one axis of the preview transform, with the
    // fit multiplied in.
    pilTransform3D<float> m;
    m.xAxis = Vertex3f{t[0][0], t[0][1], t[0][2]} * fit;
    m.yAxis = Vertex3f{t[1][0], t[1][1], t[1][2]} * fit;
    m.zAxis = Vertex3f{t[2][0], t[2][1], t[2][2]} * fit;
    // Centred over the origin, standing on the preview's ground: its lowest corner at height 0.
    m.translation = Vertex3f{} - m.TransformVector(centre);
    if (!box.IsEmpty()) {
        float lowest = 0;
        // Turns and mirrors can put any corner lowest, so all eight are tried. The bits of the
        // number choose the side: corner 5 has bits 1 and 4 set and takes the greatest x, the
        // least y and the greatest z. If the lowest comes out at -30, the model is raised by 30.
        for (int corner = 0; corner < 8; ++corner) {
            const Vertex3f p{corner & 1 ? box.Max().x : box.Min().x, corner & 2 ? box.Max().y : box.Min().y,
                             corner & 4 ? box.Max().z : box.Min().z};
            const float y = m.TransformVector(p - centre).y;
            lowest = corner == 0 ? y : std::min(lowest, y);
        }
        m.translation.y -= lowest;
    }
    SceneNode* sceneNode = scene() ? scene()->sceneNode() : nullptr;
    // Before insertion there is no scene to tell, so the values go straight into the container.
    // Afterwards they go through the scene node, grouped so that the transform and flipFaces,
    // which come from the same matrix, change together.
    if (!sceneNode || !_rootContainer->GetSceneNode()) {
        _rootContainer->SetTransform(m);
        _rootContainer->SetProperty(QStringLiteral("flipFaces"), flipFaces);
        return;
    }
    sceneNode->BeginGroupMessages();
    sceneNode->SetNodeTransform(_rootContainer, m);
    sceneNode->SetProperty(_rootContainer, QStringLiteral("flipFaces"), flipFaces);
    sceneNode->EndGroupMessages();
}

void ImportController::optionsDidChange()
{
    const bool model = hasModel();
    // Default measures stand in when nothing is loaded, so the loop below needs no separate path
    // for an empty panel.
    const ImportMeasures none;
    const ImportMeasures& m = _selection ? _selection->measures : none;
    for (int i = 0; i < 3; ++i) {
        const double size = model ? ImportMath::ImportWorldSize(m, _options, i + 1) : 0;
        // A turn can lay a different model axis along a world axis, while scale factors are kept
        // by model axis. The measures translate one into the other, which is why rotate() updates
        // their transform before it calls this method.
        const int axis = ImportMath::TranslateXYZ(m, i + 1);
        // One number for both modes: the mode decides whether the field shows a size in the
        // current unit or a percentage.
        const double shown = model ? ImportMath::PresentationNumber(_scaleMode, size, _options.scaleFactor(axis), textFieldScale()) : 0;
        if (_sizeFields[i]) {
            _sizeFields[i]->setStringValue(QString::number(shown, 'f', 2));
            _sizeFields[i]->setEnabled(model);
        }
        if (_unitLabels[i])
            _unitLabels[i]->setStringValue(_scaleMode == ImportScaleInPercent ? QStringLiteral("%")
                                                                               : Metrics::shared()->textFieldAbbreviation());
        const float turn = i == 0 ? _options.rotX : i == 1 ? _options.rotY : _options.rotZ;
        if (_turnLabels[i])
            _turnLabels[i]->setStringValue(fw::format("%i°", int(std::lround(turn))));
        if (_mirrorBoxes[i]) {
            const bool mirrored = i == 0 ? _options.mirrorX : i == 1 ? _options.mirrorY : _options.mirrorZ;
            _mirrorBoxes[i]->setState(mirrored ? 1 : 0);
            _mirrorBoxes[i]->setEnabled(model);
        }
    }
    if (_proportionalBox) {
        _proportionalBox->setState(_options.scaleProportional ? 1 : 0);
        _proportionalBox->setEnabled(model);
    }
    if (_summaryLabel)
        _summaryLabel->setStringValue(model ? sizeSummaryString()
                                            : fw::format("'%@' %@", QFileInfo(_context.modelPath).fileName(),
                                                         importLocalized("STR_IMPORT_CHOOSER_INVALID_3DS_SELECTED")));
    if (_polyCountLabel)
        _polyCountLabel->setStringValue(model ? polyCountString() : QString());
    // The same label carries the warnings of a usable model and, without one, the reason it cannot
    // be imported.
    if (_warningsLabel)
        _warningsLabel->setStringValue(model ? warningTexts().join(QStringLiteral("\n\n")) : unimportableReason());
    if (defaultButton())
        defaultButton()->setEnabled(model);
    if (scene())
        scene()->onSceneModified();
}

QString ImportController::sizeSummaryString() const
{
    if (!_selection)
        return {};
    QStringList parts;
    // World axes 1 to 3 give the same order as the size fields: width, height, depth.
    for (int axis = 1; axis <= 3; ++axis)
        parts << Metrics::shared()->lineStringFromValue(float(ImportMath::ImportWorldSize(_selection->measures, _options, axis)));
    return fw::format("%@ x %@ x %@", parts[0], parts[1], parts[2]);
}

QString ImportController::polyCountString() const
{
    if (!_selection)
        return {};
    const int n = _selection->measures.polygonCount;
    return fw::format("%i %@", n, importLocalized(n == 1 ? "STR_POLYGON" : "STR_POLYGONS"));
}

QStringList ImportController::warningTexts() const
{
    QStringList texts;
    if (!hasModel())
        return texts;
    // Every level above 0 is listed here, while currentCriticalWarning asks only about level 2.
    // The note on decimal commas does not come from the levels and never holds up an import.
    const ImportWarningLevels levels = ImportWarningLevelsFor(_selection->measures, _options);
    if (levels.polygons)
        texts << importLocalized("STR_TOO_MANY_POLYS_WARNING") + QLatin1Char('\n') + polyCountString();
    if (levels.small)
        texts << importLocalized("STR_TOO_SMALL_MODEL_SIZE") + QLatin1Char('\n') + sizeSummaryString();
    if (levels.big)
        texts << importLocalized("STR_TOO_BIG_MODEL_SIZE") + QLatin1Char('\n') + sizeSummaryString();
    if (const int commas = _selection->root()->decimalCommasRead)
        texts << fw::format(importLocalized("STR_IMPORT_DECIMAL_COMMA"), commas);
    return texts;
}

QString ImportController::currentCriticalWarning() const
{
    if (!hasModel())
        return {};
    // Only the first critical matter is returned, in the order polygons, too small, too big. The
    // text uses a carriage return as its line break, which importConfirm turns into a newline for
    // the alert.
    const ImportWarningLevels levels = ImportWarningLevelsFor(_selection->measures, _options);
    if (levels.polygons == 2)
        return importLocalized("STR_TOO_MANY_POLYS_WARNING") + QLatin1Char('\r') + polyCountString();
    if (levels.small == 2)
        return importLocalized("STR_TOO_SMALL_MODEL_SIZE") + QLatin1Char('\r') + sizeSummaryString();
    if (levels.big == 2)
        return importLocalized("STR_TOO_BIG_MODEL_SIZE") + QLatin1Char('\r') + sizeSummaryString();
    return {};
}

void ImportController::rotate(int axis, float degrees)
{
    float& turn = axis == 1 ? _options.rotX : axis == 2 ? _options.rotY : _options.rotZ;
    turn = ImportMath::AddTurn(turn, degrees);
    // The measures hold their own copy of the rotation for sizes and axis translation. It has to
    // change before the two refreshes below, or the fields would show the sizes of the previous
    // turn.
    if (_selection)
        _selection->measures.transform = ImportMath::RotationOf(_options);
    applyOptionsToPreview();
    optionsDidChange();
}

void ImportController::toggleMirror(int axis)
{
    bool& flag = axis == 1 ? _options.mirrorX : axis == 2 ? _options.mirrorY : _options.mirrorZ;
    flag = !flag;
    applyOptionsToPreview();
    optionsDidChange();
}

void ImportController::toggleScaleProportional()
{
    // The flag alters no scale factor by itself, so the preview stays as it is and only the
    // controls are refreshed.
    _options.scaleProportional = !_options.scaleProportional;
    optionsDidChange();
}

void ImportController::setScaleMode(int mode)
{
    _scaleMode = mode == ImportScaleInPercent ? ImportScaleInPercent : ImportScaleInUnit;
    // Kept in the user defaults, the choice is also what the next panel starts with.
    fw::UserDefaults::standardUserDefaults().setInteger(_scaleMode, kScaleModeKey);
    optionsDidChange();
}

void ImportController::typedSize(int worldAxis, double value)
{
    // Zero, a negative number or NaN is not taken as a size; the refresh puts the current value
    // back into the field.
    if (!_selection || !(value > 0))
        return optionsDidChange();
    ImportMath::RecalculateScaleFactor(_selection->measures, _options, worldAxis, value, _scaleMode, textFieldScale());
    applyOptionsToPreview();
    optionsDidChange();
}

void ImportController::importConfirm()
{
    // Ending the sheet can release the panel, while _imported and _materials are still read after
    // it.
    const fw::Ref<ImportController> keep(this);
    // Nothing to import: the sheet stays with its reason until cancelled.
    if (!hasModel())
        return;
    // Asked while the preview is still in place: once it is taken down, hasModel is false and the
    // warning would come back empty.
    const QString critical = currentCriticalWarning();
    bool skip = false;
    if (!skip && !critical.isEmpty()) {
        fw::Ref<fw::Alert> alert = fw::Alert::alert();
        alert->setMessageText(importLocalized("STR_DO_YOU_REALLY_WANT_TO_IMPORT"));
        alert->setInformativeText(QString(critical).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The refusing button has to be added first, because the result is compared with the first
        // button's return value.
        alert->addButtonWithTitle(importLocalized("STR_IMPORT_DONT_IMPORT"));
        alert->addButtonWithTitle(importLocalized("STR_IMPORT_IMPORT"));
        skip = alert->runModal() == fw::AlertFirstButtonReturn;
    }
    // The import fills this list, and prepareUndo needs it after the sheet has ended.
    QStringList added;
    if (!skip && modelDocument()) {
        // The preview lets the model go before the import takes its materials over.
        doDeconstructObjects3D(scene());
        const auto run = [&](AccessorDoc* accessor) {
            _imported = ImportOperation::importPath(_context.modelPath, _context.folderPath, nameFieldText(), _selection,
                                                    &_options, _materials, accessor, &added);
        };
        // An import started inside a running transaction joins it. Otherwise one is opened here,
        // and its scope ends before the sheet does.
        if (AccessorDoc* current = GetCurrentAccessorDoc()) {
            run(current);
        } else {
            AccessorDoc accessor(modelDocument(), 22, true);
            run(&accessor);
        }
    }
    // Reached whether or not something was imported, so refusing in the alert ends the sheet too.
    // The undo step and the display follow only when there is a result.
    doEndSheetConfirm(nullptr);
    if (_imported) {
        ImportOperation::prepareUndo(_imported, added, _materials);
        fw::Seam<IImportResultDisplay>::get().showImportedModel(_materials, _imported);
    }
}

void ImportController::doRegisterKVO()
{
    Preferences::addListener<ImportScaleModePreference>(this);
    MetricsUnits::addListener(this);
    _observing = true;
}

void ImportController::doUnregisterKVO()
{
    // The flag lets this be called without a registration before it, or twice in a row.
    if (!_observing)
        return;
    Preferences::removeListener<ImportScaleModePreference>(this);
    MetricsUnits::removeListener(this);
    _observing = false;
}

void ImportController::metricsUnitsDidChange(const QString& key)
{
    // Other metrics keys do not change the unit the fields are shown in.
    if (key == Metrics::MetricsIndexKey)
        _followScaleModeAndUnit(true);
}

// The unit is the same here, so the menu's titles stay and only the mode is read again.
void ImportController::preferenceDidChange(ImportScaleModePreference) { _followScaleModeAndUnit(false); }

void ImportController::_followScaleModeAndUnit(bool unitChanged)
{
    // The new title goes back to index 0, so percent stays at 1 and the index still equals the
    // mode. The selection is set again below, because replacing an item can disturb it.
    if (unitChanged && _scaleModePopUp && _scaleModePopUp->numberOfItems() == 2) {
        // The unit's entry of the scale modes names the new unit.
        _scaleModePopUp->removeItemAtIndex(0);
        _scaleModePopUp->insertItemWithTitle(Metrics::shared()->textFieldAbbreviation(), 0);
    }
    const qint64 mode = fw::UserDefaults::standardUserDefaults().integerForKey(kScaleModeKey);
    _scaleMode = mode == ImportScaleInPercent ? ImportScaleInPercent : ImportScaleInUnit;
    if (_scaleModePopUp)
        _scaleModePopUp->selectItemAtIndex(_scaleMode);
    optionsDidChange();
    // The size fields' bounds follow the scale mode and the unit.
    for (const auto& field : _sizeFields)
        if (field)
            field->resetAlertTextFieldFormatter();
}

// The object carries no state; undo for an import is set up by prepareUndo in importConfirm.
fw::Ref<fw::Object> ImportController::_keepCurrentStateForFinalUndo(AccessorServices*) { return fw::make<fw::Object>(); }

void ImportController::closeSelection()
{
    // The preview leaves the scene before the selection is closed, because its container was made
    // from the selection's resource. A second call finds both pointers empty and has nothing left
    // to release.
    doDeconstructObjects3D(scene());
    if (_selection)
        _selection->Close(_materials);
    _selection.reset();
    // By now the temporary materials of the model should be gone; any that remain are only logged,
    // not removed.
    if (_materials && _materials->materialConfig() && _materials->materialConfig()->containsTemporaryConfigs())
        fw::logf("%s - %@", "_closeSelection", "still containsTemporaryConfigs!");
}

void ImportController::_cleanUpEditingData(AccessorServices*) { closeSelection(); }

void ImportController::doTriggerShutdownPanel(AccessorServices* accessor)
{
    // The panel must outlive its own shutdown, since _didClose is called with it at the end and
    // the callback may drop the owner's reference.
    const fw::Ref<ImportController> keep(this);
    if (glView() && modelDocument()) {
        // Removal from the document needs a transaction: the caller's is used if one is running,
        // otherwise one is opened for this step alone. It comes before shutdownPanel, and without
        // a view or a document it is left out.
        if (AccessorDoc* running = accessor ? accessor->transaction() : nullptr) {
            removeFromDocument(*running);
        } else {
            AccessorDoc a(modelDocument(), 22, false);
            removeFromDocument(a);
        }
    }
    shutdownPanel(accessor);
    if (_didClose)
        _didClose(this);
}
