// The building scene's fixture of the container tests, shared with the material table's scene tests.
#include "../3D/Containers/WallSceneFixture.cpp"
