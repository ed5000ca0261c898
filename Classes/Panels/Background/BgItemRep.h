#pragma once
// The prepared image of a background item: its file loaded once, cropped, tinted by the item's
// filter and sized to the item, kept until a property that shapes it changes.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QString>
#include <memory>

class IModelDocument;

// The item's colour filter: 0 the image as it is, 1 grey, 2 to 5 red, blue, green and yellow tones.
class IBgItemFilter {
public:
    virtual ~IBgItemFilter() = default;
    virtual fw::Ref<fw::Image> filterImage(const fw::Ref<fw::Image>& image) = 0;
    virtual bool wantsFlip() { return false; }
};

class BgItemFilter {
public:
    // Null (logged) for a mode outside 0 to 5.
    static std::unique_ptr<IBgItemFilter> makeFilter(int mode);
};

class BgItemFilterIdent final : public IBgItemFilter {
public:
    fw::Ref<fw::Image> filterImage(const fw::Ref<fw::Image>& image) override { return image; }
};

class BgItemFilterBlackAndWhite final : public IBgItemFilter {
public:
    fw::Ref<fw::Image> filterImage(const fw::Ref<fw::Image>& image) override;
};

class BgItemFilterColored final : public IBgItemFilter {
public:
    explicit BgItemFilterColored(const fw::Color& color) : _color(color) {}
    fw::Ref<fw::Image> filterImage(const fw::Ref<fw::Image>& image) override;

private:
    fw::Color _color;
};

class BgItemRep : public fw::Object {
    FW_OBJECT(BgItemRep, fw::Object)
public:
    BgItemRep* init();  // not to be used
    BgItemRep* initWithIncompletePath(const QString& incompletePath, IModelDocument* document, fw::Size size,
                                      float rotation, float opacity, int filterMode, float cropPercentsLeft,
                                      float cropPercentsRight, float cropPercentsTop, float cropPercentsBottom);

    // Translate by the centre, rotate, translate by (origin - centre).
    static fw::AffineTransform affineTransformWithOrigin(fw::Point origin, fw::Point center, float rotation);
    void drawAtOrigin(fw::Point origin, float maxOpacity);
    void zoomIndexDidChange() { _image = nullptr; }

    fw::Image* image() const { return _image.get(); }
    fw::Size imageUncroppedSize() const { return _imageUncroppedSize; }
    // The same, loading the image first when it is not prepared yet (zero when it cannot load).
    fw::Size loadedImageUncroppedSize()
    {
        _ensureImageExists();
        return _imageUncroppedSize;
    }
    fw::Size size() const { return _size; }
    float rotation() const { return _rotation; }
    float opacity() const { return _opacity; }
    int filterMode() const { return _filterMode; }

private:
    void _ensureImageExists();

    IModelDocument* _document = nullptr;  // not retained
    QString _incompletePath;
    fw::Ref<fw::Image> _image;
    fw::Size _imageUncroppedSize;
    fw::Size _size;
    float _rotation = 0;
    float _opacity = 1;
    int _filterMode = 0;
    float _cropPercentsLeft = 0;
    float _cropPercentsRight = 0;
    float _cropPercentsTop = 0;
    float _cropPercentsBottom = 0;
};
