/* Animatable properties of lights, cameras and materials. */
#ifndef KIV_IGAMEPROPERTY_H
#define KIV_IGAMEPROPERTY_H

#include <max.h>

enum PropType {
    IGAME_UNKNOWN_PROP,
    IGAME_FLOAT_PROP,
    IGAME_POINT3_PROP,
    IGAME_INT_PROP,
};

namespace maxsim {
struct Property;
}

class IGameProperty {
public:
    explicit IGameProperty(const maxsim::Property &desc) : m_desc(desc) {}
    PropType GetType() const;
    /* False when the property is of another type. */
    bool GetPropertyValue(float &f, TimeValue t = TIME_NegInfinity) const;
    bool GetPropertyValue(Point3 &p, TimeValue t = TIME_NegInfinity) const;

private:
    const maxsim::Property &m_desc;
};

#endif
