// OpenGL 1.1 and GLU for the portable core, without <windows.h>.
#pragma once

#if defined(_WIN32) && !defined(_WINDEF_)
// MinGW's GL headers pull in <windows.h> unless these are known. They are
// taken back afterwards, so that <windows.h> can still define them its way.
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#define CALLBACK __stdcall
#define PANO_GL_DEFINED_WIN_MACROS 1
#endif

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef PANO_GL_DEFINED_WIN_MACROS
#undef APIENTRY
#undef WINGDIAPI
#undef CALLBACK
#undef PANO_GL_DEFINED_WIN_MACROS
#endif

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif
