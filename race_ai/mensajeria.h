/*
 * Every message type starts enabled. publicar records a type and a rider only while that type is
 * enabled. Types outside 0..64 are never enabled, so posting them does nothing and disabling them
 * changes nothing.
 */
#pragma once
// Commentary messages of the race. On this spine it keeps the posted message types and the switches per type.
#include <array>
#include <string>
#include <vector>

enum TipoMensaje : int {
    MSG_NONE = 0,
    COUNTER_CLOCK_PRESTART = 24,
    COUNTER_CLOCK_START = 25,
    RETIREMENT = 31,
    STATE_CONTROL_GROUP_GET_TO = 59,
    STATE_CONTROL_GROUP_LEFT = 60,
};
// Types run from 0 to 64; the enum names a few of them, all below this bound.
constexpr int NUM_TIPOS_MENSAJE = 65;

class CMensajeria {
public:
    CMensajeria(std::string directorio, std::string fichero, int equipoJugador, bool todos)
        : directorio(std::move(directorio)), fichero(std::move(fichero)), equipoJugador(equipoJugador), todos(todos) {
        habilitado_.fill(true);
    }

    void deshabilitar(int tipo) {
        if (tipo >= 0 && tipo < NUM_TIPOS_MENSAJE) habilitado_[static_cast<size_t>(tipo)] = false;
    }
    bool habilitado(int tipo) const { return tipo >= 0 && tipo < NUM_TIPOS_MENSAJE && habilitado_[static_cast<size_t>(tipo)]; }
    void publicar(int tipo, int ciclista) {
        if (habilitado(tipo)) publicados.push_back({tipo, ciclista});
    }
    // Periodic commentary is only counted.
    void comentarioPeriodico() { ++comentariosPeriodicos; }

    struct TPublicado {
        int tipo;
        int ciclista;
    };
    std::string directorio;
    std::string fichero;
    int equipoJugador;
    bool todos;
    std::vector<TPublicado> publicados;
    int comentariosPeriodicos = 0;

private:
    // Indexed by message type; the constructor fills it with true.
    std::array<bool, NUM_TIPOS_MENSAJE> habilitado_{};
};
