// The riders' model table file and animated model records, over the recording graphics layer. The first byte picks
// the reader: a whole model table file (from memory and from a file on disk), or one model record after its class
// id, which is looked up in a table holding "cuerpo" with two levels. Whatever loads is drawn at a few times and
// levels and written back (a whole table written, read and written again to the same bytes); every record reader
// leaves the stream at its record's end or fails.
#include "engine/estadisticas.h"
#include "engine/modelo_animado3d.h"
#include "engine/tabla_buffers.h"

#include "fuzz_grafico.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

CParteMalla nivelFuzz(std::uint32_t primero, std::uint32_t n)
{
    CParteMalla p;
    p.primerVertice = primero;
    p.numVertices = n;
    p.indices = std::make_shared<std::vector<std::uint16_t>>(std::vector<std::uint16_t>{0, 1, 2});
    return p;
}

void comprobarTabla(CTablaRecursos3D& tabla)
{
    for (int i = 0; i < tabla.getNumRecursos(); ++i) {
        CRecursoModelo3D* r = tabla.getRecurso(i);
        fuzz::exigir(tabla.buscar(r->getNombre()) == i, "no name is in the table twice");
        for (int l = 0; l < r->getNumLODs(); ++l)
            fuzz::exigir(r->getLOD(l) != nullptr, "every level is there");
    }
}

// The table's records as the writer takes them; false when one cannot be written.
bool escribirTabla(CTablaRecursos3D& tabla, std::string& bytes)
{
    std::vector<CRecursoModelo3D> recursos;
    for (int i = 0; i < tabla.getNumRecursos(); ++i)
        recursos.push_back(*tabla.getRecurso(i));
    CFlujoBytes f;
    const bool bien = guardarFicheroModelos(f, recursos);
    bytes = f.bytes();
    return bien;
}

// Write, read, write: the records a table kept write, read back as many with the same names, and write the same
// bytes again.
void redondo(CTablaRecursos3D& tabla)
{
    std::string primera;
    if (!escribirTabla(tabla, primera))
        return;
    CFlujoBytes f(primera);
    CTablaRecursos3D leida;
    fuzz::exigir(leida.cargar(f), "a written model table reads back");
    fuzz::exigir(leida.getNumRecursos() == tabla.getNumRecursos(), "a written table reads back with its records");
    for (int i = 0; i < leida.getNumRecursos(); ++i)
        fuzz::exigir(std::string(leida.getRecurso(i)->getNombre()) == tabla.getRecurso(i)->getNombre(),
            "each record comes back under its name");
    std::string segunda;
    fuzz::exigir(escribirTabla(leida, segunda) && segunda == primera, "a table written again writes the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    fuzz::prepararObjetos3D();
    // A fresh buffer table and model table per input: neither gives back what it once held.
    liberarTablaBuffers();
    crearTablaBuffers();
    liberarTablaRecursos3D();
    static_cast<plataforma::CapaGrabadora&>(getDispositivoRender()->capa()).vaciarRegistro();
    if (tamano == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    switch (datos[0] % 3) {
    case 0: {
        CFlujoBytes f(bytes);
        CTablaRecursos3D tabla;
        tabla.cargar(f);
        comprobarTabla(tabla);
        redondo(tabla);
        break;
    }
    case 1: {
        fuzz::escribir("m.bin", bytes);
        getTablaRecursos3D()->cargar("./", "m.bin");
        comprobarTabla(*getTablaRecursos3D());
        break;
    }
    default: {
        CRecursoModelo3D cuerpo;
        cuerpo.setNombre("cuerpo");
        cuerpo.agregarLOD(nivelFuzz(0, 3));
        cuerpo.agregarLOD(nivelFuzz(2, 3));
        getTablaRecursos3D()->agregar(cuerpo);
        CFlujoBytes f(bytes);
        CModeloAnimado3D m;
        const bool bien = m.cargar(&f);
        if (bytes.size() >= 4) {
            const long long fin = 4LL + (std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8 |
                                            std::uint8_t(bytes[2]) << 16 | (long long)std::uint8_t(bytes[3]) << 24);
            if (bien || fin <= (long long)bytes.size())
                fuzz::exigir(f.getPosicion().valor() == fin, "the stream is left at the model record's end");
        }
        if (!bien)
            break;
        CModeloAnimado3D copia;
        copia = m;
        for (std::uint32_t t : {0u, 33u, 999u, 4000000000u})
            for (int nivel = -1; nivel < 3; ++nivel) {
                copia.setTiempo(t);
                copia.setLOD(nivel);
                copia.dibujarAnimado();
            }
        CFlujoBytes otra;
        fuzz::exigir(m.guardar(otra), "a loaded model writes back");
        otra.setPosicion(CPosicionFlujo(8));
        CModeloAnimado3D segunda;
        fuzz::exigir(segunda.cargar(&otra), "what was written reads back");
        break;
    }
    }
    return 0;
}
