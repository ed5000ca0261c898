/*
 * Shares one counted prototype among all uses of a texture file and brings images to power-of-two
 * sides. A retain completes the path, finds or creates the prototype under the complete path and
 * counts it; image and texture queries only find a prototype that an earlier retain put there. The
 * release that ends the count drops the prototype, and its destructor deletes the GL textures. The
 * table, the remembered completions and the texture slots of a prototype each have their own lock,
 * so file reading and texture making run outside the table's lock. The free functions at the end
 * do the scaling, for files, given images and named images.
 */
#include "Classes/Materials/MaterialCache.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/MaterialSeams.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <cmath>

FW_DEFINE_CLASS(MaterialPrototype, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(MaterialCache, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Prototype

MaterialPrototype::~MaterialPrototype()
{
    const QString path = incompletePath_;
    // kNoTexture is left out because both slots hold it when neither form could be made.
    if (coloredID_ && grayscaleID_ && *coloredID_ == *grayscaleID_ && *coloredID_ != kNoTexture) {
        fw::logf("%s - %@ : %i, %i", "-[MaterialPrototype dealloc]", QString("identical tex (colored/grayscale)"),
                 int(*coloredID_), int(*grayscaleID_));
        fw::logf("%s - %@ : %@", "-[MaterialPrototype dealloc]", QString("_incompletePath"), path);
    }
    // A counted release ends at 0 and the cache's destructor stores 0, so a positive count means
    // that the last reference went some other way.
    if (counter_.load() > 0)
        fw::logf("%s - %@ : %@, %i", "-[MaterialPrototype dealloc]",
                 QString("_counter is still greater 0! (_incompletePath, _counter)"), path, counter_.load());
    IMaterialGL& gl = fw::Seam<IMaterialGL>::get();
    // An empty slot means that this form was never asked for, so there is nothing to delete.
    if (coloredID_)
        gl.deleteTexture(*coloredID_, fw::format("%s ('%@')", "-[MaterialPrototype dealloc]", fw::format("colored %@", path)));
    if (grayscaleID_)
        gl.deleteTexture(*grayscaleID_,
                         fw::format("%s ('%@')", "-[MaterialPrototype dealloc]", fw::format("grayscale %@", path)));
}

void MaterialPrototype::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MaterialPrototype init]", QString(objectClass().name()));
}

void MaterialPrototype::initWithIncompletePath(const QString& incompletePath, IMaterialDocument* document)
{
    incompletePath_ = incompletePath;
    document_ = document;
}

fw::Ref<fw::Image> MaterialPrototype::readImageFromFile()
{
    // Nothing is kept here: each call completes the path and reads the file again.
    return imagePow2StretchedForPath(MaterialPaths::completePath(document_, incompletePath_));
}

unsigned MaterialPrototype::textureID(int grayScale)
{
    const bool gray = grayScale == 1;
    std::optional<unsigned>& slot = gray ? grayscaleID_ : coloredID_;
    bool& making = gray ? makingGrayscale_ : makingColored_;
    {
        // The slot is checked and reserved under the lock, filled without it, and published under
        // it again. The two forms have separate slots and flags, so one can be made while the
        // other is.
        std::lock_guard<std::mutex> l(slotLock_);
        if (slot)
            return *slot;
        // Another thread is making it and waits for the main thread: answer none for this draw
        // rather than wait for a thread that waits for us.
        if (making)
            return kNoTexture;
        // Set under the same lock that found the slot empty, so only one thread goes on to make
        // this form.
        making = true;
    }
    unsigned id = kNoTexture;
    // Without the lock from here: a second thread asking for this form gets its answer at once
    // instead of waiting for the file and GL.
    const QString complete = MaterialPaths::completePath(document_, incompletePath_);
    if (fw::Ref<fw::Image> image = imagePow2StretchedForPath(complete))
        id = fw::Seam<IMaterialGL>::get().textureFromImage(*image, complete, false, gray, true, 0);
    // Slot and flag change under one lock; otherwise a thread could find an empty slot with the
    // flag down and make a second texture.
    std::lock_guard<std::mutex> l(slotLock_);
    slot = id;  // kept also when none could be made: the file is not read again
    making = false;
    return id;
}

// ---------------------------------------------------------------------------
// Cache

