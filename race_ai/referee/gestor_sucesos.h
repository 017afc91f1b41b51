#pragma once
// Scripted race events, a test and staging facility: the script named by "sc_file" (when "sc_enabled" is not 0)
// lists actions to run at given AI steps ("EN TIEMPO t HACER: ... FIN") or at every AI event of a type
// ("EN EVENTO NAME HACER: ... FIN"). Each action's result goes to the error hook as a log block unless its line
// began with "NOLOG".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/referee/guion_sucesos.h"
#include "race_ai/referee/sucesos.h"

class CInitFile;

class CGestorSucesos : public CEscuchaEventosIA {
public:
    // Loads directorio/sc_file when "sc_enabled" is not 0, subscribing to the event types the script waits for.
    CGestorSucesos(const CInitFile* fichero, const std::string& directorio);
    ~CGestorSucesos() override;
    CGestorSucesos(const CGestorSucesos&) = delete;
    CGestorSucesos& operator=(const CGestorSucesos&) = delete;

    // Loading ended normally (or found no script); false after an aborted load or with the facility off.
    bool estaCargado() const { return cargado_; }
    // Once per AI step: the step counter advances and the slot due at it runs.
    void ejecutarTemporales();
    // The events waiting for the record's type run; the one-shot ones leave their list.
    void procesarEvento(const PEventoIA& evento) override;

    int getReloj() const { return reloj_; }
    int numSlots() const { return static_cast<int>(slots_.size()); }
    int getTiempoSlot(int i) const { return slots_[static_cast<size_t>(i)].tiempo; }
    int numSucesosSlot(int i) const { return static_cast<int>(slots_[static_cast<size_t>(i)].sucesos.size()); }
    int getIndice() const { return indice_; }
    int numEventuales(int tipo) const;

private:
    class CCargador;
    struct TSlot {
        int tiempo;
        std::vector<std::unique_ptr<CSucesoTemporal>> sucesos;
    };
    bool cargar(const std::string& ruta);

    bool cargado_ = false;
    int reloj_ = 0;
    std::vector<TSlot> slots_;
    int indice_ = -1;
    std::map<int, std::vector<std::unique_ptr<CSucesoEventual>>> eventuales_;
};
