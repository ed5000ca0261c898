/*
 * Builds the simple inspector rows and moves values between their controls and the inspected item.
 * Each editor creates what it shows in doBindControls(); the text field, the segmented control and
 * the colour well read the model in valueChanged() and send a user's change back through
 * applyValue() or performEdit(). The label and the topic have no value of their own, so a write to
 * them is only logged. Text and colour edits run inside withAccessor() and are bracketed by the
 * item's begin and end calls, which must stay paired.
 */
#include "Classes/Inspector/FieLabels.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"

#include <cmath>

namespace {
// The colour well reaches its target by selector name, so the name registered here must stay the
// same as the one doBindControls() passes to setAction().
void setupLightColor(fw::Class& c)
{
    c.addMethod("colorWellChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieLightColor*>(o)->colorWellChanged();
        return fw::Value();
    });
}

// Segment pictures named by the descriptions, each looked up once.
fw::Image* segmentImageNamed(const QString& name)
{
    // The map holds a reference to each image for the life of the process, so the raw pointer
    // returned stays valid. A null result is stored as well, and callers have to handle it.
    static QHash<QString, fw::Ref<fw::Image>> images;
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, fw::Image::imageNamed(name));
    return it.value().get();
}

// Used by editors without a value: the call is reported and the item is left untouched.
void logForbidden(const char* operation) { fw::logf("%s - call forbidden! '%@'", operation, "doesn't edit data"); }

fw::Ref<fw::TextField> plainLabel(const fw::Rect& frame)
{
    auto f = fw::TextField::labelWithString(QString(), frame);
    f->setBordered(false);
    f->setDrawsBackground(false);
    f->setEditable(false);
    f->setFontSize(11);
    f->setAutoresizingMask(fw::ViewWidthSizable);
    return f;
}
}  // namespace

FW_DEFINE_CLASS(FieLabel, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieWarning, FieLabel, fw::NotArchivable)
FW_DEFINE_CLASS(FieTopic, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieTextField, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieSegmentControl, FieSingleControlBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(FieLightColor, FieBase, fw::NotArchivable, setupLightColor)

FIE_REGISTER(FieLabel, "Label")
FIE_REGISTER(FieWarning, "Warning")
FIE_REGISTER(FieTopic, "Topic")
FIE_REGISTER(FieTextField, "TextField")
FIE_REGISTER(FieSegmentControl, "SegmentControl")
FIE_REGISTER(FieLightColor, "LightColor")

// ---------------------------------------------------------------------------
// FieLabel

void FieLabel::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _textField = plainLabel(FieControlRect(bind, 22));
    // The test is isNull(), not isEmpty(): a subclass that returns an empty string gets a blank
    // label, and only a null one falls back to the description's title.
    QString text = _currentText();
    if (text.isNull())
        text = ui.objectForKey("title").toString();
    if (text.isNull())
        fw::logf("%s - %@ == NULL", "-[FieLabel doBindControls:bindContext:accessor:]", "title");
    _textField->setStringValue(text);
    addSubview(_textField);
}

void FieLabel::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    logForbidden("-[FieLabel mssClipAndSetValue:forKeyPath:inItem:]");
}

std::vector<fw::Ref<fw::View>> FieLabel::mssSubControls() { return {_textField}; }

// ---------------------------------------------------------------------------
// FieTopic

void FieTopic::doBindControls(const fw::Dictionary& ui, const FieBindContext&, AccessorDoc*)
{
    _topicTitle = ui.objectForKey("title").toString();
}

void FieTopic::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    logForbidden("-[FieTopic mssClipAndSetValue:forKeyPath:inItem:]");
}

// Centres the heading across the view and rounds to whole points so that the text isn't placed
// between them. With a view 200 wide at x 0 and a text 61 wide, x is 69.5 and becomes 70.
void FieTopic::drawRect(const fw::Rect&)
{
    const fw::TextAttributes a = FontUtils::controlAttributesOfSize(10, fw::Color::calibratedWhite(0.5));
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(_topicTitle, a);
    const fw::Rect b = bounds();
    const double x = std::round(b.origin.x + (b.size.width - size.width) / 2);
    fw::StringDrawing::drawAtPoint(_topicTitle, fw::Point(x, std::round(b.origin.y + 6)), a);
}

// ---------------------------------------------------------------------------
// FieTextField

