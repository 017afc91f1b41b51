#include "race_scene/scenery/recursos_motor.h"

#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "race_scene/course/recorrido3d.h"

int CRecursosMotor::cargarGeometria(const std::string& nombre)
{
    // With a device, the textures the file's own materials name are made resident now: the course makes resident
    // only the textures its records give, and a part that keeps its material's texture would otherwise show none.
    CNodoGeometria nodo;
    if (!nodo.cargar(CRecorrido3D::kCarpetaGeometria, nombre.c_str(), getDispositivoRender() != nullptr))
        return -1;
    // Every placed copy then shares the file's buffers (headless there is no device and nothing to build).
    if (getDispositivoRender() != nullptr)
        nodo.prepararMallas();
    geometrias_.push_back(std::move(nodo));
    return static_cast<int>(geometrias_.size()) - 1;
}

int CRecursosMotor::numMallas(int geometria) const
{
    return geometria >= 0 && geometria < int(geometrias_.size()) ? geometrias_[std::size_t(geometria)].getNumMallas()
                                                                  : 0;
}

int CRecursosMotor::numPartes(int geometria, int malla) const
{
    if (malla < 0 || malla >= numMallas(geometria))
        return 0;
    const auto m = geometrias_[std::size_t(geometria)].getMalla(malla);
    return m ? static_cast<int>(m->getNumPartes()) : 0;
}

int CRecursosMotor::cargarTextura(const std::string& nombre)
{
    CInterfazTexturas* gestor = getGestorTexturas();
    return gestor ? gestor->cargarTextura(nullptr, nombre.c_str()) : -1;
}

void CRecursosMotor::liberarTextura(int textura)
{
    if (CInterfazTexturas* gestor = getGestorTexturas(); gestor && textura >= 0)
        gestor->liberarTextura(textura);
}

bool CRecursosMotor::cargarCielo(const std::string& nombre)
{
    cielo_ = CCielo();
    conCielo_ = nombre.size() <= 251 && cielo_.cargar(CRecorrido3D::kCarpetaGeometria, (nombre + ".geo").c_str());
    if (!conCielo_)
        cielo_ = CCielo();
    return conCielo_;
}
