/*
 * Test versions of the input, graphics, video, GUI and music services write one text line per call
 * into a shared Registro. Public flags and sets (preparada, existe, enMarcha, acabado, abajo,
 * pulsadas) let a test steer the shell's decisions. ShellPrueba owns the log and the input,
 * graphics and video objects. GUI and music objects are built through the factories in
 * serviciosFrame(), so their construction and destruction show in the log too. Tests drain the log
 * with tomar() after each step.
 */
#pragma once
// Recording stand-ins for the engine, GUI and music services, and a fixture that gives every test a clean shell:
// no scheduler, empty services, fresh shell state and an empty message queue. Every call lands in one log, so a
// test reads the order of a whole frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/escucha_entrada.h"
#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "frame/tarea_interfaz.h"
#include "app/ventana_juego.h"
#include "platform/ventana.h"

using Registro = std::vector<std::string>;

class CClienteEntrada {
public:
    // The number is given in creation order and appears in log lines, so a test can tell which
    // client the shell used.
    explicit CClienteEntrada(int n) : numero(n) {}
    int numero;
};

class EntradaFalsa : public CServicioEntrada {
public:
    explicit EntradaFalsa(Registro& r) : registro(r) {}
    // Tests clear preparada to check that the shell forwards nothing to an input device that is
    // not ready.
    bool listo() const override { return preparada; }
    bool cargarCursores(const char* ruta) override
    {
        registro.push_back(std::string("cursores ") + ruta);
        return true;
    }
    void procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL) override
    {
        // Messages go to their own list, not the log, and lParam is dropped, so tests compare only
        // message and wParam.
        mensajes.push_back({mensaje, wParam});
    }
    void activar(bool activa) override { registro.push_back(activa ? "entrada activa" : "entrada inactiva"); }
    CClienteEntrada* crearCliente() override
    {
        // Before the push the list holds the earlier clients, so the first client gets 1. The
        // vector owns every client, so eliminarCliente only logs and the pointer stays valid until
        // the fixture goes.
        clientes.push_back(std::make_unique<CClienteEntrada>(int(clientes.size()) + 1));
        registro.push_back("crear cliente " + std::to_string(clientes.back()->numero));
        return clientes.back().get();
    }
    void eliminarCliente(CClienteEntrada* cliente) override
    {
        registro.push_back("eliminar cliente " + std::to_string(cliente->numero));
    }
    void dibujarCursor() override { registro.push_back("cursor"); }
    // A key stays down for as long as the test leaves it in abajo; teclaPulsada instead erases the
    // key it reports.
    bool teclaAbajo(CClienteEntrada*, int tecla) override { return abajo.count(tecla) != 0; }
    bool teclaPulsada(CClienteEntrada*, int tecla) override { return pulsadas.erase(tecla) != 0; }

    struct Recibido {
        unsigned mensaje;
        plataforma::ParamW wParam;
        bool operator==(const Recibido&) const = default;
    };
    Registro& registro;
    bool preparada = true;
    std::vector<Recibido> mensajes;
    std::vector<std::unique_ptr<CClienteEntrada>> clientes;
    std::set<int> abajo;
    std::set<int> pulsadas;  // each reported once
};

class GraficosFalsos : public CServicioGraficos {
public:
    explicit GraficosFalsos(Registro& r) : registro(r) {}
    void iniciarFrame() override { registro.push_back("iniciar frame"); }
    void finalizarFrame() override { registro.push_back("finalizar frame"); }
    void setRectanguloVentana(const plataforma::Rectangulo& r) override
    {
        // Edges are logged in left, top, right, bottom order; tests build their expected line the
        // same way.
        registro.push_back("rectangulo " + std::to_string(r.izquierda) + " " + std::to_string(r.arriba) + " " +
                           std::to_string(r.derecha) + " " + std::to_string(r.abajo));
    }
    void repintar() override { registro.push_back("repintar"); }
    void setFormatoCaptura(int formato) override { registro.push_back("formato " + std::to_string(formato)); }
    bool capturarPantalla() override
    {
        registro.push_back("captura");
        return true;
    }
    Registro& registro;
};

