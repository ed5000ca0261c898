/*
 * Fills in the light intensity, colour and face pointers of a day or night sky. The pointers lead
 * into the shared container, so faces loaded later are seen without another Init call.
 */
#include "Classes/3D/Resources/SkyboxData.h"

#include "Classes/3D/Resources/SharedTextureContainer.h"

namespace {

// Null names clear all six pointers.
void pointAt(GLuint* (&faces)[6], GLuint* names)
{
    for (int i = 0; i < 6; ++i)
        faces[i] = names ? &names[i] : nullptr;
}

}  // namespace

void SkyboxData::InitDay()
{
    globalLightIntensity = 1.5f;
    color = {1, 1, 1, 1};
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    pointAt(faces, shared ? shared->daySky : nullptr);
}

void SkyboxData::InitNight()
{
    globalLightIntensity = 0.1f;
    const float grey = 63.0f / 255.0f;
    color = {grey, grey, grey, 1};
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    pointAt(faces, shared ? shared->nightSky : nullptr);
}
