#pragma once
// The registry of the named value transformers, filled once at start-up and read by the
// field editors and panels. The platform layer has no registry of named transformers, so the
// names live here.

#include "Classes/Base/MValueTransformer.h"

class MValueTransformerFacade {
public:
    // Registers one instance of each transformer under its class name.
    static void registerValueTransformerNames();
    // The transformer registered under the name; null before registration.
    static MValueTransformer* valueTransformerForName(const QString& name);

    static MValueTransformer* metricsValueTransformer();
    static MValueTransformer* identValueTransformerFloat();
    static MValueTransformer* identValueTransformerInt();
    static MValueTransformer* percentValueTransformer();
    static MValueTransformer* rotationValueTransformer();
};