MaterialCache::~MaterialCache()
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    // Zeroed counts keep the prototypes' destructors from reporting uses that end with the cache.
    for (const fw::Ref<MaterialPrototype>& p : prototypesForCompletePathes_)
        p->prepareDelete();
    prototypesForCompletePathes_.clear();
    keyOrder_.clear();
    delayedPathCalls_.clear();
}

void MaterialCache::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MaterialCache init]", QString(objectClass().name()));
}

void MaterialCache::initWithDocument(IMaterialDocument* document) { document_ = document; }

QString MaterialCache::_complete(const QString& incompletePath) const
{
    {
        std::lock_guard<std::mutex> l(completionsLock_);
        auto it = completions_.constFind(incompletePath);
        if (it != completions_.constEnd())
            return *it;
    }
    // Completed without the lock, since it touches the file system. Two threads may both miss and
    // do the work; the second insert just replaces the first.
    const QString complete = MaterialPaths::completePath(document_, incompletePath);
    std::lock_guard<std::mutex> l(completionsLock_);
    completions_.insert(incompletePath, complete);
    return complete;
}

// Brackets nest: releases wait until the outermost one ends.
void MaterialCache::beginDelayRelease() { delayCounter_.fetch_add(1); }

void MaterialCache::endDelayRelease()
{
    // fetch_sub returns the old value: ending an inner bracket (2 to 1) returns here, ending the
    // outermost (1 to 0) goes on to the waiting releases.
    if (delayCounter_.fetch_sub(1) - 1 >= 1)
        return;
    QStringList waiting;
    {
        std::lock_guard<std::recursive_mutex> l(lock_);
        // Takes the whole list in one step. The replay below runs through the normal release, so a
        // path goes onto the new list if another bracket has opened meanwhile.
        waiting.swap(delayedPathCalls_);
    }
    for (const QString& path : waiting)
        mcReleaseIncompletePath(path);
}

void MaterialCache::mcRetainIncompletePath(const QString& incompletePath)
{
    if (incompletePath == kNoMConfigIncompletePath)
        return;
    // Completed before the table is locked. Different incomplete paths that complete to the same
    // file meet in one prototype, which keeps the incomplete path that came first.
    const QString key = _complete(incompletePath);
    MaterialPaths::pathIsValid(incompletePath, "-[MaterialCache mcRetainIncompletePath:]");
    std::lock_guard<std::recursive_mutex> l(lock_);
    fw::Ref<MaterialPrototype> p = prototypesForCompletePathes_.value(key);
    if (!p) {
        p = fw::make<MaterialPrototype>();
        p->initWithIncompletePath(incompletePath, document_);
        _prototypesSetPrototype(p, key);
    }
    // Still under the lock, so no release can remove the prototype between finding and counting
    // it. A new one goes from 0 to 1.
    p->increaseCounter();
}

void MaterialCache::mcReleaseIncompletePath(const QString& incompletePath)
{
    if (incompletePath == kNoMConfigIncompletePath)
        return;
    const QString key = _complete(incompletePath);
    // Declared outside the block so that it outlives the lock.
    fw::Ref<MaterialPrototype> dying;
    {
        std::lock_guard<std::recursive_mutex> l(lock_);
        // Tested under the lock that endDelayRelease takes for the list, so a path queued just
        // before the bracket ends is still replayed.
        if (delayCounter_.load() != 0) {
            // A path may stand here several times; each entry is one count to give back.
            delayedPathCalls_.append(incompletePath);
            return;
        }
        MaterialPaths::pathIsValid(incompletePath, "-[MaterialCache mcReleaseIncompletePath:]");
        fw::Ref<MaterialPrototype> p = prototypesForCompletePathes_.value(key);
        if (!p) {
            fw::logf("%s - %@ : %@", "-[MaterialCache mcReleaseIncompletePath:]", QString("released key doesn't exist!"),
                     incompletePath);
            return;
        }
        // With two uses the count goes from 2 to 1 and the prototype stays; the next release
        // reaches 0 and takes it out.
        if (p->decreaseCounterCausesDelete()) {
            dying = p;
            _prototypesRemovePrototypeForKey(key);
        }
    }
    // The prototype dies here, outside the lock, and hands its textures to the main thread.
}

