#pragma once
// The message box: a dialog whose text labels are filled from (label name, text) pairs that the opener hands over
// as a list of texts, closed by its "OK" button with result 0.
#include "manager_ui/pantalla.h"

class CDlgMessageBox : public CPantalla {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgMessageBox.sb";

    // The parameter, when it holds a CListaCadenas, is read as pairs: each label of the script named by the first
    // text of a pair (ignoring case) shows the second; an odd last text and names of no label are skipped.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;

protected:
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
};

// The question before a career with unsaved changes is quit: the message box's title and text, and three buttons
// that each close it with their answer: "Grabar" (save first), "Salir" (quit without saving), "Cancelar" (stay).
class CDlgGrabarAntes : public CDlgMessageBox {
public:
    static constexpr const char* kRuta = "scripts/manager/dlgGrabarAntes.sb";
    enum Respuesta : int { kCancelar = 0, kGrabar = 1, kSalir = 2 };

    void onEvento(const CEventoControl& evento) override;
};

// Opens the message box (or another dialog of its kind) with "<Param1>" showing primero and "<Param2>" segundo.
void abrirMensaje(CNavegadorPantallas* navegador, const char* primero, const char* segundo, int contexto,
    const char* ruta = CDlgMessageBox::kRuta);
// The same with the localised texts of two codes.
void abrirMensajeCodigos(CNavegadorPantallas* navegador, const char* codigo1, const char* codigo2, int contexto,
    const char* ruta = CDlgMessageBox::kRuta);
