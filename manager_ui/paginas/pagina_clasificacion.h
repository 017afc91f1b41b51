#pragma once
// The standings pages of a race (stage and overall: individual, mountain, sprints, points, teams) and the season's
// World Cup, on one base that remembers the race shown and jumps between the pages; and the stage header that the
// standings and stage pages share.
#include <cstddef>
#include <string>

#include "manager_ui/paginas/pagina_manager.h"

class CCarrera;
class CControlGrafico;
class CEtapa;
class CFecha;
class Multilista;
class Texto;

// "1H 2m 5s", "1m 5s" or "5s" from milliseconds (whole seconds, rounded down), with a leading "+" when mas.
// Written into destino, cut to tamano - 1 characters.
void textoTiempo(int milisegundos, char* destino, std::size_t tamano, bool mas);
std::string textoTiempo(int milisegundos, bool mas);

// The stage header's controls of one screen; any of them may be missing.
struct CCabeceraEtapa {
    Texto* carrera = nullptr;
    Texto* etapa = nullptr;
    Texto* nombreEtapa = nullptr;
    Texto* kmEtapa = nullptr;
    Texto* bandera = nullptr;
    CControlGrafico* dificultad = nullptr;
    CControlGrafico* tipo = nullptr;

    static CCabeceraEtapa buscar(CNavegadorPantallas* navegador, int indice);
    // The race's name and flag.
    void mostrarCarrera(const CCarrera& carrera) const;
    // The stage's number, "origin - destination", length, kind and difficulty pictures.
    void mostrarEtapa(const CEtapa& etapa, int numero) const;
};

// The header of a standings page on day hoy: the race, then the stage raced the day before (the race's last stage
// once it is over); before the race's start only the race is shown.
void rellenarCabeceraClasificacion(CNavegadorPantallas* navegador, int indice, const CCarrera& carrera, const CFecha& hoy);

// The pieces of the header pictures: "Tipo" 1 flat, 2 mountain, 3 time trial, 0 any other; "Dificultad" the class
// 1 to 5, else 0.
int piezaTipoEtapa(int tipo);
int piezaDificultad(int dificultad);

// Text of a distance in metres, with its unit.
std::string textoDistancia(int metros);

class CPaginaClasificacion : public CPaginaManager {
public:
    struct CBotonPagina {
        const char* boton;
        const char* ruta;
    };
    static constexpr int kNumBotones = 11;
    static const CBotonPagina kBotones[kNumBotones];

    // A race parameter becomes the race shown; anything else keeps it.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    // The menu bar, then a page button leads to its page, keeping the race shown.
    void onEvento(const CEventoControl& evento) override;

    // The race shown is kept by id, shared by every standings and information page, and looked up in the career
    // each time: a restarted or loaded career never leaves the pages pointing at a race it freed. -1: none.
    static int getIdCarreraMostrada() { return idCarreraMostrada_; }
    static void setIdCarreraMostrada(int id) { idCarreraMostrada_ = id; }
    // Null when no race is shown or the career has no race of that id.
    const CCarrera* carreraMostrada() const;

    // The page a page button leads to, by its name ignoring case; null for any other name.
    static const char* rutaBotonPagina(const char* nombre);

protected:
    // The standings header of the race shown on the career's date; nothing without a race.
    void mostrarCabecera();

private:
    static int idCarreraMostrada_;
};

// A page of one standings list in "Clasif": position, flag, rider (or team), team (or entry name), time or points.
class CPaginaListaClasificacion : public CPaginaClasificacion {
public:
    enum class Contenido { Individual, Puntos, Equipos, CopaMundo };

    // lista: the CClasificaciones list read (ignored for the World Cup).
    CPaginaListaClasificacion(int lista, Contenido contenido) : lista_(lista), contenido_(contenido) {}

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;

    int getListaLeida() const { return lista_; }

private:
    void rellenar();

    int lista_;
    Contenido contenido_;
    Multilista* clasif_ = nullptr;
};

class CPaginaIndEtapa : public CPaginaListaClasificacion {
public:
    CPaginaIndEtapa();
};
class CPaginaMontanaEtapa : public CPaginaListaClasificacion {
public:
    CPaginaMontanaEtapa();
};
class CPaginaSprintsEtapa : public CPaginaListaClasificacion {
public:
    CPaginaSprintsEtapa();
};
class CPaginaRegularidadEtapa : public CPaginaListaClasificacion {
public:
    CPaginaRegularidadEtapa();
};
class CPaginaEquiposEtapa : public CPaginaListaClasificacion {
public:
    CPaginaEquiposEtapa();
};
class CPaginaIndGeneral : public CPaginaListaClasificacion {
public:
    CPaginaIndGeneral();
};
class CPaginaMontanaGeneral : public CPaginaListaClasificacion {
public:
    CPaginaMontanaGeneral();
};
class CPaginaSprintsGeneral : public CPaginaListaClasificacion {
public:
    CPaginaSprintsGeneral();
};
class CPaginaRegularidadGeneral : public CPaginaListaClasificacion {
public:
    CPaginaRegularidadGeneral();
};
class CPaginaEquiposGeneral : public CPaginaListaClasificacion {
public:
    CPaginaEquiposGeneral();
};
class CPaginaCopaMundo : public CPaginaListaClasificacion {
public:
    CPaginaCopaMundo();
};
