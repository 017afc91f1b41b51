#pragma once
// A race of the season calendar, read from its race script when the career is loaded: identity and class, start and
// end dates, the stages in racing order (one per day) and the race's standings.
#include "core/fecha.h"
#include "core/script.h"
#include "season/clasificaciones.h"
#include "season/etapa.h"

#include <memory>
#include <string>
#include <vector>

class CFichero;
class CPuntuaciones;
class CResultadoEtapa;

class CCarrera {
public:
    static constexpr int kNumClases = 12;

    // raiz holds the key CARRERA. puntos (not owned) is the career's points table.
    CCarrera(const CNodoScript& raiz, const CPuntuaciones* puntos);
    CCarrera(const CCarrera&) = delete;
    CCarrera& operator=(const CCarrera&) = delete;

    int getId() const { return id_; }
    // 0..11; 10 is a World Cup race.
    int getClase() const { return clase_; }
    const char* getNombre() const { return nombre_.c_str(); }
    int getMaxEquipo() const { return maxEquipo_; }
    int getIdPais() const { return idPais_; }

    int numEtapas() const { return static_cast<int>(etapas_.size()); }
    // Null outside 0..numEtapas()-1.
    const CEtapa* getEtapa(int i) const;
    const CFecha* getFechaInicio() const { return &fechaInicio_; }
    // The day of the last stage; the day before the start for a race without stages.
    const CFecha* getFechaFin() const { return &fechaFin_; }
    CFecha getFechaEtapa(int i) const { return fechaInicio_ + i; }
    bool estaEnCurso(const CFecha& d) const { return fechaInicio_ <= d && d <= fechaFin_; }
    // The stage raced on that day; null on a day outside the race.
    const CEtapa* getEtapaEnFecha(const CFecha& d) const;
    // The stage number shown to the player (1 on the start date); 0 on a day outside the race.
    int getNumeroEtapaEnFecha(const CFecha& d) const;
    bool esUltimoDia(const CFecha& d) const { return numEtapas() > 0 && d == fechaFin_; }

    CClasificaciones* getClasificaciones() { return &clasificaciones_; }
    const CClasificaciones* getClasificaciones() const { return &clasificaciones_; }
    // The order of the career's race list.
    bool esAnterior(const CCarrera& otra) const { return fechaInicio_ < otra.fechaInicio_; }

    // The result of the stage just raced goes to the standings.
    void terminarEtapa(const CResultadoEtapa* resultado) { clasificaciones_.actualizar(resultado); }
    // The same race a year later, with empty standings.
    void avanzarTemporada();

    // Id, standings, start date, end date.
    bool guardar(CFichero& f) const;
    // The stored id is read and ignored (the script gives it). Takes the standings and dates only when the whole
    // block was read and both dates are usable; otherwise false and nothing changed.
    bool cargar(CFichero& f);

private:
    int id_ = 0;
    int clase_ = 0;
    std::string nombre_;
    int maxEquipo_ = 0;
    int idPais_ = 0;
    CFecha fechaInicio_;
    CFecha fechaFin_;
    std::vector<CEtapa> etapas_;
    CClasificaciones clasificaciones_;
};

using ListaCarreras = std::vector<std::unique_ptr<CCarrera>>;

// By start date; races that start on the same day keep the order they had (the saved career relies on it).
void ordenarCarreras(ListaCarreras& carreras);
// The first race of the list with that id; null when none.
CCarrera* buscarCarrera(const ListaCarreras& carreras, int id);

// The calendar: each element of LISTA_CARRERAS in the script at ruta names a race script by FICHERO; every race is
// read and the list ordered by start date. A list without LISTA_CARRERAS, or a race script that cannot be opened,
// does not parse or holds no CARRERA section, is reported and the answer is false with an empty list: a calendar
// missing one race would be a different season. When error is given it receives why, naming the file.
constexpr const char* kRutaCarreras = "scripts/competicion/carreras.sb";
bool cargarCarreras(
    const char* ruta, const CPuntuaciones* puntos, ListaCarreras& carreras, std::string* error = nullptr);
