#include "engine/modelo_animado3d.h"

void CModeloAnimado3D::liberarAnimacion()
{
    CObjeto3D::liberarAnimacion();
    textura_ = -1;
}

bool CModeloAnimado3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    liberarAnimacion();
    CLectorRegistro r(*flujo, padre);
    CIdClase id;
    if (!cargarBaseInterna(flujo, r) || !r.leer(id) || !(id == ID_ANIMACION_VERTICES))
        return false;
    CLectorRegistro fotogramas(*flujo, &r);
    return fotogramas.valido();
}
