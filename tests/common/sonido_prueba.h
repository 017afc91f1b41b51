/*
 * The system records every requested name in `intentos`. It returns null for a refused name;
 * otherwise it builds a SonidoPrueba, keeps ownership of it and hands out a raw pointer that stays
 * valid while the system lives. Each sound acts as one channel and ignores channel arguments, so
 * tests read its public counters and flags after exercising the code under test.
 */
#pragma once
// A sound system for tests and harnesses that never touches the mixer: every sound plays until told to stop (or, with
// terminaAlActualizar, until its next stream update) and counts what was asked of it; names in `faltan` or starting
// with `prefijoFalta` cannot be opened, and every attempt is remembered.
#include "engine/sistema_sonido.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class SonidoPrueba : public CSonido {
public:
    // The reference count is fixed at 1 until liberar and 0 after it; agregarRef never raises it.
    int getReferencias() const override { return liberado ? 0 : 1; }
    int agregarRef() override { return 1; }
    // Releasing only marks the sound; the system still owns it, so its counters stay readable
    // after a release.
    int liberar() override
    {
        ++liberaciones;
        liberado = true;
        return 0;
    }
    void reproducir(bool b, int) override
    {
        ++reproducciones;
        bucle = b;
        sonando = true;
    }
    void parar(int) override
    {
        ++paradas;
        sonando = false;
    }
    void rebobinar(int) override {}
    // Copies are not supported: the call always reports -1 and starts nothing.
    int reproducirCopia(bool) override { return -1; }
    bool algunoSonando() const override { return sonando; }
    bool estaSonando(int) const override { return sonando; }
    unsigned getPosicion(int) const override { return 0; }
    void setFrecuencia(float, int) override {}
    void setVolumen(float v, int) override { volumen = v; }
    void setPan(float, int) override {}
    float getFrecuencia(int) const override { return 0.0f; }
    float getVolumen(int) const override { return volumen; }
    float getPan(int) const override { return 0.0f; }
    int numCopias() const override { return 1; }
    int numCopiasActivas() const override { return sonando ? 1 : 0; }
    // When terminaAlActualizar is set, the sound stops at its next stream update, so a test can
    // make a stream end.
    void actualizarStream() override
    {
        ++actualizaciones;
        if (terminaAlActualizar)
            sonando = false;
    }

    std::string nombre;
    unsigned flags = 0;
    bool terminaAlActualizar = false;
    bool sonando = false, bucle = false, liberado = false;
    int reproducciones = 0, paradas = 0, liberaciones = 0, actualizaciones = 0;
    // -1 shows that no volume was ever set.
    float volumen = -1.0f;
};

class SistemaSonidoPrueba : public CSistemaSonido {
public:
    bool iniciar(void*, int, int, int) override { return true; }
    void finalizar() override {}
    CSonido* crearSonido(const char* nombre, unsigned flags) override
    {
        // A null name is recorded and matched as an empty string.
        const std::string n = nombre != nullptr ? nombre : "";
        intentos.push_back(n);
        // rfind with position 0 is a starts-with test; an empty prefix is excluded first because
        // it would match every name.
        if (faltan.count(n) != 0 || (!prefijoFalta.empty() && n.rfind(prefijoFalta, 0) == 0))
            return nullptr;
        auto s = std::make_unique<SonidoPrueba>();
        s->nombre = n;
        s->flags = flags;
        // The flag is copied when the sound is made, so changing terminanAlActualizar later
        // affects only sounds created afterwards.
        s->terminaAlActualizar = terminanAlActualizar;
        // Holding each sound in a unique_ptr keeps the returned pointer valid when the vector
        // grows.
        sonidos.push_back(std::move(s));
        return sonidos.back().get();
    }
    int numSonidos() const override { return static_cast<int>(sonidos.size()); }
    void actualizar() override {}
    void setVolumen(float) override {}
    float getVolumen() const override { return 1.0f; }

    // Null when no sound has been created yet.
    SonidoPrueba* ultimo() { return sonidos.empty() ? nullptr : sonidos.back().get(); }
    std::vector<std::string> nombres() const
    {
        std::vector<std::string> n;
        for (const auto& s : sonidos)
            n.push_back(s->nombre);
        return n;
    }

    std::set<std::string> faltan;
    std::string prefijoFalta;
    bool terminanAlActualizar = false;
    std::vector<std::string> intentos;
    std::vector<std::unique_ptr<SonidoPrueba>> sonidos;
};
