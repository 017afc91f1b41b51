#pragma once
// The UI script environment of the manager screens: the control-style script "DefControles.sb", the interface
// sound table, and the control factory that turns one entry of a screen script ("TIPO" and a "PARAM" block, with
// the named style of DefControles.sb as fallback) into a creation record and a live control of the GUI system.
#include <functional>
#include <memory>
#include <string>

#include "core/script.h"
#include "gui/param_controles.h"
#include "manager_ui/fichero_script.h"
#include "manager_ui/sonidos_ui.h"

class CControl;
class CEscuchaControl;
class CGestorControles;
class CGrupoControles;

// One control of a screen, in build order: its id (kept across visits for the screen's own controls, -1 until one
// is given), its kind code (TipoControlPantalla) and the control, which the GUI system owns; null while the screen
// is not built or when nothing was built for the entry.
struct CControlPantalla {
    int id = -1;
    int tipo = 0;
    CControl* control = nullptr;
};

// The toolkit's creators the builders hand their records to, and the font table lookup by file name (-1: the GUI
// system's default font). Tests put recording creators in their place.
struct CCreadoresControles {
    std::function<CControl*(const CParamBoton&, CGrupoControles*, CControl*)> boton;
    std::function<CControl*(const CParamImagen&, CGrupoControles*, CControl*)> imagen;
    std::function<CControl*(const CParamTexto&, CGrupoControles*, CControl*)> texto;
    std::function<CControl*(const CParamSwitch&, CGrupoControles*, CControl*)> interruptor;
    std::function<CControl*(const CParamFondo&, CGrupoControles*, CControl*)> fondo;
    std::function<CControl*(const CParamEdit&, CGrupoControles*, CControl*)> edit;
    std::function<CControl*(const CParamMultiLista&, CGrupoControles*, CControl*)> multiLista;
    // The chart takes the common record alone.
    std::function<CControl*(const CParamControl&, CGrupoControles*, CControl*)> grafica;
    std::function<CControl*(const CParamGrafPerfil&, CGrupoControles*, CControl*)> grafPerfil;
    std::function<int(const std::string&)> fuente;
};

// The GUI toolkit's own creators.
CCreadoresControles creadoresToolkit();

// The selection modes of "TIPOSEL": "NULA" 0, "UNA0" 1, "UNAX" 2, "MULT" and "ACTV" 3 (the list's multiple
// selection), any other text 0.
int leerModoSeleccion(const char* texto);

// The alignment codes of "ALINEADO": the anchor grid counted from 0, 9 for none, 4 for any other text.
int leerAlineado(const char* texto);

class CEntornoScript {
public:
    static constexpr std::uint32_t kModoDefecto = 0x150;

    // Loads the style script (its "PARAMETROS" "FONT" becomes the GUI system's default font) and the sound table.
    // Either path may be missing: no styles, no sounds.
    CEntornoScript(CGestorControles* gui, const char* rutaDefControles, const char* rutaSonidos);
    ~CEntornoScript();
    CEntornoScript(const CEntornoScript&) = delete;
    CEntornoScript& operator=(const CEntornoScript&) = delete;

    // Reads the style script again (before every screen build).
    void recargar();

    // Builds the entry's control in the group, under the parent when one is given, writes its kind, id and
    // control into the record and registers the listener where the kind takes one. Null when the entry has no
    // "PARAM", its "TIPO" names no builder (the keywords are upper case), or the control could not be made.
    CControl* crearControl(
        const CNodoScript& entrada, CControlPantalla& registro, int grupo, CControl* padre, CEscuchaControl* escucha);

    // The builders, one per kind; true once the creator was called.
    bool crearBoton(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearImagen(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearTexto(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearSwitch(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearFondo(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearEditBox(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearMultiLista(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearGrafica(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);
    bool crearGrafPerfil(
        const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);

    // The style section of DefControles.sb, narrowed to the entry named by the block's "ESTILO" when it has one
    // (an unknown name gives the null style).
    CNodoScript buscarEstilo(const CNodoScript& param, const char* seccion) const;
    // Position, anchor, size, behaviour flags, tooltip and name; each from the block, else the style, except the
    // tooltip and the name, which only the block gives.
    void leerParamComunes(int id, const CNodoScript& param, const CNodoScript& estilo, CParamControl& p) const;
    // The style's "DIR" (never the block's); empty without one.
    static std::string leerDirectorio(const CNodoScript& estilo);
    // The frames of one drawn state from the primary block's "FRAMES", else the secondary's, each piece's file,
    // source position and size falling back to the secondary's same piece.
    static void leerImagenes(const CNodoScript& primario, const CNodoScript& secundario, CDescImagen& desc,
        const std::string& carpeta, int ancho, int alto);
    void leerParamBoton(int id, const CNodoScript& bloque, CParamBoton& p) const;
    void leerParamImagen(int id, const CNodoScript& bloque, CParamImagen& p) const;
    // A list's columns from its "COLUMNAS" block, or from the named set of DefControles' "COLUMNAS" section.
    void leerColumnas(const CNodoScript& columnas, CParamMultiLista& p) const;
    void leerParamDesplazador(int id, const CNodoScript& bloque, CParamDesplazador& p) const;
    void leerParamBarra(int id, const CNodoScript& bloque, CParamBarra& p) const;

    CFicheroScript* getEstilos() const { return estilos_.get(); }
    CTablaSonidosUI* getSonidos() const { return sonidos_.get(); }
    CGestorControles* getGui() const { return gui_; }
    void setCreadores(CCreadoresControles creadores) { creadores_ = std::move(creadores); }

private:
    int nuevoId() const;
    int fuente(const char* nombre) const;
    // Writes the kind into the record and gives it a new id unless it has one.
    void iniciarRegistro(CControlPantalla& registro, int tipo) const;
    // The caption of a button or switch: the colour given, and when the block has "TEXTO", its string, with the font,
    // place and colour from it, else from the style's "TEXTO".
    void leerEtiqueta(
        const CNodoScript& bloque, const CNodoScript& estilo, std::uint32_t color, CParamEtiqueta& etiqueta) const;
    // Hands the record to the creator when the group exists, stores the control and registers the listener.
    template <class P, class F>
    void crear(
        const F& creador, const P& p, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha);

    std::unique_ptr<CFicheroScript> estilos_;
    CGestorControles* gui_ = nullptr;
    std::unique_ptr<CTablaSonidosUI> sonidos_;
    CCreadoresControles creadores_;
};
