/* What the stand-in's parts share: the IGame coordinate conversion, error
 * raising and counters, and the resets behind maxsim::Reset. */
#ifndef KIV_MAX_SIM_INTERNAL_H
#define KIV_MAX_SIM_INTERNAL_H

#include <IGame/IGameError.h>
#include <maxsim.h>

namespace maxsim {

/* A point or direction, and a transform, from 3ds Max coordinates into the
 * IGame coordinate system in force. */
Point3 ToIGame(const Point3 &p);
Matrix3 ToIGame(const Matrix3 &m);

/* A node's world transform in 3ds Max coordinates. */
Matrix3 WorldAt(const Node &node, TimeValue t);

void RaiseError(IGameError error);
void CountMeshPreparation();
void CountObject(int nDelta);

void ResetCore();
void ResetIGame();

} // namespace maxsim

#endif
