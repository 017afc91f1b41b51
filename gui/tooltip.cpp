#include "gui/tooltip.h"

std::unique_ptr<CTooltip> crearTooltip(CControl*, const std::string&, int, int, int)
{
    return nullptr;
}
