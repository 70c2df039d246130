/* The coordinate system in which IGame reports positions, directions and
 * transforms. The scene is held in 3ds Max coordinates (right-handed, z up);
 * as a row vector a point (x, y, z) becomes
 *   IGAME_MAX: (x, y, z);
 *   IGAME_D3D: (x, z, y), left-handed with y up;
 *   IGAME_OGL: (x, z, -y), right-handed with y up.
 * A transform M becomes C^-1 x M x C with C that mapping. Colours and
 * texture coordinates are not converted. */
#ifndef KIV_ICONVERSIONMANAGER_H
#define KIV_ICONVERSIONMANAGER_H

#include <max.h>

class IGameConversionManager {
public:
    enum CoordSystem { IGAME_MAX, IGAME_D3D, IGAME_OGL };

    void SetCoordSystem(CoordSystem eSystem) { m_eSystem = eSystem; }
    CoordSystem GetCoordSystem() const { return m_eSystem; }

private:
    CoordSystem m_eSystem = IGAME_MAX;
};

IGameConversionManager *GetConversionManager();

#endif
