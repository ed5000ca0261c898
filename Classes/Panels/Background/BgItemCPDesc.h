#pragma once
// Value descriptions of background images and layers: what copying a container, undo and the
// package's description file keep of them.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class BgItem;
class BgLayer;

class BgItemCPDesc : public fw::Object {
    FW_OBJECT(BgItemCPDesc, fw::Object)
public:
    BgItemCPDesc* init();  // not to be used
    BgItemCPDesc* initWithBgItem(BgItem* item);
    // Strings, numbers, a point and a size, each checked for its kind: a damaged file gives
    // neutral values, never another kind of value.
    BgItemCPDesc* initWithEncodeDictionary(const fw::Dictionary& dictionary);
    BgItemCPDesc* initWithUnique(const QString& unique, const QString& incompletePath, const QString& name,
                                 fw::Point origin, fw::Size size, float rotation, float opacity, int filterMode,
                                 float cropPercentsLeft, float cropPercentsRight, float cropPercentsTop,
                                 float cropPercentsBottom, float proportionalMode);

    fw::Ref<fw::Dictionary> makeEncodeDictionary() const;
    bool isEqualToBgItemCPDesc(const BgItemCPDesc* other) const;
    bool isEqual(const fw::Object* other) const override;
    size_t hash() const override { return 0; }  // equal ones alike, as sets need
    QString descriptionForLogging() const;
    void applyToBgItem(BgItem* item, bool identicalID) const;

    QString unique() const { return _unique; }
    QString incompletePath() const { return _incompletePath; }
    QString name() const { return _name; }
    fw::Point origin() const { return _origin; }
    fw::Size size() const { return _size; }
    float rotation() const { return _rotation; }
    float opacity() const { return _opacity; }
    int filterMode() const { return _filterMode; }
    float cropPercentsLeft() const { return _cropPercentsLeft; }
    float cropPercentsRight() const { return _cropPercentsRight; }
    float cropPercentsTop() const { return _cropPercentsTop; }
    float cropPercentsBottom() const { return _cropPercentsBottom; }
    float proportionalMode() const { return _proportionalMode; }

private:
    QString _unique;
    QString _incompletePath;
    QString _name;
    fw::Point _origin;
    fw::Size _size;
    float _rotation = 0;
    float _opacity = 0;
    int _filterMode = 0;
    float _cropPercentsLeft = 0;
    float _cropPercentsRight = 0;
    float _cropPercentsTop = 0;
    float _cropPercentsBottom = 0;
    float _proportionalMode = 0;
};

class BgLayerCPDesc : public fw::Object {
    FW_OBJECT(BgLayerCPDesc, fw::Object)
public:
    BgLayerCPDesc* init();  // not to be used
    // The layer's stored images, by ascending unique (string order: "10" before "9").
    BgLayerCPDesc* initWithBgLayer(BgLayer* layer);
    QString unique() const { return _unique; }
    fw::Array* itemCPDescs() const { return _itemCPDescs.get(); }
    bool isEqualToBgLayerCPDesc(const BgLayerCPDesc* other) const;
    bool isEqual(const fw::Object* other) const override;
    size_t hash() const override { return 0; }  // equal ones alike, as sets need

private:
    QString _unique;
    fw::Ref<fw::Array> _itemCPDescs = fw::make<fw::Array>();
};
