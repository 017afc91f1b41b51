// The GUI definition script reader and control factory on any bytes, over the recording graphics layer with a small
// font and a picture at hand: a script is read or refused (0 or 1), whatever it builds survives a few frames of
// mouse input, keys, typed text, tooltips and ticks, with rows put into its lists and its edit boxes given the
// focus, and goes again with the groups.
#include "gui/barra.h"
#include "gui/edit.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/grafica.h"
#include "gui/grupo_sel.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/temporizador.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

#include "fuzz_grafico.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kFuente = "[FUENTE:fuente] {\n [TEXTURAS:lista] {\n  [t0:textura] {\n textura = letras.tga\n }\n }\n"
                            " [LETRAS:lista] {\n  altura = 0\n  corr_v = 0\n"
                            "  [l0:letra] {\n ascii = 97\n textura = 0\n u1 = 0\n v1 = 0\n u2 = 8\n v2 = 10\n"
                            " widthA = 1\n widthB = 8\n widthC = 1\n heightA = 0\n }\n"
                            "  [l1:letra] {\n ascii = 32\n textura = 0\n u1 = 8\n v1 = 0\n u2 = 13\n v2 = 10\n"
                            " widthA = 0\n widthB = 5\n widthC = 0\n heightA = 0\n }\n"
                            "  [l2:letra] {\n ascii = 95\n textura = 0\n u1 = 16\n v1 = 0\n u2 = 24\n v2 = 2\n"
                            " widthA = 0\n widthB = 8\n widthC = 0\n heightA = 9\n }\n }\n}\n";

void tecla(unsigned vk)
{
    getDispositivoEntrada()->procesarMensaje(plataforma::WM_KEYDOWN, vk, 1);
}

// Rows for the lists, the focus for the edit boxes: the controls' own operations on what the script built.
void usar(CControl* c)
{
    if (auto* m = dynamic_cast<Multilista*>(c)) {
        for (int i = 0; i < 6; ++i) {
            m->insertarFila(i == 3 ? 1 : -1);
            m->setTexto(i % 2 ? "a\na" : "aa a", i % 3, -1, i);
        }
        m->setPrimeraFila(4);
        m->seleccionar(2);
        m->quitarFila(0);
    } else if (auto* l = dynamic_cast<ListaTextos*>(c)) {
        for (int i = 0; i < 4; ++i)
            l->agregarFila(i == 2 ? "a\na\na" : "a");
        l->setPrimeraFila(3);
        l->seleccionar(1);
    } else if (auto* e = dynamic_cast<Edit*>(c)) {
        e->activar();
    } else if (auto* p = dynamic_cast<GrafPerfil*>(c)) {
        // Filled as the stage screens fill one, with a step, a state and moves on top.
        p->agregarPunto(0, 100);
        p->agregarIcono("./a.tga", 15, 14, 0, 0, 40, 1, -7, 16);
        p->agregarTexto("a a", "Ocr10.dat", 40, 1, 0, 50);
        p->agregarTexto("aa", "Ocr10.dat", 42, 0, 0, 0);
        p->agregarPunto(50, 900);
        p->agregarPunto(50, 200);
        p->agregarPunto(100, 0);
        p->agregarEstadoIcono(0, "./a.tga", 15, 14, 15, 0, 4, 4);
        p->setEscalas(100, -300, 3500);
        p->setEstadoIcono(0, 1);
        p->moverEtiqueta(2, 99);
        p->setPosicion(p->getXRelativa() + 3, p->getYRelativa() + 2);
    } else if (auto* g = dynamic_cast<Grafica*>(c)) {
        const int s = g->agregarSerie(0xFFFF0000, 0, 10, -1, 1);
        for (int i = 0; i < 5; ++i)
            g->agregarPunto(s, float((i * 7) % 12), float(i) - 2.0f);
        g->agregarSerie(0xFF00FF00, 1, 1, 0, 0);
    } else if (auto* b = dynamic_cast<Barra*>(c)) {
        b->setValor(50.0f);
    } else if (auto* t = dynamic_cast<Temp*>(c)) {
        t->setFlags(t->getFlags() | CF_TICK);
    } else if (auto* s = dynamic_cast<GrupoSel*>(c); s != nullptr && !s->getHijos().empty()) {
        CEventoControl e;
        e.codigo = EV_SELECCIONAR;
        e.control = s->getHijos().back();
        s->getHijos().back()->enviarEvento(e);
    }
    // By index: the operations above add children.
    const std::size_t n = c->getHijos().size();
    for (std::size_t i = 0; i < n && i < c->getHijos().size(); ++i)
        usar(c->getHijos()[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static CGestorControles* gui = fuzz::prepararGui(kFuente);
    fuzz::escribir("def.txt", std::string_view(reinterpret_cast<const char*>(datos), tamano));
    const int resultado = gui->cargarDefinicion("./def.txt");
    fuzz::exigir(resultado == 0 || resultado == 1, "the reader answers 0 or 1");
    for (int id = -2; id < 40; ++id)
        gui->mostrarGrupo(id);
    gui->mostrarGrupo(10000);
    for (int id = -2; id < 40; ++id)
        if (CGrupoControles* g = gui->buscarGrupo(id))
            for (CControl* c : std::vector<CControl*>(g->getControles()))
                usar(c);
    // Across the screen with a click, then a key held for the shortcuts and ticks.
    std::uint32_t ms = 0;
    // Typing and editing keys for the boxes with the focus, Shift for the lists' clicks.
    const unsigned teclas[] = {16, 'a', 8, 37, 9, 13};
    int paso = 0;
    for (const auto& p : fuzz::kPasosRaton) {
        plataforma::fijarRelojManual(ms += 150);
        const unsigned t = teclas[paso++ % 6];
        if (t == 'a')
            getDispositivoEntrada()->procesarMensaje(plataforma::WM_CHAR, t, 1);
        else
            tecla(t);
        fuzz::raton(plataforma::WM_MOUSEMOVE, p[0], p[1]);
        fuzz::raton(p[2] ? plataforma::WM_LBUTTONDOWN : plataforma::WM_LBUTTONUP, p[0], p[1]);
        gui->actualizar();
        gui->dibujar();
        getDispositivoEntrada()->procesarMensaje(plataforma::WM_KEYUP, t, 0);
    }
    gui->destruirTodo();
    return 0;
}