fw::Ref<MaterialPrototype> MaterialCache::_prototypeFor(const QString& incompletePath, const char* operation)
{
    // Unlike a retain, this never creates an entry. The returned reference keeps the prototype
    // alive after the lock is gone, even if another thread releases the path.
    const QString key = _complete(incompletePath);
    MaterialPaths::pathIsValid(incompletePath, operation);
    std::lock_guard<std::recursive_mutex> l(lock_);
    fw::Ref<MaterialPrototype> p = prototypesForCompletePathes_.value(key);
    if (!p)
        fw::logf("%s - %@ : %@", operation, QString("key doesn't exist! retain... has to be called before"), key);
    return p;
}

fw::Ref<fw::Image> MaterialCache::loadImageForIncompletePath(const QString& incompletePath)
{
    if (incompletePath == kNoMConfigIncompletePath)
        return {};
    fw::Ref<MaterialPrototype> p = _prototypeFor(incompletePath, "-[MaterialCache loadImageForIncompletePath:]");
    return p ? p->readImageFromFile() : fw::Ref<fw::Image>();
}

unsigned MaterialCache::textureIdForIncompletePath(const QString& incompletePath, bool grayscale)
{
    if (incompletePath == kNoMConfigIncompletePath)
        return kNoTexture;
    fw::Ref<MaterialPrototype> p = _prototypeFor(incompletePath, "-[MaterialCache textureIdForIncompletePath:grayscale:]");
    return p ? p->textureID(grayscale ? 1 : 0) : kNoTexture;
}

void MaterialCache::changeBundlePathOld(const QString& oldBundlePath, const QString& newBundlePath)
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    {
        std::lock_guard<std::mutex> c(completionsLock_);
        // The remembered completions may point into the old package, so they have to be worked out
        // again.
        completions_.clear();
    }
    // A copy, because the loop changes keyOrder_.
    const QStringList keys = keyOrder_;
    for (const QString& key : keys) {
        if (key.size() <= oldBundlePath.size() || !key.startsWith(oldBundlePath, Qt::CaseSensitive))
            continue;
        fw::Ref<MaterialPrototype> p = prototypesForCompletePathes_.value(key);
        // The same prototype moves to the new key, so its count and textures survive. With "/a/X"
        // moving to "/b/Y", key "/a/X/t.png" becomes "/b/Y/t.png" and goes to the end of the
        // order.
        _prototypesRemovePrototypeForKey(key);
        _prototypesSetPrototype(p, fw::format("%@%@", newBundlePath, key.mid(oldBundlePath.size())));
    }
}

void MaterialCache::logPrototypes()
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    fw::log(" ");
    fw::logf("%s - ...", "-[MaterialCache logPrototypes]");
    fw::log(" ");
    for (const QString& key : keyOrder_) {
        const fw::Ref<MaterialPrototype>& p = prototypesForCompletePathes_[key];
        fw::logf("   %i * %@", p->counter(), p->incompletePath());
    }
    fw::log(" ");
}

void MaterialCache::_prototypesSetPrototype(const fw::Ref<MaterialPrototype>& prototype, const QString& key)
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    // keyOrder_ lists each key once; replacing the prototype of a known key leaves its place
    // alone.
    if (!prototypesForCompletePathes_.contains(key))
        keyOrder_.append(key);
    prototypesForCompletePathes_.insert(key, prototype);
}

void MaterialCache::_prototypesRemovePrototypeForKey(const QString& key)
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    prototypesForCompletePathes_.remove(key);
    keyOrder_.removeAll(key);
}

std::vector<MaterialCache::Entry> MaterialCache::prototypes() const
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    std::vector<Entry> out;
    for (const QString& key : keyOrder_) {
        const fw::Ref<MaterialPrototype>& p = prototypesForCompletePathes_[key];
        out.push_back({key, p->incompletePath(), p->counter()});
    }
    return out;
}

QStringList MaterialCache::delayedPathCalls() const
{
    std::lock_guard<std::recursive_mutex> l(lock_);
    return delayedPathCalls_;
}

// ---------------------------------------------------------------------------
// Power-of-two images

int Pow2::sideFor(int n)
{
    // Also catches zero and negative sizes, for which the logarithm below has no usable value.
    if (n <= 1)
        return 1;
    // Rounds the exponent up: 300 has log2 of about 8.2, so 9 and a side of 512; 256 stays 256;
    // 600 gives 1024 and is cut to 512.
    const int p = int(std::pow(2.0f, std::ceil(std::log2(float(n)))));
    return p > 512 ? 512 : p;
}

