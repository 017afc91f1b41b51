/*
 * Gives every control of the orders panel's group its script id, then groups those ids by use: the
 * controls each of the three card pages shows or hides together, the order switches, the three
 * group-chain icons and the full set of controls the panel registers for events. The food-switch
 * flag values and the list's starting row count are kept here beside the ids.
 */
#pragma once
// The controls of the orders panel's group in the race's GUI definition script, and the panel's fixed values.
#include <cstdint>

namespace panel_equipo {

// Each value is the id of that control in the script; the panel finds its controls and recognises
// event sources by these numbers alone.
enum IdControl : int {
    ID_NOMBRE = 1510,
    ID_LISTA = 1630,
    ID_ESFUERZO = 1541,
    ID_RITMO_TEXTO = 1540,
    ID_ENERGIA = 1550,
    ID_OBJETIVO = 1580,
    ID_GRUPO = 1590,
    ID_ROL = 1560,
    ID_COMIDA_1 = 1595,
    ID_COMIDA_2 = 1597,
    ID_BARRA_ENERGIA = 1641,
    ID_BARRA_CANSANCIO = 1642,
    ID_BARRA_ESFUERZO = 1651,
    ID_RITMO = 1653,
    ID_PUESTO_GENERAL = 2601,
    ID_PUESTO_MONTANA = 2602,
    ID_PUESTO_SPRINTS = 2603,
    ID_PUESTO_REGULARIDAD = 2604,
    ID_PAGINA = 1130,
    ID_VIGILAR_AYUDAR = 1140,
    ID_ATACAR = 1150,
    ID_VIGILAR_CORTE = 1151,
    ID_AVANZAR = 1180,
    ID_RETROCEDER = 1190,
    ID_RETRASARSE = 1191,
    ID_TIRAR = 1192,
    ID_COLABORAR = 1193,
    ID_ABANDONAR = 1194,
    ID_CONFIRMAR = 5001,
    ID_CANCELAR = 5002,
    ID_CAMARA_ANTERIOR = 1020,
    ID_CAMARA_SIGUIENTE = 1021,
    ID_SEGUIR_CICLISTA = 1030,
    ID_SEGUIR_GRUPO = 1040,
    ID_SEGUIR_META = 1041,
    ID_ANTERIOR = 1080,
    ID_SIGUIENTE = 1090,
    ID_MENSAJE_NUEVO = 1110,
    ID_MENSAJE_VIEJO = 1120,
    ID_IR_MENSAJE = 1220,
    ID_TITULO = 1620,
    ID_HUECO_DELANTE = 1621,
    ID_HUECO = 1622,
    ID_MENSAJE = 4000,
    ID_HORA_MENSAJE = 4001,
    ID_PERFIL = 1660,
};

// Each kNum constant must stay equal to the length of the array above it (12, 4 and 9), since the
// panel walks the ids by that count.
inline constexpr int kPagina1[] = {1520, 1540, 1541, 1530, 1550, 1580, 1560, 1590, 1640, 1650, 1595, 1597};
inline constexpr int kNumPagina1 = 12;
inline constexpr int kPagina2[] = {2601, 2602, 2603, 2604};
inline constexpr int kNumPagina2 = 4;
inline constexpr int kPagina3[] = {3601, 3602, 3603, 3604, 3605, 3606, 3607, 3608, 3609};
inline constexpr int kNumPagina3 = 9;
// Nine switches. Per the panel's header, 1194 starts the abandon confirmation through 5001 and
// 5002 and stays pressed until it is answered.
inline constexpr int kSwitchesOrden[] = {1140, 1150, 1151, 1180, 1190, 1191, 1192, 1193, 1194};
// Taken in this order into the panel's cadena_[0], cadena_[1] and cadena_[2].
inline constexpr int kCadena[] = {1700, 1701, 1702};
// Every control whose events the panel takes.
inline constexpr int kEscuchados[] = {1630, 1560, 1595, 1597, 1653, 1130, 1140, 1150, 1151, 1180, 1190, 1191, 1192,
    1193, 1194, 5001, 5002, 1020, 1021, 1030, 1040, 1041, 1080, 1090, 1110, 1120, 1220};

// A food switch the player may press, and one that shows the food being eaten.
inline constexpr std::uint32_t kFlagsComidaLibre = 0x1C;
inline constexpr std::uint32_t kFlagsComidaComiendo = 0x14;
inline constexpr std::uint32_t kFlagsComidaInicial2 = 0x10;
inline constexpr int kFilasIniciales = 9;

} // namespace panel_equipo
