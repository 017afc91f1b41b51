/*
 * Reads and writes one material record, with the fields in the same order both ways.
 */
#include "engine/material3d.h"

bool CMaterial3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // The material is reset and the fields are read into a local m, so a failed read leaves the
    // defaults in place.
    vaciar();
    CLectorRegistro r(*flujo, padre);
    CMaterial3D m;
    if (!r.valido() || !r.leer(m.indice) || !r.leerTexto(m.textura, kMaxRuta3D) ||
        !r.leerTexto(m.texto2, kMaxRuta3D) || !r.leer(m.rojo) || !r.leer(m.verde) || !r.leer(m.azul))
        return false;
    *this = std::move(m);
    return true;
}

bool CMaterial3D::guardar(CFlujo& flujo) const
{
    const auto textoValido = [](const std::string& t) {
        return t.size() <= kMaxRuta3D && t.find('\0') == std::string::npos;
    };
    // Both texts are checked before the record writer is made, so a refused material writes
    // nothing.
    if (!textoValido(textura) || !textoValido(texto2))
        return false;
    CEscritorRegistro registro(flujo, ID_MATERIAL3D);
    flujo.escribirInt(indice);
    flujo.escribir(textura);
    flujo.escribir(texto2);
    flujo.escribirFloat(rojo);
    flujo.escribirFloat(verde);
    flujo.escribirFloat(azul);
    return true;
}
