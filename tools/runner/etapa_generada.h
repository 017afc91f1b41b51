#pragma once
// A stage made up from a profile, a length and a field: the generated course and a context around the field.
#include <vector>

#include "tools/runner/campo_etapa.h"
#include "tools/runner/fuente_etapa.h"
#include "tools/runner/recorrido_generado.h"

class CEtapaGenerada : public CFuenteEtapa {
public:
    // jugador: the player's team id (-1 none); tipoEtapa: the stage kind the race is told (the context's coding),
    // -1 the profile's own.
    CEtapaGenerada(PerfilEtapa perfil, int km, std::vector<TEquipoCampo> campo, int jugador, int tipoEtapa = -1);
    const CInterfazRecorrido& recorrido() const override { return recorrido_; }
    const CInterfazContextoCarrera& contexto() const override { return contexto_; }

private:
    CRecorridoGenerado recorrido_;
    CContextoCampo contexto_;
};
