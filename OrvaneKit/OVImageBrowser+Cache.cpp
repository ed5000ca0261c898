// The image browser's images: the cache keyed by item identifier, the lookup through the data
// source, and the loader thread that reads image files newest request first.
#include "OrvaneKit/OVImageBrowser.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <thread>

static const QString PathKey = QStringLiteral("Path");
static const QString IDKey = QStringLiteral("ID");
static const QString IndexKey = QStringLiteral("Index");
static const QString ImageKey = QStringLiteral("Image");

void OVImageBrowser::startCaching()
{
    imageCache_.clear();
    failedIDs_.clear();
    hasCache_ = true;
}

void OVImageBrowser::stopCaching()
{
    imageCache_.clear();
    hasCache_ = false;
}

void OVImageBrowser::flushCache()
{
    imageCache_.clear();
    // A flush also gives unreadable files another try.
    failedIDs_.clear();
    setNeedsDisplay(true);
}

fw::Ref<fw::Image> OVImageBrowser::imageWithID(const fw::Value& itemID)
{
    if (itemID.isNull()) {
        fw::logf("%@: unable get cached image for nil key", description());
        return {};
    }
    auto it = imageCache_.find(itemID);
    return it == imageCache_.end() ? fw::Ref<fw::Image>() : it->second;
}

void OVImageBrowser::cacheImageWithItemId(const fw::Ref<fw::Image>& image, const fw::Value& itemID)
{
    if (itemID.isNull()) {
        fw::logf("%@: unable to cach image with nil item ID", description());
        return;
    }
    if (!hasCache_)
        return;
    if (image)
        imageCache_[itemID] = image;
    else
        imageCache_.erase(itemID);
}

fw::Ref<fw::Image> OVImageBrowser::loadImageAtPath(const QString& path)
{
    return fw::Image::imageWithContentsOfFile(path);
}

fw::Ref<fw::Image> OVImageBrowser::imageAtIndex(quint32 index)
{
    if (!dataSource_)
        return {};
    const fw::Value itemID = dataSource_->imageBrowserItemIDAtIndex(this, index);
    if (fw::Ref<fw::Image> cached = imageWithID(itemID))
        return cached;
    fw::Ref<fw::Image> image;
    QString path;
    dataSource_->imageBrowserImageOrPathOfItemAtIndex(this, &image, &path, index);
    if (image) {
        cacheImageWithItemId(image, itemID);
        return image;
    }
    if (path.isEmpty())
        return {};
    if (!itemID.isNull() && failedIDs_.count(itemID))
        return {};
    if (lazyImageLoading_) {
        if (!isCurrentlyLoadingImageWithID(itemID))
            loadAtPathWithItemIdAtIndex(path, itemID, index);
        return {};
    }
    image = loadImageAtPath(path);
    if (image)
        cacheImageWithItemId(image, itemID);
    else if (!itemID.isNull())
        failedIDs_.insert(itemID);
    return image;
}

void OVImageBrowser::startLoading()
{
    loadingIDs_.clear();
    hasLoadingSet_ = true;
    std::lock_guard<std::mutex> hold(lock_);
    loadQueue_ = fw::Array::create();
}

void OVImageBrowser::stopLoading()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        loadThreadStarted_ = false;
        loadQueue_ = nullptr;
    }
    loadingIDs_.clear();
    hasLoadingSet_ = false;
}

bool OVImageBrowser::isCurrentlyLoadingImageWithID(const fw::Value& itemID) const
{
    return loadingIDs_.count(itemID) != 0;
}

bool OVImageBrowser::isLoaderRunning() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return loadThreadStarted_;
}

qint64 OVImageBrowser::queuedLoadCount() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return loadQueue_ ? loadQueue_->count() : 0;
}

void OVImageBrowser::loadAtPathWithItemIdAtIndex(const QString& path, const fw::Value& itemID, quint32 index)
{
    if (path.isEmpty() || itemID.isNull()) {
        fw::logf("%@: unable to load path '%@' with ID '%@'", description(), path, itemID);
        return;
    }
    if (!hasLoadingSet_ || isCurrentlyLoadingImageWithID(itemID))
        return;
    loadingIDs_.insert(itemID);
    auto request = fw::Dictionary::create();
    request->setObject(path, PathKey);
    request->setObject(itemID, IDKey);
    request->setObject(fw::Value(qint64(index)), IndexKey);
    std::lock_guard<std::mutex> hold(lock_);
    if (!loadQueue_)
        return;
    loadQueue_->addObject(fw::Value(request));
    if (!loadThreadStarted_) {
        loadThreadStarted_ = true;
        // The thread keeps the browser alive until it ends; its hold is let go on the main thread.
        fw::Ref<OVImageBrowser> keep(this);
        fw::Ref<fw::Array> queue = loadQueue_;
        std::thread([keep, queue]() mutable {
            keep->_loaderRun(queue);
            fw::RunLoop::main().performOnMainThread([k = std::move(keep)]() mutable { k = nullptr; });
        }).detach();
    }
}

void OVImageBrowser::_loaderRun(fw::Ref<fw::Array> queue)
{
    for (;;) {
        fw::Ref<fw::Dictionary> request;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (loadQueue_.get() != queue.get())
                return;
            if (queue->count() == 0) {
                loadThreadStarted_ = false;
                return;
            }
            request = queue->lastObject().asRef<fw::Dictionary>();
            queue->removeLastObject();
        }
        if (!request)
            continue;
        if (fw::Ref<fw::Image> image = loadImageAtPath(request->objectForKey(PathKey).toString()))
            request->setObject(fw::Value(image), ImageKey);
        fw::Ref<OVImageBrowser> keep(this);
        fw::RunLoop::main().performOnMainThread([keep, request] { keep->didLoadItem(request); });
    }
}

void OVImageBrowser::didLoadItem(const fw::Ref<fw::Dictionary>& request)
{
    const fw::Value itemID = request->objectForKey(IDKey);
    loadingIDs_.erase(itemID);
    fw::Ref<fw::Image> image = request->objectForKey(ImageKey).asRef<fw::Image>();
    if (!image && hasCache_ && !itemID.isNull())
        failedIDs_.insert(itemID);
    didLoadImage(image, itemID, quint32(request->objectForKey(IndexKey).toInt()));
}

void OVImageBrowser::didLoadImage(const fw::Ref<fw::Image>& image, const fw::Value& itemID, quint32)
{
    cacheImageWithItemId(image, itemID);
    setNeedsDisplay(true);
}
