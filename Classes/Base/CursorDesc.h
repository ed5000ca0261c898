#pragma once
// Cursor descriptors: small objects that name the cursor a point deserves. A view's cursor manager
// compares the one it shows with the new one and asks for the platform cursor only when they differ.
// The family is kept in one header: the kinds differ only in the cursor they answer.

#include "Platform/Core/Object.h"
#include "Platform/UI/Cursor.h"

#include <QtCore/QString>

class ICursorDesc : public fw::Object {
    FW_OBJECT(ICursorDesc, fw::Object)
public:
    virtual bool isEqualToCursorDesc(const ICursorDesc* other) const = 0;
    virtual fw::Ref<fw::Cursor> cursor() = 0;
    virtual QString cursorDescStr() const = 0;
};

class CursorDescBase : public ICursorDesc {
    FW_OBJECT(CursorDescBase, ICursorDesc)
public:
    // Equal only to a descriptor of exactly the same class.
    bool isEqualToCursorDesc(const ICursorDesc* other) const override;
    fw::Ref<fw::Cursor> cursor() override;
    QString cursorDescStr() const override;
};

class CursorDescArrow : public CursorDescBase {
    FW_OBJECT(CursorDescArrow, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override;
};

class CursorDescOpenHand : public CursorDescBase {
    FW_OBJECT(CursorDescOpenHand, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override;
};

class CursorDescClosedHand : public CursorDescBase {
    FW_OBJECT(CursorDescClosedHand, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override;
};

class CursorDescCrosshair : public CursorDescBase {
    FW_OBJECT(CursorDescCrosshair, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override;
};

class CursorDescUndefined : public CursorDescBase {
    FW_OBJECT(CursorDescUndefined, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override;
};

// Kinds that build their one cursor when initialised and keep it.
class CursorDescOwned : public CursorDescBase {
    FW_OBJECT(CursorDescOwned, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override { return _cursor; }

protected:
    fw::Ref<fw::Cursor> _cursor;
};

// The closed hand with a lock against its bottom-right corner, 22 x 22 points.
class CursorDescLockedHand : public CursorDescOwned {
    FW_OBJECT(CursorDescLockedHand, CursorDescOwned)
public:
    void init();
};

// The named zoom cursors, hot spot (7, 7).
class CursorDescNoZoom : public CursorDescOwned {
    FW_OBJECT(CursorDescNoZoom, CursorDescOwned)
public:
    void init();
};

class CursorDescZoomIn : public CursorDescOwned {
    FW_OBJECT(CursorDescZoomIn, CursorDescOwned)
public:
    void init();
};

class CursorDescZoomOut : public CursorDescOwned {
    FW_OBJECT(CursorDescZoomOut, CursorDescOwned)
public:
    void init();
};

class CursorDescRotate : public CursorDescBase {
    FW_OBJECT(CursorDescRotate, CursorDescBase)
public:
    // Stores the rotation folded into whole degrees 0..359.
    void initWithRotationOfItem(float rotationOfItem);
    int rotationOfItem() const { return _rotationOfItem; }

    bool isEqualToCursorDesc(const ICursorDesc* other) const override;
    fw::Ref<fw::Cursor> cursor() override;
    QString cursorDescStr() const override;

    // A cursor of the image with its hot spot at the image's rounded centre.
    static fw::Ref<fw::Cursor> cursorForImage(const fw::Ref<fw::Image>& image);
    // The rotation rule on its own: whole degrees 0..359.
    static int normalizedRotation(float degrees);

protected:
    int _rotationOfItem = 0;
};

class CursorDescResize : public CursorDescRotate {
    FW_OBJECT(CursorDescResize, CursorDescRotate)
public:
    // The rotation of the item plus the edge angle of the handle.
    void initWithRotationOfItem(float rotationOfItem, float edge);
    // Not for resize descriptors: initialises, logs and returns.
    void initWithRotationOfItem(float rotationOfItem);

    fw::Ref<fw::Cursor> cursor() override;
};
