#pragma once
// What the information and stage panels ask of the race HUD that owns them: the follow mode, the rider shown, the
// group followed, the checkpoint label table and the race context. The HUD answers it; tests answer it alone.
#include <memory>
#include <string>

class CInterfazCarrera;
class CInterfazContextoCarrera;

// One entry of the HUD's checkpoint label table; empty texts where the entry has no name or no label.
struct TDatosEtiqueta {
    std::string nombre;
    std::string etiqueta;
    float distancia = 0.0f; // metres from the stage start
};

class CSeleccionHud {
public:
    // The follow modes: what the race cameras look at.
    static constexpr int kModoCiclista = 0;
    static constexpr int kModoGrupo = 1;
    static constexpr int kModoMeta = 2;

    virtual ~CSeleccionHud() = default;

    virtual int getModoSeguimiento() const = 0;
    virtual void setModoSeguimiento(int modo) = 0;
    // The rider shown after this frame's selection is looked at; -1 for none.
    virtual int actualizarSeleccion() = 0;
    // The rider shown, as the last look left it.
    virtual int getCiclistaMostrado() const = 0;
    // A rider picked in a HUD list; the rider shown afterwards.
    virtual int elegirCiclista(int ciclista) = 0;
    virtual void seguirCiclista() = 0;
    // The followed group's index in the race's group list, kept across renumbering; -1 with no groups.
    virtual int grupoSeguido() = 0;
    virtual int numEtiquetas() const = 0;
    // False outside the table.
    virtual bool getEtiqueta(int i, TDatosEtiqueta& etiqueta) const = 0;
    virtual const CInterfazContextoCarrera* getContexto() const = 0;
};

// The race HUD itself behind that interface (the context given is the race's).
std::unique_ptr<CSeleccionHud> crearSeleccionHud(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
