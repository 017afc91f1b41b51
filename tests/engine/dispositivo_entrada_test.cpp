// The input device fed window messages as the window procedure hands them over, read through clients.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dispositivo_entrada.h"
#include "platform/mensajes.h"
#include "platform/ventana.h"

namespace {

using namespace plataforma;

void pantalla800x600(int& ancho, int& alto)
{
    ancho = 800;
    alto = 600;
}

// A mouse whose motion piles up until it is read; it can be lost, refuse to be taken back or fail.
class FuenteFalsa : public CFuenteRatonRelativo {
public:
    struct Estado {
        int dx = 0;
        int dy = 0;
        bool adquirido = false;
        bool adquirible = true;
        bool falla = false;
        bool siemprePerdida = false;
        int adquisiciones = 0;
    };
    explicit FuenteFalsa(Estado* estado) : e_(estado) {}
    bool adquirir() override
    {
        ++e_->adquisiciones;
        e_->adquirido = e_->adquirible;
        return e_->adquirido;
    }
    void liberar() override { e_->adquirido = false; }
    Lectura leer(int& dx, int& dy) override
    {
        if (e_->falla)
            return Lectura::fallo;
        if (!e_->adquirido || e_->siemprePerdida)
            return Lectura::perdida;
        dx = e_->dx;
        dy = e_->dy;
        e_->dx = e_->dy = 0;
        return Lectura::correcta;
    }

private:
    Estado* e_;
};

class DispositivoEntrada : public ::testing::Test {
protected:
    void SetUp() override { crear(kEntradaMensajes); }
    void TearDown() override { liberarDispositivoEntrada(); }
    void crear(int tipo, std::unique_ptr<CFuenteRatonRelativo> fuente = nullptr)
    {
        liberarDispositivoEntrada();
        d = crearDispositivoEntrada(tipo, nullptr, std::move(fuente));
        ASSERT_NE(d, nullptr);
        d->setFuenteTamano(pantalla800x600);
    }
    void abajo(int tecla) { d->procesarMensaje(WM_KEYDOWN, ParamW(tecla), KF_REPETICION); }
    void arriba(int tecla) { d->procesarMensaje(WM_KEYUP, ParamW(tecla), KF_SOLTADA | KF_ANTES_ABAJO | 1); }
    void caracter(unsigned c) { d->procesarMensaje(WM_CHAR, ParamW(c), 1); }
    void mover(int x, int y) { d->procesarMensaje(WM_MOUSEMOVE, 0, empaquetarPalabras(x, y)); }

