/* Materials of the scene. */
#ifndef KIV_IGAMEMATERIAL_H
#define KIV_IGAMEMATERIAL_H

#include <IGame/IGameProperty.h>

#include <memory>

namespace maxsim {
struct Material;
}

/* Presents a maxsim::Material held by reference; the material must outlive this object. */
class IGameMaterial {
public:
    explicit IGameMaterial(const maxsim::Material &desc);
    ~IGameMaterial();
    const TCHAR *GetMaterialName() const;
    bool IsMultiType() const;
    /* Each null when the material has no such property. */
    IGameProperty *GetAmbientData() const;
    IGameProperty *GetDiffuseData() const;
    IGameProperty *GetSpecularData() const;
    IGameProperty *GetOpacityData() const;
    IGameProperty *GetGlossinessData() const;

private:
    const maxsim::Material &m_desc;
    /* Owned here, built from the material's properties; each stays null when the material lacks
       that property. */
    std::unique_ptr<IGameProperty> m_ambient, m_diffuse, m_specular, m_opacity, m_glossiness;
};

#endif
