#pragma once
// The race HUD: owns the five panels, the race's sound events and music and the camera keys, takes the HUD keys, and
// keeps what the panels share: what the cameras follow (a rider, a group or a checkpoint), the rider shown, the
// group followed across the renumbering of the group list, the checkpoint labels, and an order waiting for the
// player to pick its target rider.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/escucha_entrada.h"
#include "race_ai/spine/interfaz_recorrido.h"

class CEscuchaCamaras;
class CEventosSonido;
class CInterfazContextoCarrera;
class CMusicaCarrera;
class CPanelDepuracion;
class CPanelEquipo;
class CPanelEtapa;
class CPanelInformacion;
class CPanelTiempo;
class CRatonCarrera;
class CSesionCarrera;

// One course checkpoint as the panels name it.
struct TEtiquetaMeta {
    std::string nombre;              // the place, empty for none
    const char* etiqueta = nullptr;  // the localised label, null for none
    float distancia = 0.0f;          // metres from the stage start
};

enum ModoSeguimiento : int { SEGUIR_CICLISTA = 0, SEGUIR_GRUPO = 1, SEGUIR_META = 2 };

class CInterfazCarrera : public CEscuchaEntrada {
public:
    static constexpr const char* kRutaEventos = "scripts/messages.sb";
    static constexpr int kTeclaPanelEquipo = 0x31;
    static constexpr int kTeclaPanelInformacion = 0x32;
    static constexpr int kTeclaPanelDepuracion = 0x33;
    static constexpr int kTeclaSalir = 0x1B;
    static constexpr int kOrdenVigilar = 3;
    static constexpr int kOrdenAyudar = 4;

    // The label texts in the order the table's walk names them.
    enum Etiqueta : int {
        ET_SALIDA,
        ET_PUERTO_ESPECIAL,
        ET_PUERTO_1,
        ET_PUERTO_2,
        ET_PUERTO_3,
        ET_PUERTO_4,
        ET_META_VOLANTE,
        ET_1KM,
        ET_5KM,
        ET_10KM,
        ET_20KM,
        ET_CRONO,
        ET_AVITUALLAMIENTO,
        ET_LLEGADA,
        NUM_ETIQUETAS
    };
    static const char* const kCodigosEtiquetas[NUM_ETIQUETAS];

    // Builds every panel and player; one that cannot be made stays null and is never used.
    CInterfazCarrera(CSesionCarrera* sesion, const CInterfazContextoCarrera* contexto);
    ~CInterfazCarrera() override;

    void procesarEntrada(CClienteEntrada* cliente) override;
    // The race's opening sound, once the driver has set the players' switches.
    void anunciarCarrera();

    // The player's choice of what to watch; it ends the following of the head of the race.
    void setModoSeguimiento(int modo);
    // Once every rider has left the start behind and the player has chosen nothing to watch, the cameras follow
    // the head of the race, the first group, from one group to the next as the head changes. Run every frame.
    void seguirCabeza();
    void seguirCiclista();
    void seguirGrupo();
    // The rider the panels show (-1 for none), after the mouse's selection of this frame.
    int actualizarSeleccion();
    // A rider picked in a HUD list; answers the rider shown.
    int elegirCiclista(int ciclista);
    void elegirMeta(int meta);
    void metaSiguiente();
    void metaAnterior();
    void setOrdenPendiente(bool pendiente) { ordenPendiente_ = pendiente; }
    // The index of the followed group in the group list now, -1 with no groups.
    int grupoSeguido();

    void activarModoRapido();
    void desactivarModoRapido();
    void setSonidosActivos(bool activos);
    void setPausa(bool pausa);

    CSesionCarrera* getSesion() const { return sesion_; }
    const CInterfazContextoCarrera* getContexto() const { return contexto_; }
    CPanelDepuracion* getPanelDepuracion() const { return depuracion_.get(); }
    CPanelEquipo* getPanelEquipo() const { return equipo_.get(); }
    CPanelInformacion* getPanelInformacion() const { return informacion_.get(); }
    CPanelTiempo* getPanelTiempo() const { return tiempo_.get(); }
    CPanelEtapa* getPanelEtapa() const { return etapa_.get(); }
    CEventosSonido* getEventos() const { return eventos_.get(); }
    CMusicaCarrera* getMusica() const { return musica_.get(); }
    CEscuchaCamaras* getEscuchaCamaras() const { return camaras_.get(); }
    int getModoSeguimiento() const { return modoSeguimiento_; }
    // Whether the player has chosen a rider, a group, a checkpoint or a follow mode.
    bool getEleccionJugador() const { return eleccionJugador_; }
    int getCiclistaMostrado() const { return ciclistaMostrado_; }
    bool getOrdenPendiente() const { return ordenPendiente_; }
    int getEquipoJugador() const { return equipoJugador_; }
    bool getSonidosActivos() const;
    const std::vector<TEtiquetaMeta>& getEtiquetas() const { return etiquetas_; }
    int numEtiquetas() const { return static_cast<int>(etiquetas_.size()); }
    // The GUI groups of the panels, for whoever lists what the HUD shows.
    static std::vector<int> gruposInterfaz();

    // The checkpoint label table of a course over a race context; labels[i] is the text of label i.
    static std::vector<TEtiquetaMeta> construirEtiquetas(const std::vector<TMetaRecorrido>& metas,
        const CInterfazContextoCarrera& contexto, const char* const etiquetas[NUM_ETIQUETAS]);

    // Every HUD made from now on reports the driver's calls here (tests); empty stops it.
    static void setObservador(std::function<void(const std::string&)> observador);

private:
    void anotar(const std::string& llamada) const;
    static void camara(int tipo, int valor);
    static int numGrupos();
    static int numCiclistas();
    // The group index of a rider, -1 when he is in none.
    static int grupoDe(int ciclista);
    void ponerGrupoSeguido(int indice);
    void darOrden(int ciclista, int objetivo) const;

    CSesionCarrera* sesion_;
    const CInterfazContextoCarrera* contexto_;
    CRatonCarrera* seleccion_;
    std::unique_ptr<CPanelEquipo> equipo_;
    std::unique_ptr<CPanelInformacion> informacion_;
    std::unique_ptr<CPanelTiempo> tiempo_;
    std::unique_ptr<CEscuchaCamaras> camaras_;
    std::unique_ptr<CPanelDepuracion> depuracion_;
    std::unique_ptr<CPanelEtapa> etapa_;
    std::unique_ptr<CEventosSonido> eventos_;
    std::unique_ptr<CMusicaCarrera> musica_;
    int modoSeguimiento_ = SEGUIR_META;
    int ciclistaMostrado_ = -1;
    bool ordenPendiente_ = false;
    std::vector<TEtiquetaMeta> etiquetas_;
    int equipoJugador_ = -1;
    const char* textosEtiquetas_[NUM_ETIQUETAS] = {};
    int grupoSeguidoIndice_ = -1;
    // The followed group by its id, which the race never gives to another group; 0 for none.
    int grupoSeguidoId_ = 0;
    bool eleccionJugador_ = false;
};
