#pragma once
// A stage of a race and its route events (climbs, intermediate sprints, the finish), read from one element of a race
// script's ETAPAS list. The scripts give kilometres; everything here is in metres.
#include "core/script.h"
#include "race_ai/spine/tipos_carrera.h"

#include <string>
#include <vector>

class CEventoRecorrido {
public:
    CEventoRecorrido() = default;
    explicit CEventoRecorrido(const CNodoScript& nodo);

    // TipoEventoRecorrido; an EVENTO that spells no kind is EV_NULL.
    int getTipo() const { return tipo_; }
    const char* getNombre() const { return nombre_.c_str(); }
    const std::string& textoNombre() const { return nombre_; }
    void getKilometros(int* inicio, int* fin) const;
    void getAlturas(int* inicio, int* fin) const;
    int getInicio() const { return inicio_; }
    int getFin() const { return fin_; }

private:
    int tipo_ = EV_NULL;
    std::string nombre_;
    int inicio_ = 0;
    int fin_ = 0;
    int alturaInicio_ = 0;
    int alturaFin_ = 0;
};

class CEtapa {
public:
    CEtapa() = default;
    explicit CEtapa(const CNodoScript& nodo);

    // The context's coding (TipoEtapa): 0 flat, 1 mountain, 2 time trial, 3 free; a TIPO that spells none is flat.
    int getTipo() const { return tipo_; }
    const char* getOrigen() const { return origen_.c_str(); }
    const char* getDestino() const { return destino_.c_str(); }
    const std::string& textoOrigen() const { return origen_; }
    const std::string& textoDestino() const { return destino_; }
    // "origen - destino".
    const char* getNombre() const { return nombre_.c_str(); }
    // The 3D course file, in lower case; empty when the stage has none.
    const char* getSimulador() const { return simulador_.c_str(); }
    const std::string& textoSimulador() const { return simulador_; }

    int numTramos() const { return static_cast<int>(tramos_.size()); }
    // Null outside 0..numTramos()-1.
    const CEventoRecorrido* getTramo(int i) const;
    // From the start of the first route event to the end of the last; 0 without route events.
    int getLongitud() const;
    // 1 (easy) to 5.
    int getDificultad() const { return dificultad_; }

    int numAvituallamientos() const { return static_cast<int>(avituallamientos_.size()); }
    // 0 outside the list.
    int getAvituallamiento(int i) const;
    int numCronos() const { return static_cast<int>(cronos_.size()); }
    int getCrono(int i) const;

private:
    int calcularDificultad() const;

    int tipo_ = static_cast<int>(TipoEtapa::LLANO);
    std::string origen_;
    std::string destino_;
    std::string nombre_;
    std::string simulador_;
    std::vector<CEventoRecorrido> tramos_;
    std::vector<int> avituallamientos_;
    std::vector<int> cronos_;
    int dificultad_ = 1;
};