void FieTextField::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _textField = fw::TextField::textField(FieControlRect(bind, 22));
    _textField->setAutoresizingMask(fw::ViewWidthSizable);
    _textField->setDelegate(this);
    // Continuous, so that each keystroke is written to the model and not just the final text.
    _textField->setContinuous(true);
    // A missing "enabled" key leaves the field editable. Only an explicit false strips the border,
    // bezel and background, so that the field reads as plain text.
    if (ui.containsKey("enabled") && !ui.objectForKey("enabled").toBool()) {
        _textField->setEditable(false);
        _textField->setBordered(false);
        _textField->setBezeled(false);
        _textField->setDrawsBackground(false);
    }
    addSubview(_textField);
}

// The field was given this editor as its delegate, so the link is cut here and no later text event
// arrives at an unbound editor.
void FieTextField::doUnbindControls()
{
    if (_textField)
        _textField->setDelegate(nullptr);
}

void FieTextField::valueChanged()
{
    // While the user's own text is being applied, the field already shows it. Setting it again
    // from the model could disturb the typing.
    if (_textField && !_applying)
        _textField->setStringValue(modelValue().toString());
}

void FieTextField::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieTextField::mssSubControls() { return {_textField}; }

// Opens the edit for _key on the item; controlTextDidEndEditing() closes it with the same key. An
// item that isn't editable gets neither call.
void FieTextField::controlTextDidBeginEditing(fw::TextField*)
{
    if (InspectorEditable* e = editable())
        withAccessor(AccessorReason::InspectorEditing, true,
                     [&](AccessorDoc& a) { e->editDidBeginForKey(_key, a.services.get()); });
}

void FieTextField::controlTextDidChange(fw::TextField* field)
{
    const QString text = field->text();
    withAccessor(AccessorReason::InspectorEditing, true, [&](AccessorDoc&) {
        // applyValue() changes the key path this editor observes, so valueChanged() can run before
        // it returns. The flag must cover the whole call.
        _applying = true;
        applyValue(fw::Value(text), _keyPath);
        _applying = false;
    });
}

void FieTextField::controlTextDidEndEditing(fw::TextField*)
{
    if (InspectorEditable* e = editable())
        withAccessor(AccessorReason::InspectorEditing, true,
                     [&](AccessorDoc& a) { e->editDidEndForKey(_key, a.services.get()); });
}

// ---------------------------------------------------------------------------
// FieSegmentControl

void FieSegmentControl::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    auto segments = fw::make<fw::SegmentedControl>();
    segments->initWithFrame(FieControlRect(bind, 20));
    adoptControl(segments);
    fw::Array* images = ui.objectForKey("images").toArray();
    // Without an image list the control gets no segments here, and the missing key is logged.
    if (!images) {
        fw::logf("%s - %@ : %@", "-[FieSegmentControl doBindControls:bindContext:accessor:]", "no images available", _key);
    } else {
        const qint64 n = images->count();
        segments->setSegmentCount(n);
        for (qint64 i = 0; i < n; ++i) {
            const fw::Value entry = images->objectAtIndex(i);
            // An entry is either a picture's name or an image object; anything else gives null and
            // takes the number label below.
            fw::Image* image = entry.isString() ? segmentImageNamed(entry.toString()) : dynamic_cast<fw::Image*>(entry.toObject());
            if (!image) {
                // Without its picture a segment shows its number.
                segments->setLabel(QString::number(i + 1), i);
                continue;
            }
            segments->setImage(image->qimage(), i);
            // Up to four segments get 20 points of padding, longer rows 10. A picture 16 wide
            // gives a segment of 36 in a row of four and of 26 in a row of five.
            segments->setWidth(image->size().width + (n <= 4 ? 20 : 10), i);
        }
    }
}

void FieSegmentControl::valueChanged()
{
    fw::SegmentedControl* segments = button();
    if (!segments)
        return;
    const qint64 index = modelValue().toInt();
    // An index outside the segments is logged and the current selection stays, so a stored 3 with
    // three segments changes nothing.
    if (index < 0 || index >= segments->segmentCount()) {
        fw::logf("%s - %@ : %i, %i", "-[FieSegmentControl valueChanged]", "index out of bounds! (index, segmentCount)",
                 int(index), int(segments->segmentCount()));
        return;
    }
    segments->setSelectedSegment(index);
}

