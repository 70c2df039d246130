/* Modifiers of an object, and the skin. */
#ifndef KIV_IGAMEMODIFIER_H
#define KIV_IGAMEMODIFIER_H

#include <max.h>

namespace maxsim {
struct Modifier;
}

class IGameModifier {
public:
    explicit IGameModifier(const maxsim::Modifier &desc) : m_desc(desc) {}
    virtual ~IGameModifier() = default;
    const TCHAR *GetInternalName() const;
    bool IsSkin() const;

protected:
    const maxsim::Modifier &m_desc;
};

class IGameSkin : public IGameModifier {
public:
    enum SkinType { IGAME_PHYSIQUE, IGAME_SKIN };
    enum VertexType { IGAME_RIGID, IGAME_RIGID_BLENDED, IGAME_UNKNOWN };

    using IGameModifier::IGameModifier;
    SkinType GetSkinType() const;
    int GetNumOfSkinnedVerts() const;
    /* IGAME_UNKNOWN for a vertex outside the skin. */
    VertexType GetVertexType(int nVertex) const;
    int GetNumberOfBones(int nVertex) const;
    /* The IGame node id of a vertex's bone; -1 when it has none. */
    int GetBoneID(int nVertex, int nBone) const;
    float GetWeight(int nVertex, int nBone) const;
};

#endif
