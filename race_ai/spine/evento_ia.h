#pragma once
// Event records of the race AI, shared through the event bus as handles; the last holder frees the record.
#include <memory>
#include <ostream>

#include "race_ai/referee/marco_sprint.h"
#include "race_ai/spine/memoria_ia.h"

class CGrupo;
class GComp;

enum TipoEventoIA : int {
    CREACION_GRUPOS = 1,
    SEP_GRUPO = 2,
    ANTES_FUS_GRUPOS = 3,
    FUS_GRUPOS = 4,
    ELIMINACION_GRUPO = 5,
    EVENTO_SPRINT = 6,
    ATAQUE = 7,
    DESCUELGUE = 8,
    LLEGADA_GRUPO = 9,
    FIN_GRUPO = 10,
    GRUPO_VACIO = 11,
};
constexpr int NUM_TIPOS_EVENTO_BUS = 13; // keys 0..12 of suscribirTodos

enum TipoSeparacion : int { SEP_CORTE = 0, SEP_ATAQUE, SEP_DESCOLGARSE, SEP_REBASAR, SEP_OTRO };
enum TipoFusion : int { FUS_CONECTAR = 0, FUS_ALCANZAR, FUS_DOBLAR, FUS_OTRO };

const char* nombreSeparacion(int tipo); // "CORTE" ..; "?" out of range
const char* nombreFusion(int tipo);

class CEventoIA {
public:
    RODALIA_OBJETO_IA
    virtual ~CEventoIA() = default;
    virtual std::ostream& escribirLog(std::ostream& os) const = 0;

    int tipo;
    int reloj;            // race tick when the record was built
    int destinatario = 0; // listener id heard first; 0: only the listeners of the whole kind

protected:
    explicit CEventoIA(int t);
};

using PEventoIA = std::shared_ptr<CEventoIA>;

// Kinds 1, 5, 10 and 11 carry one group.
class CEventoGrupo : public CEventoIA {
public:
    CEventoGrupo(int tipo, CGrupo* g);
    std::ostream& escribirLog(std::ostream& os) const override;
    CGrupo* grupo;
};

class CEventoSeparacion : public CEventoIA {
public:
    CEventoSeparacion(int tipoSeparacion, CGrupo* origen, CGrupo* nuevo);
    std::ostream& escribirLog(std::ostream& os) const override;
    int tipoSeparacion;
    int uno = 1;
    CGrupo* grupo;
    CGrupo* nuevo;
};

// Kinds 3 (before) and 4 (after).
class CEventoFusion : public CEventoIA {
public:
    CEventoFusion(int tipo, int tipoFusion, CGrupo* queda, CGrupo* absorbido);
    std::ostream& escribirLog(std::ostream& os) const override;
    int tipoFusion;
    CGrupo* queda;
    CGrupo* absorbido;
};

class CEventoSprint : public CEventoIA {
public:
    CEventoSprint(CGrupo* g, const CMarcoSprint& marco);
    std::ostream& escribirLog(std::ostream& os) const override;
    CGrupo* grupo;
    CMarcoSprint marco;
};

// Kinds 7 (attackers) and 8 (riders dropping back).
class CEventoComportamiento : public CEventoIA {
public:
    CEventoComportamiento(int tipo, CGrupo* g, GComp* comportamiento);
    std::ostream& escribirLog(std::ostream& os) const override;
    CGrupo* grupo;
    GComp* comportamiento;
};

class CEventoLlegada : public CEventoIA {
public:
    CEventoLlegada(CGrupo* g, int meta, bool marca);
    std::ostream& escribirLog(std::ostream& os) const override;
    CGrupo* grupo;
    int meta;
    bool marca;
};
