#pragma once
// The document's texture cache: one prototype per texture file, counted by the configurations that
// use the file in 3D, which makes the file's coloured and greyscale GL textures on first demand and
// deletes them when the last use ends. Delayed-release brackets keep a texture that is released and
// retained again inside them. Also hands out the texture images of the plan's patterns.
//
// Retains and releases come from the main thread and from scene threads; the table has one
// recursive lock. A texture is made outside that lock, so a scene thread waiting for the main
// thread to make one never holds what the main thread needs.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <atomic>
#include <mutex>
#include <optional>

class IMaterialDocument;

class MaterialPrototype : public fw::Object {
    FW_OBJECT(MaterialPrototype, fw::Object)
public:
    ~MaterialPrototype() override;
    void initWithIncompletePath(const QString& incompletePath, IMaterialDocument* document);
    void init();  // refused

    QString incompletePath() const { return incompletePath_; }
    fw::Ref<fw::Image> readImageFromFile();
    // The texture of the form (grayScale 1: greyscale, else coloured), made the first time.
    unsigned textureID(int grayScale);
    int counter() const { return counter_.load(); }
    void increaseCounter() { counter_.fetch_add(1); }
    bool decreaseCounterCausesDelete() { return counter_.fetch_sub(1) - 1 <= 0; }
    void prepareDelete() { counter_.store(0); }

private:
    IMaterialDocument* document_ = nullptr;
    QString incompletePath_;
    std::mutex slotLock_;
    std::optional<unsigned> coloredID_, grayscaleID_;
    bool makingColored_ = false, makingGrayscale_ = false;
    std::atomic<int> counter_{0};
};

class MaterialCache : public fw::Object {
    FW_OBJECT(MaterialCache, fw::Object)
public:
    ~MaterialCache() override;
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void beginDelayRelease();
    void endDelayRelease();
    void mcRetainIncompletePath(const QString& incompletePath);
    void mcReleaseIncompletePath(const QString& incompletePath);
    fw::Ref<fw::Image> loadImageForIncompletePath(const QString& incompletePath);
    unsigned textureIdForIncompletePath(const QString& incompletePath, bool grayscale);
    void changeBundlePathOld(const QString& oldBundlePath, const QString& newBundlePath);
    void logPrototypes();


    // What the table holds: complete path to (incomplete path, counter).
    struct Entry {
        QString completePath, incompletePath;
        int counter = 0;
    };
    std::vector<Entry> prototypes() const;
    int delayCounter() const { return delayCounter_.load(); }
    QStringList delayedPathCalls() const;

private:
    void _prototypesSetPrototype(const fw::Ref<MaterialPrototype>& prototype, const QString& key);
    void _prototypesRemovePrototypeForKey(const QString& key);
    fw::Ref<MaterialPrototype> _prototypeFor(const QString& incompletePath, const char* operation);
    QString _complete(const QString& incompletePath) const;

    IMaterialDocument* document_ = nullptr;
    mutable std::recursive_mutex lock_;
    QHash<QString, fw::Ref<MaterialPrototype>> prototypesForCompletePathes_;
    QStringList keyOrder_;
    // Completion checks the file system (links resolved); a path completes the same until the
    // package moves.
    mutable std::mutex completionsLock_;
    mutable QHash<QString, QString> completions_;
    std::atomic<int> delayCounter_{0};
    QStringList delayedPathCalls_;
};

// Images brought to power-of-two sides (at most 512) for textures and patterns.
namespace Pow2 {
// P(n) = 2^ceil(log2 n) in single precision, at most 512.
int sideFor(int n);
}
fw::Ref<fw::Image> imagePow2StretchedForPath(const QString& path);
fw::Ref<fw::Image> imagePow2StretchedForSrcImage(const fw::Ref<fw::Image>& src);
fw::Ref<fw::Image> imagePow2StretchedForName(const QString& name);
fw::Ref<fw::Image> imagePow2ExpandedForPath(const QString& path);
fw::Ref<fw::Image> imagePow2ExpandedForSrcImage(const fw::Ref<fw::Image>& src, bool force);
fw::Ref<fw::Image> imagePow2ExpandedForName(const QString& name);
