// The race AI on the default 3D courses: a flat, a mountain and a time-trial stage of the default season raced on
// the course its stage names, read headless as the race scene reads it, with every invariant checked after every
// step; one seed gives one race.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/sistema_ficheros.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/course/recursos_motor.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/fuente_etapa.h"
#include "tools/runner/informe_etapa.h"
#include "tools/runner/principal_etapa.h"

namespace prueba_carrera_3d {

const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";

// A stage of a race script raced on the 3D course its stage names.
class CEtapaEnRecorrido3D : public CFuenteEtapa {
public:
    CEtapaEnRecorrido3D(const TEtapaCarrera& etapa, const CRecorrido3D& recorrido)
        : carrera_(etapa, CContextoCampo::generar(5, 2, 3), -1), recorrido_(recorrido)
    {
    }
    const CInterfazRecorrido& recorrido() const override { return recorrido_; }
    const CInterfazContextoCarrera& contexto() const override { return carrera_.contexto(); }

private:
    CEtapaDeCarrera carrera_;
    CRecorridoIA recorrido_;
};

std::string correr(const TEtapaCarrera& e, const CRecorrido3D& r, int semilla)
{
    const CEtapaEnRecorrido3D fuente(e, r);
    TOpcionesEtapa o;
    o.semilla = semilla;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = pasosMaximos(perfilDeTipoEtapa(e.etapa.getTipo()), (e.etapa.getLongitud() + 999) / 1000, 6);
    o.invariantes = true;
    const TInformeEtapa informe = correrEtapa(fuente, o);
    EXPECT_TRUE(informe.iniciada);
    EXPECT_EQ(informe.violacion, "") << "step " << informe.pasoViolacion;
    EXPECT_TRUE(informe.terminada);
    EXPECT_EQ(informe.llegados + informe.abandonos, informe.campo);
    EXPECT_GT(informe.llegados, 0);
    // The classified checkpoints are the stage's climbs and sprints, then the finish.
    std::vector<int> tipos, esperados;
    for (const TMetaInforme& m : informe.metas)
        tipos.push_back(m.tipo);
    for (int i = 0; i < e.etapa.numTramos(); ++i)
        if (e.etapa.getTramo(i)->getTipo() != EV_NULL)
            esperados.push_back(e.etapa.getTramo(i)->getTipo());
    EXPECT_EQ(tipos, esperados);
    std::ostringstream texto;
    escribirTexto(informe, texto, false);
    return texto.str();
}

TEST(CarreraRecorrido3D, LaIACorreEtapasDeLaTemporadaEnSusRecorridos)
{
    // The shortest flat and mountain stages and a time trial.
    const struct {
        const char* carrera;
        int etapa;
    } casos[] = {{"carrera13.sb", 21}, {"carrera13.sb", 5}, {"carrera11.sb", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.carrera) + " stage " + std::to_string(c.etapa));
        TEtapaCarrera e;
        std::string error;
        ASSERT_TRUE(leerFicheroCarrera(kInstalacion + "scripts/competicion/" + c.carrera, c.etapa, e, error)) << error;
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz("/", "/");
        for (const char* sub : {"scripts/", "gfx/"})
            CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub);
        CRecursosMotor recursos;
        CRecorrido3D r;
        ASSERT_TRUE(r.cargar((kInstalacion + e.etapa.textoSimulador()).c_str(), false, recursos)) << r.getError();
        CSistemaFicheros::cerrarTodo();
        const std::string una = correr(e, r, 7);
        EXPECT_EQ(una, correr(e, r, 7));
        r.liberar(recursos);
    }
}

} // namespace
