// The document scene of the container tests, shared with the material table's scene tests.
#include "../3D/Containers/ContainerTestSupport.cpp"
