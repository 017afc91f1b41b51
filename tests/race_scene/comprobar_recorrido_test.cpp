// The course check: a straight three-piece course (the middle piece inverted and turned round) passes, each fault
// it looks for is found, and a course the reader refuses is refused by the command, naming the file.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>

#include "race_scene/course/comprobar_recorrido.h"
#include "recorrido_prueba.h"

namespace {

using namespace recorrido_prueba;

// A straight flat road along z across a whole cell: row f at x = (f - 6) x 100, from z = -10000 to 10000.
RejillaCarretera rejillaRectaComprobar(int columnas)
{
    return rejillaPrueba(columnas, [columnas](int f, int k) {
        return CVector3D(float(f - 6) * 100.0f, 0.0f, -10000.0f + 20000.0f * float(k) / float(columnas - 1));
    });
}

// Three pieces along z on that road, the middle one inverted and turned round so that it carries the road on.
RecorridoFichero recorridoRecto()
{
    RecorridoFichero r = recorridoPrueba();
    r.piezas[0].x = r.piezas[1].x = r.piezas[2].x = 0;
    r.piezas[0].z = 0;
    r.piezas[1].z = 1;
    r.piezas[2].z = 2;
    r.piezas[0].altura = 0;
    r.piezas[0].angulo = 0.0f;
    r.piezas[1].angulo = 180.0f;
    r.metas = {{SALIDA, 0, 0}, {SPRINT_ESPECIAL, 1, 35}, {LLEGADA, 2, 29}};
    return r;
}

struct CasoComprobar {
    const char* nombre;
    std::vector<SegmentoFichero> recta; // road 7
    std::vector<SegmentoFichero> curva; // road 9
    std::function<void(RecorridoFichero&)> cambiar;
    const char* fallo; // a piece of the failure's text; null when the course passes
};

TEST(ComprobarRecorrido, AStraightCoursePassesAndEachFaultIsFound)
{
    const std::vector<SegmentoFichero> bien = {{10, 0.0f, 0.0f}, {30, 0.0f, 0.0f}};
    const CasoComprobar casos[] = {
        {"a straight course", bien, bien, nullptr, nullptr},
        {"segments short of the road", bien, {{10, 0.0f, 0.0f}, {20, 0.0f, 0.0f}}, nullptr, "segments of 30 points"},
        {"a turn the road does not make", bien, {{10, 0.0f, 0.0f}, {30, 0.5f, 0.0f}}, nullptr, "turns"},
        {"a climb the road does not make", {{10, 0.0f, 5 * kUnGrado}, {30, 0.0f, 0.0f}}, bien, nullptr, "rises"},
        {"roads that do not meet", bien, bien, [](RecorridoFichero& r) { r.piezas[2].z = 3; }, "apart"},
        {"two pieces in one cell", bien, bien, [](RecorridoFichero& r) { r.piezas[2].z = 1; }, "share cell"},
        {"checkpoints out of road order", bien, bien,
            [](RecorridoFichero& r) { std::swap(r.metas[0], r.metas[1]); }, "before the one above"},
    };
    for (const CasoComprobar& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal tmp;
        escribirMundo(tmp);
        tmp.escribir("gfx/geometria/recta.map",
            bytesDe([&](CFlujo& f) { escribirFicheroCarretera(f, c.recta, rejillaRectaComprobar(40)); }));
        tmp.escribir("gfx/geometria/curva.map",
            bytesDe([&](CFlujo& f) { escribirFicheroCarretera(f, c.curva, rejillaRectaComprobar(40)); }));
        RecorridoFichero r = recorridoRecto();
        if (c.cambiar)
            c.cambiar(r);
        CFlujoBytes f(binarioPrueba(r));
        RecursosPrueba recursos;
        CRecorrido3D recorrido;
        ASSERT_TRUE(recorrido.leerBinario(f, true, recursos)) << recorrido.getError();
        const std::vector<std::string> fallos = comprobarRecorrido(recorrido);
        if (!c.fallo) {
            EXPECT_TRUE(fallos.empty()) << fallos.front();
            std::ostringstream o;
            describirRecorrido(recorrido, o);
            EXPECT_NE(o.str().find("length: 120 road points"), std::string::npos) << o.str();
            EXPECT_NE(o.str().find("LLEGADA: piece 2 segment 5 point 19 (course point 109)"), std::string::npos);
        } else {
            ASSERT_FALSE(fallos.empty());
            bool hallado = false;
            for (const std::string& s : fallos)
                hallado = hallado || s.find(c.fallo) != std::string::npos;
            EXPECT_TRUE(hallado) << fallos.front();
        }
        CSistemaFicheros::cerrarTodo();
    }
}

// The command on a course file: one the reader refuses is one line of errors naming the file and the reason, and
// nothing is checked; one that loads is described and checked.
TEST(ComprobarRecorrido, ACourseTheReaderRefusesIsOneLineNamingTheFile)
{
    struct Caso {
        const char* nombre;
        std::function<void(RecorridoFichero&)> cambiar;
        int salida;
        const char* errores;
    };
    const Caso casos[] = {
        {"a straight course", nullptr, 0, ""},
        {"no checkpoints", [](RecorridoFichero& r) { r.metas.clear(); }, 1,
            "pistas/caso.bin does not load: a course needs two checkpoints or more, a start (the first) and a finish "
            "(the last): it has 0\n"},
        {"the finish before the start", [](RecorridoFichero& r) { std::swap(r.metas.front(), r.metas.back()); }, 1,
            "pistas/caso.bin does not load: the finish (SALIDA, course point 0) is not past the start (LLEGADA, "
            "course point 109)\n"},
        // The whole course raised or lowered still meets itself, but a float no longer holds its points there.
        {"a course at the lowest height a file can hold", [](RecorridoFichero& r) {
             for (RecorridoFichero::Pieza& p : r.piezas)
                 p.altura = INT_MIN;
         },
            1, "pistas/caso.bin does not load: piece 0: height -2147483648 is beyond 20000\n"},
        {"one piece far below the others", [](RecorridoFichero& r) { r.piezas[2].altura = -30000; }, 1,
            "pistas/caso.bin does not load: piece 2: height -30000 is beyond 20000\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal tmp;
        escribirMundo(tmp);
        const std::vector<SegmentoFichero> bien = {{10, 0.0f, 0.0f}, {30, 0.0f, 0.0f}};
        const std::string mapa =
            bytesDe([&](CFlujo& f) { escribirFicheroCarretera(f, bien, rejillaRectaComprobar(40)); });
        tmp.escribir("gfx/geometria/recta.map", mapa);
        tmp.escribir("gfx/geometria/curva.map", mapa);
        RecorridoFichero r = recorridoRecto();
        if (c.cambiar)
            c.cambiar(r);
        tmp.escribir("pistas/caso.bin", binarioPrueba(r));
        RecursosPrueba recursos;
        std::ostringstream salida, errores;
        EXPECT_EQ(comprobarFicheroRecorrido("pistas/caso.bin", true, recursos, salida, errores), c.salida);
        EXPECT_EQ(errores.str(), c.errores);
        if (c.salida == 0)
            EXPECT_NE(salida.str().find("course check passed"), std::string::npos) << salida.str();
        else
            EXPECT_EQ(salida.str(), "");
        EXPECT_TRUE(recursos.tomadas.empty());
        CSistemaFicheros::cerrarTodo();
    }
}

} // namespace
