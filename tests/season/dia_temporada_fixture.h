#pragma once
// The career's calendar tests' surroundings: the small season with the news list and the teams' and riders' draws
// seeded, the fixture's scripts with another transfer market, and a step of the calendar.
#include "season/azar_registros.h"
#include "season/noticias.h"
#include "platform/reloj.h"

#include "resultado_falso.h"
#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class DiaTemporada : public Temporada {
protected:
    void SetUp() override
    {
        Temporada::SetUp();
        // The career's own draws too (listings, the computer teams' market): a career made in the test takes this
        // seed instead of the clock's.
        plataforma::fijarSemillaReloj(24);
        crearNoticias();
        semillaParticipantes().setSemilla(21);
        semillaCorredores().setSemilla(22);
        semillaEquipos().setSemilla(23);
    }
    void TearDown() override
    {
        liberarNoticias();
        plataforma::fijarSemillaReloj(std::nullopt);
        Temporada::TearDown();
    }

    // The fixture's scripts with another transfer market.
    void mercado(const std::string& fichajes)
    {
        guionesEnTmp();
        tmp.escribir("scripts/competicion/controlJuego.sb",
            ".CONTROL_JUEGO [ .MODIFICAR_NOMBRES 0 .INICIO [ .FECHA [ 28 2 2002 ] ] .FICHAJES [ " + fichajes + " ] ]");
    }

    // One step of the calendar: a race day is raced (with no arrivals) first.
    int paso(CTemporada& t)
    {
        return t.getCarreraActual() ? t.terminarEtapa(&sinLlegadas) : t.avanzarDia();
    }

    static int cuenta(const std::vector<Noticia>& lista, const std::string& texto)
    {
        int n = 0;
        for (const Noticia& x : lista)
            n += texto == x.texto;
        return n;
    }

    const CResultadoFalso sinLlegadas{};
};
