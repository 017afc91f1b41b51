/*
 * Writes a course's camera segment file by running the race's camera manager without a window. A
 * drawing scene over the loaded course is placed in the shared camera environment, the manager is
 * built from the cameras script and saves its segments under the course's segment name, and then
 * the manager is released and the environment reset.
 */
#include "tools/generador_segmentos.h"

#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/scenery/recursos_motor.h"
#include "race_scene/driver/sesion_carrera.h"

bool escribirSegmentos(CRecorrido3D& recorrido, CRecursosMotor& recursos, const std::string& curso,
    const CNodoScript& camaras, int paso, std::string& error)
{
    std::string segmentos;
    if (!CSesionCarrera::nombreSegmentos(curso, segmentos)) {
        error = "the course's name has no extension";
        return false;
    }
    CDibujoRecorrido escena(recorrido, recursos);
    EntornoCamaras& entorno = entornoCamaras();
    entorno.recorrido = &recorrido;
    entorno.escena = &escena;
    bool bien = CGestorCamaras::crear(camaras) && CGestorCamaras::getInstancia()->getNumCamaras() > 0;
    if (!bien) {
        error = "the cameras script holds no camera";
    } else {
        CGestorCamaras* g = CGestorCamaras::getInstancia();
        g->setFicheroSegmentos(segmentos.c_str());
        bien = g->guardarSegmentos(paso);
        if (!bien)
            error = segmentos + " cannot be written";
    }
    // This runs on both the success and the failure path, so the shared environment never keeps
    // pointers to this function's local scene or the caller's course after it returns.
    CGestorCamaras::liberar();
    entorno = EntornoCamaras();
    return bien;
}
