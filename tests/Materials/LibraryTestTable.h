/*
 * Answers the model templates' questions about materials from a real MaterialConfig, so library
 * models can be instanced without textures. Configurations are found there by ID or ref and turned
 * into flat-coloured materials: the fixed list for textured refs comes first, then the diffuse
 * colour, then a grey. Name mappings, the material cache, texture ids and 3D use get fixed
 * answers. The table is only borrowed and has to outlive this object.
 */
#pragma once
// The document's material table as the model templates see it, for tests that instance library
// models: material nodes find their configuration by ref in a real table, and draw in its colour.

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/ResourceSeams.h"

#include <array>
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigMaterial.h"
#include "Classes/Materials/MaterialConfig.h"

#include <map>

struct LibraryTestTable final : IMaterialTable {
    explicit LibraryTestTable(MaterialConfig* t) : table(t) {}

    // Passed on to the configuration's own count, so each Retain needs its Release or the
    // configuration outlives the test.
    void Retain(MConfig* c) override { c->retain(); }
    void Release(MConfig* c) override { c->release(); }
    QString ConfigID(MConfig* c) override { return c ? c->configID() : QString(); }
    QString Ref(MConfig* c) override { return c ? c->ref() : QString(); }
    QString DisplayName(MConfig* c) override { return c ? c->displayName() : QString(); }
    // Kept out of 3D use: the tests draw colours, not textures.
    void RetainIn3DUse(MConfig*) override {}
    void ReleaseIn3DUse(MConfig*) override {}
    SmartPointer<Material> MaterialOf(MConfig* c) override
    {
        if (!c)
            return {};
        // The grey shown when a configuration has neither a listed ref nor a diffuse colour.
        float r = 0.7f, g = 0.7f, b = 0.7f;
        const MConfigMaterial::Values v = c->material()->values();
        // A listed ref wins even when a diffuse colour is set.
        if (v.diffuseColor && !textured.count(c->ref())) {
            r = v.diffuseColor->r, g = v.diffuseColor->g, b = v.diffuseColor->b;
        } else if (textured.count(c->ref())) {
            const auto& t = textured.at(c->ref());
            r = t[0], g = t[1], b = t[2];
        }
        // Each call makes a new material; two calls for one configuration do not share it.
        return SmartPointer<Material>(new Material(c, r, g, b));
    }
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override { return table; }
    MConfig* ConfigForID(MaterialConfig* t, const QString& id) override
    {
        // A null table or an unknown ID gives null, and the table is asked for a configuration
        // only once it is known to hold it.
        return t && t->containsConfigID(id) ? t->configForID(id) : nullptr;
    }
    MConfig* ConfigForRef(MaterialConfig* t, const QString& ref) override
    {
        return t && t->containsRef(ref) ? t->configForRef(ref) : nullptr;
    }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override {}
    bool HasMaterialCache(DocumentHandle*) override { return false; }
    // The same id for every path, so textures cannot be told apart here.
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool) override { return 1281; }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString&) override { return QString(); }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override { return false; }
    QString TranslateName(LibDataMaterialMappings*, const QString& name) override { return name; }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override { return 0; }
    bool HasMConfigIDMappings(LibDataMaterialMappings*) override { return false; }

    MaterialConfig* table;
    // The colour a textured material shows in place of its texture.
    const std::map<QString, std::array<float, 3>> textured{
        {"-80", {0.78f, 0.62f, 0.42f}}, {"-81", {0.45f, 0.30f, 0.20f}}, {"-82", {0.72f, 0.74f, 0.76f}},
        {"-83", {0.86f, 0.82f, 0.74f}}, {"-84", {0.45f, 0.55f, 0.75f}}, {"-87", {0.55f, 0.55f, 0.55f}},
        {"-62", {0.75f, 0.42f, 0.30f}}, {"-60", {0.76f, 0.60f, 0.40f}}, {"-63", {0.5f, 0.5f, 0.52f}}};
};
