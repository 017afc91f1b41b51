/*
 * Setters and id lists for database records of countries, riders and teams. The text setters
 * ignore null and otherwise replace the stored string. A rider's career records are owned in
 * insertion order and walked with one cursor shared by primeraTrayectoria, siguienteTrayectoria
 * and buscarTrayectoria, so a search restarts and moves any walk in progress. A team's rider and
 * director ids are kept sorted and handed out as a pointer into a copy that is refreshed on each
 * call.
 */
#include "season/registros_bd.h"

#include <algorithm>

namespace {

void asignarSiHay(std::string& campo, const char* texto)
{
    // Null leaves the field as it was, so no text can be cleared through these setters.
    if (texto)
        campo = texto;
}

// Inserting after the equal ids keeps the list as "append, then sort" would leave it, in one pass.
void insertarOrdenado(std::vector<int>& lista, int id)
{
    // Duplicates are kept: inserting 5 into {3, 5, 7} places it after the existing 5, giving {3,
    // 5, 5, 7}.
    lista.insert(std::upper_bound(lista.begin(), lista.end(), id), id);
}

void quitarOrdenado(std::vector<int>& lista, int id)
{
    // Only one copy of a repeated id goes per call: removing 5 from {3, 5, 5, 7} gives {3, 5, 7};
    // an absent id changes nothing.
    const auto it = std::lower_bound(lista.begin(), lista.end(), id);
    if (it != lista.end() && *it == id)
        lista.erase(it);
}

void insertarVarios(std::vector<int>& lista, const int* ids, int n)
{
    // A null array or a count of 0 or less adds nothing.
    if (!ids || n <= 0)
        return;
    lista.insert(lista.end(), ids, ids + n);
    // The new ids are appended anywhere, so the whole list is sorted again to keep the order that
    // the binary searches above rely on.
    std::sort(lista.begin(), lista.end());
}

const int* copiar(const std::vector<int>& lista, std::vector<int>& copia, int* numero)
{
    if (numero)
        *numero = static_cast<int>(lista.size());
    // The returned pointer points into the copy, which the next call for the same list reassigns,
    // so it cannot be kept across calls.
    copia = lista;
    return copia.data();
}

} // namespace

void CPaisBD::setNombre(const char* nombre)
{
    asignarSiHay(nombre_, nombre);
}

void CCorredorBD::setFechaNacimiento(const int* anioMesDia)
{
    if (!anioMesDia)
        return;
    // Exactly three ints are copied, year, month and day, so the caller's array must hold at least
    // three.
    std::copy(anioMesDia, anioMesDia + 3, fechaNacimiento_);
}

void CCorredorBD::setNombreCorto(const char* texto)
{
    asignarSiHay(nombreCorto_, texto);
}

void CCorredorBD::setNombreLargo(const char* texto)
{
    asignarSiHay(nombreLargo_, texto);
}

void CCorredorBD::setLugarNacimiento(const char* texto)
{
    asignarSiHay(lugarNacimiento_, texto);
}

void CCorredorBD::setBiografia(const char* texto)
{
    asignarSiHay(biografia_, texto);
}

void CCorredorBD::setCaracteristicas(const char* texto)
{
    asignarSiHay(caracteristicas_, texto);
}

CTrayectoriaBD* CCorredorBD::primeraTrayectoria()
{
    // Resets the cursor shared by every walk over the history.
    cursorHistorial_ = 0;
    return siguienteTrayectoria();
}

CTrayectoriaBD* CCorredorBD::siguienteTrayectoria()
{
    if (cursorHistorial_ < 0 || cursorHistorial_ >= numTrayectorias())
        return nullptr;
    // The post-increment leaves the cursor after the returned record; once past the end every call
    // gives null until primeraTrayectoria resets it.
    return historial_[static_cast<std::size_t>(cursorHistorial_++)].get();
}

CTrayectoriaBD* CCorredorBD::buscarTrayectoria(int anio)
{
    // Returns the first record of that year and leaves the shared cursor just after it, or past
    // the end when none matches.
    for (CTrayectoriaBD* t = primeraTrayectoria(); t; t = siguienteTrayectoria())
        if (t->anio == anio)
            return t;
    return nullptr;
}

CTrayectoriaBD* CCorredorBD::nuevaTrayectoria()
{
    // Records are appended, so the history keeps insertion order; growing the vector moves the
    // owning pointers, not the records, so returned pointers stay valid.
    historial_.push_back(std::make_unique<CTrayectoriaBD>());
    return historial_.back().get();
}

const CTrayectoriaBD* CCorredorBD::trayectoriaEn(int i) const
{
    if (i < 0 || i >= numTrayectorias())
        return nullptr;
    // Indexed access that leaves the shared cursor untouched.
    return historial_[static_cast<std::size_t>(i)].get();
}

void CEquipoBD::setNombreCorto(const char* texto)
{
    asignarSiHay(nombreCorto_, texto);
}

void CEquipoBD::setNombreLargo(const char* texto)
{
    asignarSiHay(nombreLargo_, texto);
}

void CEquipoBD::setTextoAuxiliar(const char* texto)
{
    asignarSiHay(textoAuxiliar_, texto);
}

void CEquipoBD::setMail(const char* texto)
{
    asignarSiHay(mail_, texto);
}

void CEquipoBD::setWeb(const char* texto)
{
    asignarSiHay(web_, texto);
}

void CEquipoBD::setDireccion(const char* texto)
{
    asignarSiHay(direccion_, texto);
}

void CEquipoBD::setManager(const char* texto)
{
    asignarSiHay(manager_, texto);
}

void CEquipoBD::setPatrocinador(const char* texto)
{
    asignarSiHay(patrocinador_, texto);
}

void CEquipoBD::setVarios(const char* texto)
{
    asignarSiHay(varios_, texto);
}

void CEquipoBD::setBicicleta(const char* texto)
{
    asignarSiHay(bicicleta_, texto);
}

void CEquipoBD::setGrupo(const char* texto)
{
    asignarSiHay(grupo_, texto);
}

void CEquipoBD::setCoche(const char* texto)
{
    asignarSiHay(coche_, texto);
}

void CEquipoBD::setRopaCompeticion(const char* texto)
{
    asignarSiHay(ropaCompeticion_, texto);
}

void CEquipoBD::setRopaPaseo(const char* texto)
{
    asignarSiHay(ropaPaseo_, texto);
}

void CEquipoBD::agregarCorredor(int id)
{
    insertarOrdenado(corredores_, id);
}

void CEquipoBD::quitarCorredor(int id)
{
    quitarOrdenado(corredores_, id);
}

void CEquipoBD::agregarCorredores(const int* ids, int n)
{
    insertarVarios(corredores_, ids, n);
}

const int* CEquipoBD::getCorredores(int* numero)
{
    return copiar(corredores_, copiaCorredores_, numero);
}

void CEquipoBD::agregarDirector(int id)
{
    insertarOrdenado(directores_, id);
}

void CEquipoBD::quitarDirector(int id)
{
    quitarOrdenado(directores_, id);
}

void CEquipoBD::agregarDirectores(const int* ids, int n)
{
    insertarVarios(directores_, ids, n);
}

const int* CEquipoBD::getDirectores(int* numero)
{
    return copiar(directores_, copiaDirectores_, numero);
}