void FieSegmentControl::controlChanged()
{
    const qint64 selected = button() ? button()->selectedSegment() : -1;
    // Nothing selected, or the value the model already has, makes no edit.
    if (selected < 0 || selected == modelValue().toInt())
        return;
    performEdit(FieEditKind::Control, fw::Value(qint64(selected)));
}

// ---------------------------------------------------------------------------
// FieLightColor

namespace {
// The order is that of the red, green and blue components in valueChanged(), which pairs them by
// index.
const char* const kColorKeys[] = {"colorR", "colorG", "colorB"};
}

void FieLightColor::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _colorWell = fw::make<fw::ColorWell>();
    _colorWell->initWithFrame(FieControlRect(bind, 22));
    _colorWell->setAutoresizingMask(fw::ViewWidthSizable);
    _colorWell->setTarget(this);
    _colorWell->setAction(fw::Selector("colorWellChanged:"));
    if (ui.containsKey("enabled") && !ui.objectForKey("enabled").toBool())
        _colorWell->setEnabled(false);
    addSubview(_colorWell);
}

// As with an AppKit colour well, deactivating takes it off the shared colour panel, which can stay
// open after the row is gone.
void FieLightColor::doUnbindControls()
{
    if (_colorWell)
        _colorWell->deactivate();
}

// A colour is three separate properties, so the editor observes three key paths. _observingColor
// keeps adding and removing paired: a second call adds nothing twice.
void FieLightColor::doRegisterKVO()
{
    if (!_item || _observingColor)
        return;
    for (const char* k : kColorKeys)
        _item->addObserver(this, QStringLiteral("properties.") + QLatin1String(k), 0, nullptr);
    _observingColor = true;
}

void FieLightColor::doUnregisterKVO()
{
    if (!_item || !_observingColor)
        return;
    for (const char* k : kColorKeys)
        _item->removeObserver(this, QStringLiteral("properties.") + QLatin1String(k));
    _observingColor = false;
}

void FieLightColor::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                           void* context)
{
    // The prefix covers the three colour paths; whatever else arrives goes to the base class.
    if (of == _item.get() && keyPath.startsWith(QLatin1String("properties.color"))) {
        valueChanged();
        return;
    }
    FieBase::observeValueForKeyPath(keyPath, of, change, context);
}

void FieLightColor::valueChanged()
{
    if (!_colorWell)
        return;
    fw::Dictionary* properties = editable() ? editable()->properties() : nullptr;
    // A missing component is logged and counts as 0, and alpha is fixed at 1. With colorR 1,
    // colorG 0.5 and no colorB the well shows (1, 0.5, 0). Without properties it turns black.
    double c[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!properties || !properties->containsKey(QLatin1String(kColorKeys[i]))) {
            fw::logf("%s - %@", "-[FieLightColor valueChanged]",
                     QStringLiteral("'%1' not defined").arg(QLatin1String(kColorKeys[i])));
            continue;
        }
        c[i] = properties->objectForKey(QLatin1String(kColorKeys[i])).toDouble();
    }
    _colorWell->setColor(fw::Color::calibratedRGB(c[0], c[1], c[2], 1));
}

void FieLightColor::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieLightColor::mssSubControls() { return {_colorWell}; }

void FieLightColor::colorWellChanged()
{
    auto* selectable = dynamic_cast<Selectable*>(_item.get());
    if (!selectable) {
        fw::logf("%s - %@", "-[FieLightColor colorWellChanged:]",
                 QStringLiteral("'%1' doesn't respond to 'editDidBeginForKeys' / 'editDidEndForKeys'")
                     .arg(_item ? _item->className() : QString()));
        return;
    }
    const QStringList keys = {"colorR", "colorG", "colorB"};
    // The colour is copied out of the well before the first write. Each write can trigger
    // valueChanged(), which sets the well from a half-updated model: after red is stored, the well
    // would hold new red with old green and blue.
    const fw::Color c = _colorWell->color();
    const double components[3] = {c.red, c.green, c.blue};
    // The three writes share one accessor and one begin and end pair, so the item sees them as a
    // single edit of three keys.
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) {
        selectable->editDidBeginForKeys(keys, a.services.get());
        for (int i = 0; i < 3; ++i)
            applyValue(fw::Value(float(components[i])), QStringLiteral("properties.") + keys[i]);
        selectable->editDidEndForKeys(keys, a.services.get());
    });
}
