/*
 * Builds the three render styles for a document, picks one by the stored preference index and
 * swaps it when that preference changes. initWithDocument must run first, since it creates the
 * styles that the other methods pick from. documentDidLoad then starts listening, and
 * documentWillClose stops it again. A change arrives through preferenceDidChange, which finds or
 * makes an accessor and hands over to _changePerspectiveIndex.
 */
#include "Classes/FloorPlan/Perspective.h"
#include "Classes/Model/GraphicsView.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/Set.h"
#include "Platform/UI/View.h"

#include <typeinfo>

FW_DEFINE_CLASS(Perspective, fw::Object, fw::NotArchivable)

static const QString PerspectiveIndexKey = PerspectiveIndexPreference::key();

Perspective::~Perspective()
{
    // Closes again in case the owner did not, so that no listener entry is left pointing at a
    // destroyed object. After an explicit close the styles hear documentWillClose a second time.
    documentWillClose();
}

Perspective* Perspective::initWithDocument(IModelDocument* document)
{
    _document = document;
    const qint64 index = fw::UserDefaults::standardUserDefaults().integerForKey(PerspectiveIndexKey);
    // A wrong count is logged and does not stop the setup. The number matches the three styles
    // built below, which are also the three keys perspectiveForKey knows.
    if (const QStringList keys = perspectiveKeys(); keys.size() != 3)
        fw::logf("%s - %@ : %i", "-[Perspective initWithDocument:]", "invalid key count", int(keys.size()));
    _standard = fw::make<StandardPerspective>();
    _standard->initWithDocument(document, StandardPerspective::factoryPrefix(), true);
    _cad = fw::make<CADPerspective>();
    _cad->initWithDocument(document, CADPerspective::factoryPrefix(), true);
    _detail = fw::make<DetailPerspective>();
    _detail->initWithDocument(document, DetailPerspective::factoryPrefix(), true);
    // Must follow the creation of all three styles, because the lookup returns one of these
    // members.
    _current = _styleForIndex(index);
    return this;
}

// An index outside the key list (the shell resets those at start) keeps the standard style.
StandardPerspective* Perspective::_styleForIndex(qint64 index) const
{
    const QStringList keys = perspectiveKeys();
    // With three keys, 0 to 2 are valid; -1 or 3 is logged and gives the standard style, so a bad
    // preference cannot leave the document without a style.
    if (index < 0 || index >= keys.size()) {
        fw::logf("%s - %@ : %i", "-[Perspective _styleForIndex:]", "index out of range", int(index));
        return _standard.get();
    }
    return perspectiveForKey(keys[int(index)]);
}

StandardPerspective* Perspective::perspectiveForKey(const QString& key) const
{
    if (key == QLatin1String("standard"))
        return _standard.get();
    if (key == QLatin1String("cad"))
        return _cad.get();
    if (key == QLatin1String("detail"))
        return _detail.get();
    // An unknown key gives null, not the standard style, so callers with keys from elsewhere must
    // check.
    return nullptr;
}

void Perspective::documentDidLoad()
{
    // A repeated load must not register the listener twice, as closing removes it once.
    if (_observing)
        return;
    Preferences::addListener<PerspectiveIndexPreference>(this);
    _observing = true;
}

void Perspective::documentWillClose()
{
    // The null test matters here because the destructor may run on an object that was never
    // initialized.
    for (StandardPerspective* s : {_standard.get(), _cad.get(), _detail.get()})
        if (s)
            s->documentWillClose();
    if (_observing) {
        Preferences::removeListener<PerspectiveIndexPreference>(this);
        _observing = false;
    }
}

void Perspective::flushWallCache()
{
    // Flush the hidden styles too, or a later switch could show walls cached before the change.
    // There is no null test, so this needs initWithDocument first.
    for (StandardPerspective* s : {_standard.get(), _cad.get(), _detail.get()})
        s->flushWallCache();
}

void Perspective::preferenceDidChange(PerspectiveIndexPreference)
{
    const qint64 index = fw::UserDefaults::standardUserDefaults().integerForKey(PerspectiveIndexKey);
    // Reuse the accessor already at work when there is one; a separate one is opened for the
    // change just when there is none.
    if (AccessorDoc* current = GetCurrentAccessor()) {
        _changePerspectiveIndex(index, *current);
        return;
    }
    if (!_document)
        return;
    AccessorDoc accessor(_document, AccessorReason::AdHocChange, true);
    _changePerspectiveIndex(index, accessor);
}

void Perspective::_changePerspectiveIndex(qint64 index, AccessorDoc& accessor)
{
    // Keep the old style for the class comparison. Going from index 7 to 0 stays on the standard
    // style, so the sketches are kept; going from 0 to 1 drops them. Without a behaviour object or
    // a furniture set that step is skipped.
    StandardPerspective* previous = _current;
    _current = _styleForIndex(index);
    // The sketches are made for a style's look: furniture of every floor drops them when the
    // style's class changes.
    if (previous && _current && typeid(*previous) != typeid(*_current) && accessor.behaviour)
        if (fw::Ref<fw::Set> furniture = accessor.behaviour->FurnituresInBuilding())
            for (const fw::Value& v : *furniture)
                if (auto* item = dynamic_cast<Furniture*>(v.toObject()))
                    fw::Seam<IPlanSymbols>::get().forgetSketches(item->unique());
    // Redraw is requested even if the style stayed the same.
    if (auto* view = accessor.floorView)
        view->setNeedsDisplay(true);
}
