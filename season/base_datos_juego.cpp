/*
 * Implements the table operations with one small template per kind of access. Each template is
 * applied to the four tables of owned records and, for walks and lookups, to that table's cursor.
 * A walk keeps the index of the next record in the cursor. Lookups restart the cursor, so they cut
 * short a walk in progress. Index access and the counts leave the cursors alone.
 */
#include "season/base_datos_juego.h"

namespace {

template <class T>
T* nuevo(std::vector<std::unique_ptr<T>>& tabla)
{
    // The record is default-built and appended. It lives on the heap, so the returned pointer
    // stays valid as the table grows, until the record is destroyed.
    tabla.push_back(std::make_unique<T>());
    return tabla.back().get();
}

template <class T>
T* siguiente(std::vector<std::unique_ptr<T>>& tabla, int& cursor)
{
    // The cursor holds the index of the next record. Past the end it stays put, so later calls
    // keep returning null until primero sets it back to 0.
    if (cursor < 0 || cursor >= static_cast<int>(tabla.size()))
        return nullptr;
    return tabla[static_cast<std::size_t>(cursor++)].get();
}

template <class T>
T* primero(std::vector<std::unique_ptr<T>>& tabla, int& cursor)
{
    cursor = 0;
    return siguiente(tabla, cursor);
}

template <class T>
T* buscar(std::vector<std::unique_ptr<T>>& tabla, int& cursor, int id)
{
    // After a hit the cursor points just past the found record; after a miss it equals the table's
    // size.
    for (T* r = primero(tabla, cursor); r; r = siguiente(tabla, cursor))
        if (r->getId() == id)
            return r;
    return nullptr;
}

template <class T>
const T* en(const std::vector<std::unique_ptr<T>>& tabla, int i)
{
    if (i < 0 || i >= static_cast<int>(tabla.size()))
        return nullptr;
    return tabla[static_cast<std::size_t>(i)].get();
}

template <class T>
void vaciarDesdeElFinal(std::vector<std::unique_ptr<T>>& tabla)
{
    while (!tabla.empty())
        tabla.pop_back();
}

template <class T>
void traspasar(std::vector<std::unique_ptr<T>>& destino, std::vector<std::unique_ptr<T>>& origen)
{
    // Each moved-from pointer is left null and clear then drops them. The records keep their
    // addresses, so pointers to them stay valid in the destination.
    for (auto& r : origen)
        destino.push_back(std::move(r));
    origen.clear();
}

} // namespace

CBaseDatosJuego::~CBaseDatosJuego()
{
    // Destruction goes through limpiar, so records are destroyed in the same order as an explicit
    // clear.
    limpiar();
}

void CBaseDatosJuego::limpiar()
{
    // The cursors are not reset here; a walk after this starts with primerX, which sets its cursor
    // to 0.
    vaciarDesdeElFinal(paises_);
    vaciarDesdeElFinal(directores_);
    vaciarDesdeElFinal(corredores_);
    vaciarDesdeElFinal(equipos_);
}

CPaisBD* CBaseDatosJuego::nuevoPais()
{
    return nuevo(paises_);
}

CPaisBD* CBaseDatosJuego::primerPais()
{
    return primero(paises_, cursorPaises_);
}

CPaisBD* CBaseDatosJuego::siguientePais()
{
    return siguiente(paises_, cursorPaises_);
}

CDirectorBD* CBaseDatosJuego::nuevoDirector()
{
    return nuevo(directores_);
}

CDirectorBD* CBaseDatosJuego::primerDirector()
{
    return primero(directores_, cursorDirectores_);
}

CDirectorBD* CBaseDatosJuego::siguienteDirector()
{
    return siguiente(directores_, cursorDirectores_);
}

CCorredorBD* CBaseDatosJuego::nuevoCorredor()
{
    return nuevo(corredores_);
}

CCorredorBD* CBaseDatosJuego::primerCorredor()
{
    return primero(corredores_, cursorCorredores_);
}

CCorredorBD* CBaseDatosJuego::siguienteCorredor()
{
    return siguiente(corredores_, cursorCorredores_);
}

CEquipoBD* CBaseDatosJuego::nuevoEquipo()
{
    return nuevo(equipos_);
}

CEquipoBD* CBaseDatosJuego::primerEquipo()
{
    return primero(equipos_, cursorEquipos_);
}

CEquipoBD* CBaseDatosJuego::siguienteEquipo()
{
    return siguiente(equipos_, cursorEquipos_);
}

CPaisBD* CBaseDatosJuego::buscarPais(int id)
{
    return buscar(paises_, cursorPaises_, id);
}

CEquipoBD* CBaseDatosJuego::buscarEquipo(int id)
{
    return buscar(equipos_, cursorEquipos_, id);
}

CCorredorBD* CBaseDatosJuego::buscarCorredor(int id)
{
    return buscar(corredores_, cursorCorredores_, id);
}

CDirectorBD* CBaseDatosJuego::buscarDirector(int id)
{
    return buscar(directores_, cursorDirectores_, id);
}

const CPaisBD* CBaseDatosJuego::paisEn(int i) const
{
    return en(paises_, i);
}

const CDirectorBD* CBaseDatosJuego::directorEn(int i) const
{
    return en(directores_, i);
}

const CCorredorBD* CBaseDatosJuego::corredorEn(int i) const
{
    return en(corredores_, i);
}

const CEquipoBD* CBaseDatosJuego::equipoEn(int i) const
{
    return en(equipos_, i);
}

void CBaseDatosJuego::traspasarDe(CBaseDatosJuego& otra)
{
    // Moving a database into itself returns at once and leaves every table as it was.
    if (&otra == this)
        return;
    // The cursors of both databases are left unchanged.
    traspasar(paises_, otra.paises_);
    traspasar(directores_, otra.directores_);
    traspasar(corredores_, otra.corredores_);
    traspasar(equipos_, otra.equipos_);
}