class VideoFalso : public CServicioVideo {
public:
    explicit VideoFalso(Registro& r) : registro(r) {}
    bool abrir(const char* ruta) override
    {
        registro.push_back(std::string("abrir ") + ruta);
        // Tests clear existe to make the intro file fail to open.
        return existe;
    }
    void reproducir() override
    {
        registro.push_back("reproducir");
        // enMarcha is what reproduciendo reports; liberar clears it, and a test may clear it
        // directly to make playback stop on its own.
        enMarcha = true;
    }
    void ocultarCursor(bool ocultar) override { registro.push_back(ocultar ? "ocultar cursor" : "mostrar cursor"); }
    void liberar() override
    {
        registro.push_back("liberar video");
        enMarcha = false;
    }
    void procesarEventos() override { registro.push_back("eventos video"); }
    bool reproduciendo() const override { return enMarcha; }
    // acabado is set only by tests, to mark the video as finished.
    bool terminado() const override { return acabado; }
    Registro& registro;
    bool existe = true;
    bool enMarcha = false;
    bool acabado = false;
};

class GuiFalsa : public CServicioGui {
public:
    explicit GuiFalsa(Registro& r) : registro(r) {}
    // Logging on destruction lets a test see when the shell drops the GUI it created.
    ~GuiFalsa() override { registro.push_back("gui destruida"); }
    void setFuentePorDefecto(const char* fuente) override { registro.push_back(std::string("fuente ") + fuente); }
    int cargarDefinicion(const char* ruta) override
    {
        registro.push_back(std::string("definicion ") + ruta);
        // Returns a fixed 7 for any path.
        return 7;
    }
    void actualizar() override { registro.push_back("gui actualizar"); }
    void dibujar() override { registro.push_back("gui dibujar"); }
    Registro& registro;
};

class MusicaFalsa : public CServicioMusica {
public:
    // Both construction and destruction are logged, so the moment crearMusica is used is visible.
    explicit MusicaFalsa(Registro& r) : registro(r) { registro.push_back("musica creada"); }
    ~MusicaFalsa() override { registro.push_back("musica destruida"); }
    void update() override { registro.push_back("musica"); }
    Registro& registro;
};

// A task that logs its passes under its name and may run an action in its first or second pass.
class TareaPrueba : public CTareaInterfaz {
public:
    TareaPrueba(Registro& r, std::string n) : registro(r), nombre(std::move(n)) {}
    ~TareaPrueba() override { registro.push_back(nombre + " destruida"); }
    void procesarEvento(CEventoControl*) override {}
    void dibujar() override
    {
        // The pass is logged before the hook runs, so anything the hook logs follows its pass
        // line.
        registro.push_back(nombre + " 1");
        if (alDibujar)
            alDibujar();
    }
    void dibujarDespues() override
    {
        registro.push_back(nombre + " 2");
        if (alDibujarDespues)
            alDibujarDespues();
    }
    void dibujarTercerPase() override { registro.push_back(nombre + " 3"); }
    void alActivar() override { registro.push_back(nombre + " al activar"); }
    void alDesactivar() override { registro.push_back(nombre + " al desactivar"); }

    Registro& registro;
    std::string nombre;
    std::function<void()> alDibujar;
    std::function<void()> alDibujarDespues;
};

class EscuchaPrueba : public CEscuchaEntrada {
public:
    EscuchaPrueba(Registro& r, std::string n) : registro(r), nombre(std::move(n)) {}
    void procesarEntrada(CClienteEntrada* cliente) override
    {
        // A null client logs the bare name.
        registro.push_back(nombre + (cliente != nullptr ? " cliente " + std::to_string(cliente->numero) : ""));
        if (alProcesar)
            alProcesar();
    }
    Registro& registro;
    std::string nombre;
    std::function<void()> alProcesar;
};

class ShellPrueba : public ::testing::Test {
protected:
    void SetUp() override { limpiar(); }
    void TearDown() override { limpiar(); }

    void limpiar()
    {
        // Runs before and after every test so the scheduler, service pointers, shell state and
        // message queue, all global, never carry over between tests.
        destruirGestorEntrada();
        serviciosFrame() = ServiciosFrame{};
        estadoShell() = EstadoShell{};
        plataforma::vaciarMensajes();
    }

    // Every service in place, input ready.
    void conServicios()
    {
        ServiciosFrame& s = serviciosFrame();
        s.entrada = &entrada;
        s.graficos = &graficos;
        s.video = &video;
        // The factories capture this, so every GUI and music object logs into this fixture's
        // registro.
        s.crearGui = [this] { return std::make_unique<GuiFalsa>(registro); };
        s.crearMusica = [this] { return std::make_unique<MusicaFalsa>(registro); };
    }

    // What was logged since the last call.
    Registro tomar()
    {
        Registro r;
        // Swapping hands over the contents and leaves registro empty for the next step.
        r.swap(registro);
        return r;
    }

    Registro registro;
    // Members initialise in declaration order, so registro exists before the services bind their
    // references to it.
    EntradaFalsa entrada{registro};
    GraficosFalsos graficos{registro};
    VideoFalso video{registro};
};
