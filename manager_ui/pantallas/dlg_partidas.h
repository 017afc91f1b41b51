#pragma once
// The load and save dialogs: the saved careers of the saved-career list in "Ficheros", an entry box "EditNombre"
// proposing the first of them, and "OK" that loads or saves the career under the typed name, reporting the outcome
// in the message box. A name the saved-career list refuses (empty, starting with '.', holding a separator or ':')
// never becomes a path: it is reported as a failure and nothing is read or written.
#include "manager_ui/pantalla.h"

class Edit;
class Multilista;

class CDlgPartidas : public CPantalla {
public:
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

protected:
    // The career operation on the full path: 0 on success.
    virtual int operar(const char* ruta) = 0;
    virtual const char* codigoExito() const = 0;
    virtual const char* codigoFallo() const = 0;
    virtual void cancelar() = 0;
    // The outcome of the last "OK": whether the operation ran and returned 0.
    bool getHecho() const { return hecho_; }

    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    Edit* nombre_ = nullptr;
    Multilista* ficheros_ = nullptr;

private:
    void aceptar();

    bool hecho_ = false;
};

class CDlgCargar : public CDlgPartidas {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgCargar.sb";

    // Closes with a result that esCargada reads as true only after a load that succeeded; after a failed one, or
    // a cancel, with 0, so the opener stays where it is.
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;
    static bool esCargada(const CValorPantalla& resultado);

protected:
    int operar(const char* ruta) override;
    const char* codigoExito() const override { return "CPOK"; }
    const char* codigoFallo() const override { return "CPER"; }
    void cancelar() override;
};

class CDlgGrabar : public CDlgPartidas {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgGrabar.sb";
    // The parameter of a save on the way out of the career.
    static constexpr int kAntesDeSalir = 1;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    // Whatever the outcome, the player goes back to the manager's main page; a save opened with kAntesDeSalir
    // closes instead, with 1 after a save that succeeded and 0 otherwise, so that its opener quits or stays.
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;

protected:
    int operar(const char* ruta) override;
    const char* codigoExito() const override { return "GPOK"; }
    const char* codigoFallo() const override { return "GPER"; }
    void cancelar() override;

private:
    bool antesDeSalir_ = false;
};
