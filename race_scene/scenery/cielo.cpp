/*
 * Takes a copy of mesh 0 from a loaded geometry node as the sky, and draws it centred on the
 * camera.
 */
#include "race_scene/scenery/cielo.h"

#include "engine/nodo_geometria.h"
#include "engine/sistema_grafico.h"

bool CCielo::cargar(const char* carpeta, const char* fichero)
{
    CNodoGeometria nodo;
    if (!nodo.cargar(carpeta, fichero, true))
        return false;
    nodo.prepararMallas();
    if (nodo.getNumMallas() == 0)
        return false;
    static_cast<CMalla3D&>(*this) = *nodo.getMalla(0);
    return true;
}

void CCielo::dibujar(CCamaraBase* camara)
{
    if (camara == nullptr)
        return;
    setIluminacion(false);
    setZBuffer(false);
    // The far plane is changed on a copy so the caller's camera keeps its own; the original is set
    // back at the end.
    CCamaraBase copia = *camara;
    copia.setPlanoLejano(kPlanoLejano);
    setCamara(&copia);
    setTraslacionLocal(camara->getPosicion());
    dibujarSiVisible(camara);
    setZBuffer(true);
    setCamara(camara);
}
