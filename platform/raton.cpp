#include "platform/raton.h"

#include <SDL.h>

namespace plataforma {

bool adquirirRaton()
{
    // Like a foreground device, the mouse is only ours while one of our windows has the focus.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetKeyboardFocus() == nullptr)
        return false;
    // Drop motion gathered while the mouse was not ours.
    SDL_GetRelativeMouseState(nullptr, nullptr);
    if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE)
        return true;
    return SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

void liberarRaton()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetRelativeMouseMode() == SDL_TRUE)
        SDL_SetRelativeMouseMode(SDL_FALSE);
}

void leerMovimientoRaton(int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetRelativeMouseState(&dx, &dy);
}

} // namespace plataforma
