/* Scene files for the 3ds Max stand-in: a file that assimp reads becomes
 * the in-memory scene that IGame presents, as 3ds Max would hold it after
 * importing the file. */
#ifndef KIV_MAXHOST_SCENE_IMPORT_H
#define KIV_MAXHOST_SCENE_IMPORT_H

#include <maxsim.h>

#include <string>

namespace maxsim {

/* Replaces the scene by the file's: its node hierarchy and transforms
 * (turned from y up to 3ds Max's z up), triangulated meshes with normals,
 * colours and texture channels, materials, lights, cameras, skins, and its
 * first animation sampled at the frame rate. False, with the reason, when
 * the file cannot be read. The import library crashes or never ends on
 * some damaged files: it reads the file in a child process first, and a
 * crash there, or a read that takes longer than nSeconds (0: no limit), is
 * such a reason. */
bool ImportScene(const std::string &path, Scene &scene, std::string &error, unsigned nSeconds = 0);

} // namespace maxsim

#endif