namespace {
// Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, 12 & 11 is 8.
bool isPow2(int n) { return n > 0 && (n & (n - 1)) == 0; }

fw::Ref<fw::Image> readImage(const QString& path)
{
    QString error;
    auto image = fw::make<fw::Image>();
    if (path.isEmpty() || !image->initWithContentsOfFile(QDir::cleanPath(path), &error)) {
        fw::logf("%s - %@ == NULL ( %@ )", "imagePow2ForPath", QString("src"), path);
        fw::log(" ");
        return {};
    }
    return image;
}

// Draws the source into (0, 0, w, h) of a new image of the given pixel sides (y up: lower left).
fw::Ref<fw::Image> drawInto(fw::Image& src, int sideW, int sideH, double w, double h)
{
    fw::Ref<fw::Image> out = fw::Image::imageWithPixelSize(sideW, sideH, fw::Size(sideW, sideH));
    if (!out)
        return out;
    out->lockFocus();
    src.drawInRect(fw::Rect(0, 0, w, h), fw::Rect(), fw::CompositingOperation::Copy, 1.0);
    out->unlockFocus();
    return out;
}
}  // namespace

namespace {
// The file's image with power-of-two sides: stretched to fill them, or drawn at its own size.
fw::Ref<fw::Image> pow2ForPath(const QString& path, bool stretch)
{
    fw::Ref<fw::Image> src = readImage(path);
    if (!src)
        return {};
    const int w = src->pixelsWide(), h = src->pixelsHigh();
    const int pw = Pow2::sideFor(w), ph = Pow2::sideFor(h);
    // Makes the size equal to the pixel count, so that a resolution stated in the file does not
    // change the scale.
    src->setSize(fw::Size(w, h));
    if (pw == w && ph == h)
        return src;
    // A 300 x 100 file gets sides 512 x 128: stretched it covers them all, otherwise it keeps 300
    // x 100 in the lower left corner.
    return stretch ? drawInto(*src, pw, ph, pw, ph) : drawInto(*src, pw, ph, w, h);
}
}  // namespace

fw::Ref<fw::Image> imagePow2StretchedForPath(const QString& path) { return pow2ForPath(path, true); }
fw::Ref<fw::Image> imagePow2ExpandedForPath(const QString& path) { return pow2ForPath(path, false); }

fw::Ref<fw::Image> imagePow2StretchedForSrcImage(const fw::Ref<fw::Image>& src)
{
    if (!src) {
        fw::logf("%s - %@ == NULL", "imagePow2StretchedForSrcImage", QString("src"));
        fw::log(" ");
        return {};
    }
    // Here the sides come from the image's size, rounded, and not from its pixel count as for
    // files.
    const int w = int(std::lround(src->size().width)), h = int(std::lround(src->size().height));
    const int pw = Pow2::sideFor(w), ph = Pow2::sideFor(h);
    // The caller gets the source itself, not a copy.
    if (pw == w && ph == h)
        return src;
    return drawInto(*src, pw, ph, pw, ph);
}

fw::Ref<fw::Image> imagePow2ExpandedForSrcImage(const fw::Ref<fw::Image>& src, bool force)
{
    if (!src) {
        fw::logf("%s - %@ == NULL", "imagePow2ExpandedForSrcImage", QString("src"));
        return {};
    }
    const int w = int(std::lround(src->size().width)), h = int(std::lround(src->size().height));
    // With force a new image is drawn even when the sides already fit.
    if (!force && isPow2(w) && isPow2(h))
        return src;
    return drawInto(*src, Pow2::sideFor(w), Pow2::sideFor(h), w, h);
}

fw::Ref<fw::Image> imagePow2StretchedForName(const QString& name)
{
    fw::Ref<fw::Image> src = fw::Image::imageNamed(name);
    if (!src) {
        fw::logf("%s - %@ == NULL ( %@ )", "imagePow2StretchedForName", QString("srcImage"), name);
        return {};
    }
    return imagePow2StretchedForSrcImage(src);
}

fw::Ref<fw::Image> imagePow2ExpandedForName(const QString& name)
{
    fw::Ref<fw::Image> src = fw::Image::imageNamed(name);
    if (!src) {
        fw::logf("%s - %@ == NULL ( %@ )", "imagePow2ExpandedForName", QString("srcImage"), name);
        return {};
    }
    // Forced, so the caller gets an image of its own and never the named one.
    return imagePow2ExpandedForSrcImage(src, true);
}
