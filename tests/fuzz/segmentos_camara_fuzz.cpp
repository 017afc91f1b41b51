// The race cameras' readers on any bytes. First byte even: the rest is a camera segment file read into a tracking,
// a fixed and a tracking camera; a table never holds more masks than the file has pairs of bytes. First byte odd:
// the rest is a cameras script, built into a manager that is then stepped, switched and given subjects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fichero.h"
#include "core/sistema_ficheros.h"
#include "fuzz_comun.h"
#include "race_scene/cameras/gestor_camaras.h"

namespace {

const char* const kCamaras = ".Cameras [ [ .ID 2 .MaxVel 150 .Link 0 .FarClipping 400000 ] [ .ID 1 ] "
                             "[ .ID 2 .MaxVel 150 .Link 1 .FarClipping 400000 ] ]";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    if (tamano < 1)
        return 0;
    const std::string_view resto(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "pistas/");
    const bool segmentos = datos[0] % 2 == 0;
    fuzz::escribir("entrada", segmentos ? std::string_view(kCamaras) : resto);
    CFichero* f = CSistemaFicheros::abrir("pistas/entrada", false, true);
    const CNodoScript raiz = leerScript(f);
    CSistemaFicheros::cerrar(f);
    CGestorCamaras::crear(raiz);
    CGestorCamaras* g = CGestorCamaras::getInstancia();
    if (segmentos) {
        fuzz::escribir("prueba.seg", resto);
        g->setFicheroSegmentos("pistas/prueba.seg");
        g->cargarSegmentos();
        for (int i = 0; i < g->getNumCamaras(); ++i)
            if (CCamaraSeguimiento* c = g->getSeguimiento(i)) {
                fuzz::exigir(c->getMascaras().size() * 2 <= resto.size(), "no more masks than pairs of bytes");
                for (int s = -1; s < 4; ++s)
                    c->esValidaEnSegmento(s);
            }
    }
    for (int i = 0; i < 20; ++i) {
        g->update(40, i % 20);
        g->setControlador(1 + i % 3, i - 5);
        g->siguienteCamara();
        g->moverConRaton(false, i % 2 == 0, float(i), float(-i));
        if (CCamaraCarrera* c = g->getCamaraActual())
            c->reiniciar(i % 2 == 0);
    }
    CGestorCamaras::liberar();
    CSistemaFicheros::cerrarTodo();
    return 0;
}
