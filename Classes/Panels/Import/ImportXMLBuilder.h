#pragma once
// The model template of an imported model, made from one of the two import templates of the
// model library: the model's path, turn, mirror and correction on its "collada" element, its
// default and bounds of width, depth and height, and one "mapmaterial" per replaced material.
// Everything else of the template file is copied as written.

#include "Classes/Panels/Import/ImportContext.h"
#include "Platform/Archive/XMLDocument.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class ImportMaterialMappings;

class ImportXMLBuilder {
public:
    // Reads the two templates of the library once.
    static ImportXMLBuilder& shared();
    // A builder over the given template texts (tests, and the shared one from the library's files).
    ImportXMLBuilder(QByteArray withRootMaterial, QByteArray withoutRootMaterial);

    // Null when the chosen template is missing or has no "collada" element (logged).
    fw::Ref<fw::XMLDocument> createFinalXMLDocWithName(const QString& name, const QString& nameModel3D,
                                                       const ImportMaterialMappings& mappings,
                                                       const ImportContext& context) const;

    // The three bounds a size gets: its default, minimum and maximum.
    struct SizeBounds {
        double defaultValue, minimum, maximum;
    };
    static SizeBounds BoundsForSize(double centimetres);

private:
    fw::Ref<fw::XMLDocument> _createXMLDocWithModel3DIncompletePath(const QString& path,
                                                                    const ImportContext& context) const;

    QByteArray _templateWithRootMaterial;
    QByteArray _templateWithoutRootMaterial;
};
