/*
 * Registers the panel as a listener on five controls of GUI group 9 and keeps watched handles to
 * the clock, factor and pause controls. dibujar rewrites the clock and factor texts only when
 * their values change. procesarEvento turns button and switch events into calls on the race
 * session, reached through the HUD. Activation shows the group and deactivation hides it, and
 * destruction removes every listener before destroying the group.
 */
#include "race_scene/hud/panel_tiempo.h"

#include <cstdio>

#include "gui/control_grafico.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/hud/interfaz_carrera.h"

CPanelTiempo::CPanelTiempo(CInterfazCarrera* hud) : hud_(hud)
{
    // The two speed buttons only raise events, so their handles are dropped.
    escuchar(kVelocidadNormal, this);
    escuchar(kDoblarVelocidad, this);
    pausa_ = escuchar(kPausa, this);
    reloj_ = escuchar(kReloj, this);
    factor_ = escuchar(kFactor, this);
}

CPanelTiempo::~CPanelTiempo()
{
    // With no GUI manager left there is nothing to remove; otherwise all five listeners go before
    // the group does.
    if (CGestorControles* gui = CGestorControles::instancia()) {
        for (int id : {kReloj, kVelocidadNormal, kDoblarVelocidad, kPausa, kFactor})
            gui->quitarEscucha(kGrupo, id, this);
        gui->destruirGrupo(kGrupo);
    }
}

CPanelTiempo::ControlVigilado CPanelTiempo::escuchar(int id, CEscuchaControl* escucha)
{
    ControlVigilado c;
    if (CGestorControles* gui = CGestorControles::instancia())
        c.control = gui->agregarEscucha(kGrupo, id, escucha);
    // With no manager or no such control the handle stays empty, get() yields null and every later
    // write does nothing.
    if (c.control != nullptr)
        c.vivo = c.control->testigo();
    return c;
}

void CPanelTiempo::escribir(const ControlVigilado& control, const char* texto)
{
    if (auto* t = dynamic_cast<Texto*>(control.get()))
        t->setTexto(texto);
}

void CPanelTiempo::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->mostrarGrupo(kGrupo);
}

void CPanelTiempo::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupo);
}

void CPanelTiempo::setModoRapido(bool rapido)
{
    if (auto* s = dynamic_cast<Switch*>(pausa_.get()))
        s->setPulsado(rapido);
}

void CPanelTiempo::dibujar()
{
    // Whole seconds of race time, shown as h:mm:ss with the hours never wrapped: 3725 s gives
    // 1:02:05.
    const int s = motorIA().getTiempoTotal() / 1000;
    char texto[32];
    // The text is laid out again only when the second changes.
    if (s != segundosMostrados_) {
        std::snprintf(texto, sizeof texto, "%01i:%02i:%02i", s / 3600, (s / 60) % 60, s % 60);
        escribir(reloj_, texto);
        segundosMostrados_ = s;
    }
    // Both cached values start at -1, so the first frame always writes them; with no HUD or
    // session the factor text is left alone.
    CSesionCarrera* sesion = hud_ != nullptr ? hud_->getSesion() : nullptr;
    if (sesion != nullptr && sesion->getFactorTiempo() != factorMostrado_) {
        std::snprintf(texto, sizeof texto, "x%d", sesion->getFactorTiempo());
        escribir(factor_, texto);
        factorMostrado_ = sesion->getFactorTiempo();
    }
}

void CPanelTiempo::procesarEvento(CEventoControl* evento)
{
    CSesionCarrera* sesion = hud_ != nullptr ? hud_->getSesion() : nullptr;
    // sesion is non-null only when hud_ is, so the pause branch below can use hud_ directly.
    if (evento == nullptr || sesion == nullptr)
        return;
    if (evento->codigo == EV_BOTON_PULSADO && evento->id == kVelocidadNormal)
        // At factor 1 the request is 0, which the driver ignores.
        sesion->setVelocidad(sesion->getFactorTiempo() == 1 ? 0 : 1);
    else if (evento->codigo == EV_BOTON_PULSADO && evento->id == kDoblarVelocidad)
        sesion->doblarVelocidad();
    else if (evento->codigo == EV_SWITCH_CAMBIADO && evento->id == kPausa)
        hud_->setPausa(evento->valor == 1);
}
