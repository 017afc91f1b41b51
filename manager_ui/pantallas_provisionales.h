#pragma once
// Stand-ins for the manager screens that are not built yet, so that every screen has its place and index and a
// request for it is carried out: a page shows what its script builds and does nothing more, a dialog closes at
// once with result 0.
#include "manager_ui/pantalla.h"

class CPaginaProvisional : public CPantallaComun {};

class CDialogoProvisional : public CPantallaComun {
public:
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override
    {
        CPantallaComun::onEntrar(navegador, carrera, std::move(parametro));
        if (navegador != nullptr)
            navegador->cerrarDialogo(0);
        return true;
    }
};
