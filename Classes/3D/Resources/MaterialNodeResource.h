#pragma once
// One named material of a model's resource tree. Its scene node, a material node, draws its
// subtree with the material read from the file (in the import dialog) or with the document's
// configuration found through the template's material mappings by a per-source accessor.

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"

class LibDataMaterialMappings;

class MaterialNodeResource : public ObjectNodeResource {
public:
    enum SourceType { Collada = 1, ThreeDS = 2, DVT = 3, WNC = 4 };

    class MConfigAccessor {
    public:
        virtual ~MConfigAccessor() = default;
        // Made on first use per type and kept; null (logged) for an unknown type.
        static MConfigAccessor* FindInstance(int sourceType);
        virtual MConfig* FindConfig(LibDataMaterialMappings* mappings, MaterialNodeResource* resource,
                                    ObjectNode* materialNode, const UpdateSceneObjectParams* params) = 0;
        virtual const char* TypeName() const = 0;
    };
    class MConfigAccessorCollada;
    class MConfigAccessor3DS;
    class MConfigAccessorDVT;
    class MConfigAccessorWNC;

    MaterialNodeResource(int sourceType, const QString& materialName, const SmartPointer<Material>* material);

    ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode* owner) override;
    void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector) override;
    ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* params) override;

    const QString& GetMaterialName() const { return materialName; }
    const SmartPointer<Material>& GetMaterial() const { return material; }
    int GetSourceType() const { return sourceType; }
    MConfigAccessor* GetAccessor() const { return accessor; }

private:
    QString materialName;
    SmartPointer<Material> material;
    int sourceType;
    MConfigAccessor* accessor;
};

class MaterialNodeResourceInstanceData : public ObjectNodeResourceInstanceData {
public:
    explicit MaterialNodeResourceInstanceData(MaterialNodeResource* resource);
    explicit MaterialNodeResourceInstanceData(const SmartPointer<Material>& material);
    explicit MaterialNodeResourceInstanceData(MConfig* config);
    ~MaterialNodeResourceInstanceData() override;

    SmartPointer<Material> GetMaterial() const;
    void SetMaterial(MConfig* config);
    void AssignMaterial(const SmartPointer<Material>& material);

private:
    static void retainIn3DUse(const SmartPointer<Material>& m);
    static void releaseIn3DUseOnMainThread(const SmartPointer<Material>& m);

    SmartPointer<Material> material;
};
