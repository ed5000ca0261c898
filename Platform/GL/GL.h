#pragma once
// The GL and GLU entry points (the legacy compatibility API with its extensions), straight from the
// system's GL library. Include this rather than Qt's GL headers in code that calls GL.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
