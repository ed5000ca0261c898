#pragma once
// A document's light-map calculations as the windows around it hear them (the print sheet's
// preview and its image cache): a typed listener list per document, on the main thread.

namespace fw {
class Object;
}

class ILightMapCalculationListener {
public:
    virtual ~ILightMapCalculationListener() = default;
    virtual void lightMapCalculationsDidStart() {}
    virtual void lightMapCalculationsDidFinish() {}
};

namespace LightMapNotices {
// Main thread only. A listener stays until it is removed; adding it twice adds it once.
void addListener(const fw::Object* document, ILightMapCalculationListener* listener);
void removeListener(const fw::Object* document, ILightMapCalculationListener* listener);
// Tells the document's listeners, each at most once, skipping one removed meanwhile.
void announceStart(const fw::Object* document);
void announceFinish(const fw::Object* document);
}  // namespace LightMapNotices
