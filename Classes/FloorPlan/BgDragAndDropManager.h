#pragma once
// Image files dragged from the file manager onto the plan: previewed a quarter opaque under the
// pointer, and on the drop handed to the background editor as plan underlays. Only regular files
// whose image decodes within a pixel cap are taken.

#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Graphics/Image.h"
#include "Platform/UI/Alert.h"

#include <QtCore/QStringList>

#include <vector>

// One dragged image: the image, its size in its own units, and where it lies on the plan.
struct BgDragAndDropEntry {
    fw::Ref<fw::Image> image;
    fw::Size size;
    fw::Point origin;
};

class BgDragAndDropManager : public PendingManager, public IFVDragAndDropManager {
    FW_OBJECT(BgDragAndDropManager, PendingManager)
public:
    // The most pixels a dropped image may have (a larger one is refused before it is decoded).
    static constexpr qint64 MaxImagePixels = 8192LL * 8192LL;
    // The most bytes its decoding may take (Image::decodedByteCount): a larger JPEG is decoded at a
    // scale that keeps within, any other is refused.
    static constexpr qint64 MaxDecodedBytes = 128LL * 1024 * 1024;

    bool fvdAcceptsDraggingInfo(fw::DraggingInfo* info) override;
    unsigned fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void fvdDraggingExited(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    unsigned fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    bool fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

    static bool acceptsDraggingInfo(fw::DraggingInfo* info);
    // A regular file whose image has a positive size within the pixel cap.
    static bool loadImageWillSucceed(const QString& path);
    static void loadImageDidFail(const QString& path);
    // The file's image, decoded within the caps; null for anything else, with the reason for an
    // image too large to place in problem (the user's words).
    static fw::Ref<fw::Image> loadCappedImage(const QString& path, QString* problem = nullptr);
    // The dragged file names, in pasteboard order (the background editor's canvas takes them too).
    static QStringList draggedFileNames(fw::DraggingInfo* info);

    const std::vector<BgDragAndDropEntry>& entries() const { return _entries; }
    // The sheet's title for so many images too large to place (the background editor says the same).
    static QString tooLargeMessageText(qsizetype count);
    // The sheet that told of images too large to place, while it shows.
    fw::Alert* lastAlert() const { return _lastAlert.get(); }

private:
    void _tellImagesTooLarge(const QStringList& problems);
    std::vector<BgDragAndDropEntry> _entries;
    fw::Ref<fw::Alert> _lastAlert;
};
