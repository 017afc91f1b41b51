#pragma once
// The database browser: the game database looked through outside any career. Its main page reads the database once
// when it is registered and lists the riders and directors of one team, chosen with numbered buttons; the team,
// rider and director pages show one record in full and step through their neighbours. The main page owns the
// browsing context and hands the other pages its address, so a visit starts where the last one ended.
#include <string>
#include <vector>

#include "manager_ui/pantalla.h"

class CBaseDatosJuego;
class CControlGrafico;
class CEquipoBD;
class CFicheroBaseDatos;
class Multilista;

struct CContextoBaseDatos {
    // Null when the database could not be read.
    CBaseDatosJuego* tablas = nullptr;
    int idEquipo = 0;
    // The rider or director whose page is open.
    int idSeleccionado = 0;
};

// What the browser's pages are entered with: the main page keeps the context, the pages only point at it (every
// screen lives until the module shuts down).
struct CParamBaseDatos {
    CContextoBaseDatos* contexto = nullptr;
};

namespace base_datos {
constexpr const char* kRutaBaseDatos = "db/db/dbase.cdb";
constexpr const char* kRutaMain = "scripts/manager/BaseMain.sb";
constexpr const char* kRutaEquipo = "scripts/manager/BaseEquipo.sb";
constexpr const char* kRutaCorredor = "scripts/manager/BaseCorredor.sb";
constexpr const char* kRutaDirector = "scripts/manager/BaseDirector.sb";
constexpr const char* kRutaMenuPpal = "scripts/manager/MenuPPal.sb";
constexpr int kMaxBotonesEquipo = 32;
// Row lengths of the long texts: a row ends after the blank that takes it past this many characters.
constexpr int kLineaCorredor = 50;
constexpr int kLineaDirector = 55;
constexpr int kLineaPatrocinador = 23;
// The most characters a row holds: a longer run without a blank or a line end is broken here.
constexpr int kMaxLinea = 1000;

// "db/fotos/%05i.bmp" with the rider's id.
std::string rutaFoto(int idCorredor);
// The step from id through ids by the browser's rule: the following (siguiente) or preceding id, the same id at
// that end, 0 for an id that is not there.
int pasoId(const int* ids, int numero, int id, bool siguiente);
} // namespace base_datos

// The rows of texto: "\n" always ends a line and "*" too when asterisco; a line also ends after a blank that takes it
// past limite characters, so words are never split, and a run longer than kMaxLinea is cut there. A blank opens no
// line, nor follows a "*" when asterisco; other control characters are dropped. A null text gives no rows.
std::vector<std::string> partirTextoEnFilas(const char* texto, int limite, bool asterisco);
// Empties the list, then one row (column 0, value 0) per row of partirTextoEnFilas. Without a list nothing happens.
void rellenarListaTexto(const char* texto, Multilista* lista, int limite, bool asterisco);
// Each "," becomes a line break, and the blanks after it and at the start are dropped.
std::string comasALineas(const char* texto);

class CPantallaBaseMain : public CPantallaComun {
public:
    ~CPantallaBaseMain() override;
    // Reads the database; false (the index not kept) when it cannot be read, and the page then shows nothing.
    bool setIndice(int indice) override;
    void liberar() override;
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

    // The team a numbered button stands for: button n is the team n places from the end of the table; null when
    // there is none.
    static const CEquipoBD* equipoDeBoton(const CBaseDatosJuego& tablas, const char* nombre);

    const CContextoBaseDatos& getContexto() const { return contexto_; }
    int getIdEquipo() const { return idEquipo_; }

private:
    void refrescar();
    void ir(const char* ruta);

    CFicheroBaseDatos* raiz_ = nullptr;
    CBaseDatosJuego* tablas_ = nullptr;
    int idEquipo_ = 0;
    int filaCorredor_ = 0;
    int filaDirector_ = 0;
    CContextoBaseDatos contexto_;
};

// The pages the main page opens: they keep the context they are entered with.
class CPaginaBaseDatos : public CPantallaComun {
public:
    // False, showing nothing, without a context.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;

protected:
    virtual void rellenar() = 0;
    CBaseDatosJuego* tablas() const { return contexto_ != nullptr ? contexto_->tablas : nullptr; }
    // The label's text; nothing without the label.
    void etiqueta(const char* nombre, const std::string& texto);
    Multilista* lista(const char* nombre);
    // The context's selected id stepped through ids; the page is filled again.
    void paso(bool siguiente, bool corredores);
    // "Next" or "Prev" steps through the team's riders or directors; false for any other event.
    bool pasoPorBoton(const CEventoControl& evento, bool corredores);
    // The common handling, then "Equipos" back to the main page; false when the page has nothing more to do.
    bool eventoPagina(const CEventoControl& evento);

    CContextoBaseDatos* contexto_ = nullptr;
};

class CPantallaBaseCorredor : public CPaginaBaseDatos {
public:
    // Showing a screen shows all its controls: the photo's visibility is applied again once the page is up.
    void update() override;
    void onEvento(const CEventoControl& evento) override;

private:
    CControlGrafico* foto();
    void rellenar() override;
    // "TEXTO" shows the text of the history entry of that key; false when the key is 0 or has no entry.
    bool mostrarTrayectoria(int clave);
    // The key stored with the first selected history row (the first row when none is).
    int claveSeleccionada();
    void mostrarTexto(const char* texto);

    bool conFoto_ = false;
};

class CPantallaBaseDirector : public CPaginaBaseDatos {
public:
    void onEvento(const CEventoControl& evento) override;

private:
    void rellenar() override;
};

class CPantallaBaseEquipo : public CPaginaBaseDatos {
public:
    void onEvento(const CEventoControl& evento) override;

private:
    void rellenar() override;
};
