#pragma once
// Scripted race events: actions on groups and riders that a script schedules at an AI step ("timed") or on every
// AI event of a type ("eventual"). Each returns its result text: "TODO BIEN", another report, or an error text.
// Every group number, row and rider number a script gives is checked before anything is changed.
#include <memory>
#include <string>
#include <vector>

class CCiclista;
class CEstadoCarrera;

class CSuceso {
public:
    CSuceso(bool log, int palabra) : log(log), palabra(palabra) {}
    virtual ~CSuceso() = default;
    CSuceso(const CSuceso&) = delete;
    CSuceso& operator=(const CSuceso&) = delete;

    virtual std::string ejecutar() = 0;
    virtual std::string nombre() const = 0;

    bool log;    // false when the script line began with "NOLOG"
    int palabra; // the time of a timed event, the AI event type of an eventual one
};

class CSucesoTemporal : public CSuceso {
public:
    CSucesoTemporal(bool log, int tiempo) : CSuceso(log, tiempo) {}
    int getTiempo() const { return palabra; }
};

class CSucesoEventual : public CSuceso {
public:
    CSucesoEventual(bool log, int tipo, bool unaVez) : CSuceso(log, tipo), unaVez(unaVez) {}
    int getTipo() const { return palabra; }
    bool unaVez; // leaves its list once it has fired
};

// Created by name ("CORTE", "ATACAR" ...) with the rest of the script line as parameters. An unknown name gives
// the default event of the kind.
std::unique_ptr<CSucesoTemporal> crearSucesoTemporal(
    const std::string& nombre, const std::string& parametros, bool log, int tiempo);
std::unique_ptr<CSucesoEventual> crearSucesoEventual(
    const std::string& nombre, const std::string& parametros, bool log, int tipoEvento);

// Result and error texts of the actions.
inline constexpr const char* RESULTADO_TODO_BIEN = "TODO BIEN";
inline constexpr const char* ERROR_CORTE_TEMPORAL = "PARAMETROS INCORRECTOS EN UN SUCESO TEMPORAL DE CORTE";
inline constexpr const char* ERROR_CORTE_EVENTUAL = "PARAMETROS INCORRECTOS EN UN SUCESO EVENTUAL DE CORTE";
inline constexpr const char* RESULTADO_ATAQUE = "CREACION DE ATAQUE\n";
inline constexpr const char* ERROR_GRUPO_NO_EXISTENTE = "GRUPO NO EXISTENTE\n";
inline constexpr const char* ERROR_CICLISTA_NO_EXISTENTE = "CICLISTA NO EXISTENTE\n";
inline constexpr const char* RESULTADO_ATAQUE_BIEN = "TODO BIEN\n";
inline constexpr const char* RESULTADO_VELOCIDAD = "GRUPO %d VELOCIDAD OBJETIVO FIJADA EN %.2f";
inline constexpr const char* ERROR_VELOCIDAD = "ERROR EN PARAMETROS O IDENTIFICADOR DE GRUPO";
inline constexpr const char* RESULTADO_NADA = "NADA";
inline constexpr const char* RESULTADO_ANIADIDOS = "EXITO COMPLETO: CICLISTAS ANIADIDOS";
inline constexpr const char* ERROR_ANIADIR = "PARAMETROS INCORRECTOS EN UN SUCESO EVENTUAL DE ANIADIR";
inline constexpr const char* ERROR_PELOTON = "PARAMETROS INCORRECTOS EN UN SUCESO EVENTUAL DE PELOTON";
inline constexpr const char* ERROR_ESCAPADA = "PARAMETROS INCORRECTOS EN UN SUCESO EVENTUAL DE ESCAPADA";
inline constexpr const char* ERROR_ESCAPADOS = "HA HABIDO ALGUN ERROR EN LOS PARAMETROS DE CSUCESOTESCAPADOS";
inline constexpr const char* RESULTADO_POSICION_ESCAPADOS = "CAMBIO DE POSICION EN ESCAPADOS PROCESADO";
inline constexpr const char* ERROR_SIN_ESCAPADOS = "NO EXISTINA UN COMPORTAMIENTO ESCAPADOS!!!";
inline constexpr const char* ERROR_MODO_ESCAPADOS = "CAN'T HAPPEN EN CSUCESOTESCAPADOS";
inline constexpr const char* RESULTADO_RETRASADOS = "FORMANDO GRUPO DE RETRASADOS GRUPO %d";
inline constexpr const char* ERROR_RETRASARSE = "PARAMETROS INCORRECTOS EN UN SUCESO TEMPORAL DE RETRASARSE";
