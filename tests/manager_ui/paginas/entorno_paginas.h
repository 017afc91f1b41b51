#pragma once
// The season pages over the small career season: a screen manager of their own with every manager screen (the
// pages under test in their places, the module's own elsewhere), scripts laid out with the controls the pages look up,
// and career helpers that reach a race day.
#include <memory>
#include <string>

#include "core/tabla_textos.h"
#include "entorno_manager.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/noticias.h"
#include "season/participante.h"
#include "season/temporada.h"

namespace entorno_paginas {

inline std::string sBoton(const char* nombre)
{
    return std::string("[ .TIPO \"BOTON\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 40 20 ] .MODO 28 ] ]\n";
}

inline std::string sTexto(const char* nombre)
{
    return std::string("[ .TIPO \"TEXTO\" .PARAM [ .ID \"") + nombre + "\" .TEXTO [ .CADENA \"-\" ] ] ]\n";
}

inline std::string sImagen(const char* nombre)
{
    return std::string("[ .TIPO \"PICTURE\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 20 20 ] ] ]\n";
}

inline std::string sLista(const char* nombre, int columnas)
{
    std::string s = std::string("[ .TIPO \"MULTI_LISTA\" .PARAM [ .ID \"") + nombre +
                    "\" .SIZE [ 600 100 ] .TIPOSEL \"UNAX\" .COLUMNAS [ ";
    for (int i = 0; i < columnas; ++i)
        s += "[ .ANCHO 20 ] ";
    return s + "] ] ]\n";
}

// The jerseys table of teams 1 to numEquipos: team t at (t * 8, 0), 8 x 8, of each kind's texture (kinds 0, 1, 2).
inline std::string scriptCamisetas(int numEquipos, const std::string (&texturas)[3])
{
    std::string s = ".TEXTURAS [ ";
    for (const std::string& t : texturas)
        s += "[ [ .TEXTURA \"" + t + "\" ] ] ";
    s += "]\n.CAMISETAS [ .ANCHO 8 .ALTO 8\n";
    for (int t = 1; t <= numEquipos; ++t)
        s += "[ .ID_EQUIPO " + std::to_string(t) + " .TEX 0 .U " + std::to_string(t * 8) + " .V 0 ]\n";
    return s + "]\n";
}

class EntornoPaginas : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        tmp.escribir("Strings.txt", "GAOV Game over\nATN! Attention\nIPNS No line-up\nESIN Invalid line-up\n"
                                    "NOPA DNS\nABAN DNF\nNOEQ No team\nGRAN Large\nMEDI Medium\nPEQU Small\n"
                                    "OFER Transfer offer\nNW08 You make an offer for\nGANE wins the stage\nDEDE at\n"
                                    "GANC wins\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        crearNoticias();
        script("scripts/manager/dlgMessageBox.sb",
            ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
    }
    void TearDown() override
    {
        gp.reset();
        propia.reset();
        EntornoManager::TearDown();
        CTablaTextos::liberar();
        liberarNoticias();
    }
    CGestorPantallas* gestor() const override { return gp ? gp.get() : modo.getGestorPantallas(); }

    // The module's career under a screen manager of the test's own: screen i from crear when it gives one, else
    // the module's own screen.
    template <class F>
    void montar(F crear)
    {
        ASSERT_TRUE(modo.init());
        modo.getGestorPantallas()->liberar();
        if (propia) {
            ASSERT_TRUE(propia->cargar()) << propia->getError();
        }
        gp = std::make_unique<CGestorPantallas>(carrera());
        ASSERT_TRUE(gp->inicializar(CModoManager::kRutaDefControles, nullptr, nullptr));
        for (int i = 0; i < CModoManager::kNumPantallas; ++i) {
            std::unique_ptr<CPantalla> p = crear(i);
            gp->registrarPantalla(p ? std::move(p) : CModoManager::crearPantalla(i), CModoManager::rutaPantalla(i));
        }
        frame();
    }
    void ir(const char* ruta)
    {
        gp->irA(ruta);
        frame(2);
    }
    void pulsar(const char* nombre)
    {
        ASSERT_TRUE(enviar(nombre, TC_BOTON, EV_BOTON_PULSADO)) << nombre;
        frame(3);
    }
    // The test's own career when it set one before montar, else the module's.
    CTemporada* carrera() const { return propia ? propia.get() : modo.getTemporada(); }
    // Days pass until a race is current; its id.
    int hastaDiaDeCarrera()
    {
        for (int i = 0; i < 400 && carrera()->getCarreraActual() == nullptr && !carrera()->esFinTemporada(); ++i)
            carrera()->avanzarDia();
        return carrera()->getCarreraActual() != nullptr ? carrera()->getCarreraActual()->getId() : -1;
    }
    // The player's entry in race id, with its default line-up and one leader when lider.
    void inscribir(int idCarrera, bool lider)
    {
        ASSERT_EQ(carrera()->inscribirEnCarrera(idCarrera), 0);
        ASSERT_EQ(carrera()->setAlineacion(nullptr, 0, idCarrera), 0);
        CAlineacion* a = carrera()->getParticipanteJugador()->getAlineacion(idCarrera);
        ASSERT_NE(a, nullptr);
        for (int i = 0; i < a->numCorredores(); ++i)
            carrera()->setRolCorredor(idCarrera, a->getCorredores()[std::size_t(i)]->getId(), lider && i == 0 ? 0 : 1);
    }

    // A race day of race id: other races' stages on the way are resolved by the stage-result simulator.
    bool hastaCarrera(int id)
    {
        for (int i = 0; i < 400 && !carrera()->esFinTemporada(); ++i) {
            const CCarrera* c = carrera()->getCarreraActual();
            if (c != nullptr && c->getId() == id)
                return true;
            if (c != nullptr) {
                carrera()->empezarCarrera();
                resolverEtapaConSimulador(carrera(), nullptr);
            } else {
                carrera()->avanzarDia();
            }
        }
        return false;
    }

    std::unique_ptr<CTemporada> propia;
    std::unique_ptr<CGestorPantallas> gp;
};

} // namespace entorno_paginas
