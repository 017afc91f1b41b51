#pragma once
// What the course harnesses share: the tests' tiny course world in the scratch folder (one file of it replaced by
// the input), the file layer rooted there, and the properties a course that loads must have.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "core/sistema_ficheros.h"
#include "fuzz_comun.h"
#include "recorrido_prueba.h"

namespace fuzz_recorrido {

// The world's files by logical path; the one at `sustituir` (-1 none) takes the input's bytes.
inline void escribirMundoFuzz(int sustituir, std::string_view entrada)
{
    using namespace recorrido_prueba;
    static const bool hecho = [] {
        for (const char* c : {"scripts", "scripts/piezas", "gfx", "gfx/geometria", "pistas"})
            ::mkdir((fuzz::carpeta() + c).c_str(), 0755);
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "scripts/").c_str(), "scripts/");
        CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "gfx/").c_str(), "gfx/");
        CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "pistas/").c_str(), "pistas/");
        return true;
    }();
    (void)hecho;
    const std::pair<const char*, std::string> ficheros[] = {
        {"pistas/prueba.bin", binarioPrueba()},
        {"scripts/piezas/piezas.bin", bytesDe([](CFlujo& f) {
             CCatalogoPiezas::escribir(f, {{7, "recta", 0}, {9, "curva", 0}}, {{1, "prado", 3}, {2, "bosque", 0}},
                 {{1, "poste", 0}, {2, "farola", 0}, {3, "valla", 0}});
         })},
        {"scripts/piezas/texturas.bin", bytesDe([](CFlujo& f) {
             ListaTexturas::escribir(f, 5, {{0, "asfalto.tga"}, {1, "hierba.tga"}, {2, "cartel.tga"}});
         })},
        {"gfx/geometria/recta.map", mapaRecta()},
        {"scripts/piezas/publicidad.sb", ".ESPACIOS [ \"valla\" ]\n.TEXTURAS [ \"anuncio1.tga\" ]\n"},
        {"pistas/prueba.dat", textoPrueba()},
        {"scripts/piezas/piezas.dat", catalogoDat()},
        {"gfx/geometria/curva.map", mapaCurva()},
    };
    for (int i = 0; i < int(std::size(ficheros)); ++i)
        fuzz::escribir(ficheros[i].first, i == sustituir ? entrada : std::string_view(ficheros[i].second));
}

// A course that loads: pieces' segments consecutive and covering their roads from 0, heights a float holds,
// checkpoints inside the road, a start and a finish past it, global points numbered piece by piece.
inline void comprobarRecorridoFuzz(const CRecorrido3D& r)
{
    int puntos = 0;
    for (int t = 0; t < r.getNumTerrenos(); ++t) {
        const CPiezaRecorrido& p = r.getTerreno(t);
        fuzz::exigir(std::abs(static_cast<long long>(p.getAltura())) <= CRecorrido3D::kMaxAltura, "a height in reach");
        int primero = 0;
        for (int s : p.getMarcas()) {
            const SegmentoCarretera* seg = r.getSegmento(s);
            fuzz::exigir(seg && seg->terreno == t && seg->primerPunto == primero && seg->numPuntos > 0,
                "a piece's segments follow each other");
            primero += seg->numPuntos;
        }
        if (p.conRejilla()) {
            fuzz::exigir(p.getPrimerPunto() == puntos, "global points numbered in piece order");
            puntos += p.getRejilla().columnas;
            fuzz::exigir(p.getRejilla().numPuntos == 13 * p.getRejilla().columnas, "13 rows");
        }
        for (int v : p.getValores())
            fuzz::exigir(v >= 0 && v < r.getNumTerrenos(), "neighbours are pieces");
    }
    fuzz::exigir(puntos == r.getNumPuntos(), "the course's points");
    const std::vector<MetaRecorrido>& metas = r.getMetas();
    fuzz::exigir(metas.size() >= 2 && metas.back().puntoGlobal > metas.front().puntoGlobal,
        "a start and a finish past it");
    for (const MetaRecorrido& m : r.getMetas()) {
        const SegmentoCarretera* s = r.getSegmento(m.segmento);
        fuzz::exigir(m.tipo >= 0 && m.tipo < kNumTiposMeta, "checkpoint kind");
        fuzz::exigir(s && s->terreno == m.terreno && m.punto >= 0 && m.punto < s->numPuntos, "checkpoint on its road");
        PuntoCarretera p{0, m.punto, m.segmento};
        CVector3D v;
        fuzz::exigir(r.getPosicionPunto(p, v) && r.getOrientacionPunto(p, v), "checkpoint point");
        r.avanzarPunto(p);
    }
}

// Reads the course with objects on and off: it loads and holds together, or is refused with a reason.
inline void leerRecorridoFuzz(const char* ruta)
{
    for (bool objetos : {true, false}) {
        recorrido_prueba::RecursosPrueba recursos;
        CRecorrido3D r;
        if (r.cargar(ruta, objetos, recursos))
            comprobarRecorridoFuzz(r);
        else
            fuzz::exigir(!r.getError().empty(), "a refusal says why");
        r.liberar(recursos);
    }
}

} // namespace fuzz_recorrido
