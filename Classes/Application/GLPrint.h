#pragma once
// Images of the document's 3D scene rendered off screen at a print resolution, and the one image the
// print preview keeps between redraws.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"

class AccessorDoc;
class GLPrintResolution;
class MyDocument;

class GLPrint {
public:
    // Upright images (top row first) of w × h pixels, w and h from the resolution; none without a
    // scene or when no off-screen target can be made.
    static fw::Ref<fw::Image> image(MyDocument* document, GLPrintResolution* resolution);
    static fw::Ref<fw::Image> image(MyDocument* document, GLPrintResolution* resolution, bool flipY);
    // How many scene renders ran (the first image of a run is rendered twice).
    static int renderCount();
    static void resetFirstRenderForTesting();
};

class GLPrintCache : public fw::Object {
    FW_OBJECT(GLPrintCache, fw::Object)
public:
    static fw::Ref<GLPrintCache> cacheForDocument(MyDocument* document);
    // The kept image whatever resolution is asked; otherwise rendered and kept.
    fw::Image* image(GLPrintResolution* resolution);
    void flushImage() { _image = nullptr; }
    bool hasImage() const { return _image != nullptr; }

private:
    MyDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Image> _image;
};