    CDispositivoEntrada* d = nullptr;
};

TEST_F(DispositivoEntrada, KeySequencesReportEachPressOnceAndHoldEveryFrame)
{
    // Each step: a message (d down, u up, - none), then what one frame's reading gives.
    struct Paso {
        char accion;
        bool abajoEsperado;
        bool pulsadaEsperada;
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
    };
    const Caso casos[] = {
        {"held for many frames", {{'d', true, true}, {'-', true, false}, {'-', true, false}, {'-', true, false}}},
        {"press, release, press", {{'d', true, true}, {'u', false, false}, {'d', true, true}, {'-', true, false}}},
        {"released before the frame read it", {{'d', true, true}}},
        {"repeated key-down (Backspace)", {{'d', true, true}, {'d', true, true}, {'-', true, false}}},
        {"never pressed", {{'-', false, false}, {'u', false, false}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(kEntradaMensajes);
        CClienteEntrada* c = d->crearCliente();
        for (const Paso& paso : caso.pasos) {
            if (paso.accion == 'd')
                abajo(VK_BACK);
            else if (paso.accion == 'u')
                arriba(VK_BACK);
            EXPECT_EQ(c->teclaAbajo(VK_BACK), paso.abajoEsperado);
            EXPECT_EQ(c->teclaPulsada(VK_BACK), paso.pulsadaEsperada);
            EXPECT_FALSE(c->teclaPulsada(VK_BACK)); // the press was used up
        }
    }
}

TEST_F(DispositivoEntrada, APressReleasedBeforeAnyReadIsStillReportedOnce)
{
    // Each frame: what happens in order (d key down, u key up, B another client takes the keyboard, L it gives it
    // back), then who reads (r the reader, o the other client, - nobody) and what the read gives.
    struct Marco {
        const char* sucesos;
        char lector;
        bool abajoEsperado;
        bool pulsadaEsperada;
    };
    struct Caso {
        const char* nombre;
        std::vector<Marco> marcos;
    };
    const Caso casos[] = {
        {"tap within one frame", {{"du", 'r', false, true}, {"", 'r', false, false}}},
        {"press held across frames", {{"d", 'r', true, true}, {"", 'r', true, false}, {"u", 'r', false, false}}},
        {"held over unread frames, released before the read",
            {{"d", '-', false, false}, {"", '-', false, false}, {"u", 'r', false, true}, {"", 'r', false, false}}},
        {"tap after a press that was read", {{"d", 'r', true, true}, {"u", 'r', false, false}, {"du", 'r', false, true}}},
        {"tap under another client's lock: the holder gets it",
            {{"Bdu", 'r', false, false}, {"", 'o', false, true}, {"", 'o', false, false}}},
        {"tap under another client's lock never reaches the others",
            {{"Bdu", 'r', false, false}, {"L", 'r', false, false}}},
        {"tap before another client takes the keyboard", {{"duB", 'o', false, false}}},
        {"press held under another client's lock reaches the others once it is given back",
            {{"Bd", 'r', false, false}, {"L", 'r', true, true}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(kEntradaMensajes);
        CClienteEntrada* lector = d->crearCliente();
        CClienteEntrada* otro = d->crearCliente();
        for (const Marco& marco : caso.marcos) {
            SCOPED_TRACE(marco.sucesos);
            for (const char* s = marco.sucesos; *s != '\0'; ++s) {
                switch (*s) {
                case 'd': abajo('K'); break;
                case 'u': arriba('K'); break;
                case 'B': otro->bloquearTeclado(); break;
                case 'L': otro->liberarTeclado(); break;
                default: FAIL() << "unknown step " << *s;
                }
            }
            if (marco.lector == '-')
                continue;
            CClienteEntrada* c = marco.lector == 'o' ? otro : lector;
            EXPECT_EQ(c->teclaAbajo('K'), marco.abajoEsperado);
            EXPECT_EQ(c->teclaPulsada('K'), marco.pulsadaEsperada);
            EXPECT_FALSE(c->teclaPulsada('K')); // the press was used up
            EXPECT_EQ(c->teclaAbajo('K'), marco.abajoEsperado); // reading it changes nothing else
        }
    }
}

TEST_F(DispositivoEntrada, EveryPressIsReportedOneReadEachHoweverManyCameInOneFrame)
{
    // What comes before the first read (d key down, u key up), the reads that report a press, and whether the key
    // is down after.
    struct Caso {
        const char* nombre;
        std::string sucesos;
        int lecturas;
        bool abajo;
    };
    const Caso casos[] = {
        {"two taps", "dudu", 2, false},
        {"tap, then held", "dud", 2, true},
        {"ten taps", std::string(20, 'x'), 10, false},
        {"more taps than anyone reads: the first sixteen", std::string(80, 'x'), 16, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(kEntradaMensajes);
        CClienteEntrada* c = d->crearCliente();
        for (std::size_t i = 0; i < caso.sucesos.size(); ++i) {
            // x: a down and an up in turn.
            const char s = caso.sucesos[i] == 'x' ? (i % 2 == 0 ? 'd' : 'u') : caso.sucesos[i];
            if (s == 'd')
                abajo(VK_ESCAPE);
            else
                arriba(VK_ESCAPE);
        }
        int leidas = 0;
        while (leidas < 100 && c->teclaPulsada(VK_ESCAPE))
            ++leidas;
        EXPECT_EQ(leidas, caso.lecturas);
        EXPECT_EQ(c->teclaAbajo(VK_ESCAPE), caso.abajo);
    }
}

TEST_F(DispositivoEntrada, TheKeyboardHolderReadsPressesAndCharactersInTheOrderTheyCame)
{
    CClienteEntrada* a = d->crearCliente();
    CClienteEntrada* b = d->crearCliente();
    // Before the lock: not for the holder.
    caracter('z');
    abajo(VK_BACK);
    arriba(VK_BACK);
    a->bloquearTeclado();
    caracter('x');
    abajo(VK_BACK);
    arriba(VK_BACK);
    caracter('y');
    abajo(VK_BACK);
    abajo(VK_BACK); // held: the repeat is a press of its own
    arriba(VK_BACK);
    caracter('w');
    CTecleo t;
    EXPECT_FALSE(b->siguienteTecleo(t)) << "not the holder";
    std::string leido;
    while (a->siguienteTecleo(t))
        leido += t.caracter ? std::string(1, char(t.codigo)) : "<" + std::to_string(t.codigo) + ">";
    EXPECT_EQ(leido, "x<8>y<8><8>w");
    // Taken in order, they are read: neither the key nor the text reports them again.
    EXPECT_FALSE(a->teclaPulsada(VK_BACK));
    ASSERT_NE(a->getTexto(), nullptr);
    EXPECT_STREQ(a->getTexto(), "z") << "typed before the lock, still in the typed text";
    // Whatever waits when the lock is given back is not for the next holder.
    caracter('v');
    abajo('V');
    arriba('V');
    a->liberarTeclado();
    b->bloquearTeclado();
    EXPECT_FALSE(b->siguienteTecleo(t));
    EXPECT_FALSE(b->teclaPulsada('V'));
}

TEST_F(DispositivoEntrada, KeyCodesPastTheTableAreIgnored)
{
    CClienteEntrada* c = d->crearCliente();
    for (int tecla : {256, 300, 0xFFFF, -1}) {
        SCOPED_TRACE(tecla);
        abajo(tecla);
        EXPECT_FALSE(c->teclaAbajo(tecla));
        EXPECT_FALSE(c->teclaPulsada(tecla));
    }
    // 256 must not alias onto key 0 or spill into the next record.
    EXPECT_FALSE(c->teclaAbajo(0));
    abajo(255);
    EXPECT_TRUE(c->teclaAbajo(255));
}

TEST_F(DispositivoEntrada, LocksBlockOtherClientsUntilTheHolderGoes)
{
    CClienteEntrada* a = d->crearCliente();
    CClienteEntrada* b = d->crearCliente();
    abajo('W');
    mover(10, 20);
    a->bloquearTeclado();
    a->bloquearTeclado(); // a second take changes nothing
    a->bloquearRaton();
    EXPECT_EQ(d->getBloqueosTeclado(), 1);
    EXPECT_EQ(d->getBloqueosRaton(), 1);

    int x = 0, y = 0;
    bool izq = false, der = false;
    EXPECT_FALSE(b->teclaAbajo('W'));
    EXPECT_FALSE(b->teclaPulsada('W'));
    EXPECT_FALSE(b->getRaton(x, y, izq, der));
    EXPECT_TRUE(a->teclaAbajo('W'));
    EXPECT_TRUE(a->getRaton(x, y, izq, der));
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(b->hayActividadRaton()); // no lock test there

    d->eliminarCliente(a);
    EXPECT_EQ(d->numClientes(), 1u);
    EXPECT_EQ(d->getBloqueosTeclado(), 0);
    EXPECT_EQ(d->getBloqueosRaton(), 0);
    EXPECT_TRUE(b->teclaAbajo('W'));
    EXPECT_TRUE(b->teclaPulsada('W'));
    EXPECT_TRUE(b->getRaton(x, y, izq, der));

    // Giving back twice takes one off the counter only once; unknown and null clients are left alone.
    b->bloquearTeclado();
    b->liberarTeclado();
    b->liberarTeclado();
    EXPECT_EQ(d->getBloqueosTeclado(), 0);
    CClienteEntrada ajeno(d);
    d->eliminarCliente(&ajeno);
    d->eliminarCliente(nullptr);
    EXPECT_EQ(d->numClientes(), 1u);
}

TEST_F(DispositivoEntrada, TypedTextHoldsSixteenCharactersAndTheSeventeenthClearsIt)
{
    CClienteEntrada* a = d->crearCliente();
    CClienteEntrada* b = d->crearCliente();
    EXPECT_EQ(a->getTexto(), nullptr);
    for (char c : std::string("abcdefghijklmnop"))
        caracter(static_cast<unsigned char>(c));
    a->bloquearTeclado();
    ASSERT_NE(a->getTexto(), nullptr);
    EXPECT_STREQ(a->getTexto(), "abcdefghijklmnop");
    EXPECT_EQ(b->getTexto(), nullptr);
    b->borrarTexto(); // not the holder: nothing happens
    EXPECT_STREQ(a->getTexto(), "abcdefghijklmnop");

    caracter('q');
    EXPECT_EQ(a->getTexto(), nullptr);
    caracter('r');
    EXPECT_STREQ(a->getTexto(), "r");
    a->borrarTexto();
    EXPECT_EQ(a->getTexto(), nullptr);

    // A full text is cleared even by a character it would not take.
    for (int i = 0; i < 16; ++i)
        caracter('x');
    caracter('~');
    EXPECT_EQ(a->getTexto(), nullptr);
}

TEST_F(DispositivoEntrada, AcceptsExactlyTheListedCharacters)
{
    const std::string latinos = "\xA1\xAA\xBA\xBF\xC1\xC9\xCD\xD1\xD3\xDA\xE0\xE1\xE2\xE8\xE9\xEA\xEC\xED\xEE\xF1\xF2\xF3"
                                "\xF4\xF9\xFA\xFB";
    int aceptados = 0;
    for (unsigned c = 0; c < 256; ++c) {
        const bool esperado = (c >= 0x20 && c <= 0x5D) || c == '_' || (c >= 'a' && c <= '{') || c == '}' ||
            latinos.find(char(c)) != std::string::npos;
        EXPECT_EQ(caracterAceptado(c), esperado) << c;
        aceptados += caracterAceptado(c) ? 1 : 0;
    }
    EXPECT_EQ(aceptados, 117);
    for (unsigned c : {unsigned('^'), unsigned('`'), unsigned('|'), unsigned('~'), 8u, 13u, 0x7Fu, 0xC0u, 0x100u + 'a'})
        EXPECT_FALSE(caracterAceptado(c)) << c;

    CClienteEntrada* a = d->crearCliente();
    a->bloquearTeclado();
    for (unsigned c : {unsigned('A'), 8u, unsigned('^'), 0xF1u, unsigned('}'), 0x161u})
        caracter(c);
    EXPECT_STREQ(a->getTexto(), "A\xF1}");
}

TEST_F(DispositivoEntrada, CursorIsClampedToTheModeAndFlagsTheEdge)
{
    struct Caso {
        int x, y;
        int esperadoX, esperadoY;
        bool borde;
    };
    const Caso casos[] = {
        {400, 300, 400, 300, false},
        {0, 300, 0, 300, true},
        {799, 300, 799, 300, true},
        {800, 300, 799, 300, true},
        {-5, 300, 0, 300, true},
        {1, 1, 1, 1, false},
        {798, 598, 798, 598, false},
        {400, 599, 400, 599, true},
        {400, 650, 400, 599, true},
        {400, -5, 400, 0, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.x << ", " << caso.y);
        mover(caso.x, caso.y);
        int x = -1, y = -1;
        d->getPosicionCursor(x, y);
        EXPECT_EQ(x, caso.esperadoX);
        EXPECT_EQ(y, caso.esperadoY);
        EXPECT_EQ(d->cursorEnBorde(), caso.borde);
    }
}

TEST_F(DispositivoEntrada, PositionCarriesTheHotSpotOfTheCurrentCursor)
{
    CEntradaCursor& flecha = d->getCursores().entrada(0);
    flecha.hsx = 3;
    flecha.hsy = 7;
    d->getCursores().entrada(1).hsx = 50; // not the current one
    mover(100, 200);
    CClienteEntrada* c = d->crearCliente();
    int x = 0, y = 0;
    bool izq = true, der = true;
    ASSERT_TRUE(c->getRaton(x, y, izq, der));
    EXPECT_EQ(x, 103);
    EXPECT_EQ(y, 207);
    EXPECT_FALSE(izq);
    EXPECT_FALSE(der);
}

TEST_F(DispositivoEntrada, MouseActivityGathersOverTheFrameAndButtonChangesWaitInOrderOnePerPass)
{
    // Each frame: its messages (m move, L/l left down/up, D left double click, R/r right down/up, M middle
    // down, k key down, c character, 0 null message), the button messages taking in turn the times given (the
    // time the player made them); then what the frame's mouse pass reads before it ends (activity, buttons and,
    // when given, the time of the left change it reads) and, when given, whether changes still wait for later
    // passes once it has ended.
    struct Frame {
        const char* mensajes;
        bool actividad;
        bool izquierdo;
        bool derecho;
        std::vector<std::uint32_t> tiempos = {};
        long tiempo = -1;
        int pendientes = -1;
    };
    struct Caso {
        const char* nombre;
        std::vector<Frame> frames;
    };
    const Caso casos[] = {
        {"a press followed by a key", {{"Lk", true, true, false}, {"", false, true, false}, {"l0", true, false, false},
                                          {"", false, false, false}}},
        {"a move followed by a character", {{"mc", true, false, false}, {"", false, false, false}}},
        {"press and release in one frame", {{"mLlm", true, true, false}, {"", true, false, false},
                                               {"", false, false, false}}},
        {"right press and release, then a key", {{"Rrk", true, false, true}, {"k", true, false, false},
                                                    {"", false, false, false}}},
        {"double click let go in its frame", {{"lDl", true, true, false}, {"", true, false, false}}},
        {"held over frames", {{"L", true, true, false}, {"m", true, true, false}, {"", false, true, false},
                                 {"l", true, false, false}, {"", false, false, false}}},
        {"let go and pressed again in one frame", {{"L", true, true, false}, {"lL", true, false, false},
                                                      {"", true, true, false}, {"", false, true, false}}},
        {"keys, null and middle button only", {{"k0M", false, false, false}}},
        {"a double click within one long frame",
            {{"LlLl", true, true, false, {1000, 1050, 1100, 1150}, 1000, 1}, {"", true, false, false, {}, 1050, 1},
                {"", true, true, false, {}, 1100, 1}, {"", true, false, false, {}, 1150, 0},
                {"", false, false, false, {}, 1150, 0}}},
        {"a click over two frames, the next one within the second",
            {{"L", true, true, false, {10}, 10, 0}, {"lLl", true, false, false, {60, 90, 130}, 60, 1},
                {"", true, true, false, {}, 90, 1}, {"", true, false, false, {}, 130, 0}}},
        {"a release of a button already up changes nothing",
            {{"l", true, false, false, {5}, 0, 0}, {"", false, false, false, {}, 0, 0}}},
        {"the right button's changes wait on their own",
            {{"RrL", true, true, true, {10, 20, 30}, 30, 1}, {"", true, true, false, {}, 30, 0},
                {"l", true, false, false, {90}, 90, 0}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(kEntradaMensajes);
        CClienteEntrada* c = d->crearCliente();
        int numero = 0;
        for (const Frame& frame : caso.frames) {
            SCOPED_TRACE(testing::Message() << "frame " << numero++);
            std::size_t t = 0;
            const auto boton = [&](unsigned mensaje) {
                fijarTiempoMensaje(t < frame.tiempos.size() ? frame.tiempos[t++] : 0);
                d->procesarMensaje(mensaje, 0, empaquetarPalabras(5, 6));
            };
            for (const char* m = frame.mensajes; *m != '\0'; ++m) {
                switch (*m) {
                case 'm': mover(5, 6); break;
                case 'L': boton(WM_LBUTTONDOWN); break;
                case 'l': boton(WM_LBUTTONUP); break;
                case 'D': boton(WM_LBUTTONDBLCLK); break;
                case 'R': boton(WM_RBUTTONDOWN); break;
                case 'r': boton(WM_RBUTTONUP); break;
                case 'M': d->procesarMensaje(WM_MBUTTONDOWN, 0, empaquetarPalabras(5, 6)); break;
                case 'k': abajo('A'); break;
                case 'c': caracter('a'); break;
                default: d->procesarMensaje(WM_NULL, 0, 0); break;
                }
            }
            EXPECT_EQ(c->hayActividadRaton(), frame.actividad);
            // Every control of the pass reads the same buttons.
            for (int lectura = 0; lectura < 2; ++lectura) {
                int x = 0, y = 0;
                bool izq = !frame.izquierdo, der = !frame.derecho;
                ASSERT_TRUE(c->getRaton(x, y, izq, der));
                EXPECT_EQ(izq, frame.izquierdo);
                EXPECT_EQ(der, frame.derecho);
            }
            if (frame.tiempo >= 0) {
                EXPECT_EQ(c->getTiempoBotonIzquierdo(), std::uint32_t(frame.tiempo));
            }
            c->terminarPasadaRaton();
            if (frame.pendientes >= 0) {
                EXPECT_EQ(c->hayBotonesPendientes(), frame.pendientes == 1);
            }
        }
    }
}

// A slow frame may bring a move onto a button, a click on it and a move away together: the pass that reads the
// press reads the cursor where the press was made, and that it is a press made since the last pass; the passes
// after read the cursor where it is.
TEST_F(DispositivoEntrada, APassReadsTheCursorWhereItsPressWasMade)
{
    CClienteEntrada* c = d->crearCliente();
    struct Lectura {
        bool actividad;
        int x, y;
        bool izquierdo;
        bool pulsacion;
    };
    const auto leer = [&](const Lectura& esperada) {
        EXPECT_EQ(c->hayActividadRaton(), esperada.actividad);
        int x = -1, y = -1;
        bool izq = !esperada.izquierdo, der = true;
        ASSERT_TRUE(c->getRaton(x, y, izq, der));
        EXPECT_EQ(x, esperada.x);
        EXPECT_EQ(y, esperada.y);
        EXPECT_EQ(izq, esperada.izquierdo);
        EXPECT_FALSE(der);
        EXPECT_EQ(c->pulsacionIzquierda(), esperada.pulsacion);
        c->terminarPasadaRaton();
    };
    mover(100, 100);
    d->procesarMensaje(WM_LBUTTONDOWN, 0, empaquetarPalabras(100, 100));
    mover(300, 300);
    d->procesarMensaje(WM_LBUTTONUP, 0, empaquetarPalabras(300, 300));
    mover(500, 500);
    {
        SCOPED_TRACE("the press");
        leer({true, 100, 100, true, true});
    }
    {
        SCOPED_TRACE("the release, where the cursor is");
        leer({true, 500, 500, false, false});
    }
    {
        SCOPED_TRACE("nothing more");
        leer({false, 500, 500, false, false});
    }
    // A button held from an earlier pass is no new press wherever the cursor goes.
    d->procesarMensaje(WM_LBUTTONDOWN, 0, empaquetarPalabras(500, 500));
    {
        SCOPED_TRACE("a press where the cursor is");
        leer({true, 500, 500, true, true});
    }
    mover(200, 200);
    {
        SCOPED_TRACE("held and moved");
        leer({true, 200, 200, true, false});
    }
    // Another client holding the mouse hides the press as it hides the buttons.
    d->procesarMensaje(WM_LBUTTONUP, 0, empaquetarPalabras(200, 200));
    c->terminarPasadaRaton();
    CClienteEntrada* otro = d->crearCliente();
    otro->bloquearRaton();
    d->procesarMensaje(WM_LBUTTONDOWN, 0, empaquetarPalabras(200, 200));
    EXPECT_TRUE(otro->pulsacionIzquierda());
    EXPECT_FALSE(c->pulsacionIzquierda());
}

TEST_F(DispositivoEntrada, InactiveWindowIgnoresInputAndTheMouseAnswersFalse)
{
    CClienteEntrada* c = d->crearCliente();
    d->setActivo(false);
    abajo('A');
    caracter('a');
    mover(30, 40);
    d->procesarMensaje(WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(c->teclaAbajo('A'));
    EXPECT_FALSE(c->hayActividadRaton());
    int x = 0, y = 0;
    bool izq = false, der = false;
    EXPECT_FALSE(c->getRaton(x, y, izq, der));
    d->setActivo(true);
    ASSERT_TRUE(c->getRaton(x, y, izq, der));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(izq);
    c->bloquearTeclado();
    EXPECT_EQ(c->getTexto(), nullptr);
}

TEST_F(DispositivoEntrada, KindsAreCreatedOnceAndOtherKindsCreateNothing)
{
    liberarDispositivoEntrada();
    EXPECT_EQ(crearDispositivoEntrada(2, nullptr), nullptr);
    EXPECT_EQ(crearDispositivoEntrada(-1, nullptr), nullptr);
    EXPECT_FALSE(entradaDisponible());
    CDispositivoEntrada* uno = crearDispositivoEntrada(kEntradaMensajes, nullptr);
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(crearDispositivoEntrada(kEntradaDirecta, nullptr), uno);
    EXPECT_FALSE(uno->sinEntrada());
    CClienteEntrada* c = uno->crearCliente();
    int dx = 0, dy = 0;
    bool izq = false, der = false;
    EXPECT_FALSE(c->getMovimientoRaton(dx, dy, izq, der)); // kind 1 has no relative motion
    liberarDispositivoEntrada();
    EXPECT_EQ(getDispositivoEntrada(), nullptr);
    EXPECT_FALSE(entradaDisponible());
    d = crearDispositivoEntrada(kEntradaMensajes, nullptr);
}

TEST_F(DispositivoEntrada, RelativeMotionIsSummedBetweenReadsAndFollowsActivation)
{
    FuenteFalsa::Estado raton;
    raton.adquirible = false; // no focus yet: creating still succeeds
    crear(kEntradaDirecta, std::make_unique<FuenteFalsa>(&raton));
    EXPECT_FALSE(d->sinEntrada());
    CClienteEntrada* c = d->crearCliente();
    int dx = 0, dy = 0;
    bool izq = false, der = false;
    EXPECT_FALSE(c->getMovimientoRaton(dx, dy, izq, der));

    raton.adquirible = true;
    d->setActivo(true);
    EXPECT_TRUE(raton.adquirido);
    raton.dx += 3;
    raton.dy -= 2;
    raton.dx += 4;
    d->procesarMensaje(WM_RBUTTONDOWN, 0, 0);
    ASSERT_TRUE(c->getMovimientoRaton(dx, dy, izq, der));
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, -2);
    EXPECT_FALSE(izq);
    EXPECT_TRUE(der);
    ASSERT_TRUE(c->getMovimientoRaton(dx, dy, izq, der));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    // Lost: taken back and read again.
    raton.adquirido = false;
    raton.dx = 5;
    ASSERT_TRUE(c->getMovimientoRaton(dx, dy, izq, der));
    EXPECT_EQ(dx, 5);

    d->setActivo(false);
    EXPECT_FALSE(raton.adquirido);

    // A mouse lost for good while taking it back keeps succeeding gives up instead of spinning.
    raton.siemprePerdida = true;
    const int antes = raton.adquisiciones;
    EXPECT_FALSE(c->getMovimientoRaton(dx, dy, izq, der));
    EXPECT_GT(raton.adquisiciones, antes);
    raton.siemprePerdida = false;
    raton.falla = true;
    EXPECT_FALSE(c->getMovimientoRaton(dx, dy, izq, der));

    // The mouse lock blocks the motion too.
    raton.falla = false;
    CClienteEntrada* otro = d->crearCliente();
    otro->bloquearRaton();
    EXPECT_FALSE(c->getMovimientoRaton(dx, dy, izq, der));
    EXPECT_TRUE(otro->getMovimientoRaton(dx, dy, izq, der));
}

} // namespace
