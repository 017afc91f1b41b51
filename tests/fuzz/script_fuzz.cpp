// Script trees from any bytes, read whole and a few bytes at a time (the reader's window must give the same tree
// however the file hands its bytes over), then every node queried.
#include "core/script.h"

#include "tests/common/fichero_memoria.h"
#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives at most `paso` bytes per read.
class FicheroGoteo : public CFicheroMemoria {
public:
    FicheroGoteo(std::string bytes, unsigned paso) : CFicheroMemoria(std::move(bytes)), paso_(paso) {}
    unsigned leer(void* buffer, unsigned n) override { return CFicheroMemoria::leer(buffer, std::min(n, paso_)); }
    bool fin() override { return false; }

private:
    unsigned paso_;
};

// The tree as text, every query of every node on the way (at most a bounded number of nodes).
std::string recorrer(const CNodoScript& raiz)
{
    std::string s;
    std::vector<std::pair<CNodoScript, int>> pila{{raiz, 0}};
    int visitados = 0;
    while (!pila.empty() && ++visitados < 20000) {
        auto [nodo, profundidad] = pila.back();
        pila.pop_back();
        s += std::to_string(profundidad) + (nodo.esLista() ? "L" : "A") + nodo.getTexto() + "|" +
             std::to_string(nodo.getEntero()) + "|" + std::to_string(nodo.getReal()) + "\n";
        const int n = nodo.getNumElementos();
        for (int i = n - 1; i >= 0; --i) {
            const CNodoScript hijo = nodo.getElemento(i);
            fuzz::exigir(!hijo.esNulo(), "every counted child is there");
            if (*hijo.getTexto())
                s += nodo.tieneClave(hijo.getTexto()) ? "K" : "-";
            pila.emplace_back(hijo, profundidad + 1);
        }
        fuzz::exigir(nodo.getElemento(n).esNulo() && nodo.getElemento(-1).esNulo(), "no child out of range");
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    const unsigned paso = fdp.ConsumeIntegralInRange<unsigned>(1, 70000);
    const std::string texto = fdp.ConsumeRemainingBytesAsString();

    CFicheroMemoria entero(texto);
    const CNodoScript a = leerScript(&entero);
    FicheroGoteo goteo(texto, paso);
    const CNodoScript b = leerScript(&goteo);
    fuzz::exigir(a.esNulo() == b.esNulo(), "the same verdict whatever the reads");
    if (!a.esNulo())
        fuzz::exigir(recorrer(a) == recorrer(b), "the same tree whatever the reads");
    return 0;
}
