// Property files from any bytes: the parse ends with an error code or a tree, every node's body lies inside the
// text, and every typed getter answers on every key of every node.
#include "core/propiedades.h"

#include "tests/common/fichero_memoria.h"
#include "tests/fuzz/fuzz_comun.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria fichero(datos, tamano);
    CFicheroPropiedades p(&fichero);
    // The parse leaves one of the seven codes 0 to 6, whatever the bytes.
    fuzz::exigir(p.getError() >= 0 && p.getError() <= 6, "a known error code");
    // Only codes 2 and 6 carry a position of 0 or more; every other code must leave a negative
    // one.
    fuzz::exigir((p.getError() == 2 || p.getError() == 6) == (p.getPosicionError() >= 0), "a position with a parse error");
    const CNodoPropiedades* raiz = p.getRaiz();
    // The length is taken as 0 when the root holds no text, so the bounds below still have a limit
    // to test against.
    const int longitud = static_cast<int>(std::strlen(raiz->getTextoFichero() ? raiz->getTextoFichero() : ""));
    fuzz::exigir(p.getPosicionError() <= longitud, "the error position is inside the text");

    std::vector<const CNodoPropiedades*> pendientes{raiz};
    // A stack gives a depth-first walk; the 20000-visit cap ends a run on a very large tree even
    // when nodes are still pending.
    for (int visitados = 0; !pendientes.empty() && visitados < 20000; ++visitados) {
        const CNodoPropiedades* nodo = pendientes.back();
        pendientes.pop_back();
        // The root's body bounds are not tested; only its children's are.
        if (nodo != raiz)
            fuzz::exigir(0 <= nodo->getInicio() && nodo->getInicio() <= nodo->getFin() && nodo->getFin() <= longitud,
                "a body inside the text");
        for (const auto& [clave, valor] : nodo->getPares()) {
            nodo->getTexto(clave.c_str());
            nodo->getEntero(clave.c_str());
            nodo->getReal(clave.c_str());
            nodo->getBool(clave.c_str());
            char corto[4];
            // Four bytes leave room for three characters: a longer value must be cut and still end
            // inside the buffer.
            nodo->getTexto(clave.c_str(), corto, sizeof corto);
            fuzz::exigir(std::strlen(corto) < sizeof corto, "a cut text ends in its buffer");
        }
        for (const CNodoPropiedades* hijo : nodo->hijos()) {
            // With repeated names, getHijo may return a different child of that name, so the check
            // only asks that some child is found.
            fuzz::exigir(nodo->getHijo(hijo->getNombre()) != nullptr, "a child is found by its name");
            pendientes.push_back(hijo);
        }
        // A key no node has is asked once per node, and the error is cleared before the next
        // node's getters run.
        nodo->getEntero("no_hay");
        p.limpiarError();
    }
    return 0;
}
