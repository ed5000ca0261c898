// The scene tests' GL fixture, shared with the library's contact sheet.
#include "../3D/Scene/SceneGLSupport.cpp"
