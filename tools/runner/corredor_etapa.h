#pragma once
// Races one stage headless: the AI engine on a stage source, 100-ms steps until the race is over or a step cap,
// the player's orders given at set steps, optionally the invariants checked after every step; and what happened.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/runner/invariantes.h"

class CEstadoCarrera;
class CResultadoEtapa;
class CFuenteEtapa;

struct TOrdenProgramada {
    int paso = 0;      // given once this many steps have run
    int ciclista = 0;  // race number
    int orden = 0;     // order code
    int objetivo = -1; // race number of the order's target; -1 none
};

struct TOpcionesEtapa {
    int semilla = 1;
    std::string carpeta;                                      // install folder holding the tuning file
    std::string ajustes;                                      // the tuning file's name inside it
    std::vector<std::pair<std::string, std::string>> cambios; // tuning keys set for this run
    std::string textoGrupos;                                  // a groups file's text; empty: none
    std::string textoSucesos;                                 // an event script's text; empty: none
    std::vector<TOrdenProgramada> ordenes;
    int maxPasos = 100000;
    bool invariantes = false;
    // The commentary read against the race (revisor_comentario.h): what it contradicts goes to the report.
    bool revisarComentario = false;
    // Called after every step with the race and the steps run so far (calibration and diagnostics).
    std::function<void(CEstadoCarrera&, int)> observador;
    // Called with the stage result when the race has ended, while the result lives (a season takes it).
    std::function<void(const CResultadoEtapa&)> alTerminar;
};

struct TLlegadaInforme {
    int puesto = 0;
    int idCiclista = -1;
    std::string nombre;
    int idEquipo = -1;
    std::string equipo;
    int tiempo = 0;     // ms
    int diferencia = 0; // ms behind the first
};

struct TMetaInforme {
    int indice = 0;
    int tipo = 0; // TipoEventoRecorrido
    int punto = -1;
    std::vector<TLlegadaInforme> llegadas;
};

struct TGrupoInforme {
    int numero = 0;
    int punto = 0;              // the head's road point
    std::vector<int> ciclistas; // race numbers
};

// A rider as the stage result leaves him.
struct TCiclistaInforme {
    int id = -1;
    std::string nombre;
    std::string equipo;
    int rol = 1;
    bool terminado = false;
    int energia = -1;
    int forma = -1;
};

// An AI event of the race: a group created, split, merged or removed, a sprint, an attack, an arrival...
struct TEventoInforme {
    int paso = 0; // the race tick it was posted at
    int tipo = 0; // AI event type
};

struct TMensajeInforme {
    int tiempo = 0; // ms
    int tipo = 0;
    std::string texto;
};

struct TInformeEtapa {
    bool iniciada = false;
    bool terminada = false;
    int pasos = 0;
    int campo = 0;
    int llegados = 0;
    int abandonos = 0;
    int enCarrera = 0;
    std::vector<TMetaInforme> metas; // the classified checkpoints, in course order
    std::vector<TGrupoInforme> grupos;
    std::vector<TCiclistaInforme> ciclistas; // in field order
    std::vector<TEventoInforme> eventos;
    std::vector<TMensajeInforme> mensajes;
    std::vector<std::string> informes; // the texts handed to the error hook, in order
    std::vector<std::string> motivos;  // why the race AI refused to start, in English, a line a fault
    int pasoViolacion = -1;
    std::string violacion;
    // With revisarComentario: the messages read, those the race contradicts, and those of a type that tells who is
    // ahead that the reviewer could not read.
    int comentariosRevisados = -1;
    std::vector<std::string> contradicciones;
    std::vector<std::string> comentariosSinLeer;
    TGruposVacios gruposVacios; // groups without riders left in the group list, counted after every step
    double microsegundosPaso = 0.0;
    double microsegundosPeor = 0.0; // the costliest step
};

TInformeEtapa correrEtapa(const CFuenteEtapa& fuente, const TOpcionesEtapa& opciones);
