/*
 * Registers the providers of the scene layer with their seams; the node-kinds object serves two
 * seams, so both share one state.
 */
#include "Classes/3D/Connect3D.h"

#include "Classes/3D/Scene/Octrees/MeshRayTests.h"
#include "Classes/3D/Scene/SceneNodeKinds.h"
#include "Classes/3D/Templates/TemplateFiles.h"
#include "Platform/Core/Seam.h"

void connect3DServices()
{
    // Seams take plain pointers, so each provider has to outlive its use.
    fw::Seam<ITemplateFiles>::install(&templateFiles());
    fw::Seam<IMeshRayTests>::install(&octreeMeshRayTests());
    fw::Seam<ISceneNodeKinds>::install(&SceneNodeKinds::Shared());
    fw::Seam<ISkyboxBlending>::install(&SceneNodeKinds::Shared());
}
