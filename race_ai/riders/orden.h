#pragma once
// Orders that teams and the player give riders.

enum TipoOrden : int {
    NINGUNA = 0,
    COLABORAR = 1,
    NO_COLABORAR = 2,
    VIGILAR = 3,
    AYUDAR = 4,
    ATACAR = 5,
    COMER = 6,
    VIGILAR_CORTE = 7,
    SPRINTAR = 8,
    MODIFICAR_RITMO = 9,
    RETRASARSE = 10,
    AVANZAR = 11,
    RETROCEDER = 12,
    TIRAR = 13,
    ABANDONAR = 14,
};
