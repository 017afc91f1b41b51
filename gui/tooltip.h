#pragma once
// A control's tooltip: a boxed text shown by the cursor after it rested on the control for a delay. The GUI system
// draws the one current tooltip on top of every group.
#include <cstdint>
#include <memory>
#include <string>

class CControl;

class CTooltip {
public:
    virtual ~CTooltip() = default;
    // The mouse entered the owner: the delay counts from ahora.
    virtual void iniciar(std::uint32_t ahora) = 0;
    // The mouse left the owner (or it was hidden): not shown, and no longer the current tooltip.
    virtual void detener() = 0;
    // Every frame: shown once the delay has passed.
    virtual void comprobar(std::uint32_t ahora) = 0;
    virtual void dibujar() = 0;
    virtual const char* getTexto() const = 0;
};

// The tooltip of a control with tooltip flags: its text in the given font, fitted and boxed; null without an owner.
std::unique_ptr<CTooltip> crearTooltip(CControl* dueno, const std::string& texto, int fuente, int espera, int activo);
