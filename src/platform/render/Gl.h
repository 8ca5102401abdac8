#pragma once
// The one place that pulls in the GL function declarations. Desktop Linux links
// libGL with prototypes; a GLES 3 build swaps in its own header here and nowhere else.
#ifdef LAMPION_GLES
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
