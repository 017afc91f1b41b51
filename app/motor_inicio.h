#pragma once
// What start-up and shutdown ask of the graphics, input, sound and video engine, the frame scheduler, the manager
// module and the message boxes, in the order they ask it. The game's are the real ones; a test hands in stand-ins
// that record every call, to check the order and to make any step fail.
#include "platform/ventana.h"

#include <string>

class CConfigVideo;

class CMotorInicio {
public:
    virtual ~CMotorInicio() = default;

    // The graphics facade's lists.
    virtual int getNumTarjetas() = 0;
    virtual const char* getDescTarjeta(int tarjeta) = 0;
    virtual int getNumDispositivos3D(int tarjeta) = 0;
    virtual const char* getDescDispositivo3D(int tarjeta, int dispositivo) = 0;
    virtual int getNumModos(int tarjeta) = 0;
    virtual bool buscarTarjeta(int& indice, const char* texto) = 0;
    virtual bool buscarDispositivo3D(int& indice, int tarjeta, const char* texto) = 0;
    virtual bool buscarModo(int& indice, int tarjeta, const char* texto) = 0;
    // Starts the engine on the window; on success the engine's frame services are connected.
    virtual bool setModo(plataforma::Ventana* ventana, const CConfigVideo& config) = 0;
    virtual void liberarSistemaGrafico() = 0;

    // The input device; true when it is ready.
    virtual bool crearDispositivoEntrada(plataforma::Ventana* ventana) = 0;
    virtual void liberarDispositivoEntrada() = 0;
    virtual bool crearSistemaSonido(plataforma::Ventana* ventana) = 0;
    virtual void destruirSistemaSonido() = 0;
    // On success the player is the frame services' video.
    virtual bool crearReproductorVideo(plataforma::Ventana* ventana) = 0;
    virtual void destruirReproductorVideo() = 0;
    virtual void destruirAudioCD() = 0;

    // The frame scheduler, with the GUI system it builds; true when it is ready.
    virtual bool crearGestorEntrada() = 0;
    virtual void destruirGestorEntrada() = 0;

    // The manager module.
    virtual bool iniciarManager() = 0;
    virtual void terminarManager() = 0;
    // Why iniciarManager failed, for the message box; empty when there is nothing to add.
    virtual std::string motivoFalloManager() const { return {}; }

    // A message box over the owner window (none: null).
    virtual void mensaje(plataforma::Ventana* propietario, const char* texto) = 0;
};

// The one in use: the game's unless a test set another.
CMotorInicio& motorInicio();
// Null puts the game's back.
void setMotorInicio(CMotorInicio* motor);
