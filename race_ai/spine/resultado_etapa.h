#pragma once
// A stage's outcome as the career reads it, whoever resolved the stage (3D race or simulator).
// Out-of-range questions answer -1 (an all -1 entry for getLlegada); lists of kind 0 are not classified and
// consumers skip them.

struct CLlegadaMeta {
    int puesto = -1; // 0-based place at the checkpoint
    int idCiclista = -1;
    int idEquipo = -1;
    int tiempo = -1; // ms of race time from the rider's own start
};

class CResultadoEtapa {
public:
    virtual ~CResultadoEtapa() = default;
    virtual int getEnergia(int idCiclista) const = 0;   // -1 unknown
    virtual int getForma(int idCiclista) const = 0;     // -1 unknown
    virtual bool haTerminado(int idCiclista) const = 0; // false unknown
    virtual int getRol(int idCiclista) const = 0;       // context role code; 1 unknown
    virtual int numMetas() const = 0;
    virtual int numLlegadas(int meta) const = 0; // -1 out of range
    virtual int getTipoMeta(int meta) const = 0; // TipoEventoRecorrido; 0 out of range
    virtual CLlegadaMeta getLlegada(int puesto, int meta) const = 0;
};
